#include "serial/Win32SerialDevice.h"

#include <windows.h>

#include <algorithm>
#include <limits>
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

int Win32SerialDevice::open(const std::string& path) {
    close();
    const HANDLE h = CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lastError();
    handle_ = h;
    writeLimitMs_ = 0;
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
    t.WriteTotalTimeoutConstant = 0;
    if (const int e = failed(SetCommTimeouts(asHandle(handle_), &t))) return e;
    writeLimitMs_ = 0;
    return 0;
}

int Win32SerialDevice::setWriteLimit(std::uint32_t ms) {
    if (ms == writeLimitMs_) return 0;
    COMMTIMEOUTS t{};
    if (!GetCommTimeouts(asHandle(handle_), &t)) return lastError();
    t.WriteTotalTimeoutMultiplier = 0;
    t.WriteTotalTimeoutConstant = ms;
    if (const int e = failed(SetCommTimeouts(asHandle(handle_), &t))) return e;
    writeLimitMs_ = ms;
    return 0;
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

int Win32SerialDevice::write(std::span<const std::uint8_t> data, std::chrono::milliseconds limit) {
    // A time-out of 0 would mean none at all: the shortest limit is 1 ms.
    const auto ms = std::clamp<long long>(limit.count(), 1, std::numeric_limits<DWORD>::max() - 1);
    if (const int e = setWriteLimit(static_cast<std::uint32_t>(ms))) return e;
    DWORD written = 0;
    if (!WriteFile(asHandle(handle_), data.data(), static_cast<DWORD>(data.size()), &written,
                   nullptr))
        return lastError();
    return written == data.size() ? 0 : ERROR_TIMEOUT;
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
    CloseHandle(asHandle(handle_));
    handle_ = nullptr;
}

}  // namespace tarvik
