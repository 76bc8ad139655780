// Claims on a serial device that other programs can see, and the ones they have made: the
// lock files that Linux serial tools share, and the descriptors in the process table.
#pragma once

#include <functional>
#include <string>

namespace tarvik {

// /var/lock where it exists, otherwise /run/lock.
std::string defaultLockFolder();

// Where claims are looked for. An empty lockFolder means no lock files at all.
struct PortLockPlaces {
    std::string lockFolder = defaultLockFolder();
    std::string procRoot = "/proc";
};

// "LCK.." and the file name of the device that `path` leads to, after every link.
std::string lockFileName(const std::string& path);

// A lock file in the standard form: this process's number as ten characters, right-aligned,
// and a newline, in ASCII.
class PortLock {
  public:
    PortLock() = default;
    ~PortLock() { release(); }
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

    // 0 when the lock is now ours, or when the folder takes none (missing, not writable);
    // EBUSY while a live process holds it. The lock of an ended process is removed first,
    // and so is one that names no valid process (empty, garbage, binary, out of range)
    // unless `deviceHeld` says another process has the device open; one that cannot be
    // removed claims nothing, and the port goes without a lock.
    int acquire(const std::string& folder, const std::string& devicePath,
                const std::function<bool()>& deviceHeld);
    // Removes the file, if it is still ours.
    void release();

  private:
    std::string file_;
};

// EBUSY when a process other than this one has the terminal device of `fd` open, else 0.
// The far end of a pseudo-terminal (a process that holds its master) does not count, and
// processes whose descriptors cannot be read are passed over.
int findOtherOpeners(const std::string& procRoot, int fd);

}  // namespace tarvik
