#pragma once

// Internal to the database layer: access to Firebird's object-oriented API and the conversion
// of its error status into DbError.

#include "app/db/DbError.h"

#include <firebird/Interface.h>

namespace sigfis::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// One status object per owner (a connection), reused for every call made through it.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &wrapper_; }
    bool failed() const { return (wrapper_.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    // Throws DbError when the last call failed.
    void check()
    {
        if (failed())
            raise();
    }
    [[noreturn]] void raise();
    DbError error() const;

private:
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

// The Firebird error text of a status vector, lines joined with "\n".
DbError errorFromStatus(const Firebird::IStatus* status);

} // namespace sigfis::fb
