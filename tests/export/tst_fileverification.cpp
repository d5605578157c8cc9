// Checking a folder of SIGFIS files: what is listed for each kind of damage, each value quoted
// short, and the exit status of sigfis verify.

#include "app/text/Cp1252.h"
#include "export/ExportWriters.h"
#include "export/FileVerification.h"
#include "export/Layout.h"
#include "export/RecordEncoding.h"
#include "export/layouts/Layouts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;

namespace {

// Path of the built sigfis program, taken from the build-defined SIGFIS_BINARY_DIR; only
// exitStatus runs it.
const QString kSigfis = QStringLiteral(SIGFIS_BINARY_DIR "/src/sigfis");
// All damage is planted in Empenho.txt, and its layout fixes the record length.
const QString kFile = QStringLiteral("Empenho.txt");

// Finds the writer for the file name, then the layout with the same writer name. allLayouts is
// built once, on the first call. If there is no match, qFatal stops the whole test run.
const Layout& layoutOf(const QString& file)
{
    static const std::vector<Layout> layouts = allLayouts();
    const WriterEntry* entry = findWriter(file);
    for (const Layout& layout : layouts)
        if (entry && qstrcmp(layout.writer, entry->writer) == 0)
            return layout;
    qFatal("no layout for %s", qPrintable(file));
}

// A record every check passes, and the start column of its first free text field (where the
// damage is planted).
struct Sample {
    // One record in code page 1252 bytes, without its line end.
    QByteArray record;
    // A 1-based column, so 0 means no text field at least 10 wide was found, which initTestCase
    // rejects.
    int textColumn = 0;
    int textWidth = 0;
};

// Builds one value per layout field. Literals are encoded as given, the digit kinds get "7",
// amounts are all zeros, and dates get a fixed eight-digit value. The text kinds get "ACAO"
// encoded as Alpha, so no text cleaning applies. The first text field at least 10 columns wide is
// remembered.
Sample sampleRecord()
{
    const Layout& layout = layoutOf(kFile);
    Sample sample;
    QString record;
    for (const LayoutField& field : layout.fields) {
        QString value;
        if (field.literal) {
            value = encodeField(field.kind, field.width, *field.literal);
        } else {
            switch (field.kind) {
            case FieldKind::Num:
            case FieldKind::Zeros:
            case FieldKind::Digits:
                value = encodeField(field.kind, field.width, QStringLiteral("7"));
                break;
            case FieldKind::Amount:
                value = QString(field.width, u'0');
                break;
            case FieldKind::Date:
                value = QStringLiteral("05032011");
                break;
            case FieldKind::Blank:
                value = QString(field.width, u' ');
                break;
            case FieldKind::Alpha:
            case FieldKind::Text:
            case FieldKind::Line:
            case FieldKind::Const:
                // The width of at least 10 leaves room for the planted bytes. Adding 1 turns the
                // 0-based offset into the 1-based column that the messages report.
                if (sample.textColumn == 0 && field.width >= 10) {
                    sample.textColumn = int(record.size()) + 1;
                    sample.textWidth = field.width;
                }
                value = encodeField(FieldKind::Alpha, field.width, QStringLiteral("ACAO"));
                break;
            }
        }
        record += value;
    }
    sample.record = cp1252::encode(record);
    return sample;
}

// The sample record with `bytes` written over its text field from its first column on.
QByteArray withText(const QByteArray& bytes)
{
    const Sample sample = sampleRecord();
    QByteArray record = sample.record;
    // replace overwrites exactly bytes.size() bytes starting at the text column, so the record
    // keeps its length. For example, "A\tB" puts the TAB at textColumn + 1.
    record.replace(sample.textColumn - 1, bytes.size(), bytes);
    return record;
}

// Turns each problem into its message line, in the order verifyFolder returns the problems.
QStringList listed(const QString& folder)
{
    QStringList lines;
    for (const FileProblem& problem : verifyFolder(folder))
        lines << problemText(problem);
    return lines;
}

} // namespace

class TestFileVerification : public QObject {
    Q_OBJECT

private slots:
    // Checks the assumptions every data row relies on: a text field was found, and the sample has
    // exactly the layout's record length.
    void initTestCase()
    {
        const Sample sample = sampleRecord();
        QVERIFY(sample.textColumn > 0);
        QCOMPARE(sample.record.size(), layoutOf(kFile).recordLength);
    }

