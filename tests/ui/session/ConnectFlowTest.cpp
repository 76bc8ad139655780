// The connect flow on its own, with a port chooser that answers from a script: what it
// offers the dialog, and how the ports are ordered.
#include <gtest/gtest.h>

#include <QSettings>

#include "core/Clock.h"
#include "support/ScriptedServices.h"
#include "ui/session/ConnectFlow.h"

namespace tarvik::testing {
namespace {

// Records each offer and answers with no choice, which the flow takes as a cancel, so a test can
// inspect the arguments without a port being picked.
class ScriptedChooser : public PortChooser {
  public:
    std::optional<QString> choosePort(const QStringList& ports, int portIndex,
                                      int speedIndex) override {
        offered = ports;
        offeredPort = portIndex;
        offeredSpeed = speedIndex;
        ++asked;
        return std::nullopt;
    }
    QStringList offered;
    // The indexes start at -1, which is no list position, so a chooser that was never asked can't
    // pass for one offered entry 0.
    int offeredPort = -1, offeredSpeed = -1, asked = 0;
};

struct IgnoredEvents : LinkEvents {
    void onConnected() override {}
    void onFailure(std::string) override {}
};

class ConnectFlowTest : public ::testing::Test {
  protected:
    // Stored settings outlive a fixture, so they are cleared for each test; otherwise a port saved
    // by one test could be preselected in the next.
    ConnectFlowTest() { QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik")).clear(); }

    // Declaration order matters: link holds on to clock and events, and flow is built from the
    // four members above it, so each must be constructed first.
    FakeClock clock;
    IgnoredEvents events;
    SerialLink link{clock, events};
    Settings settings;
    ScriptedServices services;
    ScriptedChooser chooser;
    ConnectFlow flow{link, settings, services, chooser};
};

TEST_F(ConnectFlowTest, OffersTheSortedPortsWithTheSavedChoicePreselected) {
    // ttyUSB1 comes first here but last once sorted, so the expected index 2 shows that the
    // preselection refers to the sorted list; an index into this list would be 0.
    services.ports = {"ttyUSB1", "ttyACM0", "ttyS0"};
    settings.savePort("ttyUSB1:115200");
    flow.toggleConnection();
    ASSERT_EQ(chooser.asked, 1);
    EXPECT_EQ(chooser.offered, (QStringList{"ttyACM0", "ttyS0", "ttyUSB1"}));
    EXPECT_EQ(chooser.offeredPort, 2);
    EXPECT_EQ(chooser.offeredSpeed, 11) << "115200";
    EXPECT_EQ(settings.savedPort(), "ttyUSB1:115200") << "a cancel keeps the saved choice";
}

// No list to choose from: a message that says why, and no dialog.
TEST_F(ConnectFlowTest, NoPortsOrNoListAsksNothingAndSaysWhy) {
    const struct {
        const char* name;
        QString failure;
        std::string message;
    } cases[] = {
        {"the system lists no port", {}, "No Serial Ports Found"},
        {"the list could not be read", QStringLiteral("libtarvik_ports.so: no such file"),
         "Cannot list the serial ports: libtarvik_ports.so: no such file\r"
         "Hold Shift while choosing CONNECT to type a port."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so old messages are dropped to let the comparison below
        // demand exactly one new message. The asked count is not reset and must stay 0 throughout.
        services.messages.clear();
        services.portListFailure = c.failure;
        flow.toggleConnection();
        EXPECT_EQ(chooser.asked, 0);
        EXPECT_EQ(services.messages, std::vector<std::string>{c.message});
    }
}

TEST(PortNames, SortIgnoringCaseWithDigitsAsCharacters) {
    // "com10" precedes "COM2" because '1' sorts before '2' at the fourth character. Numeric order
    // would put COM2 first, and so would a case-sensitive comparison, since 'C' sorts before 'c'.
    EXPECT_EQ(sortPortNames({"ttyUSB1", "COM2", "com10", "ttyACM0", "COM1"}),
              (QStringList{"COM1", "com10", "COM2", "ttyACM0", "ttyUSB1"}));
}

}  // namespace
}  // namespace tarvik::testing
