/*
 * Shows a report in a modal preview dialog. The constructor lays the report out once on a
 * high-resolution PDF printer that serves only for measuring, and PreviewPages stacks the pages
 * one under the other inside a scroll area, painting a page into an image only when a paint event
 * covers it. The tool bar pages through by moving the vertical scroll bar in steps of one page
 * plus gap, and the zoom actions change the page width, which empties the image cache. Printing
 * lays the report out again on the chosen printer. showReportPreview either runs the dialog or
 * passes the report to a handler set with setReportPreviewHandler.
 */
#include "frames/ReportPreview.h"

#include "app/AppError.h"
#include "frames/ReportEngine.h"
#include "frames/UserDialogs.h"

#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace sigfis::gui {

namespace {

// Grey space in widget pixels above the first page, to the left and right of the pages, and after
// each page.
constexpr int kGap = 12;
// QImage stores resolution in dots per metre, so for example 1200 dpi becomes 1200 / 0.0254, about
// 47244.
constexpr double kInchesPerMetre = 1 / 0.0254;

// The one handler shared by setReportPreviewHandler and showReportPreview; it is empty until a
// handler is set.
ReportPreviewHandler& previewHandler()
{
    static ReportPreviewHandler handler;
    return handler;
}

} // namespace

// The pages one under the other on a grey ground, each painted when it first comes into view
// and kept for a while.
class PreviewPages : public QWidget {
public:
    // full_ and paint_ are in pixels at the layout's resolution and give only proportions and the
    // printable area's offset. The size on screen comes from pageWidth_, which starts at 600 until
    // the dialog refits it.
    PreviewPages(const ReportLayout& layout, const QPageLayout& page, int dpi, QWidget* parent)
        : QWidget(parent), layout_(layout), dpi_(dpi)
    {
        full_ = page.fullRectPixels(dpi);
        paint_ = page.paintRectPixels(dpi);
        setPageWidth(600);
    }

    int pageWidth() const { return pageWidth_; }
    // Keeps the paper's proportions: a full rect 9920 by 14030 shown 600 wide gives 600 × 14030 /
    // 9920 = 848.6, rounded to 849.
    int pageHeight() const { return qRound(pageWidth_ * double(full_.height()) / full_.width()); }
    int pageStep() const { return pageHeight() + kGap; }

    void setPageWidth(int width)
    {
        // Widths below 100 pixels become 100. A new width drops every cached image, because each
        // was painted at the old size, and resizes the widget to one gap plus one page and gap per
        // page.
        width = std::max(100, width);
        if (width == pageWidth_)
            return;
        pageWidth_ = width;
        cache_.clear();
        order_.clear();
        setFixedSize(pageWidth_ + 2 * kGap, kGap + layout_.pageCount() * pageStep());
        update();
    }

    QImage pageImage(int index, int width) const
    {
        // Uses the same rounding as pageHeight(), so an image painted at pageWidth_ fills exactly
        // the box paintEvent draws it in.
        QImage image(width, qRound(width * double(full_.height()) / full_.width()),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        // At the layout's resolution, so that fonts have the sizes they were measured with.
        image.setDotsPerMeterX(qRound(dpi_ * kInchesPerMetre));
        image.setDotsPerMeterY(qRound(dpi_ * kInchesPerMetre));
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        // The scale maps layout pixels to image pixels. The translation, applied after it, is
        // therefore in layout pixels and moves the origin to the printable area's top left, where
        // paintPage expects it.
        const double scale = double(width) / full_.width();
        painter.scale(scale, scale);
        painter.translate(paint_.left() - full_.left(), paint_.top() - full_.top());
        layout_.paintPage(index, painter);
        return image;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(128, 128, 128));
        // The exposed rect picks the pages to draw: with a pageStep of 861 and an exposed top of
        // 900, first = (900 − 12) / 861 = 1. last may take one page too many, which the intersects
        // test skips; with no pages last is −1 and nothing is drawn.
        const int first = std::max(0, (event->rect().top() - kGap) / pageStep());
        const int last = std::min(layout_.pageCount() - 1, event->rect().bottom() / pageStep());
        for (int index = first; index <= last; ++index) {
            const QRect box(kGap, kGap + index * pageStep(), pageWidth_, pageHeight());
            if (!box.intersects(event->rect()))
                continue;
            // cached() may paint the page now. The border is drawn one pixel outside the box on
            // the top and left.
            painter.drawImage(box.topLeft(), cached(index));
            painter.setPen(Qt::black);
            painter.drawRect(box.adjusted(-1, -1, 0, 0));
        }
    }

private:
    // Keeps at most 12 images and removes the one painted first, since a cache hit does not move
    // its index in order_. paintEvent draws the returned image at once, before a later insertion
    // can change the hash.
    const QImage& cached(int index)
    {
        auto found = cache_.find(index);
        if (found != cache_.end())
            return *found;
        if (order_.size() >= 12)
            cache_.remove(order_.takeFirst());
        order_.append(index);
        return *cache_.insert(index, pageImage(index, pageWidth_));
    }

