/*
 * Builds the demo workspace in its standard and varied shapes, once for all tests, and keeps a
 * connection to each. Counting queries check that the varied year holds far more of the awkward
 * cases, such as multi-line texts, long names, split payments and dangling contract or process
 * numbers. Other checks cover how widely invalid creditor documents spread. A March export of
 * entity 1 from the varied year must finish, log each commitment error kind at least eight times
 * and still write one fixed-length record per commitment.
 */
#include "app/SuiteRecords.h"
#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"
#include "demo/DemoWorkspace.h"
#include "export/ExportRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;

namespace {

Connection attach(const QString& path)
{
    ConnectionOptions options;
    options.database = path;
    return Connection::attach(options);
}

qint64 count(Connection& db, const QString& sql)
{
    Cursor rows = db.query(sql);
    // Only the first column of the first row is read; a query with no rows yields -1, which
    // variedDiffersFromStandard rejects.
    return rows.next() ? rows.integer(0) : -1;
}

// The rows of entity 1 in March, as the monthly files of the city hall read them.
const QString kMarchCommitments =
    QStringLiteral(" FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA WHERE D.EMPRESA = 1 AND "
                   "P.VADEM > 0 AND P.DATAE BETWEEN '01.03.2011' AND '31.03.2011'");
// Payments reach entity 1 through the commitment they settle, and the date filter is on the
// payment's date, not on the commitment's.
const QString kMarchPayments =
    QStringLiteral(" FROM RATEIO_PAGAMENTO R JOIN DESPES P ON P.PKEMP = R.PKEMP JOIN DESDIS D "
                   "ON D.FICHA = P.FICHA WHERE D.EMPRESA = 1 AND R.DTLAN BETWEEN '01.03.2011' "
                   "AND '31.03.2011'");
// An SQL expression rather than literal characters, so the query text itself carries no line
// breaks.
const QString kCrLf = QStringLiteral("ASCII_CHAR(13) || ASCII_CHAR(10)");

// Collects what a run reports, as the command line does.
struct Collector : ExportObserver {
    // Keyed by file name, so a second report for the same file replaces the first.
    QMap<QString, FileStatusRow> finished;
    void fileFinished(const FileStatusRow& row) override { finished.insert(row.file, row); }
};

} // namespace

class TestDemoShapes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void shapeNames();
    void variedDiffersFromStandard_data();
    void variedDiffersFromStandard();
    void invalidDocumentsUsedByManyCommitments();
    void variedMarchExportsAndLogsErrors();

private:
    // Both workspaces live under one temporary folder that lasts for the whole test case, and the
    // two connections stay attached across every test.
    QTemporaryDir dir_;
    demo::DemoResult standard_;
    demo::DemoResult varied_;
    Connection standardDb_;
    Connection variedDb_;
};

void TestDemoShapes::initTestCase()
{
    QVERIFY(dir_.isValid());
    demo::DemoOptions options;
    options.dir = dir_.filePath(QStringLiteral("standard"));
    standard_ = demo::buildDemoWorkspace(options);
    options.dir = dir_.filePath(QStringLiteral("varied"));
    options.shape = demo::DemoShape::Varied;
    varied_ = demo::buildDemoWorkspace(options);
    standardDb_ = attach(standard_.databaseFile);
    variedDb_ = attach(varied_.databaseFile);
}

void TestDemoShapes::shapeNames()
{
    QCOMPARE(demo::demoShapeFromName(u"standard"), demo::DemoShape::Standard);
    QCOMPARE(demo::demoShapeFromName(u"varied"), demo::DemoShape::Varied);
    for (const char16_t* other : {u"", u"Varied", u"variado", u"1"})
        QVERIFY2(!demo::demoShapeFromName(other).has_value(),
                 qPrintable(QString::fromUtf16(other)));
    QCOMPARE(demo::demoShapeName(demo::DemoShape::Varied), QStringLiteral("varied"));
    QCOMPARE(demo::demoShapeName(demo::DemoShape::Standard), QStringLiteral("standard"));
}

