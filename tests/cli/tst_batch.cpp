// The command line's batch on real demo workspaces: where each run writes, which destination
// unit an entity gets (here and in a single export), what the summary says, and what is left on
// disk when the batch is interrupted.

#include "SigfisProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

using test::kSigfis;
using test::Run;

Run sigfisRun(const QStringList& arguments)
{
    return test::sigfisRun(arguments, 300000);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of `folder` is byte for byte the file of the same name in `expected`, and both hold
// the same names.
void compareFolders(const QString& folder, const QString& expected)
{
    const QStringList names = QDir(expected).entryList({"*.txt"}, QDir::Files, QDir::Name);
    QVERIFY2(names.size() > 10, qPrintable(expected));
    QCOMPARE(QDir(folder).entryList({"*.txt"}, QDir::Files, QDir::Name), names);
    for (const QString& name : names)
        QVERIFY2(contents(folder + "/" + name) == contents(expected + "/" + name),
                 qPrintable(folder + "/" + name));
}

// The folders under `root` that hold nothing.
QStringList emptyFolders(const QString& root)
{
    QStringList empty;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            empty << path;
    }
    return empty;
}

// The summary's rows (after its title line).
QStringList summaryRows(const QString& out)
{
    const qsizetype title = out.indexOf(QStringLiteral(u"Exercício Entidade Mês"));
    if (title < 0)
        return {};
    QStringList rows = out.mid(title).split(u'\n', Qt::SkipEmptyParts);
    rows.removeFirst();
    return rows;
}

} // namespace

class TestBatchCommand : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString settingsA_; // the standard demo year
    QString settingsB_; // the same year from another seed: other amounts, other files

    // A single export of March for comparison.
    QString exportMarch(const QString& settings, const QString& entity, const QString& name,
                        const QStringList& more = {})
    {
        const QString out = dir_.filePath(name);
        QDir().mkpath(out);
        const Run run =
            sigfisRun(QStringList{"export", "--settings", settings, "--month", "03", "--entity",
                                  entity, "--out", out, "--log", dir_.filePath(name + ".xml")} +
                      more);
        return run.exitCode == 3 || run.exitCode == 0 ? out : QString();
    }

    // TCERJPARAM.INI as the export window leaves it, in the year's data folder.
    void rememberDestination(const QString& settings, const QString& entity,
                             const QString& destination)
    {
        const Run paths = sigfisRun({"paths", "--settings", settings, "D"});
        QVERIFY2(paths.exitCode == 0, qPrintable(paths.err));
        const QString folder = paths.out.trimmed();
        QVERIFY2(QFileInfo(folder).isDir(), qPrintable(paths.out));
        QFile ini(QDir(folder).filePath("TCERJPARAM.INI"));
        if (entity.isEmpty()) {
            ini.remove();
            return;
        }
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[PCERJ]\r\nCOD_ENT=" + entity.toLatin1() +
                  "\r\nCOD_DESTINO=" + destination.toLatin1() + "\r\n");
    }

