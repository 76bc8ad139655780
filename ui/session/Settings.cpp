#include "ui/session/Settings.h"

#include <QSettings>
#include <cstdint>
#include <limits>

#include "core/DecimalText.h"

namespace tarvik {

namespace {

QSettings programSettings() {
    return QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik"));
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
    const QSettings settings = programSettings();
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
    return programSettings().value(QStringLiteral("CommPort")).toString();
}

void Settings::savePort(const QString& choice) {
    QSettings settings = programSettings();
    settings.setValue(QStringLiteral("CommPort"), choice);
}

void Settings::saveFontSize(int size) {
    QSettings settings = programSettings();
    settings.setValue(QStringLiteral("FontSize"), size);
}

void Settings::saveDefaultColour(int index) {
    QSettings settings = programSettings();
    settings.setValue(QStringLiteral("DefaultFG"), index);
}

void Settings::saveDimMode(int mode) {
    QSettings settings = programSettings();
    settings.setValue(QStringLiteral("DimOption"), mode);
}

}  // namespace tarvik
