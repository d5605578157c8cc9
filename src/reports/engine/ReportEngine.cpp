/*
 * Lays a ReportDescription out on a paged paint device and paints it in two passes. Painter
 * measures each band, wrapping texts into lines and adding up row heights in device pixels, and
 * later paints a measured band at a given y. renderReport measures the page header and footer,
 * places every group's bands on pages between them, keeping a group together or at least its
 * header with its first row, and paints once the page count is known for "{pages}". saveReportPdf
 * and previewReport run this same rendering into a PDF file or a preview dialog.
 */
#include "reports/engine/ReportEngine.h"

#include "app/AppError.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>

namespace sigfis {

namespace {

// One row after measuring: its texts cut into lines, and its height in device pixels.
struct MeasuredText {
    // Points into the texts of the ReportRow that was measured; the band must outlive its measured
    // copy, as the report does within renderReport.
    const ReportText* source = nullptr;
    QFont font;
    double x = 0;
    double width = 0;
    double lineHeight = 0;
    QStringList lines;
};

struct MeasuredRow {
    const ReportRow* source = nullptr;
    double height = 0;
    QList<MeasuredText> texts;
};

struct MeasuredBand {
    QList<MeasuredRow> rows;
    double height = 0;
};

class Painter {
public:
    Painter(const ReportDescription& report, QPagedPaintDevice& device)
        : report_(report), device_(device)
    {
        // px() uses this vertical DPI for horizontal lengths too; the printable width and height
        // come from the page layout already set on the device.
        dpi_ = device.logicalDpiY();
        const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
        pageWidth_ = paint.width();
        pageHeight_ = paint.height();
    }

    // For example, at 1200 dpi 25.4 mm becomes 1200 pixels.
    double px(double mm) const { return mm * dpi_ / 25.4; }
    double pageWidth() const { return pageWidth_; }
    double pageHeight() const { return pageHeight_; }

    QFont fontFor(const ReportText& text) const
    {
        // A family string may list several fonts separated by commas; each is trimmed and given to
        // QFont as a list of families.
        const QString family = text.fontFamily.isEmpty() ? report_.fontFamily : text.fontFamily;
        QFont font;
        if (!family.isEmpty()) {
            QStringList families;
            for (const QString& name : family.split(QLatin1Char(',')))
                families.append(name.trimmed());
            font.setFamilies(families);
        }
        font.setPointSizeF(text.pointSize);
        font.setBold(text.bold);
        return font;
    }

    // The lines of `text` in `font` within `width` pixels: word-wrapped when the text grows (a
    // word longer than the width is cut anywhere), otherwise its first line only.
    QStringList wrap(const QString& text, const QFont& font, double width, bool grows) const
    {
        const QStringList paragraphs = text.split(QLatin1Char('\n'));
        // Without growing, only the text before the first newline is kept.
        if (!grows)
            return {paragraphs.first()};
        QStringList lines;
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString& paragraph : paragraphs) {
            // An empty paragraph still counts as one blank line, so consecutive newlines keep
            // their vertical space.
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
                // Trailing spaces at a wrap point are dropped so right-aligned and centred lines
                // meet the edge of their box.
                while (piece.endsWith(QLatin1Char(' ')))
                    piece.chop(1);
                lines.append(piece);
            }
            layout.endLayout();
        }
        return lines;
    }

    MeasuredBand measure(const ReportBand& band) const
    {
        MeasuredBand measured;
        for (const ReportRow& row : band.rows) {
            MeasuredRow m;
            m.source = &row;
            if (row.kind == ReportRow::Kind::Texts) {
                double content = 0;
                for (const ReportText& text : row.texts) {
                    MeasuredText t;
                    t.source = &text;
                    t.font = fontFor(text);
                    t.x = px(text.xMm);
                    t.width = text.widthMm > 0 ? px(text.widthMm) : pageWidth_ - t.x;
                    t.lineHeight = QFontMetricsF(t.font, &device_).height();
                    // Page numbers are measured with room for large values.
                    QString sample = text.text;
                    sample.replace(QStringLiteral("{page}"), QStringLiteral("9999"));
                    sample.replace(QStringLiteral("{pages}"), QStringLiteral("9999"));
                    t.lines = wrap(sample, t.font, t.width, text.grows);
                    // A row is as tall as its tallest text plus padding: two lines of 40 px with
                    // 0.5 mm padding at 1200 dpi (about 23.6 px each side) give about 127 px,
                    // unless heightMm asks for more.
                    content = std::max(content, t.lineHeight * t.lines.size());
                    m.texts.append(t);
                }
                m.height = std::max(content + 2 * px(row.paddingMm), px(row.heightMm));
            } else {
                // Rules and spaces ignore texts and padding; their height is heightMm alone.
                m.height = px(row.heightMm);
            }
            measured.height += m.height;
            measured.rows.append(m);
        }
        return measured;
    }

