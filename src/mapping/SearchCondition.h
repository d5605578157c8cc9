#pragma once

#include "app/db/TypedText.h"

#include <QString>
#include <QStringList>

namespace sigfis::mapping {

// The condition of the searches over a text typed by the user: the text is split at ";" (a
// term that a ";" ends is trimmed, the last one is taken as typed), every term in capitals; the
// first term must start the field, every further one be contained in it; the pieces
// " (Upper(F) like ...)" are joined by " AND ". Each term goes in as a typed text
// (typedTextCondition): a bound value, "%", "_" and quotes searched for as themselves, of any
// length. `field` is the caller's own column name.
BoundCondition textSearchCondition(const QString& field, const QString& text);

// The patterns textSearchCondition binds, without the escapes: "CASA%", "%RIO%".
QStringList textSearchPatterns(const QString& text);

} // namespace sigfis::mapping
