/*
 * Puts its own Qt message handler in place for the lifetime of one NoDisplayReport. A fatal
 * message prints kNoDisplayMessage and ends the process; other messages are copied to a list,
 * which the destructor replays in order. Qt takes a plain function as handler, so the list and the
 * previous handler sit in file-level pointers, which serve one report at a time.
 */
#include "ui/app/NoDisplay.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tarvik {

const std::string_view kNoDisplayMessage =
    "tarvik: no display to open the window on: DISPLAY is not set or cannot be opened "
    "(xvfb-run tarvik runs it on a virtual display)\n";

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

QtMessageHandler gPrevious = nullptr;
std::vector<HeldMessage>* gHeld = nullptr;

void holdOrReport(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fwrite(kNoDisplayMessage.data(), 1, kNoDisplayMessage.size(), stderr);
        std::fflush(stderr);
        // Nothing has been made yet that needs taking down.
        std::_Exit(1);
    }
    gHeld->push_back({type, context.category != nullptr ? context.category : "", text});
}

}  // namespace

NoDisplayReport::NoDisplayReport() {
    gHeld = new std::vector<HeldMessage>;
    gPrevious = qInstallMessageHandler(holdOrReport);
}

NoDisplayReport::~NoDisplayReport() {
    // The earlier handler goes back before the replay, so that a message raised meanwhile is not
    // appended to the list being walked.
    qInstallMessageHandler(gPrevious);
    std::vector<HeldMessage>* held = gHeld;
    gHeld = nullptr;
    for (const HeldMessage& m : *held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.c_str());
        if (gPrevious != nullptr) {
            gPrevious(m.type, context, m.text);
        } else {
            qt_message_output(m.type, context, m.text);
        }
    }
    delete held;
}

}  // namespace tarvik
