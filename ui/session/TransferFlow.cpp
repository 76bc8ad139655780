#include "ui/session/TransferFlow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>

#include "core/Cp437.h"
#include "transfer/PasteText.h"

namespace tarvik {

namespace {

std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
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
    // A file that cannot be created starts nothing, and nothing is said about it.
    session_.startCapture(localPath(path));
}

void TransferFlow::stopCapture() {
    session_.stopCapture();
}

QString TransferFlow::chooseCaptureFile() {
    for (;;) {
        const QString typed =
            services_.saveFileName(QStringLiteral("LOG to file"), saveStart_, fileFilters());
        if (typed.isEmpty()) return {};
        const QString path = withDefaultExtension(typed);
        saveStart_ = path;
        if (confirmCaptureFile(path)) return path;
    }
}

bool TransferFlow::confirmCaptureFile(const QString& path) {
    const QFileInfo info(path);
    // The dialog offers only folders that exist.
    if (!info.absoluteDir().exists()) return false;
    const QString shown = QDir::toNativeSeparators(path);
    if (info.exists()) {
        return services_.askYesNo(
            QStringLiteral("LOG to file"),
            shown + QStringLiteral(" already exists.\nDo you want to replace it?"));
    }
    return services_.askYesNo(
        QStringLiteral("LOG to file"),
        shown + QStringLiteral("\nThis file does not exist.\nDo you want to create it?"));
}

// --- paste -----------------------------------------------------------------------------

void TransferFlow::pasteFromClipboard() {
    const QList<uint> codes = services_.clipboardText().toUcs4();
    const std::u32string text(codes.begin(), codes.end());
    session_.paste().start(cp437Bytes(text));
}

void TransferFlow::pasteFromFile() {
    const QString path =
        services_.openFileName(QStringLiteral("paste from text file"), openFolder_, fileFilters());
    if (path.isEmpty()) return;
    openFolder_ = QFileInfo(path).absolutePath();
    // An unreadable file gives no text, and so no paste.
    session_.paste().start(readTextFileLines(localPath(path)).text);
}

void TransferFlow::cancelPaste() {
    session_.paste().cancel();
}

}  // namespace tarvik
