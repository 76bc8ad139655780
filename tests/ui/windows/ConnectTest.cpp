// Connecting and disconnecting: the connect dialog's pre-selection, the typed-port box,
// the retry loop, the saved choice and the popup menu's entries.
#include <QTest>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

class Connect : public WindowTest {
  protected:
    void SetUp() override { open(); }

    // What the dialog showed selected when it came up, then Cancel.
    struct Shown {
        std::vector<std::string> ports;
        std::string port, speed;
    };
    Shown showDialog() {
        Shown shown;
        services.onDialog = [&](QDialog&) {
            for (int i = 0; i < form3->portBox->count(); ++i) {
                shown.ports.push_back(form3->portBox->itemText(i).toStdString());
            }
            shown.port = form3->portBox->currentText().toStdString();
            shown.speed = form3->speedBox->currentText().toStdString();
            return false;
        };
        form1->toggleConnection();
        return shown;
    }
};

TEST_F(Connect, DialogPreselectsTheSavedChoice) {
    services.ports = {"COM3", "COM1", "com2", "COM10"};
    struct Case {
        const char* saved;
        const char* port;
        const char* speed;
    };
    const Case cases[] = {
        {nullptr, "COM1", "38400"},       {"COM3:115200", "COM3", "115200"},
        {"COM3:250000", "COM3", "38400"}, {"COM3:fast", "COM3", "38400"},
        {"COM3", "COM3", "38400"},        {"com3:9600", "COM1", "9600"},
        {"COM9:300", "COM1", "300"},
    };
    for (const Case& c : cases) {
        if (c.saved != nullptr) setSetting("CommPort", c.saved);
        const Shown shown = showDialog();
        EXPECT_EQ(shown.ports, (std::vector<std::string>{"COM1", "COM10", "com2", "COM3"}));
        EXPECT_EQ(shown.port, c.port) << (c.saved ? c.saved : "none");
        EXPECT_EQ(shown.speed, c.speed) << (c.saved ? c.saved : "none");
        EXPECT_EQ(form1->link().linkState(), LinkState::Offline);
    }
    EXPECT_EQ(form3->speedBox->count(), 15);
    EXPECT_EQ(form3->speedBox->itemText(0), "110");
    EXPECT_EQ(form3->speedBox->itemText(14), "921600");
}

TEST_F(Connect, NoPortsSaysSoWithoutTheDialog) {
    form1->toggleConnection();
    EXPECT_EQ(services.messages, std::vector<std::string>{"No Serial Ports Found"});
    EXPECT_EQ(services.dialogsShown, 0);
}

TEST_F(Connect, DialogChoiceConnectsAndIsSaved) {
    Pty pty;
    services.ports = {QString::fromStdString(pty.path())};
    services.onDialog = [&](QDialog&) {
        form3->speedBox->setCurrentText("115200");
        return true;
    };
    form1->toggleConnection();
    ASSERT_EQ(form1->link().linkState(), LinkState::Online);
    EXPECT_EQ(setting("CommPort").toStdString(), pty.path() + ":115200");

    form1->onPollTick();
    EXPECT_EQ(form1->windowTitle().toStdString(),
              pty.path() + ":115200   Quenlin   (build: 25-nov-2017)      *** TEST VERSION ***");
    EXPECT_EQ(form1->shortTitle.toStdString(), pty.path() + ":115200");
    EXPECT_TRUE(form1->onlineLabel->isVisibleTo(form1.get()));

    // While the port is verified the caption stays, and so does the marker.
    form1->link().setLinkState(LinkState::Checking);
    form1->onPollTick();
    EXPECT_EQ(form1->shortTitle.toStdString(), pty.path() + ":115200");
    EXPECT_TRUE(form1->onlineLabel->isVisibleTo(form1.get()));
    form1->link().setLinkState(LinkState::Online);

    // DISCONNECT asks nothing and keeps the saved choice.
    form1->toggleConnection();
    EXPECT_EQ(form1->link().linkState(), LinkState::Offline);
    EXPECT_EQ(services.dialogsShown, 1);
    EXPECT_EQ(setting("CommPort").toStdString(), pty.path() + ":115200");
    form1->onPollTick();
    EXPECT_EQ(form1->shortTitle, "offline");
    EXPECT_FALSE(form1->onlineLabel->isVisibleTo(form1.get()));
}

