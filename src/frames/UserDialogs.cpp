/*
 * Sends message boxes and folder choices either to a replaceable handler or to the real Qt
 * dialogs. Each handler lives in a function-local static and stays empty until it is set.
 * showMessage and chooseFolder call the handler when one is set, and otherwise open a modal
 * QMessageBox or QFileDialog. attentionMessage builds the usual "Atenção" message with a given
 * icon and text.
 */
#include "frames/UserDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace sigfis::gui {
namespace {

UserDialogs::MessageHandler& messageHandler()
{
    static UserDialogs::MessageHandler handler;
    return handler;
}

UserDialogs::FolderHandler& folderHandler()
{
    static UserDialogs::FolderHandler handler;
    return handler;
}

QMessageBox::Icon boxIcon(UserMessage::Icon icon)
{
    switch (icon) {
    case UserMessage::Icon::Information:
        return QMessageBox::Information;
    case UserMessage::Icon::Warning:
        return QMessageBox::Warning;
    case UserMessage::Icon::Error:
        return QMessageBox::Critical;
    case UserMessage::Icon::None:
        return QMessageBox::NoIcon;
    }
    // Reached only for a value outside the listed enumerators, such as a cast integer; it falls
    // back to no icon.
    return QMessageBox::NoIcon;
}

} // namespace

void UserDialogs::showMessage(QWidget* parent, const UserMessage& message)
{
    if (messageHandler()) {
        messageHandler()(parent, message);
        return;
    }
    // The suite's texts break lines with a bare CR.
    QString text = message.text;
    // CR LF is turned into LF first, so "a\r\nb" becomes "a\nb" and not "a\n\nb" when the second
    // replacement runs.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QMessageBox box(boxIcon(message.icon), message.title, text, QMessageBox::Ok, parent);
    box.exec();
}

QString UserDialogs::chooseFolder(QWidget* parent, const QString& title, const QString& start)
{
    if (folderHandler())
        return folderHandler()(parent, title, start);
    return QFileDialog::getExistingDirectory(parent, title, start);
}

void UserDialogs::setMessageHandler(MessageHandler handler)
{
    messageHandler() = std::move(handler);
}

void UserDialogs::setFolderHandler(FolderHandler handler)
{
    folderHandler() = std::move(handler);
}

UserMessage attentionMessage(UserMessage::Icon icon, const QString& text)
{
    UserMessage message;
    message.title = QStringLiteral(u"Atenção");
    message.icon = icon;
    message.text = text;
    return message;
}

} // namespace sigfis::gui
