#include "ui/app/StopSignals.h"

#ifdef _WIN32
#include <windows.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#else
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#endif

namespace tarvik {

#ifdef _WIN32

// Ctrl+C, Ctrl+Break and the console's close, log-off and shut-down reach a console control
// handler, on a thread of the system's. It hands the stop to the event loop; for the close,
// log-off and shut-down events the process ends once the handler returns, so it waits (as
// long as the system allows, 5 s) until the program has been stopped.
namespace {

std::function<void()>* gOnStop = nullptr;
std::atomic<HANDLE> gStopped{nullptr};

BOOL WINAPI onConsoleEvent(DWORD event) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!gOnStop || !app) return FALSE;
    QMetaObject::invokeMethod(
        app,
        [] {
            if (gOnStop) (*gOnStop)();
        },
        Qt::QueuedConnection);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        if (const HANDLE stopped = gStopped.load()) WaitForSingleObject(stopped, 5000);
    }
    return TRUE;
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) : onStop_(std::move(onStop)) {
    gStopped.store(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    gOnStop = &onStop_;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

StopSignals::~StopSignals() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    gOnStop = nullptr;
    if (const HANDLE stopped = gStopped.exchange(nullptr)) {
        SetEvent(stopped);
        CloseHandle(stopped);
    }
}

#else

namespace {

int gPipe[2] = {-1, -1};

extern "C" void onStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) : onStop_(std::move(onStop)) {
    // Without the pipe the signals keep their default action: the program still ends.
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        while (::read(gPipe[0], bytes, sizeof bytes) > 0) {
        }
        onStop_();
    });
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals) ::sigaction(s, &action, nullptr);
}

StopSignals::~StopSignals() {
    if (!notifier_) return;
    for (const int s : kSignals) std::signal(s, SIG_DFL);
    notifier_.reset();
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

#endif

}  // namespace tarvik
