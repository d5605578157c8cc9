// The spreadsheet tool over real .xls workbooks written by a third-party writer (xlwt, through
// tests/mapping/fixtures/make_workbook.py): the four worksheets into the four "_BA" tables, the
// worksheet-1 kind rule, the stop at the first empty column A, the errors that name worksheet,
// row and column while the files already written stay whole, and the window on a large workbook.

#include "app/AppError.h"
#include "data/Table.h"
#include "frames/UserDialogs.h"
#include "mapping/SpreadsheetImport.h"
#include "mapping/gui/TfrmImportaXLS.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;
using namespace sigfis::mapping;

namespace {

// The workbook of `name` (see make_workbook.py) in `folder`, or an empty path after a failure.
QString makeWorkbook(const QString& name, const QString& folder)
{
    const QString script =
        QStringLiteral(SIGFIS_SOURCE_DIR "/tests/mapping/fixtures/make_workbook.py");
    // Debian's python3 holds python3-xlwt; another python3 found first on the path may not.
    QString python =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString path = QDir(folder).filePath(name + QStringLiteral(".xls"));
    QProcess process;
    process.start(python, {script, name, path});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning("make_workbook.py %s failed (python3-xlwt is installed by scripts/bootstrap): %s",
                 qPrintable(name), process.readAllStandardError().constData());
        return QString();
    }
    return path;
}

// "v1|v2|..." of each row of a table file, null values as "<null>".
QStringList rows(const QString& path)
{
    Table table;
    table.load(path);
    QStringList out;
    for (int r = 0; r < table.recordCount(); ++r) {
        QStringList values;
        for (int f = 0; f < table.fieldCount(); ++f) {
            const QVariant v = table.value(r, f);
            values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << values.join(u'|');
    }
    return out;
}

Fields fieldsOf(const QString& path)
{
    Table table;
    table.load(path);
    return table.fields();
}

} // namespace

