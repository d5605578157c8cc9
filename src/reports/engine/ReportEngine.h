#pragma once

#include "reports/ReportDescription.h"

#include <QPageLayout>

class QPagedPaintDevice;
class QWidget;

namespace sigfis {

// Page size, orientation and margins of a report.
QPageLayout reportPageLayout(const ReportDescription& report);

// Lays the report out (first pass: heights and page breaks, so the page count is known) and
// paints it onto the device (second pass). Sets the device's page layout first. Returns the
// number of pages painted.
int renderReport(const ReportDescription& report, QPagedPaintDevice& device);

// Writes the report as a PDF file. Returns the page count; throws AppError when the file cannot
// be written.
int saveReportPdf(const ReportDescription& report, const QString& path);

// The screen preview, from which the user prints or saves the report. Modal.
void previewReport(const ReportDescription& report, QWidget* parent);

} // namespace sigfis
