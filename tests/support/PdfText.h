#pragma once

// A report rendered to PDF and read back with poppler's pdftotext and pdfinfo, for the report
// tests (header only: the engine lives in the gui library, which only window and report tests
// link).

#include "frames/ReportEngine.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QtTest>

namespace sigfis::test {

// The standard output of a program that ran to a zero exit; empty otherwise.
inline QString programOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct Pdf {
    QString text; // pdftotext -layout, runs of blanks made one
    QStringList pages;
    int pageCount = 0; // as pdfinfo counts them; minus the painted count when the two differ

    static Pdf of(const ReportDescription& report, const QString& path)
    {
        Pdf pdf;
        const int painted = saveReportPdf(report, path);
        const QString raw =
            programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, "-"});
        for (const QString& page : raw.split(QLatin1Char('\f'))) {
            if (!page.trimmed().isEmpty())
                pdf.pages.append(page.simplified());
        }
        pdf.text = pdf.pages.join(QLatin1Char(' '));
        const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                               .match(programOutput(QStringLiteral("pdfinfo"), {path}));
        pdf.pageCount = pages.hasMatch() ? pages.captured(1).toInt() : -1;
        if (painted != pdf.pageCount)
            pdf.pageCount = -painted;
        return pdf;
    }

    void expect(const QStringList& texts) const
    {
        for (const QString& expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
    }
};

} // namespace sigfis::test
