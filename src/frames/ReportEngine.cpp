#include "frames/ReportEngine.h"

#include "app/AppError.h"
#include "frames/UserDialogs.h"
#include "printing/ReportTotals.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTextLayout>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

namespace sigfis {

namespace {

// "{row}" is the page's row text whole; "{row:N}" its line N (from 0), so one row can carry
// several values for the page header and footer (an entity's name, address and signers).
QString withRowText(QString text, const QString& rowText)
{
    text.replace(QStringLiteral("{row}"), rowText);
    qsizetype at = 0;
    while ((at = text.indexOf(QStringLiteral("{row:"), at)) >= 0) {
        const qsizetype end = text.indexOf(QLatin1Char('}'), at);
        if (end < 0)
            break;
        bool ok = false;
        const int line = text.mid(at + 5, end - at - 5).toInt(&ok);
        const QString value = ok ? rowText.section(QLatin1Char('\n'), line, line) : QString();
        text.replace(at, end - at + 1, value);
        at += value.size();
    }
    return text;
}

// A band after measuring: its texts cut into lines, and its height in device pixels.
struct MeasuredText {
    const ReportText* source = nullptr;
    QFont font;
    double x = 0;
    double width = 0;
    double lineHeight = 0;
    QStringList lines;
    QImage image; // a picture instead of lines
};

struct MeasuredRow {
    const ReportRow* source = nullptr;
    double height = 0;
    QList<MeasuredText> texts;
};

// Bands of groups and sub-reports are kept as outlines (no rows, only their height) while the
// report is paginated, and measured again when their page is painted: keeping every measured
// line of a long report would hold many times the report itself.
struct MeasuredBand {
    const ReportBand* source = nullptr;
    QList<MeasuredRow> rows;
    double height = 0;
    bool hasTotals = false;

    bool isEmpty() const { return source->rows.isEmpty(); }
};

MeasuredBand outline(MeasuredBand band)
{
    band.rows = {};
    return band;
}

struct MeasuredGroup;

// A detail band with the sub-reports it feeds.
struct MeasuredDetail {
    MeasuredBand band;
    QList<MeasuredGroup> subreports;
    QList<bool> keepWithMaster;
};

// A group of the report, or a sub-report laid out as a group of its own.
struct MeasuredGroup {
    MeasuredBand header;
    QList<MeasuredDetail> details;
    QList<MeasuredGroup> groups;
    MeasuredBand footer;
    bool keepTogether = true;
    bool startsNewPage = false;
    bool repeatHeader = false;
    bool subreport = false;
    double height = 0; // everything in it, once
};

double detailHeight(const MeasuredDetail& detail)
{
    double height = detail.band.height;
    for (const MeasuredGroup& subreport : detail.subreports)
        height += subreport.height;
    return height;
}

// The least of a group that may start a page: its header and the start of its first item.
double startHeight(const MeasuredGroup& group)
{
    double first = group.footer.height;
    if (!group.details.isEmpty())
        first = group.details.first().band.height;
    else if (!group.groups.isEmpty())
        first = startHeight(group.groups.first());
    return group.header.height + first;
}

// The figures of the texts of a band that show totals, in the order of the texts.
template <typename FiguresFor> QStringList totalTexts(const ReportBand& band, FiguresFor figuresFor)
{
    QStringList texts;
    for (const ReportRow& row : band.rows) {
        if (row.kind != ReportRow::Kind::Texts)
            continue;
        for (const ReportText& text : row.texts) {
            if (text.total)
                texts.append(ReportTotals::text(*text.total, figuresFor(text.total->scope)));
        }
    }
    return texts;
}

// Writes figures from totalTexts() into the measured band.
void putTotals(MeasuredBand& band, const QStringList& texts)
{
    qsizetype next = 0;
    for (MeasuredRow& row : band.rows) {
        for (MeasuredText& text : row.texts) {
            if (text.source->total && next < texts.size())
                text.lines = {texts[next++]};
        }
    }
}

// Puts the figures in the texts that show totals.
template <typename FiguresFor> void fillTotals(MeasuredBand& band, FiguresFor figuresFor)
{
    if (!band.hasTotals)
        return;
    for (MeasuredRow& row : band.rows) {
        for (MeasuredText& text : row.texts) {
            if (const auto& total = text.source->total)
                text.lines = {ReportTotals::text(*total, figuresFor(total->scope))};
        }
    }
}

class Painter {
public:
    Painter(const ReportDescription& report, QPaintDevice& device, const QPageLayout& page)
        : report_(report), device_(device)
    {
        dpi_ = device.logicalDpiY();
        const QRect paint = page.paintRectPixels(device.logicalDpiX());
        pageWidth_ = paint.width();
        pageHeight_ = paint.height();
    }