private Q_SLOTS:
    void initTestCase()
    {
        const Run a = sigfisRun({"demo", "--dir", dir_.filePath("macae")});
        QVERIFY2(a.exitCode == 0, qPrintable(a.err));
        const Run b = sigfisRun({"demo", "--dir", dir_.filePath("niteroi"), "--seed", "4242"});
        QVERIFY2(b.exitCode == 0, qPrintable(b.err));
        settingsA_ = dir_.filePath("macae/vesk.ini");
        settingsB_ = dir_.filePath("niteroi/vesk.ini");
    }

    // Two municipalities of the same year, two runs at once, one of them given twice by another
    // name: each gets its own folder level named after its folder, holding exactly what a single
    // export of it writes; the duplicate runs once; the summary names each row's settings file.
    void severalSettingsFilesKeepApart()
    {
        const QString expectedA = exportMarch(settingsA_, "1", "single-a");
        const QString expectedB = exportMarch(settingsB_, "1", "single-b");
        QVERIFY(!expectedA.isEmpty() && !expectedB.isEmpty());
        QVERIFY(contents(expectedA + "/Empenho.txt") != contents(expectedB + "/Empenho.txt"));

        const QString out = dir_.filePath("several");
        QDir().mkpath(out);
        const QString againA = dir_.filePath("niteroi/../macae/./vesk.ini");
        const Run run =
            sigfisRun({"batch", "--settings", settingsA_, "--settings", settingsB_, "--settings",
                       againA, "--entities", "1", "--months", "03", "--out", out, "--jobs", "2"});
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList({"macae", "niteroi"}));
        compareFolders(out + "/macae/2011/1/03", expectedA);
        compareFolders(out + "/niteroi/2011/1/03", expectedB);
        QVERIFY(QFile::exists(out + "/macae/2011/1/03/LOG_ERROS.XML"));
        QVERIFY2(run.err.contains(againA +
                                  QStringLiteral(u": o mesmo arquivo de configuração que ") +
                                  settingsA_),
                 qPrintable(run.err));
        QVERIFY(run.out.contains("macae/2011/1/03: "));
        QVERIFY(run.out.contains("niteroi/2011/1/03: "));
        const QStringList rows = summaryRows(run.out);
        QCOMPARE(rows.size(), 2);
        QVERIFY2(rows[0].contains(QRegularExpression("^2011 +1 +03 .*COM ERROS +" +
                                                     QRegularExpression::escape(settingsA_) + "$")),
                 qPrintable(rows[0]));
        QVERIFY2(rows[1].endsWith(settingsB_), qPrintable(rows[1]));
    }

    // Folders that share a name get the file's name, then a number.
    void sameFolderNamesAreMadeUnique()
    {
        const QString x = dir_.filePath("x/cidade");
        const QString y = dir_.filePath("y/cidade");
        QDir().mkpath(x);
        QDir().mkpath(y);
        // Settings files elsewhere that point at the demo's folders work as the originals.
        QVERIFY(QFile::copy(settingsA_, x + "/vesk.ini"));
        QVERIFY(QFile::copy(settingsB_, y + "/vesk.ini"));
        QVERIFY(QFile::copy(settingsB_, x + "/outro.ini"));
        const QString out = dir_.filePath("same-names");
        QDir().mkpath(out);
        const Run run = sigfisRun({"batch", "--settings", x + "/vesk.ini", "--settings",
                                   y + "/vesk.ini", "--settings", x + "/outro.ini", "--entities",
                                   "1", "--months", "01", "--out", out, "--jobs", "2"});
        QVERIFY2(run.exitCode == 0 || run.exitCode == 3, qPrintable(run.err));
        QCOMPARE(QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList({"cidade-outro", "cidade-vesk", "cidade-vesk-2"}));
        for (const char* level : {"cidade-outro", "cidade-vesk", "cidade-vesk-2"})
            QVERIFY2(QFile::exists(out + "/" + level + "/2011/1/01/Orgao.txt"), level);
    }

    // One settings file keeps DIR/<year>/<entity>/<month>/. Entity 2 has one destination unit
    // and takes it; entity 3 has two and is left out with its reason in the summary, no folder
    // made, unless one is given for it.
    void oneSettingsFileAndDestinations_data()
    {
        QTest::addColumn<QStringList>("more");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("entity3");
        QTest::newRow("entity 3 left out")
            << QStringList() << 2 << QStringLiteral("PULADA +.*Escolha uma Unidade de Destino!$");
        QTest::newRow("entity 3 given its unit")
            << QStringList{"--destination", "3=002"} << 3 << QStringLiteral("COM ERROS");
        QTest::newRow("one code for every entity")
            << QStringList{"--destination", "002"} << 2 << QStringLiteral("COM ERROS");
        QTest::newRow("entity 3 given a unit it lacks")
            << QStringList{"--destination", "3=009"} << 2
            << QStringLiteral(u"PULADA +.*Unidade Destino não encontrada para a entidade 3: 009$");
    }
    void oneSettingsFileAndDestinations()
    {
        QFETCH(QStringList, more);
        QFETCH(int, status);
        QFETCH(QString, entity3);
        const QString out = dir_.filePath(QStringLiteral("one-%1").arg(QTest::currentDataTag()));
        QDir().mkpath(out);
        const Run run =
            sigfisRun(QStringList{"batch", "--settings", settingsA_, "--entities", "1,2,3",
                                  "--months", "02-03", "--out", out, "--jobs", "2"} +
                      more);
        QCOMPARE(run.exitCode, status);
        const QStringList rows = summaryRows(run.out);
        const QStringList three = rows.filter(QRegularExpression("^2011 +3 "));
        QVERIFY2(!three.isEmpty(), qPrintable(run.out));
        for (const QString& row : three)
            QVERIFY2(row.contains(QRegularExpression(entity3)), qPrintable(row));
        const bool threeRan = !three.first().contains("PULADA");
        QCOMPARE(QFileInfo::exists(out + "/2011/3"), threeRan);
        QCOMPARE(three.size(), threeRan ? 2 : 1);
        for (const char* entity : {"1", "2"}) {
            const bool ran =
                !rows.filter(QRegularExpression(QStringLiteral("^2011 +%1 +--").arg(entity)))
                     .size();
            for (const char* month : {"02", "03"}) {
                const QString folder = QStringLiteral("%1/2011/%2/%3").arg(out, entity, month);
                QCOMPARE(QFile::exists(folder + "/Orgao.txt"), ran);
                QCOMPARE(QFile::exists(folder + "/LOG_ERROS.XML"), ran);
            }
        }
        QCOMPARE(emptyFolders(out), QStringList());
        QVERIFY(QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot) == QStringList{"2011"});
    }

    // The batch writes what single exports write: entity 1 alike, and entity 2 with its only
    // destination unit, which export now takes by itself too.
    void batchMatchesSingleExports()
    {
        const QString out = dir_.filePath("match");
        QDir().mkpath(out);
        const Run run = sigfisRun({"batch", "--settings", settingsA_, "--entities", "1,2",
                                   "--months", "03", "--out", out, "--jobs", "2"});
        QVERIFY2(run.exitCode == 3, qPrintable(run.err));
        compareFolders(out + "/2011/1/03", exportMarch(settingsA_, "1", "match-1"));
        const QString given = exportMarch(settingsA_, "2", "match-2", {"--destination", "001"});
        compareFolders(out + "/2011/2/03", given);
        compareFolders(exportMarch(settingsA_, "2", "match-2-alone"), given);
    }

    // Without --destination, export takes the unit the export window remembers for the same
    // entity, else the entity's only one; batch does the same.
    void destinationWithoutTheOption_data()
    {
        QTest::addColumn<QString>("rememberedEntity");
        QTest::addColumn<QString>("rememberedCode");
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QStringList>("more");
        QTest::addColumn<QString>("note"); // empty: refused for want of a unit
        QTest::newRow("only unit") << ""
                                   << ""
                                   << "2" << QStringList()
                                   << QStringLiteral(u"Unidade Destino 001 - CÂMARA MUNICIPAL "
                                                     u"(a única da entidade)");
        QTest::newRow("two units, none remembered") << ""
                                                    << ""
                                                    << "3" << QStringList() << "";
        QTest::newRow("remembered") << "3"
                                    << "002"
                                    << "3" << QStringList()
                                    << QStringLiteral(u"Unidade Destino 002 - FARMÁCIA BÁSICA "
                                                      u"(a última escolhida para a entidade)");
        QTest::newRow("remembered as 03")
            << "03"
            << "002"
            << "3" << QStringList() << QStringLiteral(u"(a última escolhida");
        QTest::newRow("remembered for another entity") << "2"
                                                       << "002"
                                                       << "3" << QStringList() << "";
        QTest::newRow("remembered unit gone") << "3"
                                              << "009"
                                              << "3" << QStringList() << "";
        QTest::newRow("given wins") << "3"
                                    << "002"
                                    << "3" << QStringList{"--destination", "001"} << "-";
    }
    void destinationWithoutTheOption()
    {
        QFETCH(QString, rememberedEntity);
        QFETCH(QString, rememberedCode);
        QFETCH(QString, entity);
        QFETCH(QStringList, more);
        QFETCH(QString, note);
        rememberDestination(settingsA_, rememberedEntity, rememberedCode);
        const QString out = dir_.filePath(QStringLiteral("pick-%1").arg(QTest::currentDataTag()));
        QDir().mkpath(out);
        const Run run = sigfisRun(QStringList{"export", "--settings", settingsA_, "--month", "03",
                                              "--entity", entity, "--out", out, "--log",
                                              out + ".xml", "--files", "Orgao.txt"} +
                                  more);
        if (note.isEmpty()) {
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.err.contains("Escolha uma Unidade de Destino!"), qPrintable(run.err));
            QVERIFY(!QFile::exists(out + "/Orgao.txt"));
        } else {
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
            QVERIFY(QFile::exists(out + "/Orgao.txt"));
            if (note == "-")
                QVERIFY2(!run.err.contains("Unidade Destino"), qPrintable(run.err));
            else
                QVERIFY2(run.err.contains(note), qPrintable(run.err));
        }
        if (more.isEmpty()) {
            const QString batchOut = out + "-batch";
            QDir().mkpath(batchOut);
            const Run batch = sigfisRun({"batch", "--settings", settingsA_, "--entities", entity,
                                         "--months", "01", "--out", batchOut});
            QCOMPARE(batch.exitCode == 2, note.isEmpty());
            QCOMPARE(QFile::exists(QStringLiteral("%1/2011/%2/01/Orgao.txt").arg(batchOut, entity)),
                     !note.isEmpty());
        }
        rememberDestination(settingsA_, {}, {});
    }

    // SIGINT once the first run has ended: the run in progress stops, the others never start
    // and leave no folder; the summary says which were not made.
    void interruptLeavesNoEmptyFolders()
    {
        const QString out = dir_.filePath("interrupted");
        QDir().mkpath(out);
        QProcess process;
        process.start(kSigfis, {"batch", "--settings", settingsA_, "--entities", "1", "--months",
                                "01-12", "--out", out, "--jobs", "1"});
        QVERIFY(process.waitForStarted());
        QByteArray printed;
        while (!printed.contains("2011/1/01: ") && process.state() == QProcess::Running) {
            process.waitForReadyRead(1000);
            printed += process.readAllStandardOutput();
        }
        QVERIFY2(printed.contains("2011/1/01: "), printed.constData());
        ::kill(pid_t(process.processId()), SIGINT);
        QVERIFY(process.waitForFinished(60000));
        printed += process.readAllStandardOutput();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString text = QString::fromUtf8(printed);
        const QStringList notMade = summaryRows(text).filter(QStringLiteral(u"NÃO GERADO"));
        QVERIFY2(notMade.size() >= 9, qPrintable(text));
        const QStringList months =
            QDir(out + "/2011/1").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(months.size() + notMade.size(), 12);
        QVERIFY(QFile::exists(out + "/2011/1/01/Orgao.txt"));
        QCOMPARE(emptyFolders(out), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestBatchCommand)
#include "tst_batch.moc"
