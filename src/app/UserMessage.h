#pragma once

#include <QList>
#include <QString>

namespace sigfis {

// A message box as a value: the core decides what to say, a window shows it, the command line
// prints it. Tests assert on these values.
struct UserMessage {
    enum class Icon { Information, Warning, Error, None };

    QString title;
    Icon icon = Icon::Information;
    QString text;
    bool endsProgram = false; // the program ends once the user has seen it
    bool ownedByApplication = false;

    bool operator==(const UserMessage&) const = default;
};

using UserMessages = QList<UserMessage>;

} // namespace sigfis
