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
#include "ui/windows/CommandLogWindow.h"
#include "ui/windows/ConnectDialog.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/UiServices.h"

namespace tarvik::testing {

// Dialogs that answer from a script and remember what they were asked.
class ScriptedServices : public UiServices {
  public:
    struct Answer {
        bool accept;
        QString text;
    };

    void showMessage(const QString& text) override { messages.push_back(text.toStdString()); }
    bool askText(const QString& caption, const QString& prompt, QString& text) override {
        queries.push_back({caption.toStdString(), prompt.toStdString(), text.toStdString()});
        if (answers.empty()) return false;
        const Answer a = answers.front();
        answers.pop_front();
        if (a.accept) text = a.text;
        return a.accept;
    }
    bool shiftHeld() override { return shift; }
    QStringList serialPortNames() override { return ports; }
    bool runDialog(QDialog& dialog) override {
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
    WindowTest() { QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik")).clear(); }

    // Builds the windows; tests that set settings do so first.
    void open(MainWindow::Options options = {false, false}) {
        form1 = std::make_unique<MainWindow>(services, clock, options);
        form2 = std::make_unique<CommandLogWindow>(form1->terminal().log());
        form3 = std::make_unique<ConnectDialog>();
        form1->setSecondaryWindows(form2.get(), form3.get());
    }

    static void setSetting(const char* name, const QVariant& value) {
        QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik"))
            .setValue(QLatin1String(name), value);
    }
    static QString setting(const char* name) {
        return QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik"))
            .value(QLatin1String(name))
            .toString();
    }

    // Connects to the pseudo-terminal through the typed-port box.
    void connectTo(const Pty& pty, const std::string& speed = "38400") {
        services.shift = true;
        services.answers.push_back({true, QString::fromStdString(pty.path() + ":" + speed)});
        form1->toggleConnection();
        services.shift = false;
        ASSERT_EQ(form1->link().linkState(), LinkState::Online);
    }

    std::string row(int r) const {
        const auto grid = form1->terminal().screen().grid();
        std::string s(reinterpret_cast<const char*>(&grid[(r - 1) * 80]), 80);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    ScriptedServices services;
    FakeClock clock{100000};
    std::unique_ptr<MainWindow> form1;
    std::unique_ptr<CommandLogWindow> form2;
    std::unique_ptr<ConnectDialog> form3;
};

}  // namespace tarvik::testing