class TestSpreadsheetImport : public QObject {
    Q_OBJECT

private slots:
    void fourWorksheetsIntoFourFiles()
    {
        QTemporaryDir dir;
        const QString workbook = makeWorkbook(QStringLiteral("basic"), dir.path());
        QVERIFY(!workbook.isEmpty());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("saida")));
        const QString out = dir.filePath(QStringLiteral("saida")) + QLatin1Char('/');

        QList<int> parts;
        QStringList read;
        QList<int> ended;
        SpreadsheetProgress progress;
        progress.sheetStarted = [&](int, int n) { parts << n; };
        progress.rowRead = [&](int sheet, int row, const QString& description) {
            read << QStringLiteral("%1:%2:%3").arg(sheet).arg(row).arg(description);
        };
        progress.sheetEnded = [&](int sheet) { ended << sheet; };
        const QStringList written = importSpreadsheet(workbook, out, progress);
        QCOMPARE(written.size(), 4);

        // Worksheet 1: the kind is the first letter in capitals; a number is written as its
        // digits; reading stops at the first row without a year, whatever follows.
        QCOMPARE(rows(out + QStringLiteral("ESP_RECEITA_BA.XML")),
                 (QStringList{"2011|11120200|IPTU|S", "2011|11130500|ISS|N",
                              "2011|17210102|FPM|<null>"}));
        QCOMPARE(rows(out + QStringLiteral("ESP_DESPESA_BA.XML")),
                 (QStringList{QStringLiteral(u"2011|31900000|APLICAÇÕES DIRETAS")}));
        // A first row without a year gives a file with no rows.
        QCOMPARE(rows(out + QStringLiteral("FONTE_RECURSO_BA.XML")), QStringList());
        // Worksheet 4: the sequence is a whole number (from a number or a text cell), the kind
        // as written.
        QCOMPARE(
            rows(out + QStringLiteral("PLANO_CONTAS_BA.XML")),
            (QStringList{"2011|1111101|CAIXA GERAL|12|S",
                         QStringLiteral(u"2011|111|DISPONÍVEL|15|N"), "2011|2|PASSIVO|<null>|N"}));

        const Fields accounts = fieldsOf(out + QStringLiteral("PLANO_CONTAS_BA.XML"));
        QCOMPARE(accounts.size(), 5);
        QCOMPARE(accounts.at(0), (Field{"ANO", FieldType::Text, 4, {}}));
        QCOMPARE(accounts.at(1), (Field{"CODIGO", FieldType::Text, 30, {}}));
        QCOMPARE(accounts.at(2), (Field{"DESCRICAO", FieldType::Text, 255, {}}));
        QCOMPARE(accounts.at(3).type, FieldType::Integer);
        QCOMPARE(accounts.at(4), (Field{"TIPO", FieldType::Text, 1, {}}));
        QCOMPARE(fieldsOf(out + QStringLiteral("FONTE_RECURSO_BA.XML")).size(), 3);

        // The bar's parts are the used rows and one more; every row read was shown.
        QCOMPARE(parts, (QList<int>{6, 4, 3, 4}));
        QCOMPARE(read.first(), QStringLiteral("1:1:IPTU"));
        QCOMPARE(read.size(), 3 + 1 + 0 + 3);
        QCOMPARE(ended, (QList<int>{1, 2, 3, 4}));
    }

    void failuresNameWhereAndKeepWhatWasWritten_data()
    {
        QTest::addColumn<QString>("workbook");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("writtenBefore");
        QTest::newRow("a sequence that is no number")
            << QStringLiteral("bad-seq")
            << QStringLiteral(u"Planilha 4, linha 2, coluna D: o valor \"abc\" não cabe no campo "
                              u"SEQ (número inteiro) do arquivo PLANO_CONTAS_BA.XML.")
            << 3;
        QTest::newRow("no fourth worksheet")
            << QStringLiteral("three")
            << QStringLiteral(u"A planilha 4 não existe na pasta de "
                              u"trabalho")
            << 3;
    }

    void failuresNameWhereAndKeepWhatWasWritten()
    {
        QFETCH(QString, workbook);
        QFETCH(QString, expected);
        QFETCH(int, writtenBefore);
        QTemporaryDir dir;
        const QString path = makeWorkbook(workbook, dir.path());
        QVERIFY(!path.isEmpty());
        const QString out = dir.path() + QLatin1Char('/');
        // A table of a former run stays as it was.
        const QString former = out + QStringLiteral("PLANO_CONTAS_BA.XML");
        QFile file(former);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("former");
        file.close();

        QString message;
        try {
            importSpreadsheet(path, out);
        } catch (const AppError& error) {
            message = error.message();
        }
        QVERIFY2(message.startsWith(expected), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral(u"Arquivos já gravados: ")), qPrintable(message));
        const QStringList names{"ESP_RECEITA_BA.XML", "ESP_DESPESA_BA.XML", "FONTE_RECURSO_BA.XML"};
        for (int i = 0; i < writtenBefore; ++i)
            QVERIFY(QFileInfo::exists(out + names.at(i)));
        QCOMPARE(rows(out + QStringLiteral("ESP_RECEITA_BA.XML")).size(), 3);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("former"));
    }

    void missingFolderWritesNothing()
    {
        QTemporaryDir dir;
        const QString path = makeWorkbook(QStringLiteral("basic"), dir.path());
        QVERIFY(!path.isEmpty());
        const QString out = dir.filePath(QStringLiteral("nao-existe")) + QLatin1Char('/');
        QVERIFY_THROWS_EXCEPTION(AppError, importSpreadsheet(path, out));
        try {
            importSpreadsheet(path, out);
        } catch (const AppError& error) {
            QCOMPARE(error.message(), QStringLiteral(u"A pasta \"%1\" não existe. Nenhum arquivo "
                                                     u"foi gravado.")
                                          .arg(out));
        }
        // Not a workbook at all.
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 importSpreadsheet(QStringLiteral(SIGFIS_SOURCE_DIR "/README.md"),
                                                   dir.path() + QLatin1Char('/')));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"basic.xls"});
    }

    void windowOnALargeWorkbook()
    {
        UserMessages messages;
        gui::UserDialogs::setMessageHandler([&](QWidget*, const UserMessage& m) { messages << m; });
        QTemporaryDir dir;
        gui::TfrmImportaXLS window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // No workbook there: said, and nothing runs.
        window.workbookBox()->setText(dir.filePath(QStringLiteral("nada.xls")));
        window.generateButton()->click();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().text,
                 QStringLiteral(u"Arquivo Não Localizado, Importação Cancelada!!!"));
        QVERIFY(!window.isRunning());

        const QString path = makeWorkbook(QStringLiteral("large"), dir.path());
        QVERIFY(!path.isEmpty());
        window.workbookBox()->setText(path);
        window.folderBox()->setText(dir.path() + QLatin1Char('/'));
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(5);
        QSignalSpy ended(&window, &gui::TfrmImportaXLS::runEnded);
        window.generateButton()->click();
        QVERIFY(window.isRunning());
        QVERIFY(!window.generateButton()->isEnabled());
        // Escape does not close the window while it reads.
        window.reject();
        QVERIFY(window.isVisible());
        QVERIFY(ended.wait(120000));
        // The window's own loop kept running while the workbook was read.
        QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.last().text, QStringLiteral("Arquivos Gerados Com Sucesso!"));
        QCOMPARE(window.progressBar()->maximum(), 50001);
        QCOMPARE(window.progressBar()->value(), 50000);
        QCOMPARE(window.statusLabel()->text(), QString());
        QCOMPARE(rows(dir.filePath(QStringLiteral("PLANO_CONTAS_BA.XML"))).size(), 50000);
        QVERIFY(window.generateButton()->isEnabled());
        gui::UserDialogs::setMessageHandler({});
    }
};

QTEST_MAIN(TestSpreadsheetImport)
#include "tst_spreadsheetimport.moc"
