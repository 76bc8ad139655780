// Connecting and disconnecting: the connect dialog's pre-selection, the typed-port box,
// the retry loop, the saved choice and the popup menu's entries.
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <functional>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

// Drives connecting and disconnecting from the window, with a pseudo-terminal as the serial port
// and the user's answers scripted in services. A test queues answers or sets onDialog first, calls
// toggleConnection(), and then checks the link, the saved CommPort and the messages. Captions are
// read after a poll tick and failure messages after a drain tick, because they are not up to date
// before. The ConnectDialog tests do without the window and run the dialog's own loop, with their
// key presses posted by timer before exec() blocks.
class Connect : public WindowTest {
  protected:
    void SetUp() override { open(); }

    // What the dialog showed selected when it came up, then Cancel.
    struct Shown {
        std::vector<std::string> ports;
        std::string port, speed;
    };
    // Needs the link offline, because toggling an open one disconnects and shows no dialog. The
    // boxes are copied while the dialog is up, and returning false stands for Cancel, so nothing
    // is opened or saved.
    Shown showDialog() {
        Shown shown;
        services.onDialog = [&](QDialog&) {
            for (int i = 0; i < connectDialog().portBox()->count(); ++i) {
                shown.ports.push_back(connectDialog().portBox()->itemText(i).toStdString());
            }
            shown.port = connectDialog().portBox()->currentText().toStdString();
            shown.speed = connectDialog().speedBox()->currentText().toStdString();
            return false;
        };
        toggleConnection();
        return shown;
    }
};

TEST_F(Connect, DialogPreselectsTheSavedChoice) {
    // Given unsorted and in mixed case. The expected order compares characters without regard to
    // case: COM10 comes before com2, and com2 before COM3.
    services.ports = {"COM3", "COM1", "com2", "COM10"};
    // Port and speed fall back separately. COM3:250000 keeps the port and takes the default 38400,
    // while COM9:300 keeps the speed and takes the first port. A saved com3 does not match COM3,
    // so case counts here though not in the sorting.
    const struct {
        const char* saved;  // nothing saved yet: null
        const char* port;
        const char* speed;
    } cases[] = {
        {.saved = nullptr, .port = "COM1", .speed = "38400"},
        {.saved = "COM3:115200", .port = "COM3", .speed = "115200"},
        {.saved = "COM3:250000", .port = "COM3", .speed = "38400"},
        {.saved = "COM3:fast", .port = "COM3", .speed = "38400"},
        {.saved = "COM3", .port = "COM3", .speed = "38400"},
        {.saved = "com3:9600", .port = "COM1", .speed = "9600"},
        {.saved = "COM9:300", .port = "COM1", .speed = "300"},
    };
    for (const auto& c : cases) {
        // Settings last from one case to the next, so the case with nothing saved has to come
        // first.
        if (c.saved != nullptr) setSetting("CommPort", c.saved);
        const Shown shown = showDialog();
        EXPECT_EQ(shown.ports, (std::vector<std::string>{"COM1", "COM10", "com2", "COM3"}));
        EXPECT_EQ(shown.port, c.port) << (c.saved ? c.saved : "none");
        EXPECT_EQ(shown.speed, c.speed) << (c.saved ? c.saved : "none");
        EXPECT_EQ(link().linkState(), LinkState::Offline);
    }
    EXPECT_EQ(connectDialog().speedBox()->count(), 15);
    EXPECT_EQ(connectDialog().speedBox()->itemText(0), "110");
    EXPECT_EQ(connectDialog().speedBox()->itemText(14), "921600");
}

TEST_F(Connect, NoPortsSaysSoWithoutTheDialog) {
    // services.ports is left empty here, so the message takes the place of the dialog.
    toggleConnection();
    EXPECT_EQ(services.messages, std::vector<std::string>{"No Serial Ports Found"});
    EXPECT_EQ(services.dialogsShown, 0);
}

// A long name opens and is saved whole; only the caption shortens it.
TEST_F(Connect, ALongPortNameIsSavedWholeAndTheCaptionShowsItsFirst80Characters) {
    Pty pty;
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarvik-long-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The last part alone has 124 characters, so the full path is well past the 80 that the
    // caption shows.
    const std::string name = (folder / ("usb-" + std::string(120, 'n'))).string();
    std::filesystem::create_symlink(pty.path(), name);
    services.shift = true;
    services.answers.push_back({true, QString::fromStdString(name + ":9600")});
    toggleConnection();
    EXPECT_EQ(link().linkState(), LinkState::Online) << ::testing::PrintToString(services.messages);
    EXPECT_EQ(setting("CommPort").toStdString(), name + ":9600");
    session().onPollTick();
    // The 80 characters are counted on the port name with its folder, and the speed follows uncut.
    EXPECT_EQ(window().shortTitle().toStdString(), name.substr(0, 80) + ":9600");
    // Removes the link and not the pty it points to. The checks above are EXPECTs, so a failed one
    // does not skip this cleanup.
    std::filesystem::remove_all(folder);
}

