#pragma once

#include "printing/ReportDescription.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QPrinter;
class QScrollArea;

namespace sigfis {

class ReportLayout;

namespace gui {

class PreviewPages;

// The preview of the report models: lays the report out once and paints only the pages in view,
// so that the first page shows at once however long the report is. Its tool bar prints, saves
// the PDF ("Salvar PDF"), pages through and zooms.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewDialog(ReportDescription report, QWidget* parent = nullptr);
    ~ReportPreviewDialog() override;

    int pageCount() const;
    int currentPage() const; // from 1
    void goToPage(int page);
    const ReportDescription& report() const { return *report_; }
    // The page as shown, `width` pixels wide (tests, pictures).
    QImage pageImage(int index, int width) const;

    void imprimir();
    void salvarPdf();
    void fitWidth();
    void fitPage();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updatePageLabel();

    std::unique_ptr<ReportDescription> report_;
    std::unique_ptr<QPrinter> measuring_;
    std::unique_ptr<ReportLayout> layout_;
    QScrollArea* scroll_ = nullptr;
    PreviewPages* pages_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

// Shows the report in the preview, modally. Tests replace what happens (the report is handed to
// the handler instead); an empty function restores the preview.
using ReportPreviewHandler = std::function<void(const ReportDescription&, QWidget* parent)>;
void setReportPreviewHandler(ReportPreviewHandler handler);
void showReportPreview(const ReportDescription& report, QWidget* parent);

} // namespace gui
} // namespace sigfis
