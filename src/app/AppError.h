#pragma once

#include <QString>
#include <exception>

namespace sigfis {

// The one exception type of the program: carries the message the user sees. Operations that
// the old program let "raise the platform's error" throw this; callers at the edge (a window,
// the command line) catch it and show the text.
class AppError : public std::exception {
public:
    explicit AppError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

} // namespace sigfis
