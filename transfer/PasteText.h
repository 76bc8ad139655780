// Turning clipboard text or a text file into the bytes a paste sends: CR-terminated lines
// without control bytes and without blanks at their ends. Bytes are 8-bit characters of
// the device's code page; only a file written in UTF-8 is converted to it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "transfer/FileAccess.h"

namespace tarvik {

inline constexpr char kCr = '\r';
inline constexpr char kLf = '\n';

// In this order: CR LF becomes CR, a lone LF becomes CR, every byte below 32 but CR is
// dropped, blanks before a CR are dropped, blanks at the very end are dropped.
std::string cleanPasteText(std::string_view text);

// A text file's bytes as a paste takes them: up to the first NUL, split into lines at
// CR LF, a lone CR or a lone LF, and joined again with CR LF after every line, the last
// one too. An empty file gives no lines and so an empty text.
std::string textFileLines(std::string_view fileBytes);

// A file's bytes as the device takes them. A file that is valid UTF-8 and holds more than
// ASCII was written on a desktop that writes UTF-8: its characters become the code page
// 437 bytes that show them, as clipboard text does (one the code page lacks becomes '?',
// a byte order mark at the start goes). Any other file is taken to be in the device's
// 8-bit code page already and keeps its bytes.
std::string fileTextForDevice(std::string_view fileBytes);

struct TextFileRead {
    std::string text;                // empty when the file could not be read
    std::optional<FileError> error;  // nothing when the whole file was read
};

// textFileLines of the regular file at `path`, read up to its first NUL and given the
// device's code page by fileTextForDevice; a failure or a refusal comes back as a value.
TextFileRead readTextFileLines(const std::string& path);

}  // namespace tarvik
