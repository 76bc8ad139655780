// Plain descriptors for the tools' input and output files (tarvik-replay), the same on
// every system: the bytes pass untranslated (binary mode: a text-mode file on Windows would
// turn LF into CR LF), the descriptor is not inherited by programs started later, and the
// name is UTF-8 text that may hold any character (wide-character names on Windows). The
// descriptor is then used with read, write and close. The capture and paste files, which
// take regular files only, go through FileAccess.h instead.
#pragma once

#include <string>

namespace tarvik {

// The descriptor, or -1 with errno set.
int openFileForReading(const std::string& path);
// Creates the file, or empties one that exists. The descriptor, or -1 with errno set.
int openFileForWriting(const std::string& path);

// The device that takes every byte and reads as empty: /dev/null, or NUL on Windows.
extern const char* const kNullDevice;

// False only when `fd` is certainly not open (EBADF); an error of any other kind counts as
// open.
bool descriptorIsOpen(int fd);

}  // namespace tarvik
