/*
 * Builds one demo workspace in a temporary folder and checks its folder layout, settings, monthly
 * activity for each entity, reproducibility by seed, agreement with the reference tables,
 * deliberate data faults and invalid tax numbers. initTestCase must run first: dir_, built_ and
 * db_ hold that workspace for the read-only slots, and replacingAFolder copies its folder as a
 * fixture. The refusal and replacement slots work in fresh temporary folders. They call
 * buildDemoWorkspace directly or run the sigfis executable as a child process, then check its exit
 * code, standard error and the folder left behind. Snapshots of a folder tree show whether a
 * refused run changed anything.
 */
#include "app/AppError.h"
#include "app/IniFile.h"
#include "app/db/Connection.h"
#include "data/ReferenceTables.h"
#include "data/Table.h"
#include "demo/DemoWorkspace.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;

namespace {

// Path of the built command-line executable, under the build folder given by SIGFIS_BINARY_DIR at
// compile time; the replacement and exit-status slots start it as a separate process.
const QString kSigfis = QStringLiteral(SIGFIS_BINARY_DIR "/src/sigfis");

// Opens the database file at `path` with default connection options apart from the database name.
Connection attach(const QString& path)
{
    ConnectionOptions options;
    options.database = path;
    return Connection::attach(options);
}

// Returns the first column of the first row as an integer, or -1 when the query yields no row, so
// a check such as count > 0 fails instead of passing on an empty result.
qint64 count(Connection& db, const QString& sql)
{
    Cursor rows = db.query(sql);
    return rows.next() ? rows.integer(0) : -1;
}

// A digest of every value of a select, row by row.
QByteArray digest(Connection& db, const QString& sql)
{
    // Each column adds its raw bytes, or its UTF-8 text when the bytes are null, and each row ends
    // with a newline, all into one SHA-1. The hex result depends on row order, so callers put
    // ORDER BY in the query; two databases with equal ordered rows give equal strings.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    Cursor rows = db.query(sql);
    while (rows.next()) {
        for (int i = 0; i < rows.columnCount(); ++i)
            hash.addData(rows.bytes(i).isNull() ? rows.text(i).toUtf8() : rows.bytes(i));
        hash.addData("\n");
    }
    return hash.result().toHex();
}

// Keeps only the digit characters, so a masked CPF or a dotted code compares by its digits alone;
// input without digits gives an empty string.
QString digits(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

// Checks the two trailing check digits of a CPF (11 digits) or a CNPJ (14 digits) after
// punctuation is stripped; any other length is invalid. An 11-digit string of one repeated digit
// is rejected before the sums are computed.
bool validCpfOrCnpj(const QString& typed)
{
    const QString d = digits(typed);
    const auto at = [&](int i) { return d.at(i).digitValue(); };
    if (d.size() == 11) {
        if (d == QString(11, d.at(0)))
            return false;
        // For a CPF, digit 9 is checked with weights 10 down to 2 over digits 0..8, and digit 10
        // with weights 11 down to 2 over digits 0..9. check = sum*10 mod 11 mod 10: a sum of 100
        // gives 1000 mod 11 = 10, then 10 mod 10 = 0.
        for (int n = 9; n <= 10; ++n) {
            int sum = 0;
            for (int i = 0; i < n; ++i)
                sum += at(i) * (n + 1 - i);
            const int check = (sum * 10) % 11 % 10;
            if (check != at(n))
                return false;
        }
        return true;
    }
    if (d.size() == 14) {
        // The first CNPJ check (n = 12) starts at index 1 of these weights (5,4,3,2,9,...,2) for
        // digits 0..11. The second (n = 13) uses all thirteen weights, starting at 6.
        static const int weights[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        for (int n = 12; n <= 13; ++n) {
            int sum = 0;
            for (int i = 0; i < n; ++i)
                sum += at(i) * weights[i + 13 - n];
            // A remainder of 0 or 1 requires check digit 0, otherwise 11 minus the remainder: a
            // remainder of 7 requires 4.
            const int rest = sum % 11;
            if ((rest < 2 ? 0 : 11 - rest) != at(n))
                return false;
        }
        return true;
    }
    return false;
}

// Files and folders under `parent` whose names contain `name` (the workspace or its sibling
// work folders).
QStringList leftovers(const QString& parent, const QString& name)
{
    // The pattern *name* matches the entry itself and anything else in `parent` whose name
    // contains it, hidden entries included, such as a work folder left beside it; callers expect
    // only the workspace's own name back.
    return QDir(parent).entryList({QStringLiteral("*") + name + QStringLiteral("*")},
                                  QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// rwxr-x---, unlike the 0700 of a temporary folder.
constexpr QFile::Permissions kUserMode =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
// Masks the nine owner, group and other bits and drops Qt's current-user flags, so a permission
// comparison sees only the folder's mode.
constexpr QFile::Permissions kModeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// Copies the folder `from` to `to` (which must not exist), files and folders.
bool copyTree(const QString& from, const QString& to)
{
    // mkpath also creates missing parents and succeeds when `to` already exists. The copy stops at
    // the first failing entry and leaves what was copied so far; QFileInfo::isDir follows links,
    // so a link to a folder is copied as a real folder.
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target)
                          : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// Every entry under `folder` with its permissions, a link's target and a file's contents.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    const QDir root(folder);
    // System is included so broken symbolic links are listed too. Without FollowSymlinks, a link
    // to a folder is recorded as one entry and not descended into.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // Every entry starts with its permission flags in hex; folders get nothing more. Links add
        // their target and regular files a SHA-1 of their contents, so any change of mode, target
        // or content changes the map.
        QByteArray state = QByteArray::number(int(entry.permissions()), 16);
        if (entry.isSymLink()) {
            state += " -> " + entry.symLinkTarget().toUtf8();
        } else if (entry.isFile()) {
            QFile file(entry.filePath());
            state +=
                " " +
                (file.open(QIODevice::ReadOnly)
                     ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()
                     : QByteArray("unreadable"));
        }
        // Keys are relative to `folder`, so snapshots of the same tree taken before and after a
        // run compare equal with QMap's operator==.
        entries.insert(root.relativeFilePath(entry.filePath()), state);
    }
    return entries;
}

} // namespace

// Slots run in declaration order after initTestCase; the private members keep the shared workspace
// and its connection alive for the whole run.
class TestDemoWorkspace : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutAndSettings();
    void everyMonthHasActivity();
    void deterministic();
    void referenceTablesHoldTheMappedCodes();
    void faultsArePresent_data();
    void faultsArePresent();
    void invalidTaxNumbers();
    void refusals_data();
    void refusals();
    void replacingAFolder_data();
    void replacingAFolder();
    void commandLineExitStatus_data();
    void commandLineExitStatus();

private:
    // Owns the temporary folder that holds the shared workspace under ws. Members are destroyed in
    // reverse order, so db_ is closed before this folder is removed.
    QTemporaryDir dir_;
    demo::DemoResult built_;
    Connection db_;
};

void TestDemoWorkspace::initTestCase()
{
    QVERIFY(dir_.isValid());
    demo::DemoOptions options;
    options.dir = dir_.filePath(QStringLiteral("ws"));
    // Default DemoOptions apart from the folder; deterministic relies on these same defaults to
    // reproduce the data.
    built_ = demo::buildDemoWorkspace(options);
    db_ = attach(built_.databaseFile);
}

void TestDemoWorkspace::layoutAndSettings()
{
    const QString ws = dir_.filePath(QStringLiteral("ws"));
    // The database path is fixed relative to the workspace folder, under ARQ2011 for the year
    // 2011.
    QCOMPARE(built_.databaseFile, ws + QStringLiteral("/VESK_8/ARQ2011/VESK2011.FDB"));
    QVERIFY(QFileInfo::exists(built_.databaseFile));
    // Each of the four published reference tables must exist under refbasFolder, and a failure
    // names the missing table.
    for (const QLatin1String name : {reference::FONTE_RECURSO, reference::ESP_DESPESA,
                                     reference::ESP_RECEITA, reference::PLANO_CONTAS})
        QVERIFY2(QFileInfo::exists(reference::filePath(built_.refbasFolder, name)),
                 qPrintable(QString(name)));
    // refbasFolder is joined here without a slash, so it is expected to end with one.
    QVERIFY(QFileInfo::exists(built_.refbasFolder + QStringLiteral("rj/Modelo.01.doc")));
    QVERIFY(QFileInfo::exists(built_.refbasFolder + QStringLiteral("rj/Modelo.26.doc")));
    QVERIFY(!reference::missingPublishedTable(built_.refbasFolder).has_value());

    const IniFile ini = IniFile::load(built_.settingsFile);
    QCOMPARE(ini.value(u"VESK", u"Ano"), QStringLiteral("2011"));
    QVERIFY(ini.contains(u"VESK", u"Servidor"));
    // The Servidor key must exist but be empty, while Caminho_Base_Dados points at the VESK_8
    // folder with a trailing slash.
    QCOMPARE(ini.value(u"VESK", u"Servidor"), QString());
    QCOMPARE(ini.value(u"VESK", u"Caminho_Base_Dados"), ws + QStringLiteral("/VESK_8/"));

    // One CADCLI row for 2011 and three entities in TABEMPRESA, matching the entity loop 1..3 in
    // everyMonthHasActivity.
    QCOMPARE(count(db_, QStringLiteral("SELECT COUNT(*) FROM CADCLI WHERE MEXER = '2011'")), 1);
    QCOMPARE(count(db_, QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA")), 3);
    // The generator's own objects are gone.
    QCOMPARE(count(db_, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                       "WHERE RDB$RELATION_NAME STARTING WITH 'DEMO'")),
             0);
    QCOMPARE(count(db_, QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES "
                                       "WHERE RDB$PROCEDURE_NAME STARTING WITH 'DEMO'")),
             0);
    // No sibling work folder is left.
    QCOMPARE(leftovers(dir_.path(), QStringLiteral("ws")), QStringList{QStringLiteral("ws")});
}

void TestDemoWorkspace::everyMonthHasActivity()
{
    // For every month and entity, the rows the monthly files of that entity read.
    for (int month = 1; month <= 12; ++month) {
        // For month 3, from is '01.03.2011' and to is DATEADD(-1 DAY TO DATEADD(1 MONTH TO DATE
        // '01.03.2011')), the last day of March. Each BETWEEN therefore covers the whole month,
        // whether it has 28, 30 or 31 days.
        const QString from = QStringLiteral("'01.%1.2011'").arg(month, 2, 10, QLatin1Char('0'));
        const QString to =
            QStringLiteral("DATEADD(-1 DAY TO DATEADD(1 MONTH TO DATE %1))").arg(from);
        const QString period = QStringLiteral(" BETWEEN %1 AND %2").arg(from, to);
        // Each of the nine queries counts one kind of movement for this entity and month. It joins
        // through DESDIS, RECDIS or PT_CADPATS where the table itself has no entity column.
        for (int entity = 1; entity <= 3; ++entity) {
            const QString e = QString::number(entity);
            const QStringList checks = {
                "SELECT COUNT(*) FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA WHERE "
                "D.EMPRESA = " +
                    e + " AND P.VADEM > 0 AND P.DATAE" + period,
                "SELECT COUNT(*) FROM VIEWLIQ V JOIN DESDIS D ON D.FICHA = V.FICHA WHERE "
                "D.EMPRESA = " +
                    e + " AND V.DATAE" + period,
                "SELECT COUNT(*) FROM RATEIO_PAGAMENTO R JOIN DESPES P ON P.PKEMP = R.PKEMP "
                "JOIN DESDIS D ON D.FICHA = P.FICHA WHERE D.EMPRESA = " +
                    e + " AND R.DTLAN" + period,
                "SELECT COUNT(*) FROM CONDIA WHERE EMPRESA = " + e + " AND DATAE" + period,
                "SELECT COUNT(*) FROM DESALD A JOIN DESDIS D ON D.FICHA = A.FICHA WHERE "
                "D.EMPRESA = " +
                    e + " AND A.DTLAN" + period,
                "SELECT COUNT(*) FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA WHERE "
                "D.EMPRESA = " +
                    e + " AND R.DTLAN" + period,
                "SELECT COUNT(*) FROM CADLIC WHERE EMPRESA = " + e + " AND DTENC" + period,
                "SELECT COUNT(*) FROM CONTRATOS WHERE EMPRESA = " + e + " AND VIGENI" + period,
                "SELECT COUNT(*) FROM PT_MOVBEM M JOIN PT_CADPATS S ON S.CODIGO_SET = "
                "M.CODIGO_SET_MOV WHERE S.EMPRESA_SET = " +
                    e + " AND M.DATA_MOV" + period,
            };
            // Each query must count at least one row; the message names the month and the query
            // that came out empty or returned no row (-1).
            for (const QString& sql : checks)
                QVERIFY2(count(db_, sql) > 0, qPrintable(QString::number(month) + u' ' + sql));
        }
    }
    // The busiest month (March) holds several times the volume of the others.
    const qint64 march = count(db_, QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE DATAE "
                                                   "BETWEEN '01.03.2011' AND '31.03.2011'"));
    const qint64 april = count(db_, QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE DATAE "
                                                   "BETWEEN '01.04.2011' AND '30.04.2011'"));
    // Fails when March holds three times April's commitments or fewer; both counts are printed.
    QVERIFY2(march > 3 * april, qPrintable(QStringLiteral("%1 %2").arg(march).arg(april)));
}

