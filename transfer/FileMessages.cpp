/*
 * Builds the two-line texts for file failures: the public functions supply the words around the
 * path, and message() joins them with the error.
 */
#include "transfer/FileMessages.h"

namespace tarvik {

namespace {

// Nothing is put between the parts, so `what` ends with its own blank and a non-empty `after`
// begins with one.
std::string message(const char* what, const std::string& path, const char* after,
                    const FileError& error) {
    std::string m = "File I/O error: ";
    m += what;
    m += path;
    m += after;
    m += '\r';
    if (error.number != 0) {
        m += '(';
        m += std::to_string(error.number);
        m += ")  ";
    }
    m += '"';
    m += error.text;
    m += '"';
    return m;
}

}  // namespace

std::string cannotCreateMessage(const std::string& path, const FileError& error) {
    return message("cannot create ", path, "", error);
}

std::string loggingStoppedMessage(const std::string& path, const FileError& error) {
    return message("logging to ", path, " stopped", error);
}

std::string cannotReadMessage(const std::string& path, const FileError& error) {
    return message("cannot read ", path, "", error);
}

}  // namespace tarvik
