#pragma once

#include "app/UserMessage.h"

#include <QString>
#include <functional>

class QWidget;

namespace sigfis::gui {

// Every message box and folder choice of the windows goes through here, so that the window
// tests can answer them without a modal loop.
struct UserDialogs {
    using MessageHandler = std::function<void(QWidget* parent, const UserMessage& message)>;
    using FolderHandler =
        std::function<QString(QWidget* parent, const QString& title, const QString& start)>;

    static void showMessage(QWidget* parent, const UserMessage& message);
    // The chosen folder, or an empty text when the user cancelled.
    static QString chooseFolder(QWidget* parent, const QString& title, const QString& start);

    // Replace the handlers (tests); an empty function restores the real dialogs.
    static void setMessageHandler(MessageHandler handler);
    static void setFolderHandler(FolderHandler handler);
};

// "Atenção" messages, as most of the windows say them.
UserMessage attentionMessage(UserMessage::Icon icon, const QString& text);

} // namespace sigfis::gui