void TestDemoWorkspace::deterministic()
{
    // The second build goes into its own temporary folder. db is declared after `other`, so it is
    // closed before that folder is removed.
    QTemporaryDir other;
    demo::DemoOptions options;
    options.dir = other.filePath(QStringLiteral("again"));
    const demo::DemoResult again = demo::buildDemoWorkspace(options);
    Connection db = attach(again.databaseFile);

    // With the same default options, both builds must hold the same number of rows in each of
    // these twelve tables.
    const QStringList tables = {"DESPES",    "DESSUB",    "CONDIA",     "RATEIO_PAGAMENTO",
                                "RECEIT",    "DESFOR",    "CADLIC",     "CADPRO",
                                "CONTRATOS", "PT_MOVBEM", "MOVESTOQUE", "ORDCAI"};
    for (const QString& table : tables) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
        QCOMPARE(count(db, sql), count(db_, sql));
    }
    // Full contents of four tables, ordered by key and compared through digest, so a single
    // differing value or a different row order fails.
    const QStringList keyed = {
        "SELECT PKEMP, NEMPG, PKEMPA, FICHA, CODIF, DATAE, VADEM, TPEM, CONTRATO, PROCLIC, DTLIQ, "
        "DTPAG FROM DESPES ORDER BY PKEMP",
        "SELECT ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI FROM CONDIA ORDER BY ID",
        "SELECT CODIF, NOME, INSMF FROM DESFOR ORDER BY CODIF",
        "SELECT FICHA, CODRE, COD_TCE, TOTOR FROM RECDIS ORDER BY FICHA",
    };
    for (const QString& sql : keyed)
        QCOMPARE(digest(db, sql), digest(db_, sql));

    // A different seed gives a different year.
    QTemporaryDir third;
    options.dir = third.filePath(QStringLiteral("seeded"));
    // Only the folder and seed change from the options above; the commitment digest must then
    // differ from the shared workspace's.
    options.seed = 777;
    Connection seeded = attach(demo::buildDemoWorkspace(options).databaseFile);
    QVERIFY(digest(seeded, keyed.first()) != digest(db_, keyed.first()));
}

