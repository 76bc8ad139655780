// Where a replay's results go: files and standard output written whole and closed, each
// step checked, so that output that did not arrive is reported instead of lost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvik::replay {

// A file as the system knows it: the same device and inode are the same file, whatever
// the names or links that lead to it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool regular = false;  // a plain file, not a terminal, pipe or device

    bool sameFileAs(const FileIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
};

// What `fd` has open; nothing when it is not open.
std::optional<FileIdentity> identityOf(int fd);
// What `path` leads to, through links; nothing when it leads nowhere (yet).
std::optional<FileIdentity> identityOf(const std::string& path);

// All of `bytes` to `fd`, in as many writes as it takes; "" or the system's text of the
// failure.
std::string writeAll(int fd, std::string_view bytes);

// Creates the file at `path` or empties it, writes `bytes` and closes it; "" or why it
// failed, also when only the close did.
std::string writeFileWhole(const std::string& path, std::string_view bytes);

// `bytes` to standard output, which is then closed, so that a failure that only the last
// write or the close reports is seen too; "" or why it failed.
std::string writeStandardOutput(std::string_view bytes);

// Standard input, output and error each keep a descriptor: one that was closed gets a
// stand-in that fails every use as a closed one would, so that no file opened later takes
// its number and receives what was meant for it.
void holdStandardDescriptors();

}  // namespace tarvik::replay