TEST_F(Connect, DialogChoiceConnectsAndIsSaved) {
    Pty pty;
    // The one port listed is preselected, so the script has just the speed to choose.
    services.ports = {QString::fromStdString(pty.path())};
    services.onDialog = [&](QDialog&) {
        connectDialog().speedBox()->setCurrentText("115200");
        // Stands for OK, as false stands for Cancel in showDialog().
        return true;
    };
    toggleConnection();
    ASSERT_EQ(link().linkState(), LinkState::Online);
    EXPECT_EQ(setting("CommPort").toStdString(), pty.path() + ":115200");

    // The caption and the online marker follow the link at the poll tick, not at the moment of
    // connecting.
    session().onPollTick();
    EXPECT_EQ(window().windowTitle().toStdString(),
              pty.path() + ":115200   Quenlin   (build: 25-nov-2017)      *** TEST VERSION ***");
    EXPECT_EQ(window().shortTitle().toStdString(), pty.path() + ":115200");
    EXPECT_TRUE(isShown(status().onlineLabel()));

    // While the port is verified the caption stays, and so does the marker.
    link().setLinkState(LinkState::Checking);
    session().onPollTick();
    EXPECT_EQ(window().shortTitle().toStdString(), pty.path() + ":115200");
    EXPECT_TRUE(isShown(status().onlineLabel()));
    // Back to Online first, since the menu offers DISCONNECT disabled while the port is being
    // checked.
    link().setLinkState(LinkState::Online);

    // DISCONNECT asks nothing and keeps the saved choice.
    toggleConnection();
    EXPECT_EQ(link().linkState(), LinkState::Offline);
    // Still the one dialog from connecting.
    EXPECT_EQ(services.dialogsShown, 1);
    EXPECT_EQ(setting("CommPort").toStdString(), pty.path() + ":115200");
    session().onPollTick();
    EXPECT_EQ(window().shortTitle(), "offline");
    EXPECT_FALSE(isShown(status().onlineLabel()));
}

TEST_F(Connect, TypedPortRetriesWithWhatWasTriedUntilCancel) {
    Pty pty;
    setSetting("CommPort", "ttyUSB7:9600");
    services.shift = true;
    // Used up in order, one for each time the box comes up: a port that does not exist, a text
    // without a colon, and a port that opens. The box first shows the saved choice and after that
    // the text that was just tried.
    services.answers = {
        {true, "/nonexistent/tty:9600"},
        {true, "no colon here"},
        {true, QString::fromStdString(pty.path() + ":250000")},
    };
    toggleConnection();
    ASSERT_EQ(services.queries.size(), 3u);
    EXPECT_EQ(services.queries[0].caption, "CONNECT");
    EXPECT_EQ(services.queries[0].prompt, "enter <port>:<baud>");
    EXPECT_EQ(services.queries[0].shown, "ttyUSB7:9600");
    EXPECT_EQ(services.queries[1].shown, "/nonexistent/tty:9600");
    EXPECT_EQ(services.queries[2].shown, "no colon here");
    ASSERT_EQ(link().linkState(), LinkState::Online);
    // The dialog falls back to 38400 for a saved 250000, but the typed box takes that speed as it
    // is.
    EXPECT_EQ(link().portBaud(), 250000u);
    EXPECT_EQ(setting("CommPort").toStdString(), pty.path() + ":250000");
    // The failed attempt left its message for the next drain tick.
    session().onDrainTick();
    // One message for two failed attempts: the text without a colon brings the box back but leaves
    // no message.
    EXPECT_EQ(services.messages,
              std::vector<std::string>{
                  "Serial I/O error: CreateFile failed\r(2)  \"No such file or directory\""});
}

TEST_F(Connect, CancelAfterAFailureLeavesTheSavedChoice) {
    setSetting("CommPort", "ttyUSB7:9600");
    services.shift = true;
    // The second answer is Cancel, which ends the retry loop.
    services.answers = {{true, "/nonexistent/tty:9600"}, {false, ""}};
    toggleConnection();
    EXPECT_EQ(services.queries.size(), 2u);
    EXPECT_EQ(link().linkState(), LinkState::Offline);
    EXPECT_EQ(setting("CommPort"), "ttyUSB7:9600");
}