    const ReportLayout& layout_;
    int dpi_;
    QRect full_;
    QRect paint_;
    int pageWidth_ = 0;
    QHash<int, QImage> cache_;
    QList<int> order_;
};

// The report is moved to the heap, so the address that layout_ keeps stays the same. measuring_
// must have its page layout before layout_ is built from it. Members are destroyed in reverse
// order, so layout_ goes before the report it refers to.
ReportPreviewDialog::ReportPreviewDialog(ReportDescription report, QWidget* parent)
    : QDialog(parent), report_(std::make_unique<ReportDescription>(std::move(report)))
{
    setObjectName(QStringLiteral("ReportPreviewDialog"));
    setWindowTitle(report_->title);
    // Nothing is printed on this printer; it supplies the resolution and fonts the layout measures
    // with.
    measuring_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    measuring_->setOutputFormat(QPrinter::PdfFormat);
    measuring_->setPageLayout(reportPageLayout(*report_));
    layout_ = std::make_unique<ReportLayout>(*report_, *measuring_, measuring_->pageLayout());

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* print =
        toolBar->addAction(QStringLiteral("Imprimir"), this, &ReportPreviewDialog::imprimir);
    print->setObjectName(QStringLiteral("actionImprimir"));
    QAction* save =
        toolBar->addAction(QStringLiteral("Salvar PDF"), this, &ReportPreviewDialog::salvarPdf);
    save->setObjectName(QStringLiteral("actionSalvarPdf"));
    toolBar->addSeparator();
    // goToPage clamps its argument, so "<" on the first page and ">" on the last page leave the
    // view where it is.
    toolBar->addAction(QStringLiteral("<<"), this, [this] { goToPage(1); });
    toolBar->addAction(QStringLiteral("<"), this, [this] { goToPage(currentPage() - 1); });
    pageLabel_ = new QLabel(toolBar);
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    toolBar->addWidget(pageLabel_);
    toolBar->addAction(QStringLiteral(">"), this, [this] { goToPage(currentPage() + 1); });
    toolBar->addAction(QStringLiteral(">>"), this, [this] { goToPage(pageCount()); });
    toolBar->addSeparator();
    toolBar->addAction(QStringLiteral("Largura da Página"), this, &ReportPreviewDialog::fitWidth);
    toolBar->addAction(QStringLiteral("Página Inteira"), this, &ReportPreviewDialog::fitPage);
    toolBar->addSeparator();
    toolBar->addAction(QStringLiteral("Fechar"), this, &QDialog::accept);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    pages_ =
        new PreviewPages(*layout_, measuring_->pageLayout(), measuring_->logicalDpiY(), scroll_);
    scroll_->setWidget(pages_);
    // Scrolling by hand, as well as goToPage, keeps "Página x de y" current.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ReportPreviewDialog::updatePageLabel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(scroll_);

    // Takes three quarters of the width and nine tenths of the height of the available area on the
    // parent's screen, or on the primary screen; when there is no screen the dialog keeps its
    // default size.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(area.width() * 3 / 4, area.height() * 9 / 10);
    }
    fitWidth();
    updatePageLabel();
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

