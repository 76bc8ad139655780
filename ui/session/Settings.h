// The program's settings, kept by QSettings in Olbrek/Tarvik.conf under the user's
// configuration folder: the three start-up values and the last port choice that connected.
// This is the one place that reads or writes them. When something other than a regular
// file (a FIFO, a device, a folder) stands in the file's place, the settings read as
// missing and are never written. On Windows they are kept in the registry, under
// HKEY_CURRENT_USER\Software\Olbrek\Tarvik.
//
// A start-up value is taken only when it is an integer, written as one or stored as one,
// in its range; anything else (missing, text, a fraction, a number beyond any int) leaves
// the built-in value, each setting on its own.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace tarvik {

struct StartupSettings {
    int fontSize = 9;   // "FontSize": 9, 12 or 14
    int defaultFg = 7;  // "DefaultFG": 1..7
    int dimMode = 0;    // "DimOption": 0..2
};

class Settings {
  public:
    StartupSettings startup() const;

    // "CommPort": the "<port>:<baud>" text of the last connect that succeeded; empty
    // when there is none.
    QString savedPort() const;
    void savePort(const QString& choice);

    // The menu's choices, stored at once for the next start. A store that cannot be
    // written is silent: the running program keeps the choice all the same.
    void saveFontSize(int size);
    void saveDefaultColour(int index);
    void saveDimMode(int mode);
};

// The integer a settings value holds when it lies in min..max: a stored integer, or a text
// of decimal digits with an optional sign (blanks around it allowed). Nothing for any
// other value, and for a number out of the range, however large.
std::optional<int> integerSetting(const QVariant& value, int min, int max);

}  // namespace tarvik