    // Each row holds the file names, their contents in the same order, and the expected lines in
    // order; an empty list means the folder passes. The string at is the "file:line:column: "
    // prefix.
    void problems_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QByteArray>>("contents");
        QTest::addColumn<QStringList>("expected");

        const Sample sample = sampleRecord();
        const QByteArray good = sample.record + "\r\n";
        const int length = layoutOf(kFile).recordLength;
        const QString at = QStringLiteral("Empenho.txt:%1:%2: ");
        const QString utf8Pair =
            QStringLiteral(u"\"Ã§\": bytes C3 A7: \"ç\" em UTF-8; o SIGFIS espera a página de "
                           u"código 1252");

        QTest::newRow("clean") << QStringList{kFile} << QList<QByteArray>{good + good}
                               << QStringList{};
        // Accented capitals followed by ASCII, and bytes no UTF-8 sequence starts with, are
        // plain code page 1252 text.
        QTest::newRow("code page 1252 text")
            << QStringList{kFile}
            << QList<QByteArray>{withText("\xC3\x41\xC7\xC3O\xE7\xE3") + "\r\n"} << QStringList{};
        QTest::newRow("empty file")
            << QStringList{kFile} << QList<QByteArray>{QByteArray()}
            << QStringList{QStringLiteral(u"Empenho.txt: arquivo vazio: o SIGFIS espera ao menos "
                                          u"um registro (a geração não deixa arquivo quando não "
                                          u"há dados)")};
        // This message names the folder, which is only known once the test runs, so %DIR% stands
        // in for it here and problems() substitutes the path.
        QTest::newRow("no SIGFIS file")
            << QStringList{QStringLiteral("notas.doc")} << QList<QByteArray>{"x"}
            << QStringList{QStringLiteral(u"%DIR%: nenhum arquivo do SIGFIS nesta pasta")};
        // The staged file is reported even though the folder also holds a valid Empenho.txt.
        QTest::newRow("staged file of a run that did not end")
            << QStringList{kFile, QStringLiteral("Orgao.txt.parcial")}
            << QList<QByteArray>{good, "partial"}
            << QStringList{QStringLiteral(u"Orgao.txt.parcial: arquivo parcial de uma geração "
                                          u"que não terminou: os arquivos desta pasta podem não "
                                          u"formar o mês inteiro")};
        // 65 535 bytes: the line end's CR is the last byte of a 64 KiB read and its LF the
        // first of the next; the record is listed once, quoted short.
        QTest::newRow("very long line")
            << QStringList{kFile} << QList<QByteArray>{QByteArray(65535, 'A') + "\r\n" + good}
            << QStringList{QStringLiteral(u"Empenho.txt:1: \"%1…\": registro de 65535 caracteres; "
                                          u"o leiaute pede %2")
                               .arg(QString(40, u'A'))
                               .arg(length)};
        // "A" lands on textColumn, so the TAB is one column further on.
        QTest::newRow("TAB in a text")
            << QStringList{kFile} << QList<QByteArray>{withText("A\tB") + "\r\n"}
            << QStringList{at.arg(1).arg(sample.textColumn + 1) +
                           QStringLiteral(u"caractere de controle 0x09 (TAB)")};
        // One line gives two problems, each with its own column. A lone CR inside a record is
        // listed as a control character and does not end the line.
        QTest::newRow("undefined byte and lone CR")
            << QStringList{kFile} << QList<QByteArray>{withText("A\x81\rB") + "\r\n"}
            << QStringList{at.arg(1).arg(sample.textColumn + 1) +
                               QStringLiteral(u"byte 0x81 inválido na página de código 1252"),
                           at.arg(1).arg(sample.textColumn + 2) +
                               QStringLiteral(u"caractere de controle 0x0D (CR)")};
        // "Ç" in code page 1252 on the second line: the file as a whole is not UTF-8.
        QTest::newRow("UTF-8 pair that keeps the length")
            << QStringList{kFile}
            << QList<QByteArray>{withText("A\xC3\xA7O") + "\r\n" + withText("\xC7") + "\r\n"}
            << QStringList{at.arg(1).arg(sample.textColumn + 1) + utf8Pair};
        // Every byte above 0x7F in both lines belongs to a UTF-8 sequence. So the file-level
        // message comes first, followed by each sequence. The second line's sequence starts at
        // textColumn itself because it was written first.
        QTest::newRow("UTF-8 file")
            << QStringList{kFile}
            << QList<QByteArray>{withText("A\xC3\xA7O") + "\r\n" + withText("\xE2\x82\xAC") +
                                 "\r\n"}
            << QStringList{
                   QStringLiteral(u"Empenho.txt: arquivo em UTF-8 (todo byte acima de 0x7F faz "
                                  u"parte de uma sequência UTF-8): o SIGFIS espera a página de "
                                  u"código 1252"),
                   at.arg(1).arg(sample.textColumn + 1) + utf8Pair,
                   at.arg(2).arg(sample.textColumn) +
                       QStringLiteral(u"\"â‚¬\": bytes E2 82 AC: \"€\" em UTF-8; o SIGFIS espera "
                                      u"a página de código 1252")};
        // Only the mark is listed. The record after it is not reported as too long, so the mark's
        // bytes do not count toward the first record.
        QTest::newRow("UTF-8 byte order mark")
            << QStringList{kFile} << QList<QByteArray>{"\xEF\xBB\xBF" + good}
            << QStringList{QStringLiteral(u"Empenho.txt:1:1: marca de ordem de bytes (BOM) do "
                                          u"UTF-8 no início do arquivo: o SIGFIS espera a página "
                                          u"de código 1252, sem BOM")};
        QTest::newRow("UTF-16 byte order mark")
            << QStringList{kFile} << QList<QByteArray>{"\xFF\xFE" + good}
            << QStringList{QStringLiteral(u"Empenho.txt:1:1: marca de ordem de bytes (BOM) do "
                                          u"UTF-16 LE no início do arquivo: o arquivo está em "
                                          u"UTF-16; o SIGFIS espera a página de código 1252")};
        // The record is one byte short. The quote is its first 40 bytes, decoded from code page
        // 1252 and followed by an ellipsis.
        QTest::newRow("short record quoted short")
            << QStringList{kFile} << QList<QByteArray>{sample.record.left(length - 1) + "\r\n"}
            << QStringList{QStringLiteral(u"Empenho.txt:1: \"%1…\": registro de %2 caracteres; "
                                          u"o leiaute pede %3")
                               .arg(cp1252::decode(sample.record.left(40)))
                               .arg(length - 1)
                               .arg(length)};
    }

    // Writes each named file into a fresh temporary folder. Comparing the write result with the
    // size makes a short write fail the test.
    void problems()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<QByteArray>, contents);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        for (qsizetype i = 0; i < names.size(); ++i) {
            QFile file(dir.filePath(names[i]));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(contents[i]), contents[i].size());
        }
        // The folder is printed with native separators, so the placeholder gets the path in that
        // form.
        expected.replaceInStrings(QStringLiteral("%DIR%"), QDir::toNativeSeparators(dir.path()));
        QCOMPARE(listed(dir.path()), expected);
    }

    // Exit status 3 whenever something is listed, 0 for a clean folder.
    void exitStatus_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("status");
        // The content "-" is a marker. exitStatus then writes a file named leia-me instead of
        // Empenho.txt, so the folder holds no SIGFIS file.
        QTest::newRow("clean") << sampleRecord().record + "\r\n" << 0;
        QTest::newRow("empty file") << QByteArray() << 3;
        QTest::newRow("no SIGFIS file") << QByteArray("-") << 3;
    }

    void exitStatus()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        QTemporaryDir dir;
        QFile file(dir.filePath(content == "-" ? QStringLiteral("leia-me") : kFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QProcess process;
        // Runs the real program on the folder and waits up to 60 seconds. On a mismatch, the
        // program's output becomes the failure message.
        process.start(kSigfis, {QStringLiteral("verify"), dir.path()});
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.exitCode() == status,
                 qPrintable(process.readAllStandardOutput() + process.readAllStandardError()));
    }
};

QTEST_GUILESS_MAIN(TestFileVerification)
#include "tst_fileverification.moc"
