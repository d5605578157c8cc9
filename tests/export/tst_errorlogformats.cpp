// The error log's forms for other tools: CSV cells a spreadsheet would run as formulas are
// neutralised and read back as written; the xlsx workbook holds every cell as text.

#include "app/AppError.h"
#include "export/ErrorLogFormats.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;

namespace {

ErrorEntry entryWithId(const QString& id, const QString& erro = QStringLiteral("ERRO"))
{
    ErrorEntry e;
    e.SEQ = 15;
    e.STATUS = QStringLiteral("E");
    e.TIPO = QStringLiteral("CONTA CONTABIL");
    e.ID = id;
    e.ERRO = erro;
    e.SOLUCAO = QStringLiteral(u"INFORME NO MODULO ATUAL MENU \"RELACIONAMENTO DAS TABELAS\"");
    return e;
}

// A member of a zip archive, through the system's unzip.
QByteArray unzipped(const QString& archive, const QString& member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

} // namespace

class TestErrorLogFormats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A cell that a spreadsheet would take as a formula gets an apostrophe and quotes; reading
    // the file back gives the text as it was.
    void csvCellsAreNeverFormulas_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("cell");
        QTest::newRow("formula with a link")
            << QStringLiteral("=1+100&HYPERLINK(\"http://x\";\"y\")")
            << QByteArray("\"'=1+100&HYPERLINK(\"\"http://x\"\";\"\"y\"\")\"");
        QTest::newRow("plus") << QStringLiteral("+1") << QByteArray("\"'+1\"");
        QTest::newRow("minus") << QStringLiteral("-2+3") << QByteArray("\"'-2+3\"");
        QTest::newRow("at") << QStringLiteral("@SUM(A1)") << QByteArray("\"'@SUM(A1)\"");
        QTest::newRow("tab") << QStringLiteral("\t=1") << QByteArray("\"'\t=1\"");
        QTest::newRow("carriage return") << QStringLiteral("\r=1") << QByteArray("\"'\r=1\"");
        QTest::newRow("apostrophe already") << QStringLiteral("'=1") << QByteArray("\"''=1\"");
        QTest::newRow("code with zeros") << QStringLiteral("0190") << QByteArray("0190");
        QTest::newRow("formula later in the text") << QStringLiteral("A=1") << QByteArray("A=1");
    }
    void csvCellsAreNeverFormulas()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, cell);
        const QList<ErrorEntry> entries{entryWithId(id, id)};
        const QByteArray csv = errorLogCsv(entries);
        const QByteArray line = csv.mid(csv.indexOf("\r\n") + 2);
        QVERIFY2(line.startsWith("15;E;CONTA CONTABIL;" + cell + ';' + cell + ';'),
                 line.constData());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LOG.csv"));
        saveErrorLog(entries, path, LogFormat::Csv);
        const QList<ErrorEntry> back = readErrorLog(path);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0].ID, id);
        QCOMPARE(back[0].ERRO, id);
        QCOMPARE(back[0].SOLUCAO, entries[0].SOLUCAO);
    }

    // The workbook: titles in bold in the first row, every cell a shared string (text), none a
    // number or a formula; it is known for a log but not read back.
    void xlsxHoldsEveryCellAsText()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        const QList<ErrorEntry> entries{
            entryWithId(QStringLiteral("0190")),
            entryWithId(QStringLiteral("=1+100&HYPERLINK(\"http://x\";\"y\")"),
                        QString::fromUtf8("FONTE SEM CÓDIGO & <TCE>"))};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LOG.xlsx"));
        saveErrorLog(entries, path, LogFormat::Xlsx);

        const QByteArray strings = unzipped(path, QStringLiteral("xl/sharedStrings.xml"));
        const QByteArray sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY2(!strings.isEmpty() && !sheet.isEmpty(), "no workbook");
        for (const char* text : {"<t>SEQ</t>", "<t>SOLUCAO</t>", "<t>0190</t>", "<t>15</t>",
                                 "<t>=1+100&amp;HYPERLINK(\"http://x\";\"y\")</t>",
                                 "<t>FONTE SEM CÓDIGO &amp; &lt;TCE&gt;</t>"})
            QVERIFY2(strings.contains(text), text);
        // 3 rows of 6 cells, each of type "s" (a shared string); no formula, no number.
        static const QRegularExpression cell(QStringLiteral("<c r=\"[A-F][1-3]\"[^>]* t=\"s\""));
        QCOMPARE(QString::fromUtf8(sheet).count(cell), 18);
        QVERIFY(!sheet.contains("<f>"));
        QVERIFY(!sheet.contains("t=\"n\""));
        // The first row has a style of its own (bold), the others none.
        QVERIFY(sheet.contains("<c r=\"A1\" s=\"1\" t=\"s\">"));
        QVERIFY(sheet.contains("<c r=\"A2\" t=\"s\">"));
        QVERIFY(unzipped(path, QStringLiteral("xl/styles.xml")).contains("<b/>"));
        QVERIFY(sheet.contains("<col "));

        QCOMPARE(errorLogFormatOf(path), std::optional<LogFormat>(LogFormat::Xlsx));
        try {
            readErrorLog(path);
            QFAIL("an xlsx log was read back");
        } catch (const AppError& error) {
            QVERIFY2(error.message().contains(u"não é lida de volta"), qPrintable(error.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestErrorLogFormats)
#include "tst_errorlogformats.moc"
