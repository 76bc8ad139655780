// Device-change notifications. On Linux: the kernel's device events (uevents) of the tty
// and usb subsystems, heard on a netlink socket of the monitor's own and read on the event
// loop; no library is loaded for them. They come before the udev daemon has made the
// device nodes, which the one-second wait after the last notification covers. On Windows:
// every WM_DEVICECHANGE, both the one broadcast to the program's top-level windows (seen
// among Qt's native events) and the arrival and removal of COM ports, asked for with
// RegisterDeviceNotification on a message-only window of the monitor's own.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <string_view>

class QSocketNotifier;

namespace tarvik {

class DeviceChangeMonitor : public QObject {
    Q_OBJECT
  public:
    explicit DeviceChangeMonitor(QObject* parent = nullptr);
    ~DeviceChangeMonitor() override;

    // False when no notifications can come (no netlink socket for the kernel's events; on
    // Windows, no window for the notifications).
    bool active() const;

  signals:
    // One per event on the tty or usb subsystem (each WM_DEVICECHANGE on Windows), whatever
    // it is.
    void deviceChanged();

  private:
    void receive();

    // The system's source of notifications.
    struct Source;
    std::unique_ptr<Source> source_;
    QSocketNotifier* notifier_ = nullptr;
};

#ifndef _WIN32
// Whether a message heard on the device-event socket from netlink port `sender` is an
// event of the tty or usb subsystem from the kernel (port 0): its "action@devpath" line,
// then NUL-ended KEY=value fields.
bool isPortEvent(std::uint32_t sender, std::string_view message);
#endif

}  // namespace tarvik