void TestDemoWorkspace::referenceTablesHoldTheMappedCodes()
{
    Table fontes, despesa, receita, contas;
    // Each table is loaded with the listed column names; the locate and text calls below refer to
    // these names.
    fontes.load(reference::filePath(built_.refbasFolder, reference::FONTE_RECURSO),
                {"CODIGO", "DESCRICAO"});
    despesa.load(reference::filePath(built_.refbasFolder, reference::ESP_DESPESA),
                 {"CODIGO", "DESCRICAO", "TIPO"});
    receita.load(reference::filePath(built_.refbasFolder, reference::ESP_RECEITA),
                 {"ANO", "CODIGO", "DESCRICAO", "TIPO"});
    contas.load(reference::filePath(built_.refbasFolder, reference::PLANO_CONTAS),
                {"CONTA", "DESCRICAO", "TIPO", "SEQ"});
    // Expense codes with TIPO 0 and TIPO 1, and chart accounts with TIPO N and S, must both
    // appear, so the lookups below can tell them apart.
    QVERIFY(despesa.locate(QStringLiteral("TIPO"), QStringLiteral("0")).has_value());
    QVERIFY(despesa.locate(QStringLiteral("TIPO"), QStringLiteral("1")).has_value());
    QVERIFY(contas.locate(QStringLiteral("TIPO"), QStringLiteral("N")).has_value());
    QVERIFY(contas.locate(QStringLiteral("TIPO"), QStringLiteral("S")).has_value());
    // Only 2008 revenue rows stay visible after the filter, and more than ten must remain.
    receita.setFilter(QStringLiteral("ANO = '2008'"));
    QVERIFY(receita.recordCount() > 10);

    // Every non-empty court code of a funding source, reduced to its digits, must be a CODIGO of
    // the funding-source table; at least ten mapped sources are required.
    Cursor sources = db_.query(QStringLiteral(
        "SELECT FONCODIGOTCE FROM FONCODIGO WHERE COALESCE(FONCODIGOTCE, '') <> ''"));
    int mapped = 0;
    while (sources.next()) {
        ++mapped;
        QVERIFY2(fontes.locate(QStringLiteral("CODIGO"), digits(sources.text(0))),
                 qPrintable(sources.text(0)));
    }
    QVERIFY(mapped >= 10);

    // Every classification used reduces to an item (TIPO 1) of the expense table.
    Cursor catecs = db_.query(QStringLiteral("SELECT DISTINCT CATEC FROM DESDIS"));
    while (catecs.next()) {
        // A DESDIS classification is reduced to digits and its first eight are kept before the
        // lookup. A longer code therefore matches its eight-digit expense item, which must have
        // TIPO 1.
        const auto at = despesa.locate(QStringLiteral("CODIGO"), digits(catecs.text(0)).left(8));
        QVERIFY2(at && despesa.text(*at, u"TIPO") == u"1", qPrintable(catecs.text(0)));
    }

    // Revenue lines: all but the two deliberate faults name an item of the 2008 table.
    Cursor lines = db_.query(QStringLiteral("SELECT CODRE, COD_TCE FROM RECDIS"));
    int items = 0;
    while (lines.next()) {
        // Every row is looked up by year 2008 and COD_TCE, but the verdict is skipped for the two
        // listed CODRE values; every other line must land on a TIPO 1 row.
        const auto at = receita.locate(QStringList{"ANO", "CODIGO"},
                                       QVariantList{QStringLiteral("2008"), lines.text(1)});
        const QString codre = lines.text(0);
        if (codre == u"1.1.2.1.25.00" || codre == u"1.9.9.0.99.00")
            continue;
        QVERIFY2(at && receita.text(*at, u"TIPO") == u"1", qPrintable(codre));
        ++items;
    }
    QVERIFY(items > 10);

    // Chart mappings: the court account exists and its sequence is the one stored.
    Cursor accounts = db_.query(QStringLiteral(
        "SELECT BALCO, CODIGO_TCE, SEQ_TCE FROM CONPLA_VESK WHERE COALESCE(SEQ_TCE, '') <> '' "
        "UNION ALL SELECT BALCO, CODIGO_TCE, SEQ_TCE FROM CONPLA "
        "WHERE COALESCE(SEQ_TCE, '') <> ''"));
    int related = 0;
    while (accounts.next()) {
        const auto at = contas.locate(QStringLiteral("CONTA"), accounts.text(1));
        QVERIFY2(at, qPrintable(accounts.text(0)));
        // The stored SEQ_TCE must equal the reference table's SEQ text exactly, and more than
        // fifty mapped accounts are required.
        QCOMPARE(contas.text(*at, u"SEQ"), accounts.text(2));
        ++related;
    }
    QVERIFY(related > 50);
}

