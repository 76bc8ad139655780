// Device-change notifications. On Linux: a libudev monitor on the tty and usb subsystems,
// read on the event loop; libudev is loaded when the monitor is made, so the program builds
// and runs without it, and then simply hears of no device changes. On Windows: every
// WM_DEVICECHANGE, both the one broadcast to the program's top-level windows (seen among
// Qt's native events) and the arrival and removal of COM ports, asked for with
// RegisterDeviceNotification on a message-only window of the monitor's own.
#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace tarvik {

class DeviceChangeMonitor : public QObject {
    Q_OBJECT
  public:
    explicit DeviceChangeMonitor(QObject* parent = nullptr, const char* library = "libudev.so.1");
    ~DeviceChangeMonitor() override;

    // False when no notifications can come (no libudev, no netlink socket; on Windows, no
    // window for the notifications).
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

}  // namespace tarvik
