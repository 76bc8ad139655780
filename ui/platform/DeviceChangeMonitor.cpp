#include "ui/platform/DeviceChangeMonitor.h"

#ifdef _WIN32
#include <windows.h>
// dbt.h uses the types windows.h declares.
#include <dbt.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#else
#include <linux/netlink.h>
#include <sys/socket.h>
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

DeviceChangeMonitor::DeviceChangeMonitor(QObject* parent)
    : QObject(parent), source_(std::make_unique<Source>(*this)) {}

DeviceChangeMonitor::~DeviceChangeMonitor() = default;

bool DeviceChangeMonitor::active() const {
    return source_->active();
}

void DeviceChangeMonitor::receive() {}

#else

bool isPortEvent(std::uint32_t sender, std::string_view message) {
    // Any process may send to the socket; the kernel sends from port 0.
    if (sender != 0) return false;
    // "action@devpath", then KEY=value fields, each ended by a NUL.
    while (!message.empty()) {
        const std::size_t end = message.find('\0');
        const std::string_view field = message.substr(0, end);
        if (field == "SUBSYSTEM=tty" || field == "SUBSYSTEM=usb") return true;
        if (end == std::string_view::npos) break;
        message.remove_prefix(end + 1);
    }
    return false;
}

// The kernel's device events (uevents) on a netlink socket of the monitor's own.
struct DeviceChangeMonitor::Source {
    int fd = -1;

    Source() {
        fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        address.nl_groups = 1;  // the kernel's own events, not the udev daemon's
        if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            fd = -1;
        }
    }

    ~Source() {
        if (fd >= 0) ::close(fd);
    }

    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // Takes one message off the socket; true when the kernel sent it and it is an event of
    // the tty or usb subsystem.
    bool receive() {
        char buffer[8192];  // the kernel's messages are at most 2048 bytes
        sockaddr_nl sender{};
        socklen_t size = sizeof sender;
        const ssize_t n =
            recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &size);
        if (n <= 0 || size != sizeof sender) return false;
        return isPortEvent(sender.nl_pid, std::string_view(buffer, static_cast<std::size_t>(n)));
    }
};

DeviceChangeMonitor::DeviceChangeMonitor(QObject* parent)
    : QObject(parent), source_(std::make_unique<Source>()) {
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
