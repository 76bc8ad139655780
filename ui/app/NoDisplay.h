// Qt ends a program it cannot give a display with a fatal message that suggests
// reinstalling it. While the application object is being made, this replaces that message
// with one line naming the cause and the way out, and ends the program with status 1. What
// else Qt says meanwhile is held back and passed on once the application object stands, so
// that a program without a display prints that one line only.
#pragma once

#include <QtGlobal>
#include <string_view>

namespace tarvik {

extern const std::string_view kNoDisplayMessage;

class NoDisplayReport {
  public:
    NoDisplayReport();
    // The application object stands: Qt's messages go where they went before.
    ~NoDisplayReport();
    NoDisplayReport(const NoDisplayReport&) = delete;
    NoDisplayReport& operator=(const NoDisplayReport&) = delete;
};

}  // namespace tarvik
