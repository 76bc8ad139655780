/*
 * Resolves a module's file name to a path, preferring a file that exists in the program's own
 * folder.
 */
#include "ui/platform/ModulePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tarvik {

QString modulePath(const char* fileName) {
    const QDir here(QCoreApplication::applicationDirPath());
    QString beside = here.filePath(QLatin1String(fileName));
    if (QFileInfo::exists(beside)) return beside;
    // Not checked for existence, so the caller must cope with a missing file.
    return QDir::cleanPath(
        here.filePath(QStringLiteral(TARVIK_MODULES_FROM_PROGRAM "/") + QLatin1String(fileName)));
}

}  // namespace tarvik
