// Desktop services for the benchmarks: no question or dialog is accepted, an open-file
// dialog answers `openFile`, and messages go to the error stream unless told otherwise.
#pragma once

#include <QDialog>
#include <cstdio>
#include <optional>

#include "ui/session/UiServices.h"

namespace tarvik::bench {

class QuietServices final : public UiServices {
  public:
    void showMessage(const QString& text) override {
        if (printMessages) std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool askText(const QString&, const QString&, QString&) override { return false; }
    bool bell() override { return true; }
    bool shiftHeld() override { return false; }
    PortNames serialPortNames() override { return {}; }
    bool runDialog(QDialog&) override { return false; }
    std::optional<QFont> chooseFont(const QFont&) override { return std::nullopt; }
    QString saveFileName(const QString&, const QString&, const QStringList&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QStringList&) override {
        return openFile;
    }
    bool askYesNo(const QString&, const QString&, DefaultAnswer) override { return false; }
    QString clipboardText() override { return {}; }

    bool printMessages = true;
    QString openFile;
};

}  // namespace tarvik::bench
