/*
 * Lets the user pick a serial port and a speed and returns them as one string. The widgets are
 * built once in the constructor; choosePort() refills the port list, runs the dialog modally
 * through UiServices and reads the answer back from the two boxes once it closes with OK. A change
 * of port, by the user or by the refill, runs showDetails(), which asks UiServices about the port
 * and has portDetailsText() lay out the reply. Enter and Escape are handled here and do not reach
 * QDialog.
 */
#include "ui/windows/ConnectDialog.h"

#include <QKeyEvent>

#include "serial/ConnectRules.h"

namespace tarvik {

namespace {

constexpr int kDetailsWidth = 250;
const char* const kUnlistedText =
    "Ports not listed (pseudo-terminals, udev links): Shift + CONNECT.";

}  // namespace

ConnectDialog::ConnectDialog(UiServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      services_(services) {
    setObjectName(QStringLiteral("connectDialog"));
    setWindowTitle(QStringLiteral("CONNECT . . ."));
    setAttribute(Qt::WA_QuitOnClose, false);
    // A pixel size keeps the text in proportion to the fixed pixel geometry below, whatever the
    // screen's resolution.
    QFont dialogFont = font();
    dialogFont.setPixelSize(11);
    setFont(dialogFont);

    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("panel"));
    panel_->setGeometry(0, 0, 195, 129);
    panel_->setFrameShape(QFrame::NoFrame);

    portBox_ = makeBox("portBox", 16);
    speedBox_ = makeBox("speedBox", 48);
    for (const std::string_view speed : kSpeeds) {
        // A string_view need not end in a null character, so the length goes along.
        speedBox_->addItem(QString::fromLatin1(speed.data(), static_cast<qsizetype>(speed.size())));
    }
    speedBox_->setCurrentIndex(kDefaultSpeedIndex);

    okButton_ = makeButton("okButton", "OK", 16);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    cancelButton_ = makeButton("cancelButton", "Cancel", 104);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // OK is the dialog's default button: Cancel is drawn as the default only while it has
    // the focus, and OK again once the focus leaves it, as Enter presses them.
    okButton_->setDefault(true);

    setTabOrder(portBox_, speedBox_);
    setTabOrder(speedBox_, okButton_);
    setTabOrder(okButton_, cancelButton_);

    // Beside the panel, and a line under both.
    detailsLabel_ = new QLabel(this);
    detailsLabel_->setObjectName(QStringLiteral("detailsLabel"));
    // Ends at 195 + 234 = 429, 16 short of the dialog's width of 445; the line under the panel
    // ends there too, at 16 + 413.
    detailsLabel_->setGeometry(195, 16, kDetailsWidth - 16, 97);
    detailsLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Left to itself, QLabel would guess at rich text; this way a description with tags in it is
    // shown literally.
    detailsLabel_->setTextFormat(Qt::PlainText);
    detailsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    unlistedLabel_ = new QLabel(QLatin1String(kUnlistedText), this);
    unlistedLabel_->setObjectName(QStringLiteral("unlistedLabel"));
    unlistedLabel_->setGeometry(16, 129, 195 + kDetailsWidth - 32, 16);
    connect(portBox_, &QComboBox::currentIndexChanged, this, &ConnectDialog::showDetails);
    setFixedSize(195 + kDetailsWidth, 129 + 24);
}

void ConnectDialog::showDetails() {
    const QString port = portBox_->currentText();
    detailsLabel_->setText(port.isEmpty() ? QString()
                                          : portDetailsText(services_.portDetails(port)));
}

QString portDetailsText(const std::optional<PortDetails>& details) {
    if (!details) return QStringLiteral("The system tells nothing of this port.");
    QStringList lines;
    const auto add = [&lines](const char* name, const QString& value) {
        if (!value.isEmpty()) lines << QLatin1String(name) + QStringLiteral(": ") + value;
    };
    // An id of 26 gives 001a. When one id of the pair is unknown it shows as a question mark, as
    // in 001a:?.
    const auto hex = [](std::optional<quint16> id) {
        return id ? QStringLiteral("%1").arg(*id, 4, 16, QLatin1Char('0')) : QStringLiteral("?");
    };
    add("description", details->description);
    add("manufacturer", details->manufacturer);
    add("serial number", details->serialNumber);
    if (details->vendorId || details->productId) {
        add("USB vendor:product",
            hex(details->vendorId) + QLatin1Char(':') + hex(details->productId));
    }
    // Details can be present with no field filled in, which reads the same as no details.
    if (lines.isEmpty()) return QStringLiteral("The system tells nothing of this port.");
    return lines.join(QLatin1Char('\n'));
}

QComboBox* ConnectDialog::makeBox(const char* name, int top) {
    auto* box = new QComboBox(panel_);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(16, top, 163, 21);
    box->setEditable(false);
    return box;
}

QPushButton* ConnectDialog::makeButton(const char* name, const char* caption, int left) {
    auto* button = new QPushButton(QLatin1String(caption), panel_);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, 88, 75, 25);
    return button;
}

std::optional<QString> ConnectDialog::choosePort(const QStringList& ports, int portIndex,
                                                 int speedIndex) {
    // Emptying and refilling the box can move its current index, and so run showDetails() along
    // the way.
    portBox_->clear();
    portBox_->addItems(ports);
    portBox_->setCurrentIndex(portIndex);
    speedBox_->setCurrentIndex(speedIndex);
    // Still needed after the refill: currentIndexChanged stays silent when the index does not
    // move, as when portIndex is 0 and addItems() has already selected the first port.
    showDetails();
    if (!services_.runDialog(*this)) return std::nullopt;
    // With ttyS0 and 9600 selected, the result is ttyS0:9600.
    return portBox_->currentText() + QLatin1Char(':') + speedBox_->currentText();
}

void ConnectDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog shown again would otherwise come up with the focus where it was last left.
    okButton_->setFocus();
}

void ConnectDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog::keyPressEvent() would reject the dialog on Escape, so the key must not get that
    // far. The close button in the title bar still rejects it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Enter takes the choice unless Cancel itself is focused (a focused button takes its
    // own Enter before this), whatever button last had the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (focusWidget() == cancelButton_) {
            reject();
        } else {
            accept();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tarvik
