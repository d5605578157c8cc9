#pragma once

#include "app/DatabaseErrors.h"
#include "app/UserMessage.h"
#include "data/EditableTable.h"

namespace sigfis {
class Connection;
}

namespace sigfis::people {

// The person being shown or edited in the register: the row of RESPONSAVEIS with the given
// entity and number, kept in memory until it is applied in a transaction of its own.
class CdsResponsavel {
public:
    enum class State { Inactive, Browse, Insert, Edit };

    explicit CdsResponsavel(Connection& connection);

    // "SELECT * FROM RESPONSAVEIS RS WHERE EMPRESA = ? AND CODIGO = ?": no row when none
    // matches (CODIGO 0 gives an empty set). Drops pending changes.
    void open(qint64 empresa, qint64 codigo);
    void close();

    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Insert || state_ == State::Edit; }
    // A record is shown (or being inserted).
    bool hasRecord() const { return rows_.rowCount() > 0; }

    // A new, empty record (the dataset reopened empty first); `codigo` 0 until it is posted.
    void append();
    // The shown record goes into edit.
    void edit();
    QVariant value(QStringView field) const;
    QString text(QStringView field) const;
    void setValue(QStringView field, const QVariant& value);

    // Applies the record (inserted or changed) or its deletion in a transaction of its own and
    // commits. When the database refuses, the transaction is rolled back, a refused insertion
    // or change stays as typed (still in edit) and a refused deletion is undone; the database's
    // text comes back translated. Returns the messages of a refusal (empty on success).
    UserMessages post(const LockCheck& lockCheck);
    UserMessages remove(const LockCheck& lockCheck);
    // Drops the edit: back to the record as read (no record after an insertion).
    void cancel();

    const EditableTable& rows() const { return rows_; }

private:
    UserMessages apply(const LockCheck& lockCheck, bool& committed);

    Connection& connection_;
    EditableTable rows_;
    State state_ = State::Inactive;
};

// The statement of the record, with its two parameters.
QString responsavelSelect();

} // namespace sigfis::people
