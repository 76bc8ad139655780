// The files the user names for a capture or a paste, and the only place that calls the
// system for them. Only regular files are used: a FIFO, a device or a folder is refused
// before it is opened, and what is opened is opened without waiting, so that nothing here
// ever waits for another program to read or write.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

// Why a file could not be used: the system's error number and its text, or the number 0
// and a text of our own for a refusal the system has no number for.
struct FileError {
    int number = 0;
    std::string text;
    bool operator==(const FileError&) const = default;
};

// The refusal of a path that exists but is not a regular file.
inline constexpr std::string_view kNotARegularFile = "Not a regular file";

// An open file; kNoFile when none is.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

struct CreatedFile {
    FileHandle file = kNoFile;
    std::optional<FileError> error;  // set exactly when `file` is kNoFile
};

// What a capture may write to: the window takes regular files only; a command line may
// name a device or a pipe, and waits for it as any tool does.
enum class FileTarget { RegularFileOnly, AnyFile };

// Creates the file at `path`, or empties the one that is there, and opens it for writing;
// other programs may read it meanwhile.
CreatedFile createFile(const std::string& path, FileTarget target);

// Writes all of `bytes` at the file's end, or gives the first failure; what went before a
// failure stays in the file. A file that is in no folder any more (it was deleted, or its
// folder was) fails too: nothing written to it could ever be read again.
std::optional<FileError> writeAll(FileHandle file, std::span<const std::uint8_t> bytes);

// Closes the file; the failure of closing it, if any.
std::optional<FileError> closeFile(FileHandle file);

struct FileBytes {
    std::string bytes;
    std::optional<FileError> error;  // `bytes` is empty when set
};

// The bytes of the regular file at `path` up to, not including, the first `end` byte;
// reading stops there, so a file that never ends is read no further than its first `end`.
FileBytes readRegularFile(const std::string& path, char end);

}  // namespace tarvik