    double px(double mm) const { return mm * dpi_ / 25.4; }
    double pageWidth() const { return pageWidth_; }
    double pageHeight() const { return pageHeight_; }

    // Fonts are few and rows many: the height of a line is worked out once per font.
    double lineHeight(const QFont& font) const
    {
        const QString key = font.key();
        auto found = lineHeights_.constFind(key);
        if (found != lineHeights_.constEnd())
            return *found;
        const double height = QFontMetricsF(font, &device_).height();
        lineHeights_.insert(key, height);
        return height;
    }

    // Cells share one font per family, size and weight rather than each building its own, and
    // its line height with it (a font's key is dear to work out for every cell).
    struct SharedFont {
        QFont font;
        double lineHeight = 0;
    };
    SharedFont fontFor(const ReportText& text) const
    {
        const QString family = text.fontFamily.isEmpty() ? report_.fontFamily : text.fontFamily;
        const QString key = family + QLatin1Char('|') + QString::number(text.pointSize) +
                            (text.bold ? QStringLiteral("|b") : QStringLiteral("|n"));
        auto found = fonts_.constFind(key);
        if (found != fonts_.constEnd())
            return *found;
        QFont font;
        if (!family.isEmpty()) {
            QStringList families;
            for (const QString& name : family.split(QLatin1Char(',')))
                families.append(name.trimmed());
            font.setFamilies(families);
        }
        font.setPointSizeF(text.pointSize);
        font.setBold(text.bold);
        const SharedFont shared{font, lineHeight(font)};
        fonts_.insert(key, shared);
        return shared;
    }

