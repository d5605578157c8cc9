/*
 * Asks yes/no questions and picks file names through Qt dialogs. Once a handler has been installed
 * with setQuestionHandler or setFileHandler, every call goes to that handler instead. The handlers
 * live in function-local statics shared by all callers.
 */
#include "mapping/gui/FileDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace sigfis::gui {

namespace {

FileDialogs::QuestionHandler& questionHandler()
{
    static FileDialogs::QuestionHandler handler;
    return handler;
}

FileDialogs::FileHandler& fileHandler()
{
    static FileDialogs::FileHandler handler;
    return handler;
}

} // namespace

bool FileDialogs::ask(QWidget* parent, const UserMessage& question)
{
    if (questionHandler())
        return questionHandler()(parent, question);
    QString text = question.text;
    // Messages written with \r\n or a lone \r get \n line breaks before the box shows them.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QMessageBox box(QMessageBox::Question, question.title, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    // No is the default button, so pressing Enter alone answers no.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString FileDialogs::chooseFile(QWidget* parent, const FileChoice& choice)
{
    if (fileHandler())
        return fileHandler()(parent, choice);
    QFileDialog dialog(parent, choice.title, QString(), choice.filter);
    dialog.setAcceptMode(choice.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening requires an existing file.
    dialog.setFileMode(choice.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!choice.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(choice.defaultSuffix);
    if (!choice.proposed.isEmpty())
        dialog.selectFile(choice.proposed);
    // Cancelling, or accepting with no file, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void FileDialogs::setQuestionHandler(QuestionHandler handler)
{
    questionHandler() = std::move(handler);
}

void FileDialogs::setFileHandler(FileHandler handler)
{
    fileHandler() = std::move(handler);
}

} // namespace sigfis::gui
