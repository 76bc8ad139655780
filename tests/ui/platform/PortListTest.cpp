// The port list: loaded from the ports module at the first listing, the same ports and
// details as Qt Serial Port gives, and a reason instead of a list where the module is
// missing or is not the ports module.
#include <gtest/gtest.h>

#include <QSerialPortInfo>
#include <string>

#include "support/Mappings.h"
#include "ui/platform/PortList.h"

namespace tarvik {
namespace {

using testing::isMapped;

TEST(PortList, TheModuleIsLoadedAtTheFirstListingAndListsWhatQtSerialPortLists) {
    PortList list(QStringLiteral(PORTS_MODULE));
    EXPECT_FALSE(isMapped("libtarvik_ports")) << "nothing of the module before a listing";
    EXPECT_FALSE(list.listerLoaded());
    const PortListing listing = list.list();
    EXPECT_TRUE(isMapped("libtarvik_ports"));
    ASSERT_TRUE(list.listerLoaded());
    EXPECT_EQ(listing.failure.toStdString(), "");

    // Name for name and detail for detail, in the order Qt Serial Port gives them.
    const QList<QSerialPortInfo> direct = QSerialPortInfo::availablePorts();
    ASSERT_EQ(listing.ports.size(), direct.size());
    for (qsizetype i = 0; i < direct.size(); ++i) {
        const QSerialPortInfo& info = direct[i];
        const SystemPort& port = listing.ports[i];
        SCOPED_TRACE(info.portName().toStdString());
        EXPECT_EQ(port.name, info.portName());
        EXPECT_EQ(port.details.description, info.description());
        EXPECT_EQ(port.details.manufacturer, info.manufacturer());
        EXPECT_EQ(port.details.serialNumber, info.serialNumber());
        EXPECT_EQ(port.details.vendorId.has_value(), info.hasVendorIdentifier());
        EXPECT_EQ(port.details.vendorId.value_or(0), info.vendorIdentifier());
        EXPECT_EQ(port.details.productId.has_value(), info.hasProductIdentifier());
        EXPECT_EQ(port.details.productId.value_or(0), info.productIdentifier());
    }
}

TEST(PortList, WithoutItsModuleEveryListingSaysWhyAndListsNothing) {
    const struct {
        const char* name;
        QString path;
        const char* said;  // what the reason must hold
    } cases[] = {
        {"no such file", QStringLiteral("/nonexistent/libtarvik_ports.so"),
         "/nonexistent/libtarvik_ports.so is missing"},
        {"a file that is no library", QStringLiteral(PORTS_NOT_A_LIBRARY),
         "Cannot load library " PORTS_NOT_A_LIBRARY},
        {"a module that is not the ports module", QStringLiteral(TONE_MODULE),
         "tarvikMakePortLister"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PortList list(c.path);
        for (int i = 0; i < 2; ++i) {
            const PortListing listing = list.list();
            EXPECT_TRUE(listing.ports.isEmpty());
            EXPECT_NE(listing.failure.toStdString().find(c.said), std::string::npos)
                << listing.failure.toStdString();
        }
        EXPECT_FALSE(list.listerLoaded());
    }
}

}  // namespace
}  // namespace tarvik
