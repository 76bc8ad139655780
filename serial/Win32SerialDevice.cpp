#include "serial/Win32SerialDevice.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace tarvik {

namespace {

HANDLE asHandle(void* h) {
    return static_cast<HANDLE>(h);
}

int lastError() {
    const DWORD e = GetLastError();
    return e != 0 ? static_cast<int>(e) : ERROR_GEN_FAILURE;
}

int failed(BOOL ok) {
    return ok ? 0 : lastError();
}

// The UTF-8 path as UTF-16, for a port name in any script.
std::wstring widePath(const std::string& path) {
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), n);
    return wide;
}

int getState(HANDLE h, DCB& dcb) {
    dcb = DCB{};
    dcb.DCBlength = sizeof(DCB);
    return failed(GetCommState(h, &dcb));
}

char parityLetter(BYTE parity) {
    switch (parity) {
        case ODDPARITY:
            return 'o';
        case EVENPARITY:
            return 'e';
        case MARKPARITY:
            return 'm';
        case SPACEPARITY:
            return 's';
        default:
            return 'n';
    }
}

}  // namespace

struct Win32SerialDevice::Saved {
    DCB dcb;
    COMMTIMEOUTS timeouts;
};

Win32SerialDevice::Win32SerialDevice() = default;

Win32SerialDevice::~Win32SerialDevice() {
    close();
}

int Win32SerialDevice::open(const std::string& path) {
    close();
    const HANDLE h = CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lastError();
    handle_ = h;
    // What the port had, to put back at close; a port that will not say keeps what it gets.
    auto saved = std::make_unique<Saved>();
    if (getState(h, saved->dcb) == 0 && GetCommTimeouts(h, &saved->timeouts))
        saved_ = std::move(saved);
    return 0;
}

int Win32SerialDevice::setUpQueues() {
    return failed(SetupComm(asHandle(handle_), kReceiveQueue, kTransmitQueue));
}

int Win32SerialDevice::readSettings(LineSettings& settings) {
    DCB dcb;
    if (const int e = getState(asHandle(handle_), dcb)) return e;
    settings.baud = dcb.BaudRate;
    settings.parity = parityLetter(dcb.Parity);
    settings.dataBits = dcb.ByteSize;
    settings.stopBits = dcb.StopBits == TWOSTOPBITS ? 2 : 1;
    return 0;
}

int Win32SerialDevice::applySettings(const LineSettings& settings) {
    DCB dcb;
    if (const int e = getState(asHandle(handle_), dcb)) return e;
    const std::string mode =
        "baud=" + std::to_string(settings.baud) + " parity=" + settings.parity +
        " data=" + std::to_string(settings.dataBits) + " stop=" + std::to_string(settings.stopBits);
    if (!BuildCommDCBA(mode.c_str(), &dcb)) return lastError();
    // Bytes pass untouched both ways, and nothing holds them back: no XON/XOFF, no
    // hardware handshake, no line waited for. DTR and RTS stay as the driver has them,
    // except that a line the handshake drove is simply held on.
    dcb.fBinary = TRUE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    if (dcb.fDtrControl == DTR_CONTROL_HANDSHAKE) dcb.fDtrControl = DTR_CONTROL_ENABLE;
    if (dcb.fRtsControl == RTS_CONTROL_HANDSHAKE || dcb.fRtsControl == RTS_CONTROL_TOGGLE)
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
    return failed(SetCommState(asHandle(handle_), &dcb));
}

int Win32SerialDevice::makeReadsImmediate() {
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = 1;
    t.ReadTotalTimeoutMultiplier = 0;
    t.ReadTotalTimeoutConstant = 1;
    t.WriteTotalTimeoutMultiplier = 0;
    t.WriteTotalTimeoutConstant = 1;
    return failed(SetCommTimeouts(asHandle(handle_), &t));
}

int Win32SerialDevice::pendingInput(std::size_t& count) {
    count = 0;
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(asHandle(handle_), &errors, &status)) return lastError();
    count = status.cbInQue;
    return 0;
}

int Win32SerialDevice::read(std::span<std::uint8_t> buffer, std::size_t& count) {
    count = 0;
    std::size_t waiting = 0;
    if (const int e = pendingInput(waiting)) return e;
    const DWORD want = static_cast<DWORD>(std::min(waiting, buffer.size()));
    if (want == 0) return 0;
    DWORD got = 0;
    if (!ReadFile(asHandle(handle_), buffer.data(), want, &got, nullptr)) return lastError();
    count = got;
    return 0;
}

int Win32SerialDevice::write(std::span<const std::uint8_t> data, std::size_t& written) {
    written = 0;
    DWORD took = 0;
    // With the 1 ms write time-out WriteFile returns with what the driver took at once
    // (success, fewer bytes); the link keeps the rest. No bytes at all still ask the port.
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
    if (!WriteFile(asHandle(handle_), data.data(), size, &took, nullptr)) return lastError();
    written = took;
    return 0;
}

int Win32SerialDevice::verify() {
    DCB dcb;
    if (const int e = getState(asHandle(handle_), dcb)) return e;
    return failed(SetCommState(asHandle(handle_), &dcb));
}

int Win32SerialDevice::setBreak() {
    if (!isOpen()) return ERROR_INVALID_HANDLE;
    return failed(SetCommBreak(asHandle(handle_)));
}

int Win32SerialDevice::clearBreak() {
    if (!isOpen()) return ERROR_INVALID_HANDLE;
    return failed(ClearCommBreak(asHandle(handle_)));
}

void Win32SerialDevice::close() {
    if (!isOpen()) return;
    const HANDLE h = asHandle(handle_);
    // Output the driver still holds is dropped: on a line whose far end takes nothing the
    // close would otherwise wait for it.
    PurgeComm(h, PURGE_TXABORT | PURGE_TXCLEAR);
    if (saved_) {
        SetCommState(h, &saved_->dcb);
        SetCommTimeouts(h, &saved_->timeouts);
    }
    saved_.reset();
    CloseHandle(h);
    handle_ = nullptr;
}

}  // namespace tarvik