// Each row holds a single-value count query, a bound the standard year must not exceed and a
// minimum the varied year must reach.
void TestDemoShapes::variedDiffersFromStandard_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qint64>("standardAtMost");
    QTest::addColumn<qint64>("variedAtLeast");

    QTest::newRow("creditors") << QStringLiteral("SELECT COUNT(*) FROM DESFOR") << qint64(400)
                               << qint64(700);
    // The percentage comes from integer division in SQL: 42 distinct creditors over 100
    // commitments gives 42, which is too high for standard (35 at most) and too low for varied (45
    // at least).
    QTest::newRow("distinct creditors per 100 commitments of March")
        << QStringLiteral("SELECT COUNT(DISTINCT P.CODIF) * 100 / COUNT(*)") + kMarchCommitments
        << qint64(35) << qint64(45);
    QTest::newRow("appropriation lines charged in March")
        << QStringLiteral("SELECT COUNT(DISTINCT P.FICHA)") + kMarchCommitments << qint64(100)
        << qint64(200);
    QTest::newRow("contracts signed in March")
        << QStringLiteral("SELECT COUNT(*) FROM CONTRATOS WHERE DTASSI BETWEEN '01.03.2011' AND "
                          "'31.03.2011'")
        << qint64(10) << qint64(30);
    QTest::newRow("commitments of March paid in three to five parts")
        << QStringLiteral("SELECT COUNT(*) FROM (SELECT S.PKEMP FROM DESSUB S JOIN DESPES P ON "
                          "P.PKEMP = S.PKEMP JOIN DESDIS D ON D.FICHA = P.FICHA WHERE "
                          "D.EMPRESA = 1 AND P.DATAE BETWEEN '01.03.2011' AND '31.03.2011' AND "
                          "S.DTPAG IS NOT NULL GROUP BY S.PKEMP HAVING COUNT(*) >= 3)")
        << qint64(0) << qint64(100);
    QTest::newRow("payments of March split over several bank accounts")
        << QStringLiteral("SELECT COUNT(*) FROM (SELECT R.ORDPG") + kMarchPayments +
               QStringLiteral(" GROUP BY R.ORDPG HAVING COUNT(DISTINCT R.CONTA) > 1)")
        << qint64(0) << qint64(100);
    QTest::newRow("bank accounts paid from in March")
        << QStringLiteral("SELECT COUNT(DISTINCT R.CONTA)") + kMarchPayments << qint64(3)
        << qint64(30);
    QTest::newRow("ledger accounts of the journal of March")
        << QStringLiteral("SELECT COUNT(DISTINCT BALCO) FROM CONDIA WHERE EMPRESA = 1 AND DATAE "
                          "BETWEEN '01.03.2011' AND '31.03.2011'")
        << qint64(25) << qint64(60);
    QTest::newRow("descriptions with CR LF")
        << QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE PRODU CONTAINING ") + kCrLf
        << qint64(0) << qint64(500);
    // Every CR LF is removed first, so any LF still found has no CR before it.
    QTest::newRow("descriptions with a lone LF")
        << QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE REPLACE(PRODU, ") + kCrLf +
               QStringLiteral(", '') CONTAINING ASCII_CHAR(10)")
        << qint64(0) << qint64(500);
    QTest::newRow("descriptions longer than the 250 characters written")
        << QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE CHAR_LENGTH(PRODU) > 250") << qint64(0)
        << qint64(500);
    QTest::newRow("journal histories with line breaks")
        << QStringLiteral("SELECT COUNT(*) FROM CONDIA WHERE HISTORICO CONTAINING ASCII_CHAR(10)")
        << qint64(0) << qint64(5000);
    QTest::newRow("settlement histories with line breaks")
        << QStringLiteral("SELECT COUNT(*) FROM DESSUB WHERE HISTORICO CONTAINING ASCII_CHAR(10)")
        << qint64(0) << qint64(1000);
    QTest::newRow("creditor names filling their 100 characters")
        << QStringLiteral("SELECT COUNT(*) FROM DESFOR WHERE CHAR_LENGTH(NOME) >= 95") << qint64(0)
        << qint64(100);
    QTest::newRow("creditor addresses over two lines")
        << QStringLiteral("SELECT COUNT(*) FROM DESFOR WHERE ENDERECO CONTAINING ") + kCrLf
        << qint64(0) << qint64(50);
    // Both shapes must contain at least one dangling contract number; varied must contain eight or
    // more.
    QTest::newRow("commitments of March naming a contract that does not exist")
        << QStringLiteral("SELECT COUNT(*)") + kMarchCommitments +
               QStringLiteral(" AND P.CONTRATO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
                              "CONTRATOS C WHERE C.CODIGO = P.CONTRATO)")
        << qint64(1) << qint64(8);
    QTest::newRow("commitments of March naming a process that does not exist")
        << QStringLiteral("SELECT COUNT(*)") + kMarchCommitments +
               QStringLiteral(" AND P.PROCLIC IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CADLIC "
                              "L WHERE L.PROCLIC = P.PROCLIC)")
        << qint64(1) << qint64(8);
}