    // The lines of `text` in `font` within `width` pixels: word-wrapped when the text grows (a
    // word longer than the width is cut anywhere), otherwise its first line only.
    QStringList wrap(const QString& text, const QFont& font, double width, bool grows) const
    {
        if (!grows) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'));
            return {end < 0 ? text : text.left(end)};
        }
        const QStringList paragraphs = text.split(QLatin1Char('\n'));
        QStringList lines;
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString& paragraph : paragraphs) {
            if (paragraph.isEmpty()) {
                lines.append(QString());
                continue;
            }
            QTextLayout layout(paragraph, font, &device_);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                QString piece = paragraph.mid(line.textStart(), line.textLength());
                while (piece.endsWith(QLatin1Char(' ')))
                    piece.chop(1);
                lines.append(piece);
            }
            layout.endLayout();
        }
        return lines;
    }

    // `pageBand`: a page header or footer, whose page numbers are filled in when painted.
    MeasuredBand measure(const ReportBand& band, bool pageBand = false) const
    {
        MeasuredBand measured;
        measured.source = &band;
        for (const ReportRow& row : band.rows) {
            MeasuredRow m;
            m.source = &row;
            if (row.kind == ReportRow::Kind::Texts) {
                double content = 0;
                for (const ReportText& text : row.texts) {
                    MeasuredText t;
                    t.source = &text;
                    const SharedFont shared = fontFor(text);
                    t.font = shared.font;
                    t.x = px(text.xMm);
                    t.width = text.widthMm > 0 ? px(text.widthMm) : pageWidth_ - t.x;
                    t.lineHeight = shared.lineHeight;
                    if (!text.picture.isEmpty()) {
                        t.image = QImage::fromData(text.picture);
                        m.texts.append(t);
                        content = std::max(content, px(row.heightMm) - 2 * px(row.paddingMm));
                        continue;
                    }
                    if (text.total) {
                        // A figure is one line, written in when its band is placed.
                        t.lines = QStringList{QString()};
                        measured.hasTotals = true;
                    } else {
                        QString sample = text.text;
                        if (pageBand) {
                            // Page numbers are measured with room for large values.
                            sample.replace(QStringLiteral("{page}"), QStringLiteral("9999"));
                            sample.replace(QStringLiteral("{pages}"), QStringLiteral("9999"));
                            sample = withRowText(sample, QString());
                        }
                        t.lines = wrap(sample, t.font, t.width, text.grows);
                    }
                    content = std::max(content, t.lineHeight * t.lines.size());
                    m.texts.append(t);
                }
                m.height = std::max(content + 2 * px(row.paddingMm), px(row.heightMm));
            } else {
                m.height = px(row.heightMm);
            }
            measured.height += m.height;
            measured.rows.append(m);
        }
        return measured;
    }

    MeasuredDetail measureDetail(const ReportBand& band) const
    {
        MeasuredDetail detail;
        detail.band = outline(measure(band));
        for (const ReportSubreport& subreport : band.subreports) {
            MeasuredGroup group;
            group.header = outline(measure(subreport.header));
            for (const ReportBand& row : subreport.details)
                group.details.append(measureDetail(row));
            group.footer = outline(measure(subreport.footer));
            group.keepTogether = false;
            group.repeatHeader = true;
            group.subreport = true;
            group.height = groupHeight(group);
            detail.subreports.append(group);
            detail.keepWithMaster.append(subreport.keepWithMaster);
        }
        return detail;
    }

    MeasuredGroup measureGroup(const ReportGroup& source) const
    {
        MeasuredGroup group;
        group.header = outline(measure(source.header));
        group.details.reserve(source.details.size());
        for (const ReportBand& band : source.details)
            group.details.append(measureDetail(band));
        for (const ReportGroup& inner : source.groups)
            group.groups.append(measureGroup(inner));
        group.footer = outline(measure(source.footer));
        group.keepTogether = source.keepTogether;
        group.startsNewPage = source.startsNewPage;
        group.repeatHeader = source.repeatHeader;
        group.height = groupHeight(group);
        return group;
    }

    void paint(const MeasuredBand& band, double y, QPainter& painter, int page, int pages,
               bool pageBand = false, const QString& rowText = QString()) const
    {
        for (const MeasuredRow& row : band.rows) {
            const ReportRow& source = *row.source;
            if (source.shaded)
                painter.fillRect(QRectF(0, y, pageWidth_, row.height), QColor(218, 218, 218));
            if (source.kind == ReportRow::Kind::Rule) {
                QPen pen(Qt::black);
                pen.setWidthF(std::max(1.0, px(0.25)));
                painter.setPen(pen);
                const double middle = y + row.height / 2;
                painter.drawLine(QPointF(0, middle), QPointF(pageWidth_, middle));
            } else if (source.kind == ReportRow::Kind::Texts) {
                painter.setPen(Qt::black);
                const double top = y + px(source.paddingMm);
                for (const MeasuredText& text : row.texts) {
                    if (!text.image.isNull()) {
                        const QRectF box(text.x, top, text.width,
                                         row.height - 2 * px(source.paddingMm));
                        QSizeF size = text.image.size();
                        size.scale(box.size(), Qt::KeepAspectRatio);
                        painter.drawImage(QRectF(box.topLeft(), size), text.image);
                        continue;
                    }
                    painter.setFont(text.font);
                    QStringList lines = text.lines;
                    if (pageBand && !text.source->total &&
                        text.source->text.contains(QLatin1Char('{'))) {
                        // The real page numbers, laid out again.
                        QString real = text.source->text;
                        real.replace(QStringLiteral("{page}"), QString::number(page));
                        real.replace(QStringLiteral("{pages}"), QString::number(pages));
                        real = withRowText(real, rowText);
                        lines = wrap(real, text.font, text.width, text.source->grows);
                    }
                    const Qt::Alignment align =
                        text.source->align == ReportAlign::Center  ? Qt::AlignHCenter
                        : text.source->align == ReportAlign::Right ? Qt::AlignRight
                                                                   : Qt::AlignLeft;
                    for (int i = 0; i < lines.size(); ++i) {
                        const QRectF box(text.x, top + i * text.lineHeight, text.width,
                                         text.lineHeight);
                        painter.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine,
                                         lines[i]);
                    }
                }
            }
            y += row.height;
        }
    }

