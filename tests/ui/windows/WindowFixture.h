// The whole program on a fake clock with scripted dialogs, as main() builds it.
#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "support/Pty.h"
#include "support/ScriptedServices.h"
#include "ui/app/Program.h"

namespace tarvik::testing {

class WindowTest : public ::testing::Test {
  protected:
    WindowTest() { QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik")).clear(); }

    // Builds the program; tests that set settings do so first. By default the timers stay
    // still and the system's device notifications are not heard.
    void open(Session::Options options = {.startTimers = false, .watchDevices = false}) {
        program.reset();
        program = std::make_unique<Program>(services, *programClock, options);
    }

    MainWindow& window() { return program->mainWindow(); }
    StatusBar& status() { return window().statusBar(); }
    Session& session() { return program->session(); }
    Terminal& terminal() { return session().terminal(); }
    SerialLink& link() { return session().link(); }
    CommandLogWindow& commandWindow() { return program->commandWindow(); }
    ConnectDialog& connectDialog() { return program->connectDialog(); }
    void toggleConnection() { program->connectFlow().toggleConnection(); }
    bool isShown(const QWidget* widget) { return widget->isVisibleTo(&window()); }

    static void setSetting(const char* name, const QVariant& value) {
        QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik"))
            .setValue(QLatin1String(name), value);
    }
    static QString setting(const char* name) {
        return QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik"))
            .value(QLatin1String(name))
            .toString();
    }

    // Bytes from the device, drained onto the screen.
    void receive(std::string_view bytes) {
        terminal().receive({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        session().onDrainTick();
    }

    // Connects to the pseudo-terminal through the typed-port box.
    void connectTo(const Pty& pty, const std::string& speed = "38400") {
        services.shift = true;
        services.answers.push_back({true, QString::fromStdString(pty.path() + ":" + speed)});
        toggleConnection();
        services.shift = false;
        ASSERT_EQ(link().linkState(), LinkState::Online);
    }

    std::string row(int r) {
        const auto& grid = terminal().screen().grid();
        std::string s(reinterpret_cast<const char*>(&grid[(r - 1) * TextScreen::kCols]),
                      TextScreen::kCols);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    ScriptedServices services;
    FakeClock clock{100000};
    const Clock* programClock = &clock;  // the clock the program is built on
    std::unique_ptr<Program> program;
};

}  // namespace tarvik::testing
