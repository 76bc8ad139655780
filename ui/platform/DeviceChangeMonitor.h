// Device-change notifications: a libudev monitor on the tty and usb subsystems, read on the
// event loop. libudev is loaded when the monitor is made, so the program builds and runs
// without it; it then simply hears of no device changes.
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

    // False when no notifications can come (no libudev, no netlink socket).
    bool active() const;

  signals:
    // One per event on the tty or usb subsystem, whatever it is.
    void deviceChanged();

  private:
    void receive();

    struct Udev;
    std::unique_ptr<Udev> udev_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tarvik
