#pragma once

#include "printing/ReportDescription.h"

#include <QPageLayout>

#include <functional>
#include <memory>

class QAction;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrintPreviewDialog;
class QWidget;

namespace sigfis {

// Page size, orientation and margins of a report.
QPageLayout reportPageLayout(const ReportDescription& report);

// A report laid out once (heights and page breaks, so the page count is known), whose pages can
// then be painted in any order: the preview paints only the pages it shows. The measures are
// those of `device` (its resolution and fonts); the report must outlive the layout.
class ReportLayout {
public:
    ReportLayout(const ReportDescription& report, QPaintDevice& device, const QPageLayout& page);
    ~ReportLayout();
    ReportLayout(const ReportLayout&) = delete;
    ReportLayout& operator=(const ReportLayout&) = delete;

    int pageCount() const;
    // Paints page `index` (from 0) in the coordinates of the layout's device, the origin at the
    // top left of the printable area.
    void paintPage(int index, QPainter& painter) const;

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

// Lays the report out (first pass: heights and page breaks, so the page count is known) and
// paints it onto the device (second pass). Sets the device's page layout first. Returns the
// number of pages painted.
int renderReport(const ReportDescription& report, QPagedPaintDevice& device);

// Writes the report as a PDF file. Returns the page count; throws AppError when the file cannot
// be written.
int saveReportPdf(const ReportDescription& report, const QString& path);

// The screen preview, from which the user prints or saves the report. Modal.
void previewReport(const ReportDescription& report, QWidget* parent);

// Where "Salvar PDF" writes: asks the user for a file name (`suggested` first); empty when the
// user gave up. Tests replace the question; an empty function restores the file dialog.
using PdfFileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
void setPdfFileChooser(PdfFileChooser chooser);
// Asks for a file name and writes the report there as PDF, telling the user when it cannot.
void saveReportPdfAs(const ReportDescription& report, QWidget* parent);
// The file name "Salvar PDF" proposes: the report's title with what file names cannot hold
// left out, and ".pdf".
QString suggestedPdfName(const ReportDescription& report);

} // namespace sigfis
