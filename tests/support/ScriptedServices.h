// Desktop services that answer from a script and remember what they were asked.
#pragma once

#include <QDialog>
#include <deque>
#include <functional>
#include <map>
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
        std::optional<QFont> f = fonts.front();
        fonts.pop_front();
        return f;
    }
    bool bell() override {
        ++bells;
        return toneSounds;
    }
    bool shiftHeld() override { return shift; }
    PortNames serialPortNames() override { return {ports, portListFailure}; }
    std::optional<PortDetails> portDetails(const QString& name) override {
        const auto it = details.find(name);
        if (it == details.end()) return std::nullopt;
        return it->second;
    }
    bool runDialog(QDialog& dialog) override {
        ++dialogsShown;
        return onDialog ? onDialog(dialog) : false;
    }
    QString saveFileName(const QString&, const QString& start,
                         const QStringList& filters) override {
        return fileDialog("save", start, filters, saveNames);
    }
    QString openFileName(const QString&, const QString& folder,
                         const QStringList& filters) override {
        return fileDialog("open", folder, filters, openNames);
    }
    bool askYesNo(const QString& caption, const QString& text, DefaultAnswer onEnter) override {
        questions.push_back({caption.toStdString(), text.toStdString(), {}});
        questionDefaults.push_back(onEnter);
        if (yesNo.empty()) return false;
        const bool yes = yesNo.front();
        yesNo.pop_front();
        return yes;
    }
    QString clipboardText() override { return clipboard; }

    struct Query {
        std::string caption, prompt, shown;
    };
    std::vector<std::string> messages;
    std::vector<Query> queries;
    std::deque<Answer> answers;
    std::vector<QFont> fontDialogs;          // the font each font dialog started with
    std::deque<std::optional<QFont>> fonts;  // each font dialog's answer; cancel once used up
    int bells = 0;
    bool toneSounds = true;  // whether the desktop could sound the bell's tone
    bool shift = false;
    QStringList ports;
    QString portListFailure;                 // why the system could not list its ports
    std::map<QString, PortDetails> details;  // what the system knows of some of `ports`
    std::function<bool(QDialog&)> onDialog;
    int dialogsShown = 0;

    // A file dialog shown: "save" or "open", where it started and its filters.
    struct FileDialog {
        std::string kind, start;
        QStringList filters;
    };
    std::vector<FileDialog> fileDialogs;
    std::deque<QString> saveNames;  // each dialog's answer in turn; empty once used up: cancel
    std::deque<QString> openNames;
    std::vector<Query> questions;                 // caption and text of each yes/no question
    std::vector<DefaultAnswer> questionDefaults;  // what Enter answers to each
    std::deque<bool> yesNo;                       // No once used up
    QString clipboard;

  private:
    QString fileDialog(const char* kind, const QString& start, const QStringList& filters,
                       std::deque<QString>& names) {
        fileDialogs.push_back({kind, start.toStdString(), filters});
        if (names.empty()) return {};
        QString name = names.front();
        names.pop_front();
        return name;
    }
};

}  // namespace tarvik::testing
