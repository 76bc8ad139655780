// Desktop services that answer from a script and remember what they were asked.
#pragma once

#include <QDialog>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/session/UiServices.h"

namespace tarvik::testing {

class ScriptedServices : public UiServices {
  public:
    struct Answer {
        bool accept;
        QString text;
    };

    void showMessage(const QString& text) override { messages.push_back(text.toStdString()); }
    bool askText(const QString& caption, const QString& prompt, QString& text) override {
        queries.push_back({caption.toStdString(), prompt.toStdString(), text.toStdString()});
        if (answers.empty()) return false;
        const Answer a = answers.front();
        answers.pop_front();
        if (a.accept) text = a.text;
        return a.accept;
    }
    std::optional<QFont> chooseFont(const QFont& initial) override {
        fontDialogs.push_back(initial);
        if (fonts.empty()) return std::nullopt;
        const std::optional<QFont> f = fonts.front();
        fonts.pop_front();
        return f;
    }
    void bell() override { ++bells; }
    bool shiftHeld() override { return shift; }
    QStringList serialPortNames() override { return ports; }
    bool runDialog(QDialog& dialog) override {
        ++dialogsShown;
        return onDialog ? onDialog(dialog) : false;
    }

    struct Query {
        std::string caption, prompt, shown;
    };
    std::vector<std::string> messages;
    std::vector<Query> queries;
    std::deque<Answer> answers;
    std::vector<QFont> fontDialogs;          // the font each font dialog started with
    std::deque<std::optional<QFont>> fonts;  // each font dialog's answer; cancel once used up
    int bells = 0;
    bool shift = false;
    QStringList ports;
    std::function<bool(QDialog&)> onDialog;
    int dialogsShown = 0;
};

}  // namespace tarvik::testing
