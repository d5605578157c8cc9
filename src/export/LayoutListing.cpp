/*
 * Turns the layout descriptions into tables of their fields and prints them as aligned text, CSV
 * or Markdown. layoutListings pairs each writer of exportWriters, in that order, with the layout
 * of the same writer name from allLayouts. It numbers the fields and works out their start columns
 * from a running sum of the widths. formatListings renders the result; all three formats share
 * kHeadings and cellsOf's cell order, and treat the first three cells as numbers.
 */
#include "export/LayoutListing.h"

#include "export/ExportWriters.h"
#include "export/Layout.h"
#include "export/layouts/Layouts.h"

#include <QStringList>

#include <algorithm>

namespace sigfis {
namespace {

// Checked in this order: a column name, then a quoted literal, then blanks. A Blank field that
// does have a value function, and any other computed field, reads "calculado".
QString sourceOf(const LayoutField& field)
{
    if (field.source)
        return field.source->name();
    if (field.literal)
        return u'"' + *field.literal + u'"';
    if (field.kind == FieldKind::Blank && !field.value)
        return QStringLiteral("brancos");
    return QStringLiteral("calculado");
}

const QStringList kHeadings{QStringLiteral("Campo"),   QStringLiteral(u"Início"),
                            QStringLiteral("Tamanho"), QStringLiteral("Tipo"),
                            QStringLiteral("Origem"),  QStringLiteral(u"Descrição")};

// Cell order must match kHeadings, because each format pairs them by position and aligns the first
// three as numbers.
QStringList cellsOf(const LayoutListingField& f)
{
    return {QString::number(f.number),
            QString::number(f.start),
            QString::number(f.width),
            f.kind,
            f.source,
            f.label};
}

// A cell is quoted only when it holds ';', '"' or a newline, and its quotes are doubled: Nome "x"
// becomes "Nome ""x""".
QString csvCell(const QString& text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Escaped so that a '|' in a label does not split the Markdown cell.
QString markdownCell(QString text)
{
    return text.replace(QStringLiteral("|"), QStringLiteral("\\|"));
}

} // namespace

QList<LayoutListing> layoutListings()
{
    const std::vector<Layout> layouts = allLayouts();
    QList<LayoutListing> listings;
    for (const WriterEntry& entry : exportWriters()) {
        // Writers with no layout of the same name are skipped, so the listing can have fewer
        // entries than exportWriters.
        const auto layout = std::find_if(layouts.begin(), layouts.end(), [&](const Layout& l) {
            return qstrcmp(l.writer, entry.writer) == 0;
        });
        if (layout == layouts.end())
            continue;
        LayoutListing listing;
        listing.file = QString::fromLatin1(entry.file);
        listing.title = QString::fromUtf8(entry.title);
        // The layout's stated length is shown, not the sum of the widths worked out below.
        listing.recordLength = layout->recordLength;
        // Starts are counted from 1. For widths 4 and 2, the fields start at 1 and 5, and a third
        // field would start at 7.
        int start = 1;
        for (const LayoutField& field : layout->fields) {
            LayoutListingField row;
            row.number = int(listing.fields.size()) + 1;
            row.start = start;
            row.width = field.width;
            row.kind = QString::fromLatin1(fieldKindName(field.kind));
            row.source = sourceOf(field);
            row.label = QString::fromUtf8(field.label);
            start += field.width;
            listing.fields << row;
        }
        listings << listing;
    }
    return listings;
}

QString formatListings(const QList<LayoutListing>& listings, ListingFormat format)
{
    QString out;
    if (format == ListingFormat::Csv) {
        // One CSV table for all files, with CRLF line ends. The file name leads each row so that
        // the rows of different files can be told apart.
        out += QStringLiteral("Arquivo;") + kHeadings.join(u';') + QStringLiteral("\r\n");
        for (const LayoutListing& l : listings) {
            for (const LayoutListingField& f : l.fields) {
                QStringList cells{l.file};
                for (const QString& cell : cellsOf(f))
                    cells << csvCell(cell);
                out += cells.join(u';') + QStringLiteral("\r\n");
            }
        }
        return out;
    }
    for (const LayoutListing& l : listings) {
        const QString heading = QStringLiteral(u"%1 — %2 (registro de %3 caracteres)")
                                    .arg(l.file, l.title)
                                    .arg(l.recordLength);
        if (format == ListingFormat::Markdown) {
            out += QStringLiteral("## ") + heading + QStringLiteral("\n\n| ") +
                   kHeadings.join(QStringLiteral(" | ")) + QStringLiteral(" |\n|");
            // The first three columns are right-aligned ("---:"), matching the text format,
            // because they hold numbers.
            for (qsizetype i = 0; i < kHeadings.size(); ++i)
                out += i < 3 ? QStringLiteral("---:|") : QStringLiteral("---|");
            out += u'\n';
            for (const LayoutListingField& f : l.fields) {
                QStringList cells;
                for (const QString& cell : cellsOf(f))
                    cells << markdownCell(cell);
                out += QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) +
                       QStringLiteral(" |\n");
            }
            out += u'\n';
            // Markdown is finished for this file, so the text rendering below is skipped.
            continue;
        }
        // Text: columns as wide as their widest cell.
        QList<qsizetype> widths;
        // Widths are worked out for each file's table on its own. A column is at least as wide as
        // its heading.
        for (const QString& h : kHeadings)
            widths << h.size();
        for (const LayoutListingField& f : l.fields) {
            const QStringList cells = cellsOf(f);
            for (qsizetype i = 0; i < cells.size(); ++i)
                widths[i] = std::max(widths[i], cells[i].size());
        }
        auto line = [&](const QStringList& cells) {
            QString text;
            for (qsizetype i = 0; i < cells.size(); ++i) {
                const int w = int(widths[i]);
                // Number columns are padded on the left and the others on the right;
                // rightJustified does not cut longer text. For width 5, "12" becomes "   12".
                text += (i < 3 ? cells[i].rightJustified(w) : cells[i].leftJustified(w)) +
                        QStringLiteral("  ");
            }
            // Drops the last column's padding and the trailing separator, so no line ends in
            // spaces.
            while (text.endsWith(u' '))
                text.chop(1);
            return text + u'\n';
        };
        out += heading + u'\n' + line(kHeadings);
        for (const LayoutListingField& f : l.fields)
            out += line(cellsOf(f));
        out += u'\n';
    }
    return out;
}

} // namespace sigfis
