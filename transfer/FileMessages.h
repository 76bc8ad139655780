// The texts the capture and the paste leave for the user when a file fails them. Like the
// serial messages, a first line says what failed and a second, after a carriage return,
// gives the system's number and text: (13)  "Permission denied"; a refusal of our own has
// no number.
#pragma once

#include <string>

#include "transfer/FileAccess.h"

namespace tarvik {

// "File I/O error: cannot create <path>": a capture that could not start.
std::string cannotCreateMessage(const std::string& path, const FileError& error);

// "File I/O error: logging to <path> stopped": a capture that a failed write ended.
std::string loggingStoppedMessage(const std::string& path, const FileError& error);

// "File I/O error: cannot read <path>": a paste that could not start.
std::string cannotReadMessage(const std::string& path, const FileError& error);

}  // namespace tarvik