void TestDemoShapes::variedDiffersFromStandard()
{
    // Both years are queried with the same text, so the only difference is the data.
    QFETCH(QString, sql);
    QFETCH(qint64, standardAtMost);
    QFETCH(qint64, variedAtLeast);
    const qint64 standard = count(standardDb_, sql);
    const qint64 varied = count(variedDb_, sql);
    const QByteArray values =
        QStringLiteral("standard %1, varied %2").arg(standard).arg(varied).toUtf8();
    // The check on -1 catches a query that returned no row.
    QVERIFY2(standard >= 0 && standard <= standardAtMost, values.constData());
    QVERIFY2(varied >= variedAtLeast, values.constData());
}

void TestDemoShapes::invalidDocumentsUsedByManyCommitments()
{
    // The documents the Empenho writer rejects, judged by the program's own rule.
    const auto invalidCreditors = [](Connection& db) {
        // Creditors are judged with CPF_CNPJ_VALIDO, and a null document is passed as an empty
        // string.
        QSet<qint64> invalid;
        qint64 all = 0;
        Cursor rows = db.query(QStringLiteral("SELECT CODIF, INSMF FROM DESFOR"));
        while (rows.next()) {
            ++all;
            if (!CPF_CNPJ_VALIDO(rows.isNull(1) ? QString() : rows.text(1)))
                invalid.insert(rows.integer(0));
        }
        return std::pair{invalid, all};
    };
    const auto [standardInvalid, standardAll] = invalidCreditors(standardDb_);
    const auto [variedInvalid, variedAll] = invalidCreditors(variedDb_);
    // The standard year must contain some invalid documents, but no more than four.
    QVERIFY2(standardInvalid.size() > 0 && standardInvalid.size() <= 4,
             qPrintable(QString::number(standardInvalid.size())));
    // A few in a hundred: both ends of the range are what the varied year is for.
    QVERIFY2(variedInvalid.size() * 100 >= 2 * variedAll &&
                 variedInvalid.size() * 100 <= 6 * variedAll,
             qPrintable(QStringLiteral("%1 of %2").arg(variedInvalid.size()).arg(variedAll)));

    // The documents that fail come in every kind: wrong check digit, too few digits or one
    // too many, a word, empty and none.
    for (const QString& kind :
         {QStringLiteral("INSMF IS NULL"), QStringLiteral("INSMF = ''"),
          QStringLiteral("INSMF = 'ISENTO'"), QStringLiteral("INSMF LIKE '%-___'"),
          QStringLiteral("CHAR_LENGTH(INSMF) = 10")})
        QVERIFY2(count(variedDb_, QStringLiteral("SELECT COUNT(*) FROM DESFOR WHERE ") + kind) > 0,
                 qPrintable(kind));

    // Commitments of March of the city hall go to them several times each on average.
    qint64 commitments = 0;
    QSet<qint64> creditors;
    Cursor rows = variedDb_.query(QStringLiteral("SELECT P.CODIF") + kMarchCommitments);
    while (rows.next()) {
        // Only March commitments whose creditor failed validation are counted, along with their
        // distinct creditors.
        if (variedInvalid.contains(rows.integer(0))) {
            ++commitments;
            creditors.insert(rows.integer(0));
        }
    }
    // At least eight such creditors are needed, with two commitments each on average; for example,
    // 8 creditors need 16 or more commitments.
    QVERIFY2(
        creditors.size() >= 8 && commitments >= 2 * creditors.size(),
        qPrintable(
            QStringLiteral("%1 commitments, %2 creditors").arg(commitments).arg(creditors.size())));
}

