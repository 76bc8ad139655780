// The program with a scratch folder for capture and paste files, a pseudo-terminal for the
// port and a fake clock that the helpers move on as the timers would.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <filesystem>
#include <string>

#include "WindowFixture.h"
#include "serial/TempFolder.h"
#include "tools/ProgramRun.h"

namespace tarvik::testing {

class TransferTest : public WindowTest {
  protected:
    void SetUp() override { open(); }

    std::string file(const std::string& name) const { return (folder.path() / name).string(); }
    QString qfile(const std::string& name) const { return QString::fromStdString(file(name)); }
    TransferFlow& flow() { return program->transferFlow(); }

    // Starts a capture into `name` through the menu, answering Yes to the question.
    void captureTo(const std::string& name) {
        services.saveNames.push_back(qfile(name));
        services.yesNo.push_back(true);
        window().contextMenu()->captureAction()->trigger();
        ASSERT_TRUE(session().logging()) << name;
    }

    // The paste timer's ticks on the fake clock until the paste is done, each after the
    // interval the sender asked for; the read step runs before each, as the poll timer's
    // many ticks would have.
    void runPaste() {
        for (int i = 0; i < 1000000 && session().pasting(); ++i) {
            clock.advance(static_cast<std::uint32_t>(session().pasteTimer().interval()));
            session().onPollTick();
            session().onPasteTick();
        }
        EXPECT_FALSE(session().pasting());
    }

    // Alt+key as typed: down and up with Alt held.
    void altKey(Qt::Key k) {
        QKeyEvent down(QEvent::KeyPress, k, Qt::AltModifier, QStringLiteral("x"));
        QApplication::sendEvent(&window(), &down);
        QKeyEvent up(QEvent::KeyRelease, k, Qt::AltModifier, QString());
        QApplication::sendEvent(&window(), &up);
    }

    // Reads everything waiting at the port and draws it.
    void drainPort(const Pty& pty) {
        while (pty.waitingAtPort() > 0 || !terminal().ring().empty()) {
            session().onPollTick();
            session().onDrainTick();
        }
    }

    TempFolder folder;
};

}  // namespace tarvik::testing
