#pragma once

#include "app/text/Decimal.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace sigfis {

// A printed report as plain data: what goes on the page, not how it is drawn. Report contents are
// built and tested in the core; the report engine of the gui library lays them out and paints
// them. Lengths are millimetres.

enum class ReportPageSize { A4, Letter };
enum class ReportAlign { Left, Center, Right };

// A figure the engine works out while it lays the report out: the sum of one amount, or the
// number, of the detail rows printed so far in a scope. So in a group footer it is the group's
// total, in the final band the report's, in a detail band a running total that includes its own
// row, in a page footer the total up to the end of that page and in a page header the total
// carried over from the pages before.
struct ReportTotal {
    enum class Function { Sum, Count };
    // Where the figure starts again from zero:
    //  Group:  at the start of the innermost group or sub-report the band belongs to (in page
    //          headers and footers, the innermost group of the report open at that point);
    //  Page:   at the top of every page (only the report's own rows count, not sub-report rows);
    //  Report: never; in a sub-report, at the start of the sub-report.
    enum class Scope { Group, Page, Report };

    Function function = Function::Sum;
    Scope scope = Scope::Group;
    QString amount;  // Sum: the name of the detail rows' amount to add up
    QString pattern; // display pattern; empty: "#,0.00;-#,0.00" for sums, "#,0" for counts

    static ReportTotal sum(const QString& amount, Scope scope = Scope::Group,
                           const QString& pattern = QString());
    static ReportTotal count(Scope scope = Scope::Group, const QString& pattern = QString());
};

// The total a text shows, if any. Few texts show one and a long report has hundreds of thousands
// of texts: an empty one costs a pointer, not a whole total.
class ReportTotalOption {
public:
    ReportTotalOption() = default;
    ReportTotalOption(std::nullopt_t) {}
    ReportTotalOption(const ReportTotal& total) : total_(std::make_shared<const ReportTotal>(total))
    {
    }

    explicit operator bool() const { return bool(total_); }
    bool has_value() const { return bool(total_); }
    const ReportTotal& operator*() const { return *total_; }
    const ReportTotal* operator->() const { return total_.get(); }

private:
    std::shared_ptr<const ReportTotal> total_;
};

// One piece of text in a band row. In page headers and footers "{page}" and "{pages}" are
// replaced by the page number and the page count, and "{row}" by the `pageText` of the first
// detail row that starts on the page (the last one before it when none starts there); "{row:N}"
// by line N (from 0) of that text.
struct ReportText {
    QString text;
    double xMm = 0;     // from the left of the printable area
    double widthMm = 0; // 0: up to the right edge
    ReportAlign align = ReportAlign::Left;
    bool bold = false;
    double pointSize = 9;
    QString fontFamily;      // empty: the report's font
    bool grows = false;      // word-wraps to as many lines as it needs; otherwise one line, clipped
    ReportTotalOption total; // when set, the figure is printed instead of `text`
    // When set, this picture (PNG, BMP, JPEG…) is drawn instead of a text, scaled to fit the
    // box without distortion; the box is as high as the row's least height.
    QByteArray picture;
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

struct ReportSubreport;

// The amounts of a detail band by name. A band holds a handful, and a long report has tens of
// thousands of bands: a flat list costs a fraction of a hash table each.
class ReportAmounts {
public:
    struct Entry {
        QString name;
        Decimal amount;
    };

    // Sets the amount of `name`, replacing the one it had.
    void insert(const QString& name, const Decimal& amount);
    Decimal value(const QString& name) const;
    bool contains(const QString& name) const;
    bool isEmpty() const { return entries_.isEmpty(); }
    qsizetype size() const { return entries_.size(); }
    QList<Entry>::const_iterator begin() const { return entries_.cbegin(); }
    QList<Entry>::const_iterator end() const { return entries_.cend(); }

private:
    QList<Entry> entries_;
};

struct ReportBand {
    QList<ReportRow> rows;
    // Detail bands: the amounts that totals add up, by name.
    ReportAmounts amounts;
    // Detail bands: the rows of second datasets that belong to this one, printed under it.
    QList<ReportSubreport> subreports;
    // Detail bands: what "{row}" shows in the page header and footer (see ReportText).
    QString pageText;

    bool isEmpty() const { return rows.isEmpty() && subreports.isEmpty(); }
};

// A group: its header, its detail bands, the groups nested in it (after its details) and its
// footer. A group kept together starts on a new page when it does not fit in what is left of the
// current one (a group taller than a page still breaks); one that is not kept together needs at
// least its header and first row on the page.
struct ReportGroup {
    ReportBand header;
    QList<ReportBand> details;
    QList<ReportGroup> groups;
    ReportBand footer;
    bool keepTogether = true;
    bool startsNewPage = false; // unless it would be the first thing on the page anyway
    bool repeatHeader = false;  // the header again at the top of every page the group goes on to
};

// The rows of a second dataset that belong to one master row (the report's own description of
// bands and columns). It flows over as many pages as it needs, repeats its header on each page it
// continues on, and its totals count its own rows only.
struct ReportSubreport {
    ReportBand header; // usually the column titles
    QList<ReportBand> details;
    ReportBand footer; // usually the totals: scope Group or Report both mean the sub-report
    // Starts on a new page with its master row rather than leaving the master row alone at the
    // bottom of a page, whenever the two fit on one page.
    bool keepWithMaster = true;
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

// One value of a row for a table of columns: a text, or an amount that is also kept for totals.
struct ReportCell {
    ReportCell() = default;
    ReportCell(const QString& text) : text(text) {}
    ReportCell(const char* text) : text(QString::fromUtf8(text)) {}
    ReportCell(const Decimal& amount) : amount(amount) {}

    QString text;
    std::optional<Decimal> amount;
};

// A column of a tabular band. A column with an `amount` name formats its cells' amounts with its
// pattern and keeps them, under that name, for the totals.
struct ReportColumn {
    QString title;
    double xMm = 0;
    double widthMm = 0;
    ReportAlign align = ReportAlign::Left;
    QString amount;
    QString pattern = QStringLiteral("#,0.00;-#,0.00");
    bool grows = false;

    static ReportColumn text(const QString& title, double xMm, double widthMm,
                             ReportAlign align = ReportAlign::Left, bool grows = false);
    // Right-aligned, its cells kept as `amount` for the totals.
    static ReportColumn money(const QString& title, double xMm, double widthMm,
                              const QString& amount,
                              const QString& pattern = QStringLiteral("#,0.00;-#,0.00"));
};

// Bands for a table: the titles, one band per row, and a line of totals.
class ReportColumns {
public:
    explicit ReportColumns(QList<ReportColumn> columns, double pointSize = 8);

    const QList<ReportColumn>& columns() const { return columns_; }

    // The column titles in bold between two lines.
    ReportBand header() const;
    // One row: its cells in column order (missing cells print empty).
    ReportBand row(const QList<ReportCell>& cells) const;
    // A line with `label` and, under each amount column, the total of that column in `scope`;
    // the label stands in the first column.
    ReportRow totals(const QString& label, ReportTotal::Scope scope) const;

private:
    ReportText cellText(const ReportColumn& column) const;

    QList<ReportColumn> columns_;
    double pointSize_;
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

// The rows of a detail dataset by the key of their master row, each key's rows in their order:
// what feeds a sub-report per master row.
template <typename T, typename KeyFn> auto rowsByKey(const QList<T>& rows, KeyFn key)
{
    QHash<std::decay_t<decltype(key(rows.first()))>, QList<T>> byKey;
    for (const T& row : rows)
        byKey[key(row)].append(row);
    return byKey;
}

} // namespace sigfis