    void paint(const MeasuredBand& band, double y, QPainter& painter, int page, int pages) const
    {
        for (const MeasuredRow& row : band.rows) {
            const ReportRow& source = *row.source;
            // The shading spans the full printable width, not only the texts' boxes.
            if (source.shaded)
                painter.fillRect(QRectF(0, y, pageWidth_, row.height), QColor(218, 218, 218));
            if (source.kind == ReportRow::Kind::Rule) {
                QPen pen(Qt::black);
                // The rule is 0.25 mm thick but never thinner than one device pixel, and runs
                // across the whole width through the row's middle.
                pen.setWidthF(std::max(1.0, px(0.25)));
                painter.setPen(pen);
                const double middle = y + row.height / 2;
                painter.drawLine(QPointF(0, middle), QPointF(pageWidth_, middle));
            } else if (source.kind == ReportRow::Kind::Texts) {
                painter.setPen(Qt::black);
                const double top = y + px(source.paddingMm);
                for (const MeasuredText& text : row.texts) {
                    painter.setFont(text.font);
                    QStringList lines = text.lines;
                    // Any text containing a brace is wrapped again with the real numbers in place
                    // of the lines measured with 9999; the row keeps its measured height.
                    if (text.source->text.contains(QLatin1Char('{'))) {
                        // Headers and footers: the real page numbers, laid out again.
                        QString real = text.source->text;
                        real.replace(QStringLiteral("{page}"), QString::number(page));
                        real.replace(QStringLiteral("{pages}"), QString::number(pages));
                        lines = wrap(real, text.font, text.width, text.source->grows);
                    }
                    const Qt::Alignment align =
                        text.source->align == ReportAlign::Center  ? Qt::AlignHCenter
                        : text.source->align == ReportAlign::Right ? Qt::AlignRight
                                                                   : Qt::AlignLeft;
                    // Each line gets its own box one line height tall, stacked down from the top
                    // padding.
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
    const ReportDescription& report_;
    QPagedPaintDevice& device_;
    double dpi_ = 72;
    double pageWidth_ = 0;
    double pageHeight_ = 0;
};

struct Placed {
    MeasuredBand band;
    double y = 0;
};

} // namespace

QPageLayout reportPageLayout(const ReportDescription& report)
{
    // Any size other than Letter becomes A4; margins stay in millimetres, as the report gives
    // them.
    const QPageSize size(report.pageSize == ReportPageSize::Letter ? QPageSize::Letter
                                                                   : QPageSize::A4);
    return QPageLayout(size, QPageLayout::Portrait,
                       QMarginsF(report.marginLeftMm, report.marginTopMm, report.marginRightMm,
                                 report.marginBottomMm),
                       QPageLayout::Millimeter);
}

int renderReport(const ReportDescription& report, QPagedPaintDevice& device)
{
    device.setPageLayout(reportPageLayout(report));
    const Painter measurer(report, device);

    // First pass: where every band goes, page by page.
    const MeasuredBand header = measurer.measure(report.pageHeader);
    const MeasuredBand footer = measurer.measure(report.pageFooter);
    const double bodyTop = header.height;
    // The body keeps at least one pixel even when header and footer fill the page, so placement
    // still has room to advance.
    const double bodyBottom = std::max(bodyTop + 1, measurer.pageHeight() - footer.height);

    // The list starts with one empty page, so a report with no bands still renders a page with its
    // header and footer.
    QList<QList<Placed>> pages(1);
    double y = bodyTop;
    auto newPage = [&] {
        pages.append(QList<Placed>{});
        y = bodyTop;
    };
    // A band that does not fit goes to the next page, unless the page is still empty (a band
    // taller than a page is painted anyway and runs into the footer).
    auto place = [&](const MeasuredBand& band) {
        // Without y > bodyTop, a band taller than the body would leave an empty page in front of
        // it.
        if (y + band.height > bodyBottom && y > bodyTop)
            newPage();
        pages.last().append(Placed{band, y});
        y += band.height;
    };

    for (const ReportGroup& group : report.groups) {
        const MeasuredBand groupHeader = measurer.measure(group.header);
        QList<MeasuredBand> details;
        double total = groupHeader.height;
        for (const ReportBand& detail : group.details) {
            details.append(measurer.measure(detail));
            total += details.last().height;
        }
        // Kept together: the whole group; otherwise at least the header with its first row.
        const double needed =
            group.keepTogether ? total
                               : groupHeader.height + (details.isEmpty() ? 0 : details[0].height);
        // This only moves where the group starts; its bands are still placed one by one, so a
        // group taller than the body breaks between bands. With a body from 100 to 1000 px, y at
        // 900 and a kept group of 200 px, the group starts a new page.
        if (y + needed > bodyBottom && y > bodyTop)
            newPage();
        if (!group.header.isEmpty())
            place(groupHeader);
        for (const MeasuredBand& detail : details)
            place(detail);
    }
    if (!report.finalBand.isEmpty())
        place(measurer.measure(report.finalBand));

    // Second pass: paint, now that the page count is known.
    QPainter painter(&device);
    // An inactive painter means the device could not start painting; nothing is drawn and an
    // AppError is thrown.
    if (!painter.isActive())
        throw AppError(QStringLiteral(u"Não foi possível imprimir o relatório."));
    const int count = int(pages.size());
    for (int page = 0; page < count; ++page) {
        // The device already holds the first page, so newPage is called only between pages.
        if (page > 0)
            device.newPage();
        // Page numbers are passed 1-based; the footer sits flush with the bottom of the printable
        // area.
        measurer.paint(header, 0, painter, page + 1, count);
        for (const Placed& placed : pages[page])
            measurer.paint(placed.band, placed.y, painter, page + 1, count);
        measurer.paint(footer, measurer.pageHeight() - footer.height, painter, page + 1, count);
    }
    painter.end();
    return count;
}

int saveReportPdf(const ReportDescription& report, const QString& path)
{
    // HighResolution makes the printer report its full resolution, so px() converts with a high
    // DPI.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(report.title);
    printer.setCreator(QStringLiteral("tcerj"));
    const int pages = renderReport(report, printer);
    // The file's existence is the only check of success after rendering.
    if (!QFileInfo::exists(path))
        throw AppError(QStringLiteral(u"Não foi possível gravar o arquivo ") + path);
    return pages;
}

void previewReport(const ReportDescription& report, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    printer.setPageLayout(reportPageLayout(report));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* target) { renderReport(report, *target); });
    dialog.exec();
}

} // namespace sigfis
