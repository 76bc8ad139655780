// The three windows on a fake clock with scripted dialogs, as the program builds them.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QSettings>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "support/Pty.h"
#include "ui/windows/TForm1.h"
#include "ui/windows/TForm2.h"
#include "ui/windows/TForm3.h"
#include "ui/windows/UiServices.h"

namespace tarvik::testing {

// Dialogs that answer from a script and remember what they were asked.
class ScriptedServices : public UiServices {
  public:
    // One reply for InputQuery. With `accept` false the reply is a cancel and its `text` goes
    // unused.
    struct Answer {
        bool accept;
        QString text;
    };

    void ShowMessage(const QString& text) override { messages.push_back(text.toStdString()); }
    // The query is recorded before the answer is applied, so `shown` holds the text the box opened
    // with. An empty queue acts as a cancel: false comes back and `text` stays as it was.
    bool InputQuery(const QString& caption, const QString& prompt, QString& text) override {
        queries.push_back({caption.toStdString(), prompt.toStdString(), text.toStdString()});
        if (answers.empty()) return false;
        const Answer a = answers.front();
        answers.pop_front();
        if (a.accept) text = a.text;
        return a.accept;
    }
    bool ShiftHeld() override { return shift; }
    QStringList SerialPortNames() override { return ports; }
    // Counts the dialog even when no handler is set; it then returns false without running the
    // dialog.
    bool ExecDialog(QDialog& dialog) override {
        ++dialogsShown;
        return onDialog ? onDialog(dialog) : false;
    }

    struct Query {
        std::string caption, prompt, shown;
    };
    std::vector<std::string> messages;
    std::vector<Query> queries;
    std::deque<Answer> answers;
    bool shift = false;
    QStringList ports;
    std::function<bool(QDialog&)> onDialog;
    int dialogsShown = 0;
};

class WindowTest : public ::testing::Test {
  protected:
    // The settings outlast a test, and GoogleTest builds a new fixture for each one, so clearing
    // here keeps one test's values out of the next.
    WindowTest() { QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik")).clear(); }

    // Builds the windows; tests that set settings do so first.
    void open(TForm1::Options options = {false, false}) {
        // The order matters: form2 is built on the log of form1's terminal, and form1 is then
        // given plain pointers to windows the fixture still owns.
        form1 = std::make_unique<TForm1>(services, clock, options);
        form2 = std::make_unique<TForm2>(form1->terminal().log);
        form3 = std::make_unique<TForm3>();
        form1->setSecondaryWindows(form2.get(), form3.get());
    }

    static void setSetting(const char* name, const QVariant& value) {
        QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik")).setValue(QLatin1String(name), value);
    }
    static QString setting(const char* name) {
        return QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik"))
            .value(QLatin1String(name))
            .toString();
    }

    // Connects to the pseudo-terminal through the typed-port box.
    void connectTo(const Pty& pty, const std::string& speed = "38400") {
        // InputQuery takes answers from the front, so any left over from earlier would be used
        // before this one.
        services.shift = true;
        services.answers.push_back({true, QString::fromStdString(pty.path() + ":" + speed)});
        form1->Item1Click();
        services.shift = false;
        ASSERT_EQ(form1->link().linkState(), LinkState::Online);
    }

    std::string row(int r) const {
        // Rows count from 1 and are 80 cells wide, so row 2 starts at index 80. For a blank row
        // the search gives npos, which plus 1 wraps to 0, and the result is empty.
        const auto& grid = form1->terminal().screen.TextGrid;
        std::string s(reinterpret_cast<const char*>(&grid[(r - 1) * 80]), 80);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    // Declared before the windows because members are destroyed in reverse: the windows, which are
    // given both, go first.
    ScriptedServices services;
    FakeClock clock{100000};
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
};

}  // namespace tarvik::testing