TEST_F(Connect, MenuShowsTheEntriesOfTheLinkState) {
    struct Case {
        LinkState state;
        // Looked at just when DISCONNECT is shown, so the Offline case can leave it at its
        // default.
        bool connectShown, disconnectShown, disconnectEnabled = true;
    };
    Pty pty;
    connectTo(pty);
    const Case cases[] = {
        {.state = LinkState::Online, .connectShown = false, .disconnectShown = true},
        {.state = LinkState::Checking,
         .connectShown = false,
         .disconnectShown = true,
         .disconnectEnabled = false},
        {.state = LinkState::Offline, .connectShown = true, .disconnectShown = false},
    };
    for (const Case& c : cases) {
        // Sets the state alone, so one connected pty serves all three cases, Offline included.
        link().setLinkState(c.state);
        // Brings the entries in line with the state just set; the menu is not popped up here.
        window().updateContextMenu();
        EXPECT_EQ(window().connectAction()->isVisible(), c.connectShown);
        EXPECT_EQ(window().disconnectAction()->isVisible(), c.disconnectShown);
        if (c.disconnectShown) {
            EXPECT_EQ(window().disconnectAction()->isEnabled(), c.disconnectEnabled);
        }
    }
    EXPECT_EQ(window().connectAction()->text(), "CONNECT");
    EXPECT_EQ(window().disconnectAction()->text(), "DISCONNECT");
    EXPECT_EQ(window().commandWindowAction()->text(), "command window");
}

TEST_F(Connect, ClosingTheWindowClosesThePort) {
    Pty pty;
    connectTo(pty);
    window().show();
    window().close();
    EXPECT_EQ(link().linkState(), LinkState::Offline);
    EXPECT_FALSE(link().isPortOpen());
    // The port is free again for anyone.
    struct : LinkEvents {
        void onConnected() override {}
        void onFailure(std::string) override {}
    } ignored;
    // A second link with its own event sink, so nothing it reports reaches the window under test.
    SerialLink other(clock, ignored);
    other.open(pty.path(), "baud=9600 parity=n data=8 stop=1");
    EXPECT_EQ(other.linkState(), LinkState::Online);
}

// The warnings Qt gives while it lives.
class QtWarnings {
  public:
    // seen_ has to be set before the handler is installed, because record() uses it without a null
    // check. There is one such pointer for the class, so just one object may live at a time.
    QtWarnings() {
        seen_ = &seen;
        previous_ = qInstallMessageHandler(record);
    }
    // In the reverse order of the constructor: the old handler is back before seen_ becomes null.
    ~QtWarnings() {
        qInstallMessageHandler(previous_);
        seen_ = nullptr;
    }
    // A copy's destructor would put the old handler back and clear seen_ while the first object
    // still counts on both.
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    std::vector<std::string> seen;

  private:
    // Static because Qt takes a plain function pointer, so it finds the current object's list
    // through seen_. Messages are not passed on to the previous handler while this one is
    // installed.
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg || type == QtCriticalMsg) seen_->push_back(text.toStdString());
    }
    static inline std::vector<std::string>* seen_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

