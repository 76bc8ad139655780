#include "ui/platform/DeviceChangeMonitor.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace tarvik {

// The few libudev calls the monitor makes, looked up by name. The structs stay opaque.
struct DeviceChangeMonitor::Udev {
    struct udev;
    struct udev_monitor;
    struct udev_device;

    void* library = nullptr;
    udev* (*udev_new)() = nullptr;
    udev* (*udev_unref)(udev*) = nullptr;
    udev_monitor* (*udev_monitor_new_from_netlink)(udev*, const char*) = nullptr;
    int (*udev_monitor_filter_add_match_subsystem_devtype)(udev_monitor*, const char*,
                                                           const char*) = nullptr;
    int (*udev_monitor_enable_receiving)(udev_monitor*) = nullptr;
    int (*udev_monitor_get_fd)(udev_monitor*) = nullptr;
    udev_device* (*udev_monitor_receive_device)(udev_monitor*) = nullptr;
    udev_device* (*udev_device_unref)(udev_device*) = nullptr;
    udev_monitor* (*udev_monitor_unref)(udev_monitor*) = nullptr;

    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    int fd = -1;

    explicit Udev(const char* name) {
        library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (!library || !resolve()) return;
        context = udev_new();
        if (!context) return;
        // Without a running udev daemon a "udev" monitor is made all the same but never hears
        // anything; the kernel's own events still come then. They come before the daemon has
        // made the device nodes, which the one-second wait after the last notification covers.
        const bool daemon = access("/run/udev/control", F_OK) == 0;
        if (!(daemon && open("udev"))) open("kernel");
    }

    ~Udev() {
        close();
        if (context) udev_unref(context);
        if (library) dlclose(library);
    }

    template <typename F>
    bool find(F& function, const char* name) {
        function = reinterpret_cast<F>(dlsym(library, name));
        return function != nullptr;
    }

    bool resolve() {
        return find(udev_new, "udev_new") && find(udev_unref, "udev_unref") &&
               find(udev_monitor_new_from_netlink, "udev_monitor_new_from_netlink") &&
               find(udev_monitor_filter_add_match_subsystem_devtype,
                    "udev_monitor_filter_add_match_subsystem_devtype") &&
               find(udev_monitor_enable_receiving, "udev_monitor_enable_receiving") &&
               find(udev_monitor_get_fd, "udev_monitor_get_fd") &&
               find(udev_monitor_receive_device, "udev_monitor_receive_device") &&
               find(udev_device_unref, "udev_device_unref") &&
               find(udev_monitor_unref, "udev_monitor_unref");
    }

    bool open(const char* source) {
        monitor = udev_monitor_new_from_netlink(context, source);
        if (monitor &&
            udev_monitor_filter_add_match_subsystem_devtype(monitor, "tty", nullptr) >= 0 &&
            udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", nullptr) >= 0 &&
            udev_monitor_enable_receiving(monitor) >= 0) {
            fd = udev_monitor_get_fd(monitor);
        }
        if (fd < 0) close();
        return fd >= 0;
    }

    void close() {
        if (monitor) udev_monitor_unref(monitor);
        monitor = nullptr;
        fd = -1;
    }

    // Takes one message off the socket; true when it was a device the filter lets through.
    bool receive() {
        udev_device* device = udev_monitor_receive_device(monitor);
        if (!device) return false;
        udev_device_unref(device);
        return true;
    }
};

DeviceChangeMonitor::DeviceChangeMonitor(QObject* parent, const char* library)
    : QObject(parent), udev_(std::make_unique<Udev>(library)) {
    if (udev_->fd < 0) return;
    notifier_ = new QSocketNotifier(udev_->fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &DeviceChangeMonitor::receive);
}

DeviceChangeMonitor::~DeviceChangeMonitor() {
    // The notifier watches the monitor's socket: it goes before the socket is closed.
    delete notifier_;
}

bool DeviceChangeMonitor::active() const {
    return notifier_ != nullptr;
}

void DeviceChangeMonitor::receive() {
    if (udev_->receive()) emit deviceChanged();
}

}  // namespace tarvik
