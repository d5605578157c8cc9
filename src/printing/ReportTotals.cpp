/*
 * Keeps running sums and counts while a report is laid out. Frame 0 is the report and is never
 * removed; openGroup and closeGroup push and pop one frame per group or sub-report, and startPage
 * clears the page figures. Calls must nest like the report's groups, and addRow must follow the
 * rows in print order.
 */
#include "printing/ReportTotals.h"

#include "printing/DisplayFormat.h"

#include <algorithm>

namespace sigfis {

namespace {

void add(ReportTotals::Figures& figures, const ReportAmounts& amounts)
{
    ++figures.count;
    for (const ReportAmounts::Entry& entry : amounts)
        figures.sums[entry.name] += entry.amount;
}

} // namespace

ReportTotals::ReportTotals()
{
    frames_.append(Frame{});
}

void ReportTotals::openGroup(bool subreport)
{
    frames_.append(Frame{Figures{}, subreport});
}

void ReportTotals::closeGroup()
{
    if (frames_.size() > 1)
        frames_.removeLast();
}

void ReportTotals::addRow(const ReportAmounts& amounts)
{
    // Walking outward from the innermost frame and stopping after the first sub-report frame keeps
    // sub-report rows out of the enclosing report's frames and out of the page; only a walk that
    // reaches frame 0 adds to page_.
    for (qsizetype i = frames_.size() - 1; i >= 0; --i) {
        add(frames_[i].figures, amounts);
        if (frames_[i].subreport)
            return;
    }
    add(page_, amounts);
}

void ReportTotals::startPage()
{
    page_ = Figures{};
}

const ReportTotals::Figures& ReportTotals::figures(ReportTotal::Scope scope, int depth) const
{
    // A depth past the open frames or below zero is clamped into range.
    depth = std::clamp(depth, 0, int(frames_.size()) - 1);
    switch (scope) {
    case ReportTotal::Scope::Group:
        return frames_[depth].figures;
    case ReportTotal::Scope::Page:
        return page_;
    case ReportTotal::Scope::Report:
        break;
    }
    // Report scope means the nearest sub-report frame found from depth down to frame 1, or frame 0
    // when there is none.
    for (int i = depth; i > 0; --i) {
        if (frames_[i].subreport)
            return frames_[i].figures;
    }
    return frames_[0].figures;
}

ReportTotals::PageFigures ReportTotals::pageFigures() const
{
    // The innermost group of the report itself: frames inside a sub-report do not count.
    int group = 0;
    // With frames report, group, sub-report, inner group, the loop stops at index 1, the report's
    // own group.
    while (group + 1 < frames_.size() && !frames_[group + 1].subreport)
        ++group;
    return PageFigures{frames_[group].figures, page_, frames_[0].figures};
}

QString ReportTotals::text(const ReportTotal& total, const Figures& figures)
{
    if (total.function == ReportTotal::Function::Count)
        return formatNumber(figures.count,
                            total.pattern.isEmpty() ? QStringLiteral("#,0") : total.pattern);
    return formatNumber(figures.sums.value(total.amount),
                        total.pattern.isEmpty() ? QStringLiteral("#,0.00;-#,0.00") : total.pattern);
}

} // namespace sigfis
