#pragma once

#include "app/UserMessage.h"

#include <QString>

#include <functional>

class QWidget;

namespace sigfis::gui {

// The questions and file choices of the chart mapping and the spreadsheet tool, answered by
// the real dialogs or, in the window tests, by handlers that stand in for the user.
struct FileDialogs {
    struct FileChoice {
        QString title;
        QString filter;        // Qt's form: "Arquivo XML (*.xml)"
        QString defaultSuffix; // for a file to be saved
        QString proposed;      // the name (or path) offered
        bool save = false;
    };
    using QuestionHandler = std::function<bool(QWidget* parent, const UserMessage& question)>;
    using FileHandler = std::function<QString(QWidget* parent, const FileChoice& choice)>;

    // Yes or No, No preselected. True for Yes.
    static bool ask(QWidget* parent, const UserMessage& question);
    // The chosen path, or an empty text when the user cancelled.
    static QString chooseFile(QWidget* parent, const FileChoice& choice);

    // Replace the handlers (tests); an empty function restores the real dialogs.
    static void setQuestionHandler(QuestionHandler handler);
    static void setFileHandler(FileHandler handler);
};

} // namespace sigfis::gui