TEST_F(Connect, DisconnectAndUnplugLeaveNoWatchOnTheClosedPort) {
    // The running program's timers, and with them the watch on the port's input.
    open({.startTimers = true, .watchDevices = false});
    // The port can close from either side: by the user's command, or by the other end of the pty
    // going away.
    const struct {
        const char* name;
        std::function<void(Pty&)> close;
    } cases[] = {
        {"DISCONNECT", [this](Pty&) { toggleConnection(); }},
        {"unplugged", [](Pty& pty) { pty.closeMaster(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pty pty;
        connectTo(pty);
        // The watch has to exist first, or finding none after the close would prove nothing.
        ASSERT_NE(session().portWatch(), nullptr);
        // Made after connecting, so that just the warnings from the close onwards are collected.
        const QtWarnings warnings;
        c.close(pty);
        // DISCONNECT takes effect at once, but the unplugged port is noticed by the running event
        // loop, which qWaitFor() keeps turning.
        ASSERT_TRUE(QTest::qWaitFor([&] { return link().linkState() == LinkState::Offline; }));
        // A watch left on the closed descriptor is reported at the loop's next look at it.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(session().portWatch(), nullptr);
        EXPECT_EQ(warnings.seen, std::vector<std::string>{});
    }
}

TEST_F(Connect, EnterAfterChoosingASpeedWithTheMouseConnects) {
    Pty pty;
    services.ports = {QString::fromStdString(pty.path())};
    // The steps of one showing of the dialog, run once its loop runs.
    const auto run = [](QDialog& dialog, const std::function<void()>& steps) {
        // A zero timer fires once exec() runs its loop, so the steps find the dialog on screen.
        // Called directly, they would run before it is shown.
        QTimer::singleShot(0, &dialog, steps);
        QTimer::singleShot(2000, &dialog, &QDialog::reject);  // never hang the run
        return dialog.exec() == QDialog::Accepted;
    };
    // First the dialog is cancelled with a click, which gives Cancel the focus once.
    services.onDialog = [&](QDialog& dialog) {
        return run(dialog,
                   [&] { QTest::mouseClick(connectDialog().cancelButton(), Qt::LeftButton); });
    };
    toggleConnection();
    // Shows that the click did reach Cancel, which the second showing depends on.
    ASSERT_EQ(link().linkState(), LinkState::Offline);

    services.onDialog = [&](QDialog& dialog) {
        return run(dialog, [&] {
            // A click opens the speed list and a click on an entry takes it; the focus is
            // then on the drop-down.
            QComboBox* speeds = connectDialog().speedBox();
            QTest::mouseClick(speeds, Qt::LeftButton);
            // The list ignores a release that comes within a double-click of its opening.
            QTest::qWait(QApplication::doubleClickInterval() + 100);
            QAbstractItemView* list = speeds->view();
            const int entry = speeds->findText(QStringLiteral("57600"));
            // visualRect() gives viewport coordinates, so the click goes to the viewport and not
            // to the list itself.
            const QRect at = list->visualRect(list->model()->index(entry, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
            EXPECT_EQ(speeds->currentText(), "57600");
            // The case under test: Enter arrives at the drop-down and still has to press OK,
            // although Cancel was the last button to have the focus.
            EXPECT_EQ(dialog.focusWidget(), speeds);
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        });
    };
    toggleConnection();
    EXPECT_EQ(link().linkState(), LinkState::Online);
    EXPECT_EQ(link().portBaud(), 57600);
}

TEST(ConnectDialog, EnterOnCancelStillCancels) {
    ScriptedServices services;
    ConnectDialog dialog(services);
    dialog.portBox()->addItems({"ttyS0"});
    QTimer::singleShot(0, [&] {
        dialog.speedBox()->setFocus();
        dialog.cancelButton()->setFocus();
        QTest::keyClick(dialog.cancelButton(), Qt::Key_Return);
    });
    // Accepts, the opposite of what is expected, so a run that has to be ended this way fails.
    QTimer::singleShot(2000, &dialog, &QDialog::accept);  // never hang the run
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

TEST(ConnectDialog, TheButtonDrawnAsDefaultIsTheOneEnterPresses) {
    const struct {
        const char* name;
        // Tab goes from OK to Cancel and then to the ports. Enter cancels just while Cancel has
        // the focus: one more Tab or a Down hands it back to OK.
        std::vector<Qt::Key> keys;  // from the dialog as it comes up, OK focused
        bool cancels;               // Enter then presses Cancel
    } cases[] = {
        {"as it comes up", {}, false},
        {"Tab to Cancel", {Qt::Key_Tab}, true},
        {"Tab to Cancel, Down", {Qt::Key_Tab, Qt::Key_Down}, false},
        {"Tab to Cancel, Tab to the ports", {Qt::Key_Tab, Qt::Key_Tab}, false},
        {"Tab to Cancel, Tab to the ports, Down", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServices services;
        ConnectDialog dialog(services);
        dialog.portBox()->addItems({"ttyS0", "ttyUSB0"});
        QTimer::singleShot(0, [&] {
            // The buttons follow the focus only in the active window, as on a desktop.
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            // The focus widget is asked for again before each key, since the key before may have
            // moved it.
            for (const Qt::Key k : c.keys) QTest::keyClick(dialog.focusWidget(), k);
            // Stays null when neither button is the default, which fails the comparison below. If
            // both were, Cancel would win here, so that case gets a check of its own.
            QPushButton* drawn = dialog.okButton()->isDefault() ? dialog.okButton() : nullptr;
            if (dialog.cancelButton()->isDefault()) drawn = dialog.cancelButton();
            EXPECT_EQ(drawn, c.cancels ? dialog.cancelButton() : dialog.okButton());
            EXPECT_FALSE(dialog.okButton()->isDefault() && dialog.cancelButton()->isDefault());
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        });
        // -1 is neither Accepted nor Rejected, so ending by this timer fails the cases of both
        // kinds.
        QTimer::singleShot(2000, &dialog, [&] { dialog.done(-1); });  // never hang the run
        EXPECT_EQ(dialog.exec(), c.cancels ? QDialog::Rejected : QDialog::Accepted);
    }
}

TEST(ConnectDialog, EnterTakesThePreselectionEscapeDoesNotClose) {
    ScriptedServices services;
    ConnectDialog dialog(services);
    dialog.portBox()->addItems({"ttyS0", "ttyUSB0"});
    dialog.portBox()->setCurrentIndex(1);
    int result = -1;
    QTimer::singleShot(0, [&] {
        // Escape closes a QDialog by default. The key is delivered before keyClick() returns, so
        // the next line sees whether the dialog stayed open.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        // Choosing a port from code leaves the focus on OK, where Enter is then pressed.
        EXPECT_EQ(dialog.focusWidget(), dialog.okButton());
        QTest::keyClick(dialog.okButton(), Qt::Key_Return);
    });
    QTimer::singleShot(2000, &dialog, &QDialog::reject);  // never hang the run
    result = dialog.exec();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.windowTitle(), "CONNECT . . .");
    EXPECT_EQ(dialog.speedBox()->currentText(), "38400");
}

TEST_F(Connect, TheDialogTellsWhatTheSystemKnowsOfTheSelectedPort) {
    services.ports = {"ttyUSB1", "ttyUSB0", "ttyS0"};
    // The label writes the ids as four hex digits, so 0x0403 keeps its leading zero.
    services.details["ttyUSB0"] = {.description = "FT232R USB UART",
                                   .manufacturer = "FTDI",
                                   .serialNumber = "A50285BI",
                                   .vendorId = 0x0403,
                                   .productId = 0x6001};
    // With no manufacturer, the label leaves out that line and does not show an empty one.
    services.details["ttyUSB1"] = {.description = "CP2102 USB to UART Bridge Controller",
                                   .manufacturer = {},
                                   .serialNumber = "0001",
                                   .vendorId = 0x10c4,
                                   .productId = 0xea60};
    // Nothing known at all, which brings up the sentence that says so.
    services.details["ttyS0"] = {};
    std::vector<std::string> shown;
    services.onDialog = [&](QDialog&) {
        QComboBox* ports = connectDialog().portBox();
        for (int i = 0; i < ports->count(); ++i) {
            // Selecting an entry updates the label at once, so it can be read on the next line
            // without running the event loop.
            ports->setCurrentIndex(i);
            shown.push_back(connectDialog().detailsLabel()->text().toStdString());
        }
        return false;
    };
    toggleConnection();
    // The list keeps the names, sorted; the details follow the selection.
    EXPECT_EQ(connectDialog().portBox()->itemText(0), "ttyS0");
    // In the sorted order of the list, so ttyS0 is first although it was given last.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "The system tells nothing of this port.",
                         "description: FT232R USB UART\nmanufacturer: FTDI\n"
                         "serial number: A50285BI\nUSB vendor:product: 0403:6001",
                         "description: CP2102 USB to UART Bridge Controller\n"
                         "serial number: 0001\nUSB vendor:product: 10c4:ea60",
                     }));
    EXPECT_EQ(connectDialog().unlistedLabel()->text(),
              "Ports not listed (pseudo-terminals, udev links): Shift + CONNECT.");
    // Both lines fit the dialog, the one under the lists at its own width.
    const QLabel* unlisted = connectDialog().unlistedLabel();
    // Compares the drawn width of the text with the label's: a longer text would be cut off though
    // the label itself still lay inside the dialog.
    EXPECT_LE(unlisted->fontMetrics().horizontalAdvance(unlisted->text()), unlisted->width());
    EXPECT_TRUE(connectDialog().rect().contains(unlisted->geometry()));
    EXPECT_TRUE(connectDialog().rect().contains(connectDialog().detailsLabel()->geometry()));
    // The lists and buttons stand where they stood.
    EXPECT_EQ(connectDialog().portBox()->geometry(), QRect(16, 16, 163, 21));
    EXPECT_EQ(connectDialog().okButton()->geometry(), QRect(16, 88, 75, 25));
}

}  // namespace
}  // namespace tarvik::testing
