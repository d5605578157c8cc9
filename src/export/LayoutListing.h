#pragma once

#include <QList>
#include <QString>

// The layouts of the SIGFIS files as tables (field, start, width, kind, source, label), made
// from the same descriptions the writers run, so a listing cannot drift from the files.

namespace sigfis {

struct LayoutListingField {
    int number = 0; // 1, 2, …
    int start = 0;  // first column, counted from 1
    int width = 0;
    QString kind;   // alpha, text, num, …
    QString source; // the query's column, a quoted literal, "calculado" or "brancos"
    QString label;
};

struct LayoutListing {
    QString file;  // Orgao.txt
    QString title; // as the status list shows it
    int recordLength = 0;
    QList<LayoutListingField> fields;
};

// Every file's layout in the writers' order.
QList<LayoutListing> layoutListings();

enum class ListingFormat { Text, Csv, Markdown };
QString formatListings(const QList<LayoutListing>& listings, ListingFormat format);

} // namespace sigfis