int ReportPreviewDialog::pageCount() const
{
    return layout_->pageCount();
}

int ReportPreviewDialog::currentPage() const
{
    // The page whose slot holds the scroll bar value: a value of 1800 with a pageStep of 861 gives
    // 1800 / 861 + 1 = 3. An empty report still counts as page 1.
    return std::clamp(scroll_->verticalScrollBar()->value() / pages_->pageStep() + 1, 1,
                      std::max(1, pageCount()));
}

void ReportPreviewDialog::goToPage(int page)
{
    page = std::clamp(page, 1, std::max(1, pageCount()));
    // The value puts the gap above the page at the top of the viewport. The label is updated
    // directly because valueChanged is not emitted when the value stays the same.
    scroll_->verticalScrollBar()->setValue((page - 1) * pages_->pageStep());
    updatePageLabel();
}

// Paints a new image at the requested width and skips the cache.
QImage ReportPreviewDialog::pageImage(int index, int width) const
{
    return pages_->pageImage(index, width);
}

void ReportPreviewDialog::imprimir()
{
    // A new printer with the report's page layout; renderReport lays the report out again for it,
    // since its resolution may differ from the measuring printer's. Only AppError is reported to
    // the user.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report_->title);
    printer.setPageLayout(reportPageLayout(*report_));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        renderReport(*report_, printer);
    } catch (const AppError& error) {
        UserDialogs::showMessage(this, attentionMessage(UserMessage::Icon::Error, error.message()));
    }
}

void ReportPreviewDialog::salvarPdf()
{
    saveReportPdfAs(*report_, this);
}

void ReportPreviewDialog::fitWidth()
{
    // The page is read before the width changes, because pageStep changes with it; goToPage then
    // brings the same page back into view.
    const int page = currentPage();
    // Leaves room for the scroll bar's hinted width, so the page still fits when the bar appears.
    pages_->setPageWidth(scroll_->viewport()->width() - 2 * kGap -
                         scroll_->verticalScrollBar()->sizeHint().width());
    goToPage(page);
}

void ReportPreviewDialog::fitPage()
{
    const int page = currentPage();
    // Fits the height: the viewport height minus both gaps, times the paper's width-to-height
    // ratio in points.
    const QPageLayout layout = measuring_->pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Point);
    pages_->setPageWidth(
        qRound((scroll_->viewport()->height() - 2 * kGap) * full.width() / full.height()));
    goToPage(page);
}

void ReportPreviewDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Every resize fits the page to the width again, so a "Página Inteira" zoom holds only until
    // the next resize.
    fitWidth();
}

void ReportPreviewDialog::showEvent(QShowEvent* event)
{
    // The viewport has its real width only once the dialog is laid out on screen.
    QDialog::showEvent(event);
    // Runs the layout now so the viewport width is final before fitWidth reads it.
    layout()->activate();
    fitWidth();
}

void ReportPreviewDialog::updatePageLabel()
{
    // For example "Página 3 de 10".
    pageLabel_->setText(QStringLiteral(u"Página %1 de %2").arg(currentPage()).arg(pageCount()));
}

void setReportPreviewHandler(ReportPreviewHandler handler)
{
    previewHandler() = std::move(handler);
}

void showReportPreview(const ReportDescription& report, QWidget* parent)
{
    // When a handler is set, no dialog is created.
    if (previewHandler()) {
        previewHandler()(report, parent);
        return;
    }
    // The constructor takes the report by value, so the dialog works on its own copy.
    ReportPreviewDialog dialog(report, parent);
    dialog.exec();
}

} // namespace sigfis::gui