void TestDemoWorkspace::faultsArePresent_data()
{
    // Each row pairs a COUNT query on the shared workspace with the minimum it must reach, so more
    // occurrences still pass. For the two month-based rows, a minimum of 12 distinct months means
    // every month of 2011 holds at least one orphaned reference.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("atLeast");
    // Each month carries a commitment naming a missing contract and one naming a missing
    // procurement process (counted per month).
    QTest::newRow("commitment with a missing contract")
        << QStringLiteral("SELECT COUNT(DISTINCT EXTRACT(MONTH FROM P.DATAE)) FROM DESPES P "
                          "WHERE P.CONTRATO IS NOT NULL AND P.DATAE >= '01.01.2011' AND NOT "
                          "EXISTS (SELECT 1 FROM CONTRATOS C WHERE C.CODIGO = P.CONTRATO)")
        << 12;
    QTest::newRow("commitment with a missing procurement process")
        << QStringLiteral("SELECT COUNT(DISTINCT EXTRACT(MONTH FROM P.DATAE)) FROM DESPES P "
                          "WHERE P.PROCLIC IS NOT NULL AND P.DATAE >= '01.01.2011' AND NOT "
                          "EXISTS (SELECT 1 FROM CADLIC L WHERE L.PROCLIC = P.PROCLIC)")
        << 12;
    QTest::newRow("funding source without a court code")
        << QStringLiteral("SELECT COUNT(*) FROM FONCODIGO WHERE COALESCE(FONCODIGOTCE, '') = ''")
        << 2;
    // The join ties the unmapped funding source to an appropriation line that actually uses it.
    QTest::newRow("an appropriation line on an unmapped source")
        << QStringLiteral("SELECT COUNT(*) FROM DESDIS D JOIN FONCODIGO F ON F.FONCODIGO = "
                          "D.FONCODIGO WHERE COALESCE(F.FONCODIGOTCE, '') = ''")
        << 1;
    QTest::newRow("entity account with postings and no court sequence")
        << QStringLiteral("SELECT COUNT(DISTINCT V.BALCO) FROM CONPLA_VESK V WHERE "
                          "COALESCE(V.SEQ_TCE, '') = '' AND EXISTS (SELECT 1 FROM CONDIA C "
                          "WHERE C.BALCO = V.BALCO AND C.EMPRESA = V.EMPRESA)")
        << 2;
    // Rows whose characters 5 and 6 are '00' count here only when SEQ_TCE is NULL; an empty string
    // would not match.
    QTest::newRow("general-chart heading without a court sequence")
        << QStringLiteral("SELECT COUNT(*) FROM CONPLA WHERE SUBSTRING(BALCO FROM 5 FOR 2) = "
                          "'00' AND SEQ_TCE IS NULL")
        << 1;
    QTest::newRow("revenue line related to a heading item")
        << QStringLiteral("SELECT COUNT(*) FROM RECDIS WHERE COD_TCE = '11200000' AND EMPRESA = 1")
        << 1;
    QTest::newRow("revenue line related to a code the court lacks")
        << QStringLiteral("SELECT COUNT(*) FROM RECDIS WHERE COD_TCE = '19909900' AND EMPRESA = 1")
        << 1;
    QTest::newRow("budget unit in use without SIGFIS code")
        << QStringLiteral("SELECT COUNT(*) FROM TABUNIDADE U WHERE U.CODAUDESP IS NULL AND "
                          "EXISTS (SELECT 1 FROM DESDIS D WHERE D.CODLO = U.CODLO)")
        << 1;
    // CALCULA_APAGAR is called in FROM with the date '01.01.2011'. Its commitments are joined back
    // to DESPES to find a previous unit (CODLO_ANT) that is absent from TABUNIDADE.
    QTest::newRow("carried-over commitment of a unit that no longer exists")
        << QStringLiteral("SELECT COUNT(*) FROM CALCULA_APAGAR('01.01.2011') C JOIN DESPES P "
                          "ON P.PKEMP = C.PKEMP WHERE P.CODLO_ANT NOT IN (SELECT CODLO FROM "
                          "TABUNIDADE)")
        << 1;
}

