#include "ui/session/TransferFlow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>

#include "core/Cp437.h"
#include "transfer/FileMessages.h"
#include "transfer/PasteText.h"

namespace tarvik {

namespace {

std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString fromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string shownPath(const QString& path) {
    return localPath(QDir::toNativeSeparators(path));
}

// A file nobody may write, as its permissions are set (root too is kept from it, as a
// read-only file is on other desktops), or one this user may not write.
bool isReadOnly(const QFileInfo& info) {
    constexpr QFile::Permissions kAnyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !info.isWritable() || (info.permissions() & kAnyWrite) == 0;
}

}  // namespace

TransferFlow::TransferFlow(Session& session, UiServices& services, const QString& startFolder)
    : session_(session), services_(services), saveStart_(startFolder), openFolder_(startFolder) {}

QStringList TransferFlow::fileFilters() {
    return {QStringLiteral("Text Files (*.TXT)"), QStringLiteral("Basic Files (*.BAS)"),
            QStringLiteral("All Files (*.*)")};
}

QString withDefaultExtension(const QString& path) {
    if (!QFileInfo(path).suffix().isEmpty()) return path;
    return path + QStringLiteral(".txt");
}

// --- capture ---------------------------------------------------------------------------

void TransferFlow::toggleCapture() {
    if (capturing()) {
        stopCapture();
        return;
    }
    const QString path = chooseCaptureFile();
    if (path.isEmpty()) return;
    if (const std::optional<FileError> failure = session_.startCapture(localPath(path))) {
        services_.showMessage(fromLocal(cannotCreateMessage(shownPath(path), *failure)));
        return;
    }
    // Only a name that works is offered next time: one that failed could be a folder the
    // dialog should not start in.
    saveStart_ = path;
}

void TransferFlow::stopCapture() {
    session_.stopCapture();
}

QString TransferFlow::chooseCaptureFile() {
    QString start = saveStart_;
    for (;;) {
        const QString typed =
            services_.saveFileName(QStringLiteral("LOG to file"), start, fileFilters());
        if (typed.isEmpty()) return {};
        QString path = withDefaultExtension(typed);
        // Going back to the dialog offers the name it gave.
        start = path;
        if (confirmCaptureFile(path)) return path;
    }
}

bool TransferFlow::confirmCaptureFile(const QString& path) {
    const QFileInfo info(path);
    // The dialog offers only folders that exist.
    if (!info.absoluteDir().exists()) return false;
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists()) {
        return services_.askYesNo(
            QStringLiteral("LOG to file"),
            shown + QStringLiteral("\nThis file does not exist.\nDo you want to create it?"),
            UiServices::DefaultAnswer::Yes);
    }
    // Nothing to replace: the capture refuses it with its reason.
    if (!info.isFile()) return true;
    if (isReadOnly(info)) {
        services_.showMessage(shown +
                              QStringLiteral("\nThis file is read-only.\nChoose another name."));
        return false;
    }
    return services_.askYesNo(
        QStringLiteral("LOG to file"),
        shown + QStringLiteral(" already exists.\nDo you want to replace it?"),
        UiServices::DefaultAnswer::No);
}

// --- paste -----------------------------------------------------------------------------

void TransferFlow::pasteFromClipboard() {
    const QList<uint> codes = services_.clipboardText().toUcs4();
    const std::u32string text(codes.begin(), codes.end());
    session_.startPaste(cp437Bytes(text));
}

void TransferFlow::pasteFromFile() {
    const QString path =
        services_.openFileName(QStringLiteral("paste from text file"), openFolder_, fileFilters());
    if (path.isEmpty()) return;
    const TextFileRead read = readTextFileLines(localPath(path));
    if (read.error) {
        services_.showMessage(fromLocal(cannotReadMessage(shownPath(path), *read.error)));
        return;
    }
    openFolder_ = QFileInfo(path).absolutePath();
    session_.startPaste(read.text);
}

void TransferFlow::cancelPaste() {
    session_.paste().cancel();
}

}  // namespace tarvik