private:
    static double groupHeight(const MeasuredGroup& group)
    {
        double height = group.header.height + group.footer.height;
        for (const MeasuredDetail& detail : group.details)
            height += detailHeight(detail);
        for (const MeasuredGroup& inner : group.groups)
            height += inner.height;
        return height;
    }

    const ReportDescription& report_;
    QPaintDevice& device_;
    mutable QHash<QString, double> lineHeights_;
    mutable QHash<QString, SharedFont> fonts_;
    double dpi_ = 72;
    double pageWidth_ = 0;
    double pageHeight_ = 0;
};

// A band on a page: measured again when the page is painted; the figures of its totals are
// those of the moment it was placed.
struct Placed {
    const ReportBand* band = nullptr;
    double y = 0;
    QStringList totals;
};

struct LaidOutPage {
    QList<Placed> bands;
    QString rowText;                   // what "{row}" shows on this page
    bool rowOfPage = false;            // a detail row with a page text starts on this page
    ReportTotals::PageFigures atStart; // for the page header
    ReportTotals::PageFigures atEnd;   // for the page footer
};

// The first pass: which band goes where on which page, with the figures of the totals as they
// stand when each band is printed.
class Paginator {
public:
    Paginator(double bodyTop, double bodyBottom) : top_(bodyTop), bottom_(bodyBottom)
    {
        pages_.append(LaidOutPage{});
        pages_.last().atStart = totals_.pageFigures();
        y_ = top_;
    }

    void group(const MeasuredGroup& group)
    {
        if (group.startsNewPage && pageHasContent_)
            newPage();
        roomFor(group.keepTogether ? group.height : startHeight(group));
        totals_.openGroup(group.subreport);
        place(group.header);
        if (group.repeatHeader && !group.header.isEmpty())
            openHeaders_.append(OpenHeader{&group.header, totals_.depth()});
        for (const MeasuredDetail& detail : group.details)
            this->detail(detail);
        for (const MeasuredGroup& inner : group.groups)
            this->group(inner);
        if (group.repeatHeader && !group.header.isEmpty())
            openHeaders_.removeLast();
        place(group.footer);
        totals_.closeGroup();
    }

    void finalBand(const MeasuredBand& band) { place(band); }

    QList<LaidOutPage> finish()
    {
        pages_.last().atEnd = totals_.pageFigures();
        return pages_;
    }

private:
    struct OpenHeader {
        const MeasuredBand* band;
        int depth;
    };

    void detail(const MeasuredDetail& detail)
    {
        // The master row with the sub-reports kept with it, when they fit on a page together;
        // otherwise the master row with the start of its first sub-report.
        double kept = detail.band.height;
        for (qsizetype i = 0; i < detail.subreports.size(); ++i) {
            if (detail.keepWithMaster[i])
                kept += detail.subreports[i].height;
        }
        double needed = detail.band.height;
        if (kept <= bottom_ - top_)
            needed = kept;
        else if (!detail.subreports.isEmpty() && detail.keepWithMaster.first())
            needed += startHeight(detail.subreports.first());
        roomFor(needed);
        place(detail.band, detail.band.source);
        for (const MeasuredGroup& subreport : detail.subreports)
            group(subreport);
    }

    void roomFor(double height)
    {
        if (y_ + height > bottom_ && pageHasContent_)
            newPage();
    }

