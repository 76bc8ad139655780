/*
 * Puts questions to the user in modal Qt boxes and answers others from the keyboard, the clipboard
 * and the port list. Each box runs its own event loop inside the call, so the call returns only
 * once the box is closed, while timers go on firing. Both file name requests go through one
 * helper, whose icon provider goes by attributes and names alone.
 */
#include "ui/windows/DesktopServices.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStyle>

namespace tarvik {

namespace {

// The modal widget comes first, so that a box opened from a dialog belongs to that dialog. With no
// active window either this is null, and the box has no parent.
QWidget* frontWindow() {
    QWidget* parent = QApplication::activeModalWidget();
    return parent != nullptr ? parent : QApplication::activeWindow();
}

// Icons and type names from what listing a folder tells anyway (folder, link, file, the
// name's extension), never from a file's contents. Qt's own provider guesses a type by
// reading the file, and a file that never ends, such as the kernel's log in /proc, holds
// the whole program in that read.
class ListingIconProvider final : public QAbstractFileIconProvider {
  public:
    QIcon icon(IconType type) const override {
        switch (type) {
            case Computer:
                return standard(QStyle::SP_ComputerIcon);
            case Desktop:
                return standard(QStyle::SP_DesktopIcon);
            case Trashcan:
                return standard(QStyle::SP_TrashIcon);
            case Network:
                return standard(QStyle::SP_DriveNetIcon);
            case Drive:
                return standard(QStyle::SP_DriveHDIcon);
            case Folder:
                return standard(QStyle::SP_DirIcon);
            case File:
                break;
        }
        return standard(QStyle::SP_FileIcon);
    }

    QIcon icon(const QFileInfo& info) const override {
        // The root is a folder too, so it is tested first. Qt follows links in isDir: a link to a
        // folder counts as a folder, and only other links, broken ones included, get the link
        // icon.
        if (info.isRoot()) return icon(Drive);
        if (info.isDir()) return standard(QStyle::SP_DirIcon);
        if (info.isSymLink()) return standard(QStyle::SP_FileLinkIcon);
        return standard(QStyle::SP_FileIcon);
    }

    QString type(const QFileInfo& info) const override {
        if (info.isRoot()) return QStringLiteral("Drive");
        if (info.isDir()) return QStringLiteral("Folder");
        if (info.isSymLink()) return QStringLiteral("Link");
        // A FIFO, a socket or a device: the capture and the paste refuse them.
        if (!info.isFile()) return QStringLiteral("Special File");
        // Only the part after the last dot counts: "log.tar.gz" gives "GZ File".
        const QString suffix = info.suffix();
        if (suffix.isEmpty()) return QStringLiteral("File");
        return suffix.toUpper() + QStringLiteral(" File");
    }

  private:
    static QIcon standard(QStyle::StandardPixmap which) {
        return QApplication::style()->standardIcon(which);
    }
};

// The file dialogs are Qt's own on every desktop, so they look and behave alike.
QString runFileDialog(QFileDialog::AcceptMode mode, const QString& caption, const QString& start,
                      const QStringList& filters) {
    // Outlives the dialog, which does not own it.
    ListingIconProvider icons;
    QFileDialog dialog(frontWindow(), caption);
    dialog.setIconProvider(&icons);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // An existing file's name comes back without a question; a caller that wants one has to ask
    // it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    const QFileInfo info(start);
    // A folder opens with no name filled in; a file path such as /tmp/a.log opens /tmp with a.log
    // as the name.
    if (info.isDir()) {
        dialog.setDirectory(start);
    } else {
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    // Cancelling gives an empty string, which is all the caller has to tell it by.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

void DesktopServices::showMessage(const QString& text) {
    // The serial messages put a bare CR between their two lines.
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) parent = QApplication::activeWindow();
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tarvik"), shown, QMessageBox::Ok, parent);
    // Left to itself, Qt would draw text that looks like HTML as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool DesktopServices::askText(const QString& caption, const QString& prompt, QString& text) {
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) parent = QApplication::activeWindow();
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, text, &ok);
    // On Cancel the answer is a null string, so the caller's text is replaced only after OK; an
    // empty answer confirmed with OK does count.
    if (ok) text = answer;
    return ok;
}

std::optional<QFont> DesktopServices::chooseFont(const QFont& initial) {
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) parent = QApplication::activeWindow();
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
    // On Cancel Qt hands back a font all the same, so only the flag tells a choice from a refusal.
    if (!ok) return std::nullopt;
    return chosen;
}

bool DesktopServices::bell() {
    return tone_.ring();
}

bool DesktopServices::shiftHeld() {
    // Asks the window system for the state now; the modifiers Qt remembers are those of the last
    // event it handled.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

PortNames DesktopServices::serialPortNames() {
    PortListing listing = ports_.list();
    PortNames names{{}, std::move(listing.failure)};
    for (const SystemPort& port : listing.ports) names.names << port.name;
    return names;
}

std::optional<PortDetails> DesktopServices::portDetails(const QString& name) {
    // Asks for the listing again and compares names exactly, case included. The listing's failure
    // is not passed on from here.
    for (const SystemPort& port : ports_.list().ports) {
        if (port.name == name) return port.details;
    }
    return std::nullopt;
}

bool DesktopServices::runDialog(QDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

QString DesktopServices::saveFileName(const QString& caption, const QString& start,
                                      const QStringList& filters) {
    return runFileDialog(QFileDialog::AcceptSave, caption, start, filters);
}

QString DesktopServices::openFileName(const QString& caption, const QString& folder,
                                      const QStringList& filters) {
    return runFileDialog(QFileDialog::AcceptOpen, caption, folder, filters);
}

bool DesktopServices::askYesNo(const QString& caption, const QString& text, DefaultAnswer onEnter) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    frontWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(onEnter == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    // Escape or closing the box counts as No whatever the default button, since Qt takes the only
    // button with the No role as its escape button.
    return box.exec() == QMessageBox::Yes;
}

QString DesktopServices::clipboardText() {
    return QGuiApplication::clipboard()->text();
}

}  // namespace tarvik
