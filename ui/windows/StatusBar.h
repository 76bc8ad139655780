// The status line across the top of the main window: eight fields, left to right
//
//   positionLabel   last byte shown, cursor row and column, last key typed
//   rxAgeLabel      time since the last byte received      shown unless Offline
//   txAgeLabel      time since the last write              shown unless Offline
//   ringFillLabel   how full the receive ring is, coloured by how full
//   onlineLabel     "online"                               shown unless Offline
//   loggingLabel    "logging"                              shown while a capture runs
//   pasteLabel      bytes of the paste still to send,      shown while a paste runs
//                   coloured by how the paste is paced
//   mouseCellLabel  the cell under the pointer
//
// Each field is written only when its text, colour or visibility changed, so a status
// update that changes nothing repaints nothing. A bell that could not sound its tone is
// shown as a flash: a white strip over the whole line, for as long as the reading says. The fields
// are StatusFields, shown to the rest of the program as the labels they are.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "ui/windows/StatusField.h"

namespace tarvik {

// Everything the status line shows, read at one moment.
struct StatusReading {
    std::uint8_t lastShown = 0;
    int cursorRow = 1;
    int cursorCol = 1;
    std::uint8_t lastKey = 0;
    std::uint32_t msSinceReceive = 0;
    std::uint32_t msSinceSend = 0;
    std::uint32_t msSinceSync = 0;
    int ringFillPercent = 0;
    bool offline = true;
    bool logging = false;
    std::int64_t pasteSize = 0;
    std::int64_t pastePos = 0;  // 0 while no paste runs
    int mouseCol = -1;
    int mouseRow = -1;
    bool bellFlash = false;
};

class StatusBar {
  public:
    // The fields go onto `window`, across its top; each reports the pointer's moves over
    // it (StatusField::pointerMoved).
    explicit StatusBar(QWidget& window);

    void show(const StatusReading& reading);
    // Looks the status font up, sizes the fields that fit their texts and prepares their
    // glyphs, once. Until then the line is StatusField::kUnfittedHeight high, and those
    // fields take no room.
    void fit();
    bool fitted() const { return glyphs_.prepared(); }

    int height() const { return positionLabel_->height(); }
    // The rightmost pixel column any field covers.
    int right() const;

    QLabel* positionLabel() const { return positionLabel_; }
    QLabel* rxAgeLabel() const { return rxAgeLabel_; }
    QLabel* txAgeLabel() const { return txAgeLabel_; }
    QLabel* ringFillLabel() const { return ringFillLabel_; }
    QLabel* onlineLabel() const { return onlineLabel_; }
    QLabel* loggingLabel() const { return loggingLabel_; }
    QLabel* pasteLabel() const { return pasteLabel_; }
    QLabel* mouseCellLabel() const { return mouseCellLabel_; }
    std::array<QLabel*, 8> labels() const;
    std::array<StatusField*, 8> fields() const;
    // The bell's flash over the fields, hidden but while it flashes.
    QWidget* bellFlash() const { return bellFlash_; }

  private:
    StatusField* makeLabel(const char* name, int left, const char* caption, const char* hint,
                           int fixedWidth);
    void setShown(QLabel* label, bool shown);

    QWidget& window_;
    StatusGlyphs glyphs_;
    StatusField* positionLabel_;
    StatusField* rxAgeLabel_;
    StatusField* txAgeLabel_;
    StatusField* ringFillLabel_;
    StatusField* onlineLabel_;
    StatusField* loggingLabel_;
    StatusField* pasteLabel_;
    StatusField* mouseCellLabel_;
    QWidget* bellFlash_;
};

}  // namespace tarvik