    // A band that does not fit goes to the next page, unless nothing but repeated headers is on
    // this one yet (a band taller than a page is painted anyway and runs into the footer).
    void place(const MeasuredBand& band, const ReportBand* row = nullptr)
    {
        if (band.isEmpty()) {
            if (row)
                totals_.addRow(row->amounts);
            return;
        }
        roomFor(band.height);
        if (row) {
            totals_.addRow(row->amounts);
            if (!row->pageText.isEmpty()) {
                lastRowText_ = row->pageText;
                if (!pages_.last().rowOfPage) {
                    pages_.last().rowText = row->pageText;
                    pages_.last().rowOfPage = true;
                }
            }
        }
        append(band, totals_.depth());
        pageHasContent_ = true;
    }

    void append(const MeasuredBand& band, int depth)
    {
        Placed placed{band.source, y_, {}};
        if (band.hasTotals) {
            placed.totals = totalTexts(
                *band.source, [&](ReportTotal::Scope scope) -> const ReportTotals::Figures& {
                    return totals_.figures(scope, depth);
                });
        }
        pages_.last().bands.append(placed);
        y_ += band.height;
    }

    void newPage()
    {
        pages_.last().atEnd = totals_.pageFigures();
        pages_.append(LaidOutPage{});
        pages_.last().rowText = lastRowText_;
        totals_.startPage();
        pages_.last().atStart = totals_.pageFigures();
        y_ = top_;
        pageHasContent_ = false;
        for (const OpenHeader& header : openHeaders_)
            append(*header.band, header.depth);
    }

    double top_;
    double bottom_;
    double y_ = 0;
    bool pageHasContent_ = false;
    QString lastRowText_;
    QList<LaidOutPage> pages_;
    QList<OpenHeader> openHeaders_;
    ReportTotals totals_;
};

// A page band with the figures of one page.
MeasuredBand withFigures(MeasuredBand band, const ReportTotals::PageFigures& figures)
{
    fillTotals(band, [&](ReportTotal::Scope scope) -> const ReportTotals::Figures& {
        switch (scope) {
        case ReportTotal::Scope::Group:
            return figures.group;
        case ReportTotal::Scope::Page:
            return figures.page;
        case ReportTotal::Scope::Report:
            break;
        }
        return figures.report;
    });
    return band;
}

} // namespace

QPageLayout reportPageLayout(const ReportDescription& report)
{
    const QPageSize size(report.pageSize == ReportPageSize::Letter ? QPageSize::Letter
                                                                   : QPageSize::A4);
    return QPageLayout(size, QPageLayout::Portrait,
                       QMarginsF(report.marginLeftMm, report.marginTopMm, report.marginRightMm,
                                 report.marginBottomMm),
                       QPageLayout::Millimeter);
}

struct ReportLayout::Data {
    Data(const ReportDescription& report, QPaintDevice& device, const QPageLayout& page)
        : measurer(report, device, page)
    {
    }
    Painter measurer;
    MeasuredBand header;
    MeasuredBand footer;
    QList<LaidOutPage> pages;
};

ReportLayout::ReportLayout(const ReportDescription& report, QPaintDevice& device,
                           const QPageLayout& page)
    : d_(std::make_unique<Data>(report, device, page))
{
    // First pass: where every band goes, page by page.
    const Painter& measurer = d_->measurer;
    d_->header = measurer.measure(report.pageHeader, true);
    d_->footer = measurer.measure(report.pageFooter, true);
    const double bodyTop = d_->header.height;
    const double bodyBottom = std::max(bodyTop + 1, measurer.pageHeight() - d_->footer.height);

    Paginator paginator(bodyTop, bodyBottom);
    for (const ReportGroup& group : report.groups)
        paginator.group(measurer.measureGroup(group));
    paginator.finalBand(measurer.measure(report.finalBand));
    d_->pages = paginator.finish();
}

ReportLayout::~ReportLayout() = default;

int ReportLayout::pageCount() const
{
    return int(d_->pages.size());
}

