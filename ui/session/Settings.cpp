#include "ui/session/Settings.h"

#include <sys/stat.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/DecimalText.h"

namespace tarvik {

namespace {

#ifdef Q_OS_WIN

// The registry key HKEY_CURRENT_USER\Software\Olbrek\Tarvik: nothing else can stand in its
// place.
std::unique_ptr<QSettings> programSettings() {
    return std::make_unique<QSettings>(QStringLiteral("Olbrek"), QStringLiteral("Tarvik"));
}

#else

// The one file the settings live in: Olbrek/Tarvik.conf in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config). Only this file is read; there are no fallbacks.
QString settingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Olbrek/Tarvik.conf");
}

// A regular file, or nothing yet (the first store creates it). Anything else in its place
// is left alone: opening a FIFO would wait for a writer for ever, and a store would put a
// file in place of a device or a link to one. stat looks without opening.
bool holdsFileOrNothing(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return true;
    return S_ISREG(st.st_mode);
}

// The settings, or nothing when their place holds something other than a file: they then
// read as missing and are never written.
std::unique_ptr<QSettings> programSettings() {
    const QString path = settingsPath();
    if (!holdsFileOrNothing(path)) return nullptr;
    return std::make_unique<QSettings>(path, QSettings::NativeFormat);
}

#endif

void store(const QString& name, const QVariant& value) {
    if (const std::unique_ptr<QSettings> settings = programSettings()) {
        settings->setValue(name, value);
    }
}

// The value as a 64-bit integer when it is one; a text that does not fit is no integer.
std::optional<std::int64_t> wholeNumber(const QVariant& value) {
    bool ok = false;
    std::int64_t n = 0;
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::SChar:
            n = value.toLongLong(&ok);
            break;
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar: {
            const qulonglong u = value.toULongLong(&ok);
            if (u > static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max())) {
                return std::nullopt;
            }
            n = static_cast<std::int64_t>(u);
            break;
        }
        case QMetaType::QString:
            // A conversion that fails on overflow; QVariant's conversion to int would cut
            // 4294967308 down to 12.
            return decimalInteger(value.toString().trimmed().toStdString());
        default:
            return std::nullopt;
    }
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace

std::optional<int> integerSetting(const QVariant& value, int min, int max) {
    const std::optional<std::int64_t> n = wholeNumber(value);
    if (!n || *n < min || *n > max) return std::nullopt;
    return static_cast<int>(*n);
}

StartupSettings Settings::startup() const {
    StartupSettings s;
    const std::unique_ptr<const QSettings> found = programSettings();
    if (!found) return s;
    const QSettings& settings = *found;
    if (const auto v = integerSetting(settings.value(QStringLiteral("FontSize")), 9, 14);
        v && (*v == 9 || *v == 12 || *v == 14)) {
        s.fontSize = *v;
    }
    if (const auto v = integerSetting(settings.value(QStringLiteral("DefaultFG")), 1, 7)) {
        s.defaultFg = *v;
    }
    if (const auto v = integerSetting(settings.value(QStringLiteral("DimOption")), 0, 2)) {
        s.dimMode = *v;
    }
    return s;
}

QString Settings::savedPort() const {
    const std::unique_ptr<const QSettings> settings = programSettings();
    return settings ? settings->value(QStringLiteral("CommPort")).toString() : QString();
}

void Settings::savePort(const QString& choice) {
    store(QStringLiteral("CommPort"), choice);
}

void Settings::saveFontSize(int size) {
    store(QStringLiteral("FontSize"), size);
}

void Settings::saveDefaultColour(int index) {
    store(QStringLiteral("DefaultFG"), index);
}

void Settings::saveDimMode(int mode) {
    store(QStringLiteral("DimOption"), mode);
}

}  // namespace tarvik