TEST_F(Connect, TypedPortRetriesWithWhatWasTriedUntilCancel) {
    Pty pty;
    setSetting("CommPort", "ttyUSB7:9600");
    services.shift = true;
    services.answers = {
        {true, "/nonexistent/tty:9600"},
        {true, "no colon here"},
        {true, QString::fromStdString(pty.path() + ":250000")},
    };
    form1->toggleConnection();
    ASSERT_EQ(services.queries.size(), 3u);
    EXPECT_EQ(services.queries[0].caption, "CONNECT");
    EXPECT_EQ(services.queries[0].prompt, "enter <port>:<baud>");
    EXPECT_EQ(services.queries[0].shown, "ttyUSB7:9600");
    EXPECT_EQ(services.queries[1].shown, "/nonexistent/tty:9600");
    EXPECT_EQ(services.queries[2].shown, "no colon here");
    ASSERT_EQ(form1->link().linkState(), LinkState::Online);
    EXPECT_EQ(form1->link().portBaud(), 250000u);
    EXPECT_EQ(setting("CommPort").toStdString(), pty.path() + ":250000");
    // The failed attempt left its message for the next drain tick.
    form1->onDrainTick();
    EXPECT_EQ(services.messages,
              std::vector<std::string>{
                  "Serial I/O error: CreateFile failed\r(2)  \"No such file or directory\""});
}

TEST_F(Connect, CancelAfterAFailureLeavesTheSavedChoice) {
    setSetting("CommPort", "ttyUSB7:9600");
    services.shift = true;
    services.answers = {{true, "/nonexistent/tty:9600"}, {false, ""}};
    form1->toggleConnection();
    EXPECT_EQ(services.queries.size(), 2u);
    EXPECT_EQ(form1->link().linkState(), LinkState::Offline);
    EXPECT_EQ(setting("CommPort"), "ttyUSB7:9600");
}

TEST_F(Connect, MenuShowsTheEntriesOfTheLinkState) {
    struct Case {
        LinkState state;
        bool connectShown, disconnectShown, disconnectEnabled;
    };
    Pty pty;
    connectTo(pty);
    const Case cases[] = {
        {LinkState::Online, false, true, true},
        {LinkState::Checking, false, true, false},
        {LinkState::Offline, true, false, true},
    };
    for (const Case& c : cases) {
        form1->link().setLinkState(c.state);
        form1->updateContextMenu();
        EXPECT_EQ(form1->connectAction->isVisible(), c.connectShown);
        EXPECT_EQ(form1->disconnectAction->isVisible(), c.disconnectShown);
        if (c.disconnectShown) {
            EXPECT_EQ(form1->disconnectAction->isEnabled(), c.disconnectEnabled);
        }
    }
    EXPECT_EQ(form1->connectAction->text(), "CONNECT");
    EXPECT_EQ(form1->disconnectAction->text(), "DISCONNECT");
    EXPECT_EQ(form1->commandWindowAction->text(), "command window");
}

TEST_F(Connect, ClosingTheWindowClosesThePort) {
    Pty pty;
    connectTo(pty);
    form1->show();
    form1->close();
    EXPECT_EQ(form1->link().linkState(), LinkState::Offline);
    EXPECT_FALSE(form1->link().isPortOpen());
    // The port is free again for anyone.
    PendingError error;
    TickCounters ticks;
    SerialLink other(clock, error, ticks);
    other.open(pty.path(), "baud=9600 parity=n data=8 stop=1");
    EXPECT_EQ(other.linkState(), LinkState::Online);
}

TEST(ConnectDialog, EnterTakesThePreselectionEscapeDoesNotClose) {
    ConnectDialog dialog;
    dialog.portBox->addItems({"ttyS0", "ttyUSB0"});
    dialog.portBox->setCurrentIndex(1);
    int result = -1;
    QTimer::singleShot(0, [&] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), dialog.okButton);
        QTest::keyClick(dialog.okButton, Qt::Key_Return);
    });
    QTimer::singleShot(2000, &dialog, &QDialog::reject);  // never hang the run
    result = dialog.exec();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.windowTitle(), "CONNECT . . .");
    EXPECT_EQ(dialog.speedBox->currentText(), "38400");
}

TEST(ConnectDialog, PortNamesSortIgnoringCase) {
    EXPECT_EQ(sortPortNames({"ttyUSB1", "COM2", "com10", "ttyACM0", "COM1"}),
              (QStringList{"COM1", "com10", "COM2", "ttyACM0", "ttyUSB1"}));
}

}  // namespace
}  // namespace tarvik::testing
