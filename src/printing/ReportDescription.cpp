/*
 * Builds report data: small factory functions fill ReportTotal, ReportRow and ReportColumn,
 * ReportAmounts keeps named amounts in a flat list searched linearly, and ReportColumns turns one
 * list of columns into bands. Its header, row and totals each start every text from cellText, so a
 * column's title, cells and total share the same x, width, alignment and point size. A band from
 * row() carries the amounts of its money columns by name, and the totals line asks for sums of
 * those same names, which is how a column total adds up its rows.
 */
#include "printing/ReportDescription.h"

#include "printing/DisplayFormat.h"

#include <algorithm>
#include <utility>

namespace sigfis {

ReportTotal ReportTotal::sum(const QString& amount, Scope scope, const QString& pattern)
{
    ReportTotal total;
    total.function = Function::Sum;
    total.scope = scope;
    total.amount = amount;
    total.pattern = pattern;
    return total;
}

ReportTotal ReportTotal::count(Scope scope, const QString& pattern)
{
    ReportTotal total;
    total.function = Function::Count;
    total.scope = scope;
    total.pattern = pattern;
    return total;
}

void ReportAmounts::insert(const QString& name, const Decimal& amount)
{
    // The linear scan keeps names unique: a second insert of the same name overwrites, so two
    // columns sharing one amount name leave only the later column's value.
    for (Entry& entry : entries_) {
        if (entry.name == name) {
            entry.amount = amount;
            return;
        }
    }
    entries_.append(Entry{name, amount});
}

Decimal ReportAmounts::value(const QString& name) const
{
    for (const Entry& entry : entries_) {
        if (entry.name == name)
            return entry.amount;
    }
    // An unknown name yields a default-constructed Decimal rather than failing.
    return Decimal();
}

bool ReportAmounts::contains(const QString& name) const
{
    return std::any_of(entries_.cbegin(), entries_.cend(),
                       [&name](const Entry& entry) { return entry.name == name; });
}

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
    // A rule is a fixed 0.6 mm row; the engine draws its line through the middle.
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

ReportColumn ReportColumn::text(const QString& title, double xMm, double widthMm, ReportAlign align,
                                bool grows)
{
    ReportColumn column;
    column.title = title;
    column.xMm = xMm;
    column.widthMm = widthMm;
    column.align = align;
    column.grows = grows;
    return column;
}

ReportColumn ReportColumn::money(const QString& title, double xMm, double widthMm,
                                 const QString& amount, const QString& pattern)
{
    // Built on text(), so a money column is right-aligned and never grows; only amount and pattern
    // are added.
    ReportColumn column = text(title, xMm, widthMm, ReportAlign::Right);
    column.amount = amount;
    column.pattern = pattern;
    return column;
}

ReportColumns::ReportColumns(QList<ReportColumn> columns, double pointSize)
    : columns_(std::move(columns)), pointSize_(pointSize)
{
}

ReportText ReportColumns::cellText(const ReportColumn& column) const
{
    ReportText text;
    text.xMm = column.xMm;
    text.widthMm = column.widthMm;
    text.align = column.align;
    text.pointSize = pointSize_;
    return text;
}

ReportBand ReportColumns::header() const
{
    QList<ReportText> titles;
    for (const ReportColumn& column : columns_) {
        ReportText title = cellText(column);
        title.text = column.title;
        title.bold = true;
        title.grows = true;
        titles.append(title);
    }
    ReportBand band;
    band.rows.append(ReportRow::rule());
    band.rows.append(ReportRow::line(titles));
    band.rows.append(ReportRow::rule());
    return band;
}

ReportBand ReportColumns::row(const QList<ReportCell>& cells) const
{
    ReportBand band;
    QList<ReportText> texts;
    // Exactly as many as the columns: grown one by one, a row's list would be twice its size.
    texts.reserve(columns_.size());
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        const ReportColumn& column = columns_[i];
        // Cells past the last column are ignored, and a column with no cell gets an empty
        // ReportCell that prints an empty text: three columns and two cells give a third, empty
        // text.
        const ReportCell cell = i < cells.size() ? cells[i] : ReportCell();
        ReportText text = cellText(column);
        text.grows = column.grows;
        // An amount is formatted with the column's pattern even when the column has no amount
        // name, and it is kept for totals only when the column has one. A text cell in a money
        // column prints its text and keeps nothing, so that row adds nothing under that name.
        if (cell.amount) {
            text.text = formatNumber(*cell.amount, column.pattern);
            if (!column.amount.isEmpty())
                band.amounts.insert(column.amount, *cell.amount);
        } else {
            text.text = cell.text;
        }
        texts.append(text);
    }
    band.rows.append(ReportRow::line(texts));
    return band;
}

ReportRow ReportColumns::totals(const QString& label, ReportTotal::Scope scope) const
{
    QList<ReportText> texts;
    if (!columns_.isEmpty()) {
        // The label borrows the first column's position, width and alignment; each amount text has
        // no text of its own, only a Sum total in the column's pattern that the engine fills in.
        ReportText text = cellText(columns_.first());
        text.text = label;
        text.bold = true;
        texts.append(text);
    }
    for (const ReportColumn& column : columns_) {
        if (column.amount.isEmpty())
            continue;
        ReportText text = cellText(column);
        text.bold = true;
        text.total = ReportTotal::sum(column.amount, scope, column.pattern);
        texts.append(text);
    }
    return ReportRow::line(texts);
}

} // namespace sigfis
