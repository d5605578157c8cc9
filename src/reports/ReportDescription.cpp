/*
 * Builds the three kinds of band row: a line of texts, a 0.6 mm rule, or blank space of a given
 * height; other fields keep their declared defaults.
 */
#include "reports/ReportDescription.h"

#include <utility>

namespace sigfis {

ReportRow ReportRow::line(QList<ReportText> texts, bool shaded)
{
    ReportRow row;
    row.texts = std::move(texts);
    row.shaded = shaded;
    return row;
}

ReportRow ReportRow::rule()
{
    ReportRow row;
    row.kind = Kind::Rule;
    row.heightMm = 0.6;
    return row;
}

ReportRow ReportRow::space(double heightMm)
{
    ReportRow row;
    row.kind = Kind::Space;
    row.heightMm = heightMm;
    return row;
}

} // namespace sigfis