void TestDemoWorkspace::faultsArePresent()
{
    QFETCH(QString, sql);
    QFETCH(int, atLeast);
    // The count runs a second time only to put the actual value in the failure message.
    QVERIFY2(count(db_, sql) >= atLeast, qPrintable(QString::number(count(db_, sql))));
}

void TestDemoWorkspace::invalidTaxNumbers()
{
    // A few creditors carry a CPF/CNPJ with wrong check digits or none; the rest are valid.
    Cursor rows = db_.query(QStringLiteral("SELECT CODIF, INSMF FROM DESFOR ORDER BY CODIF"));
    QList<qint64> invalid;
    int valid = 0;
    while (rows.next()) {
        if (validCpfOrCnpj(rows.text(1)))
            ++valid;
        else
            invalid << rows.integer(0);
    }
    // Rows are read in CODIF order, so the invalid creditor codes compare directly with this list;
    // more than 300 others must pass validCpfOrCnpj.
    QCOMPARE(invalid, (QList<qint64>{6, 8, 10, 12}));
    QVERIFY(valid > 300);
    // Commitments of March reach creditors with invalid numbers.
    QVERIFY(count(db_,
                  QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE CODIF IN (6, 8, 10, 12)")) > 0);
}

void TestDemoWorkspace::refusals_data()
{
    // Every case must make buildDemoWorkspace throw AppError. The third uses a valid scale of 1,
    // so only the unusable path can cause the refusal.
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("underAFile");
    QTest::newRow("scale 0") << 0 << false;
    QTest::newRow("negative scale") << -3 << false;
    QTest::newRow("folder that cannot be written") << 1 << true;
}

void TestDemoWorkspace::refusals()
{
    QFETCH(int, scale);
    QFETCH(bool, underAFile);
    QTemporaryDir parent;
    QString base = parent.path();
    if (underAFile) {
        // A regular file where the parent folder should be: nothing can be created there.
        base = parent.filePath(QStringLiteral("plainfile"));
        QFile file(base);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    demo::DemoOptions options;
    options.dir = base + QStringLiteral("/ws");
    options.scale = scale;
    QVERIFY_THROWS_EXCEPTION(AppError, demo::buildDemoWorkspace(options));
    // After the refusal, the parent is empty in the scale cases and holds only plainfile in the
    // path case.
    QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             underAFile ? QStringList{QStringLiteral("plainfile")} : QStringList{});
}

void TestDemoWorkspace::replacingAFolder_data()
{
    // fixture chooses what sits at the target before the run, and force adds --force. replaced
    // says whether a new workspace must appear (exit 0) or the run must be refused (exit 2), and
    // message is text that standard error must contain; an empty message matches any output.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("message");
    QTest::newRow("the user's folder, --force")
        << "user" << true << false << QStringLiteral("not a demo workspace");
    QTest::newRow("the user's folder")
        << "user" << false << false << QStringLiteral("not a demo workspace");
    QTest::newRow("a demo workspace, --force") << "marked" << true << true << QString();
    QTest::newRow("a demo workspace")
        << "marked" << false << false << QStringLiteral("use --force");
    // unmarked is a copy of the built workspace with its marker file removed. It is still replaced
    // with --force, but one extra file turns the run into a refusal.
    QTest::newRow("a workspace built before the marker, --force")
        << "unmarked" << true << true << QString();
    QTest::newRow("the same with one file more, --force")
        << "unmarked+file" << true << false << QStringLiteral("not a demo workspace");
    // An empty folder is replaced even without --force.
    QTest::newRow("an empty folder") << "empty" << false << true << QString();
    QTest::newRow("a link to a demo workspace, --force")
        << "link" << true << false << QStringLiteral("symbolic link");
    QTest::newRow("a file, --force") << "file" << true << false << QStringLiteral("not a folder");
}

void TestDemoWorkspace::replacingAFolder()
{
    QFETCH(QString, fixture);
    QFETCH(bool, force);
    QFETCH(bool, replaced);
    QFETCH(QString, message);
    QTemporaryDir parent;
    const QString target = parent.filePath(QStringLiteral("ws"));
    // The fixtures copy the workspace built in initTestCase, so this slot depends on it.
    const QString builtWorkspace = dir_.filePath(QStringLiteral("ws"));
    // Creates the file's parent folders first and reports success only when every byte was
    // written.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    if (fixture == u"user") {
        QVERIFY(write(target + QStringLiteral("/precious.txt"), "keep me"));
        QVERIFY(write(target + QStringLiteral("/sub/p2.txt"), "and me"));
    } else if (fixture.startsWith(u"marked") || fixture.startsWith(u"unmarked")) {
        QVERIFY(copyTree(builtWorkspace, target));
        if (fixture.startsWith(u"unmarked"))
            QVERIFY(QFile::remove(target + u'/' + demo::kWorkspaceMarker));
        if (fixture.endsWith(u"+file"))
            QVERIFY(write(target + QStringLiteral("/saida/Orgao.txt"), "a user's export"));
    } else if (fixture == u"empty") {
        QVERIFY(QDir().mkpath(target));
    } else if (fixture == u"link") {
        QVERIFY(copyTree(builtWorkspace, parent.filePath(QStringLiteral("real"))));
        QVERIFY(QFile::link(parent.filePath(QStringLiteral("real")), target));
    } else if (fixture == u"file") {
        QVERIFY(write(target, "not a folder"));
    }
    // The folder fixtures get mode 0750, so the test can check that a replacement keeps the
    // folder's own permissions. The file and the link are left alone; setting permissions on the
    // link would act on the copy it points to.
    if (fixture != u"file" && fixture != u"link")
        QVERIFY(QFile::setPermissions(target, kUserMode));
    // The snapshot is taken after the permissions are set, so a refused run must leave even the
    // mode untouched.
    const QMap<QString, QByteArray> before = snapshot(parent.path());

    QStringList arguments{"demo", "--dir", target};
    if (force)
        arguments << QStringLiteral("--force");
    QProcess process;
    // When it replaces, the child builds a whole workspace, so up to 300000 ms (five minutes) are
    // allowed.
    process.start(kSigfis, arguments);
    QVERIFY(process.waitForFinished(300000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // The exit code must be 0 when replacing and 2 when refusing; standard error is printed on
    // failure.
    QVERIFY2(process.exitCode() == (replaced ? 0 : 2), qPrintable(err));
    QVERIFY2(err.contains(message), qPrintable(err));

    // A refused run must leave every entry under parent exactly as before, including the link's
    // target and any extra files.
    if (!replaced) {
        QCOMPARE(snapshot(parent.path()), before);
        return;
    }
    // A new workspace, marked, with nothing of the old one's extra files; the folder keeps
    // its permissions; no work folder is left beside it.
    QVERIFY(QFileInfo(target + QStringLiteral("/VESK_8/ARQ2011/VESK2011.FDB")).isFile());
    QVERIFY(QFileInfo(target + u'/' + demo::kWorkspaceMarker).isFile());
    QVERIFY(demo::isDemoWorkspace(target));
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/saida")));
    // Masked with kModeBits, the folder's mode must still be 0750, not the 0700 of a fresh
    // temporary folder.
    QCOMPARE(QFileInfo(target).permissions() & kModeBits, kUserMode);
    QCOMPARE(leftovers(parent.path(), QStringLiteral("ws")), QStringList{QStringLiteral("ws")});
}

void TestDemoWorkspace::commandLineExitStatus_data()
{
    // These arguments follow demo --dir <folder>. --under-file is not a program option; it tells
    // the test to place the folder beneath a regular file.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("scale 0") << QStringList{"--scale", "0"} << 2 << QStringLiteral("scale");
    QTest::newRow("scale not a number")
        << QStringList{"--scale", "x"} << 2 << QStringLiteral("scale");
    QTest::newRow("unwritable folder")
        << QStringList{"--under-file"} << 2 << QStringLiteral("cannot write");
}

void TestDemoWorkspace::commandLineExitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir parent;
    QString dir = parent.filePath(QStringLiteral("ws"));
    // removeAll strips the pseudo-argument and returns how many it removed, so it never reaches
    // the child.
    if (arguments.removeAll(QStringLiteral("--under-file")) > 0) {
        QFile file(parent.filePath(QStringLiteral("plainfile")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        dir = file.fileName() + QStringLiteral("/ws");
    }
    QProcess process;
    process.start(kSigfis, QStringList{"demo", "--dir", dir} + arguments);
    // Only refusals are expected here, and each run is given up to 60000 ms.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), status);
    QVERIFY2(QString::fromUtf8(process.readAllStandardError()).contains(message),
             qPrintable(message));
    // Whatever the error, no ws folder may be created in parent.
    QVERIFY(!QFileInfo::exists(parent.filePath(QStringLiteral("ws"))));
}

// Runs the slots under a QCoreApplication only; no widgets are shown.
QTEST_GUILESS_MAIN(TestDemoWorkspace)
#include "tst_demoworkspace.moc"
