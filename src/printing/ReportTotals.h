#pragma once

#include "printing/ReportDescription.h"

#include <QHash>
#include <QList>
#include <QString>

namespace sigfis {

// The running figures of a report while it is laid out, row by row in print order: one frame
// for the report, one more for each open group or sub-report, and one for the current page.
class ReportTotals {
public:
    struct Figures {
        QHash<QString, Decimal> sums;
        qint64 count = 0;
    };
    // What a page header or footer reads: the report's own figures at that point.
    struct PageFigures {
        Figures group;
        Figures page;
        Figures report;
    };

    ReportTotals();

    // A sub-report counts its rows apart from the report that holds it.
    void openGroup(bool subreport);
    void closeGroup();
    // The innermost open frame; bands remember it to read their own group's figures later.
    int depth() const { return int(frames_.size()) - 1; }

    // A detail row: counted in every open frame up to its sub-report (or the report) and, when it
    // is the report's own row, in the page.
    void addRow(const ReportAmounts& amounts);
    void startPage();

    // The figures a band of frame `depth` reads for `scope`.
    const Figures& figures(ReportTotal::Scope scope, int depth) const;
    PageFigures pageFigures() const;

    // The figure as printed.
    static QString text(const ReportTotal& total, const Figures& figures);

private:
    struct Frame {
        Figures figures;
        bool subreport = false;
    };
    QList<Frame> frames_;
    Figures page_;
};

} // namespace sigfis
