#include "ui/platform/DeviceChangeMonitor.h"

#ifdef _WIN32
#include <windows.h>
// dbt.h uses the types windows.h declares.
#include <dbt.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <QSocketNotifier>

namespace tarvik {

#ifdef _WIN32

namespace {

// The device interface class of COM ports.
constexpr GUID kComPortInterface = {
    0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};
constexpr wchar_t kWindowClass[] = L"TarvikDeviceChange";

}  // namespace

struct DeviceChangeMonitor::Source final : QAbstractNativeEventFilter {
    explicit Source(DeviceChangeMonitor& owner) : owner_(owner) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &Source::windowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kWindowClass;
        RegisterClassExW(&windowClass);  // fails harmlessly when a monitor made it before
        window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  windowClass.hInstance, nullptr);
        if (window_) {
            SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            DEV_BROADCAST_DEVICEINTERFACE_W filter{};
            filter.dbcc_size = sizeof filter;
            filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
            filter.dbcc_classguid = kComPortInterface;
            registration_ =
                RegisterDeviceNotificationW(window_, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
        }
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installNativeEventFilter(this);
    }
    ~Source() override {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
        if (registration_) UnregisterDeviceNotification(registration_);
        if (window_) DestroyWindow(window_);
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    bool active() const { return window_ != nullptr; }

    // The broadcast that reaches the main window among Qt's native events.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* msg = static_cast<const MSG*>(message);
        if (type == "windows_generic_MSG" && msg->message == WM_DEVICECHANGE &&
            msg->hwnd != window_)
            emit owner_.deviceChanged();
        return false;
    }

    // The COM port arrivals and removals the registration asked for.
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_DEVICECHANGE) {
            if (auto* self = reinterpret_cast<Source*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
                emit self->owner_.deviceChanged();
            return TRUE;
        }
        return DefWindowProcW(window, message, w, l);
    }

  private:
    DeviceChangeMonitor& owner_;
    HWND window_ = nullptr;
    HDEVNOTIFY registration_ = nullptr;
};

DeviceChangeMonitor::DeviceChangeMonitor(QObject* parent, const char*)
    : QObject(parent), source_(std::make_unique<Source>(*this)) {}

DeviceChangeMonitor::~DeviceChangeMonitor() = default;

bool DeviceChangeMonitor::active() const {
    return source_->active();
}

void DeviceChangeMonitor::receive() {}

#else

// The few libudev calls the monitor makes, looked up by name. The structs stay opaque.
struct DeviceChangeMonitor::Source {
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

    explicit Source(const char* name) {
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

    ~Source() {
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
    : QObject(parent), source_(std::make_unique<Source>(library)) {
    if (source_->fd < 0) return;
    notifier_ = new QSocketNotifier(source_->fd, QSocketNotifier::Read, this);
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
    if (source_->receive()) emit deviceChanged();
}

#endif

}  // namespace tarvik