void TestDemoShapes::variedMarchExportsAndLogsErrors()
{
    QTemporaryDir out;
    Connection connection = attach(varied_.databaseFile);
    const std::optional<EntityRow> entity = findEntity(connection, QStringLiteral("1"));
    QVERIFY(entity.has_value());
    const EntityChoice choice = chooseEntity(*entity);

    ExportParameters parameters;
    // The third month item is March.
    parameters.monthItem = monthItems().at(2);
    parameters.entity = QStringLiteral("1");
    parameters.entityName = choice.name;
    // Optional fields of the entity choice fall back to empty strings.
    parameters.responsibleName = choice.responsibleName.value_or(QString());
    parameters.cpf = choice.cpf.value_or(QString());
    parameters.managingUnit = choice.managingUnit.value_or(QString());
    parameters.outputFolder = out.path() + u'/';
    RunSettings settings;
    settings.Mexer = QStringLiteral("2011");
    settings.refbasFolder = varied_.refbasFolder;
    settings.errorLogPath = out.filePath(QStringLiteral("LOG_ERROS.XML"));

    Collector observer;
    ExportRun run(connection, observer);
    const RunOutcome outcome = run.run(parameters, settings);
    // The run must finish even though errors were logged, and those errors must show up in
    // HouveErro and in the Empenho.txt state.
    QCOMPARE(outcome.result, RunOutcome::Result::Finished);
    QVERIFY(outcome.HouveErro);
    QCOMPARE(observer.finished.value(QStringLiteral("Empenho.txt")).state,
             FileState::GeneratedWithErrors);

    // Each of the commitment checks fires, many times over.
    QMap<QString, int> byKind;
    for (const ErrorEntry& entry : run.log().entries()) {
        // Only commitment errors are counted, each grouped by its text before " (": "CPF/CNPJ
        // INVALIDO (...)" counts under "CPF/CNPJ INVALIDO".
        if (entry.TIPO == u"EMPENHOS")
            ++byKind[entry.ERRO.section(QStringLiteral(" ("), 0, 0)];
    }
    for (const QString& kind :
         {QStringLiteral("CPF/CNPJ INVALIDO"), QStringLiteral("NUMERO DO CONTRATO NAO ENCONTRADO"),
          QStringLiteral("NUMERO DA LICITACAO NAO ENCONTRADO")})
        QVERIFY2(byKind.value(kind) >= 8,
                 qPrintable(kind + u' ' + QString::number(byKind.value(kind))));
    QVERIFY(QFile::exists(settings.errorLogPath));

    // The multi-line descriptions stay inside their records: one line of 489 characters per
    // commitment, each ending with CR LF.
    QFile empenho(out.filePath(QStringLiteral("Empenho.txt")));
    QVERIFY(empenho.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = empenho.readAll().split('\n');
    // An empty last element shows the file ends with a line break.
    QCOMPARE(lines.last(), QByteArray());
    // The expected count includes only lines where D.EXTRA is 'N', so commitments on other lines
    // must produce no record.
    QCOMPARE(lines.size() - 1,
             count(variedDb_, QStringLiteral("SELECT COUNT(*)") + kMarchCommitments +
                                  QStringLiteral(" AND D.EXTRA = 'N'")));
    // Each record must be 490 bytes, 489 characters plus the CR, so a line break inside a
    // description would show up here as a short line.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        QVERIFY2(lines[i].size() == 490 && lines[i].endsWith('\r'), qPrintable(QString::number(i)));
}

// Runs the test without a GUI application object.
QTEST_GUILESS_MAIN(TestDemoShapes)
#include "tst_demoshapes.moc"