void ReportLayout::paintPage(int index, QPainter& painter) const
{
    const Painter& measurer = d_->measurer;
    const LaidOutPage& page = d_->pages[index];
    const int count = pageCount();
    measurer.paint(withFigures(d_->header, page.atStart), 0, painter, index + 1, count, true,
                   page.rowText);
    for (const Placed& placed : page.bands) {
        MeasuredBand band = measurer.measure(*placed.band);
        putTotals(band, placed.totals);
        measurer.paint(band, placed.y, painter, index + 1, count);
    }
    measurer.paint(withFigures(d_->footer, page.atEnd), measurer.pageHeight() - d_->footer.height,
                   painter, index + 1, count, true, page.rowText);
}

int renderReport(const ReportDescription& report, QPagedPaintDevice& device)
{
    device.setPageLayout(reportPageLayout(report));
    const ReportLayout layout(report, device, device.pageLayout());

    // Second pass: paint, now that the page count is known.
    QPainter painter(&device);
    if (!painter.isActive())
        throw AppError(QStringLiteral(u"Não foi possível imprimir o relatório."));
    const int count = layout.pageCount();
    for (int page = 0; page < count; ++page) {
        if (page > 0)
            device.newPage();
        layout.paintPage(page, painter);
    }
    painter.end();
    return count;
}

int saveReportPdf(const ReportDescription& report, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(report.title);
    printer.setCreator(QStringLiteral("tcerj"));
    const int pages = renderReport(report, printer);
    if (!QFileInfo::exists(path))
        throw AppError(QStringLiteral(u"Não foi possível gravar o arquivo ") + path);
    return pages;
}

namespace {
PdfFileChooser& pdfFileChooser()
{
    static PdfFileChooser chooser;
    return chooser;
}
} // namespace

void setPdfFileChooser(PdfFileChooser chooser)
{
    pdfFileChooser() = std::move(chooser);
}

QString suggestedPdfName(const ReportDescription& report)
{
    QString name;
    for (const QChar c : report.title.simplified()) {
        if (!QStringLiteral("\\/:*?\"<>|").contains(c))
            name.append(c);
    }
    return (name.isEmpty() ? QStringLiteral("relatorio") : name) + QStringLiteral(".pdf");
}

void saveReportPdfAs(const ReportDescription& report, QWidget* parent)
{
    const QString suggested = QDir::home().filePath(suggestedPdfName(report));
    const QString path =
        pdfFileChooser() ? pdfFileChooser()(parent, suggested)
                         : QFileDialog::getSaveFileName(parent, QStringLiteral("Salvar PDF"),
                                                        suggested, QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    try {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        saveReportPdf(report, path);
        QGuiApplication::restoreOverrideCursor();
    } catch (const AppError& error) {
        QGuiApplication::restoreOverrideCursor();
        gui::UserDialogs::showMessage(
            parent, gui::attentionMessage(UserMessage::Icon::Error, error.message()));
    }
}

void previewReport(const ReportDescription& report, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    printer.setPageLayout(reportPageLayout(report));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.title);
    // Large enough to read a page at its width.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        dialog.resize(area.width() * 3 / 4, area.height() * 9 / 10);
    }
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* target) { renderReport(report, *target); });
    // At the page's width, readable at once (the dialog's own choice, the whole page, is small).
    // Through the dialog's own action, so that its tool bar shows the choice.
    const QString fitWidth = QCoreApplication::translate("QPrintPreviewDialog", "Fit width");
    bool fitted = false;
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->text() == fitWidth && action->isCheckable()) {
            action->trigger();
            fitted = true;
            break;
        }
    }
    if (!fitted) {
        if (auto* preview = dialog.findChild<QPrintPreviewWidget*>())
            preview->fitToWidth();
    }
    // Straight to a PDF file, without going through the print dialog.
    if (auto* toolBar = dialog.findChild<QToolBar*>()) {
        toolBar->addSeparator();
        QAction* save = toolBar->addAction(QStringLiteral("Salvar PDF"));
        save->setObjectName(QStringLiteral("actionSalvarPdf"));
        QObject::connect(save, &QAction::triggered, &dialog,
                         [&report, &dialog] { saveReportPdfAs(report, &dialog); });
    }
    dialog.exec();
}

} // namespace sigfis
