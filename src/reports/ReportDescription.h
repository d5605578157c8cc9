#pragma once

#include <QList>
#include <QString>

namespace sigfis {

// A printed report as plain data: what goes on the page, not how it is drawn. Report contents are
// built and tested in the core; the report engine of the gui library lays them out and paints
// them. Lengths are millimetres.

enum class ReportPageSize { A4, Letter };
enum class ReportAlign { Left, Center, Right };

// One piece of text in a band row. In page headers and footers "{page}" and "{pages}" are
// replaced by the page number and the page count.
struct ReportText {
    QString text;
    double xMm = 0;     // from the left of the printable area
    double widthMm = 0; // 0: up to the right edge
    ReportAlign align = ReportAlign::Left;
    bool bold = false;
    double pointSize = 9;
    QString fontFamily; // empty: the report's font
    bool grows = false; // word-wraps to as many lines as it needs; otherwise one line, clipped
};

// A row of a band: texts side by side, a horizontal line, or blank space.
struct ReportRow {
    enum class Kind { Texts, Rule, Space };
    Kind kind = Kind::Texts;
    QList<ReportText> texts;
    bool shaded = false;    // a light grey bar behind the whole row
    double heightMm = 0;    // Space: its height; Texts: the least height
    double paddingMm = 0.5; // above and below the texts

    static ReportRow line(QList<ReportText> texts, bool shaded = false);
    static ReportRow rule();
    static ReportRow space(double heightMm);
};

struct ReportBand {
    QList<ReportRow> rows;
    bool isEmpty() const { return rows.isEmpty(); }
};

// A group: its header and its detail bands. A group kept together starts on a new page when it
// does not fit in what is left of the current one (a group taller than a page still breaks).
struct ReportGroup {
    ReportBand header;
    QList<ReportBand> details;
    bool keepTogether = true;
};

struct ReportDescription {
    QString title; // the document's name (PDF title, print job)
    ReportPageSize pageSize = ReportPageSize::A4;
    double marginLeftMm = 6.35;
    double marginTopMm = 6.35;
    double marginRightMm = 6.35;
    double marginBottomMm = 6.35;
    QString fontFamily; // empty: the platform's default
    ReportBand pageHeader;
    ReportBand pageFooter;
    QList<ReportGroup> groups;
    ReportBand finalBand; // after the last group, on the last page
};

// Splits `items` into runs of consecutive items with the same key, as a banded report breaks its
// groups: a key that comes back later starts a new group.
template <typename T, typename KeyFn>
QList<QList<T>> consecutiveGroups(const QList<T>& items, KeyFn key)
{
    QList<QList<T>> groups;
    for (const T& item : items) {
        if (groups.isEmpty() || key(groups.last().first()) != key(item))
            groups.append(QList<T>{});
        groups.last().append(item);
    }
    return groups;
}

} // namespace sigfis
