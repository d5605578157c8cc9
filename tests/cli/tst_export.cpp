// The command line's export, sequence and check-units on a demo workspace: the files, the
// error log and the exit statuses other tools rely on.

#include "SigfisProcess.h"

#include "data/Table.h"
#include "export/ErrorLogFormats.h"
#include "export/LayoutListing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

namespace {

using test::kSigfis;
using test::Run;

// Every command in these tests goes through test::sigfisRun with the same limit of 120000, so no
// single call needs to name its own limit.
Run sigfisRun(const QStringList& arguments)
{
    return test::sigfisRun(arguments, 120000);
}

} // namespace

// Each slot runs the command line against one demo workspace made in initTestCase, and checks exit
// statuses, messages and files. The statuses seen here are 0 (success), 3 (files written with
// errors logged), 2 (refused before writing) and 1 (interrupted, or no database). Slots run in
// declaration order, and later ones read files that exportWritesFilesAndTheLog leaves in "out".
class TestExportCommand : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Folder of the demo workspace inside dir_. The database and reference-table paths are built
    // from it.
    QString workspace_;
    // The workspace's vesk.ini. It is the default --settings of exportArgs.
    QString settings_;

    // A second workspace, a copy of the first: an embedded database admits one process at a
    // time, and two runs into one folder at once come from two databases (or a server).
    QString otherSettings_;
    // The copy is made once and cached in otherSettings_. On any failure it returns an empty
    // string and leaves the cache empty, so a later call tries again.
    QString otherSettings()
    {
        if (otherSettings_.isEmpty()) {
            const QString other = dir_.filePath("ws-other");
            // cp -a copies the whole tree with its attributes. A nonzero status from
            // QProcess::execute means the copy failed, or cp did not start.
            if (QProcess::execute("cp", {"-a", workspace_, other}) != 0)
                return {};
            QFile ini(other + "/vesk.ini");
            if (!ini.open(QIODevice::ReadOnly))
                return {};
            QByteArray text = ini.readAll();
            ini.close();
            // The trailing '/' on both sides limits the rewrite to paths under the workspace
            // folder. For example, ".../ws/VESK_8" becomes ".../ws-other/VESK_8", while any other
            // path that merely begins with ".../ws" is untouched.
            text.replace(workspace_.toLocal8Bit() + '/', other.toLocal8Bit() + '/');
            if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) || ini.write(text) < 0)
                return {};
            // The rewritten ini's full path is stored only after the write succeeds, so a
            // half-written file is never cached.
            otherSettings_ = ini.fileName();
        }
        return otherSettings_;
    }

    // Starts an export into `out` and waits until it holds the folder (or has ended).
    bool startHoldingTheFolder(QProcess& process, const QString& out, const QString& settings)
    {
        // The default arguments name settings_. The value right after "--settings" is swapped, so
        // the caller picks the workspace.
        QStringList args = exportArgs(out);
        args[args.indexOf("--settings") + 1] = settings;
        process.start(kSigfis, args);
        if (!process.waitForStarted())
            return false;
        // Held once the lock file names its holder (it is created empty, then written).
        const QLockFile lock(out + "/.sigfis.lock");
        // getLockInfo fills pid, host and program. Only the pid is compared, against the child we
        // started, so a stale lock from an earlier holder does not count as held.
        qint64 pid = 0;
        QString host;
        QString program;
        // waitForFinished(1) serves as a one-unit pause between polls. It returns true only when
        // the export has already ended, so the caller learns it ended without taking the folder.
        while (!lock.getLockInfo(&pid, &host, &program) || pid != process.processId()) {
            if (process.waitForFinished(1))
                return false;
        }
        return true;
    }

    // The log goes into the output folder itself, so a refused run that wrote its log would show
    // up in that folder's listing. Extra options in `more` are appended after the base ones.
    QStringList exportArgs(const QString& out, const QStringList& more = {}) const
    {
        return QStringList{"export",
                           "--settings",
                           settings_,
                           "--month",
                           "03",
                           "--entity",
                           "1",
                           "--out",
                           out,
                           "--log",
                           out + "/LOG_ERROS.XML"} +
               more;
    }

private Q_SLOTS:
    // Every later slot shares this one workspace. Generating it fails the whole test case if the
    // demo command does not return 0.
    void initTestCase()
    {
        workspace_ = dir_.filePath("ws");
        const Run demo = sigfisRun({"demo", "--dir", workspace_});
        QVERIFY2(demo.exitCode == 0, qPrintable(demo.err));
        settings_ = workspace_ + "/vesk.ini";
    }

    void exportWritesFilesAndTheLog()
    {
        const QString out = dir_.filePath("out");
        QDir().mkpath(out);
        // The demo data carries planted faults, so a full export of March for entity 1 ends with
        // 3, not 0.
        const Run run = sigfisRun(exportArgs(out));
        // The demo year holds deliberate faults: files written, errors logged.
        QCOMPARE(run.exitCode, 3);
        QVERIFY(run.out.contains(
            "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
        for (const char* file : {"Orgao.txt", "UnidOrca.txt", "Programa.txt", "ProjAtv.txt",
                                 "Programappa.txt", "Fonte.txt", "EspRec.txt", "EspDesp.txt"})
            QVERIFY2(QFile::exists(out + "/" + file), file);
        sigfis::Table log;
        // Only the five named columns are loaded from the XML log. locate then returns an optional
        // that is empty when no row's ID matches.
        log.load(out + "/LOG_ERROS.XML", {"SEQ", "TIPO", "ID", "ERRO", "SOLUCAO"});
        QVERIFY(log.rowCount() > 0);
        QVERIFY(log.locate("ID", QStringLiteral("0190")).has_value()); // source without court code

        // The sequence command lists the files of a folder in their set order. The padded name
        // with its column bar matches a table row, not a mention elsewhere in the output.
        const Run sequence = sigfisRun({"sequence", "--dir", out});
        QCOMPARE(sequence.exitCode, 0);
        QVERIFY(sequence.out.indexOf("Orgao.txt          |") <
                sequence.out.indexOf("Fonte.txt          |"));
    }

    void onlyTheChosenFiles()
    {
        const QString out = dir_.filePath("only");
        QDir().mkpath(out);
        // The first name is given in lower case, so --files matches names without regard to case.
        // The count of exactly 2 shows that no other file was written.
        const Run run = sigfisRun(exportArgs(out, {"--files", "orgao.txt,UnidOrca.txt"}));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QDir(out).entryList({"*.txt"}, QDir::Files).size(), 2);
        QVERIFY(run.out.contains(QStringLiteral(u"Operação Concluida com Sucesso!")));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString out = dir_.filePath("refused");
        // The regex anchors ^ and $ make the replacement hit only the list item that is exactly
        // "03" (the month value). Paths that merely contain "03" are left alone.
        QTest::newRow("month 13") << exportArgs(out).replaceInStrings(QRegularExpression("^03$"),
                                                                      "13")
                                  << 2 << QStringLiteral(u"--month deve ser de 01 a 12");
        QStringList entity = exportArgs(out);
        // The entity value is text with spaces and words, not digits only. It must be refused with
        // 2 before anything is read.
        entity[entity.indexOf("--entity") + 1] = "1 OR 1=1";
        QTest::newRow("entity not a number")
            << entity << 2 << QStringLiteral(u"A Entidade Contábil deve ser um número inteiro!");
        QTest::newRow("missing folder")
            << exportArgs(dir_.filePath("nowhere")) << 2
            << QStringLiteral(u"Local onde o Arquivo será gerado Inexistente!");
        QStringList noDestination = exportArgs(out);
        // Entity 3 has two destination units: without one chosen the run is refused.
        noDestination[noDestination.indexOf("--entity") + 1] = "3";
        QTest::newRow("entity 3 without destination")
            << noDestination << 2 << "Escolha uma Unidade de Destino!";
        QStringList unknownDestination = noDestination;
        unknownDestination << "--destination"
                           << "NO-SUCH-DESTINATION-CODE";
        QTest::newRow("unknown destination")
            << unknownDestination << 2 << QStringLiteral(u"Unidade Destino não encontrada");
        QStringList longDestination = noDestination;
        // A code of 300 nines is longer than any stored code. It must still end in the not-found
        // message, with status 2.
        longDestination << "--destination" << QString(300, u'9');
        QTest::newRow("destination longer than any code")
            << longDestination << 2 << QStringLiteral(u"Unidade Destino não encontrada");
        // Each date breaks the dd/mm/aaaa form in a different way: a day February lacks,
        // year-first order, missing leading zeros, month 13, and letters.
        for (const char* date :
             {"31/02/2011", "2011-03-01", "1/3/2011", "01/13/2011", "aa/bb/cccc"})
            QTest::newRow(qPrintable(QStringLiteral("mandate start %1").arg(date)))
                << exportArgs(out, {"--mandate-start", date}) << 2
                << QStringLiteral(u"--mandate-start deve ser uma data válida dd/mm/aaaa");
        // An empty list and a list of only commas and a space both name no file. Both are refused
        // rather than treated as "all files".
        QTest::newRow("empty file list") << exportArgs(out, {"--files", ""}) << 2
                                         << QStringLiteral(u"--files não indica arquivo");
        QTest::newRow("file list of commas") << exportArgs(out, {"--files", ", ,"}) << 2
                                             << QStringLiteral(u"--files não indica arquivo");
        QStringList logOverDatabase = exportArgs(out);
        // Pointing --log at the year's database must be refused. The size check in refusals then
        // confirms that the database was not truncated.
        logOverDatabase[logOverDatabase.indexOf("--log") + 1] =
            workspace_ + "/VESK_8/ARQ2011/VESK2011.FDB";
        QTest::newRow("log over the database")
            << logOverDatabase << 2 << QStringLiteral(u"não é um log de erros");
        QStringList logOverAFile = exportArgs(out, {"--files", "Orgao.txt"});
        // Here the log would overwrite a file the same run writes, since only Orgao.txt is chosen.
        logOverAFile[logOverAFile.indexOf("--log") + 1] = out + "/Orgao.txt";
        QTest::newRow("log over a file of the run")
            << logOverAFile << 2 << QStringLiteral(u"é um dos arquivos desta geração");
        QStringList logOverDevice = exportArgs(out);
        // A device path is refused as not a regular file. The last check in refusals confirms that
        // the path is still not a regular file afterwards.
        logOverDevice[logOverDevice.indexOf("--log") + 1] = "/dev/full";
        QTest::newRow("log over a device")
            << logOverDevice << 2 << QStringLiteral(u"não é um arquivo comum");
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        // The data function only builds the path, so the folder is made here. The "missing folder"
        // row points at "nowhere", which is never created.
        QDir().mkpath(dir_.filePath("refused"));
        const Run run = sigfisRun(arguments);
        QCOMPARE(run.exitCode, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // The folder must have no files after any refusal, which also means no LOG_ERROS.XML.
        QVERIFY(QDir(dir_.filePath("refused")).entryList(QDir::Files).isEmpty());
        // The year's database is still whole.
        QVERIFY(QFileInfo(workspace_ + "/VESK_8/ARQ2011/VESK2011.FDB").size() > 100000);
        QVERIFY(QFileInfo("/dev/full").isFile() == false);
    }

    // The pre-flight check writes the same log as a real run of the month, and no file.
    void checkOnlyWritesTheLogOfARealRun()
    {
        const QString real = dir_.filePath("check-real");
        const QString checked = dir_.filePath("check-only");
        QDir().mkpath(real);
        QDir().mkpath(checked);
        // A real run of the same month produces the reference log in its own folder.
        QCOMPARE(sigfisRun(exportArgs(real)).exitCode, 3);
        const Run run = sigfisRun(exportArgs(checked, {"--check-only"}));
        QCOMPARE(run.exitCode, 3);
        // With --check-only the status is still 3, because the same errors are found. The message
        // says that no file was written.
        QVERIFY(run.out.contains(QStringLiteral(u"nenhum arquivo foi gravado")));
        QCOMPARE(QDir(checked).entryList({"*.txt"}, QDir::Files), QStringList());
        QFile a(real + "/LOG_ERROS.XML");
        QFile b(checked + "/LOG_ERROS.XML");
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray log = a.readAll();
        QVERIFY(log.size() > 1000);
        // The check-only log must match the real run's log byte for byte.
        QCOMPARE(b.readAll(), log);
    }

    // The log in its other forms: written by the run, or converted afterwards; both hold the
    // entries of the data packet, accents and quotes included.
    void logFormats()
    {
        const QString out = dir_.filePath("formats");
        QDir().mkpath(out);
        QCOMPARE(sigfisRun(exportArgs(out)).exitCode, 3);
        // readErrorLog reads the XML log here, and further down it also reads the csv and json
        // forms back. This makes a field-by-field round trip possible.
        const QList<sigfis::ErrorEntry> entries = sigfis::readErrorLog(out + "/LOG_ERROS.XML");
        QVERIFY(!entries.isEmpty());
        for (const char* format : {"csv", "json"}) {
            const QString path = out + "/LOG." + format;
            QCOMPARE(sigfisRun({"log", out + "/LOG_ERROS.XML", "--format", format, "--out", path})
                         .exitCode,
                     0);
            const QList<sigfis::ErrorEntry> back = sigfis::readErrorLog(path);
            QCOMPARE(back.size(), entries.size());
            // Entries are compared by index, so the conversion must keep both the order and every
            // field, SEQ included.
            for (qsizetype i = 0; i < entries.size(); ++i) {
                QCOMPARE(back[i].TIPO, entries[i].TIPO);
                QCOMPARE(back[i].ID, entries[i].ID);
                QCOMPARE(back[i].ERRO, entries[i].ERRO);
                QCOMPARE(back[i].SOLUCAO, entries[i].SOLUCAO);
                QCOMPARE(back[i].SEQ, entries[i].SEQ);
            }
            // Written by the run itself.
            const QString direct = dir_.filePath(QStringLiteral("formats-%1").arg(format));
            QDir().mkpath(direct);
            QStringList args = exportArgs(direct, {"--log-format", format});
            // With --log-format the run writes that form itself, at the path given by --log. Its
            // bytes must match the form converted afterwards.
            args[args.indexOf("--log") + 1] = direct + "/LOG." + format;
            QCOMPARE(sigfisRun(args).exitCode, 3);
            QFile a(path);
            QFile b(direct + "/LOG." + format);
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QCOMPARE(b.readAll(), a.readAll());
        }
        QFile csv(out + "/LOG.csv");
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The CSV opens with the UTF-8 byte order mark, uses ';' as separator and ends its header
        // with CRLF. Its header also has a STATUS column that the XML load above does not read.
        QVERIFY(csv.readLine().startsWith("\xEF\xBB\xBFSEQ;STATUS;TIPO;ID;ERRO;SOLUCAO\r\n"));
        // ods is not a form the log command writes, so it is refused with 2.
        QCOMPARE(sigfisRun({"log", out + "/LOG_ERROS.XML", "--format", "ods"}).exitCode, 2);
    }

    // The run's log as a workbook: the codes keep their zeros, as text.
    void logAsWorkbook()
    {
        // The workbook is a zip archive, read here with the unzip tool. The slot is skipped rather
        // than failed when unzip is absent.
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        const QString out = dir_.filePath("workbook");
        QDir().mkpath(out);
        QStringList args = exportArgs(out, {"--log-format", "xlsx"});
        args[args.indexOf("--log") + 1] = out + "/LOG.xlsx";
        QCOMPARE(sigfisRun(args).exitCode, 3);
        QProcess unzip;
        // unzip -p prints one member of the archive to standard output. The member read here holds
        // the workbook's shared text strings.
        unzip.start("unzip", {"-p", out + "/LOG.xlsx", "xl/sharedStrings.xml"});
        QVERIFY(unzip.waitForFinished(30000));
        const QByteArray strings = unzip.readAllStandardOutput();
        // Finding 0190 among the shared strings shows the code stored as text with its leading
        // zero, not as a number.
        QVERIFY2(strings.contains("<t>0190</t>"), strings.left(400).constData());
        // A second run replaces its former workbook; the log command writes one too.
        QCOMPARE(sigfisRun(args).exitCode, 3);
        // This reads the XML log that exportWritesFilesAndTheLog left in "out", so it depends on
        // that slot having run first.
        const Run converted = sigfisRun({"log", dir_.filePath("out") + "/LOG_ERROS.XML", "--format",
                                         "xlsx", "--out", out + "/LOG.xlsx"});
        QVERIFY2(converted.exitCode == 0, qPrintable(converted.err));
        const Run back = sigfisRun({"log", out + "/LOG.xlsx", "--format", "csv"});
        // A workbook cannot be converted back, so status 1 with that message is expected.
        QCOMPARE(back.exitCode, 1);
        QVERIFY2(back.err.contains(u"não é lida de volta"), qPrintable(back.err));
    }

    // `log --out` replaces only nothing, an empty file or a former log of the same form; any
    // other target is refused with status 2 and stays as it was.
    void logOutPathsThatAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("reason");
        // Each row names a kind of target that the slot builds, the form asked for, and part of
        // the refusal message.
        QTest::newRow("year database") << "database"
                                       << "csv" << u"não é um log de erros"_qs;
        QTest::newRow("device") << "device"
                                << "csv" << u"não é um arquivo comum"_qs;
        QTest::newRow("the input") << "input"
                                   << "xml" << u"próprio log"_qs;
        QTest::newRow("link to the input") << "link"
                                           << "xml" << u"próprio log"_qs;
        QTest::newRow("SIGFIS file name") << "sigfis"
                                          << "csv" << u"arquivos do SIGFIS"_qs;
        QTest::newRow("SIGFIS file") << "sigfisfile"
                                     << "csv" << u"arquivos do SIGFIS"_qs;
        QTest::newRow("folder") << "folder"
                                << "json" << u"é uma pasta"_qs;
        QTest::newRow("log of another form") << "csvlog"
                                             << "json" << u"log de erros em csv"_qs;
    }
    void logOutPathsThatAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, format);
        QFETCH(QString, reason);
        QTemporaryDir other;
        // Each row works on a copy of the "out" log in its own temporary folder. The shared file
        // is never at risk.
        const QString input = other.filePath("LOG_ERROS.XML");
        QVERIFY(QFile::copy(dir_.filePath("out") + "/LOG_ERROS.XML", input));
        QString path;
        if (kind == u"database") {
            path = workspace_ + "/VESK_8/ARQ2011/VESK2011.FDB";
        } else if (kind == u"device") {
            // A device of our own (or a pipe where none can be made), never one of the system's.
            path = other.filePath("full");
            // Creating a character device usually needs privileges. When mknod fails, a FIFO
            // stands in as another non-regular target.
            QVERIFY(::mknod(qPrintable(path), S_IFCHR | 0666, makedev(1, 7)) == 0 ||
                    ::mkfifo(qPrintable(path), 0666) == 0);
        } else if (kind == u"input") {
            path = input;
        } else if (kind == u"link") {
            path = other.filePath("link.xml");
            QVERIFY(QFile::link(input, path));
        } else if (kind == u"sigfis") {
            // No file is created here. The SIGFIS-style name alone must be refused.
            path = other.filePath("ORGAO.TXT");
        } else if (kind == u"sigfisfile") {
            path = other.filePath("Orgao.txt");
            QVERIFY(QFile::copy(dir_.filePath("out") + "/Orgao.txt", path));
        } else if (kind == u"folder") {
            path = other.path();
        } else {
            // The last row ("csvlog") first writes a csv log, then asks for json over it. A log of
            // another form is refused.
            path = other.filePath("LOG.csv");
            QCOMPARE(sigfisRun({"log", input, "--format", "csv", "--out", path}).exitCode, 0);
        }
        // Non-regular paths give an empty array without being opened. Opening the FIFO for reading
        // would otherwise wait for a writer.
        const auto contentOf = [](const QString& file) {
            QFile f(file);
            return QFileInfo(file).isFile() && f.open(QIODevice::ReadOnly) ? f.readAll()
                                                                           : QByteArray();
        };
        const QFileInfo before(path);
        const QByteArray content = contentOf(path);
        const QByteArray inputContent = contentOf(input);

        const Run run = sigfisRun({"log", input, "--format", format, "--out", path});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        const QFileInfo after(path);
        // The before-and-after comparisons show that the refusal changed neither the target's
        // type, link state and content, nor the input log.
        QCOMPARE(after.exists(), before.exists());
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(contentOf(path), content);
        QCOMPARE(contentOf(input), inputContent);

        // An empty file, or a former log of the same form, is replaced.
        const QString empty = other.filePath("empty." + format);
        // Opening with WriteOnly creates the empty file. The first log call replaces the empty
        // file; the second replaces the log that the first wrote.
        QVERIFY(QFile(empty).open(QIODevice::WriteOnly));
        QCOMPARE(sigfisRun({"log", input, "--format", format, "--out", empty}).exitCode, 0);
        QCOMPARE(sigfisRun({"log", input, "--format", format, "--out", empty}).exitCode, 0);
        QVERIFY(QFileInfo(empty).size() > 100);
    }

    // A folder the export wrote passes; planted faults are each found at their line and column.
    void verifyFindsPlantedFaults()
    {
        const QString clean = dir_.filePath("verify-clean");
        QDir().mkpath(clean);
        // The export ends with 3 because of data errors in the log. verify checks only the written
        // files' form, so the folder still passes with 0.
        QCOMPARE(sigfisRun(exportArgs(clean)).exitCode, 3);
        const Run ok = sigfisRun({"verify", clean});
        QVERIFY2(ok.exitCode == 0, qPrintable(ok.out + ok.err));

        const QString faulty = dir_.filePath("verify-faults");
        QDir().mkpath(faulty);
        const QString file = "Empenho.txt";
        QFile source(clean + "/" + file);
        QVERIFY(source.open(QIODevice::ReadOnly));
        // Splitting on '\n' leaves each record with its trailing CR. It also leaves an empty item
        // after the final LF, which removeLast drops.
        QList<QByteArray> lines = source.readAll().split('\n');
        lines.removeLast(); // after the last line end
        QVERIFY(lines.size() >= 5);
        // If no listing is named Empenho.txt, layout stays default with no fields. Every field is
        // then default, and the width check below fails.
        sigfis::LayoutListing layout;
        for (const sigfis::LayoutListing& l : sigfis::layoutListings())
            if (l.file == file)
                layout = l;
        // Returns the first field of the given kind, or a default field of width 0 when there is
        // none.
        auto firstOfKind = [&](const char* kind) {
            for (const sigfis::LayoutListingField& f : layout.fields)
                if (f.kind == QLatin1String(kind))
                    return f;
            return sigfis::LayoutListingField{};
        };
        const auto digits = firstOfKind("num");
        const auto date = firstOfKind("date");
        const auto text = firstOfKind("text");
        QVERIFY(digits.width > 0 && date.width == 8 && text.width > 0);
        // size() - 2 is the last data character, before the CR. For example, "ABC\r" becomes
        // "AB\r": one character short, still CR-terminated.
        lines[0].remove(lines[0].size() - 2, 1);         // short record (CR kept)
        lines[1].chop(1);                                // LF only
        // start is a 1-based column, so one is subtracted to index the QByteArray. This applies to
        // the three edits here.
        lines[2][digits.start - 1] = 'X';                // letter in a digit field
        lines[3].replace(date.start - 1, 8, "31022011"); // no such day
        lines[4][text.start - 1] = char(0x81);           // undefined in code page 1252
        QFile target(faulty + "/" + file);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write(lines.join('\n') + '\n');
        target.close();
        // The copy's result is not checked. The expected list below still requires the name
        // message.
        QFile::copy(clean + "/Orgao.txt", faulty + "/ORGAO.TXT"); // named unlike the sequence

        const Run found = sigfisRun({"verify", faulty});
        QCOMPARE(found.exitCode, 3);
        const QStringList expected{
            QStringLiteral(u"Empenho.txt:1: "),
            QStringLiteral(u"caracteres; o leiaute pede %1").arg(layout.recordLength),
            QStringLiteral(u"Empenho.txt:2: linha termina só com LF"),
            QStringLiteral(u"Empenho.txt:3:%1: campo %2").arg(digits.start).arg(digits.number),
            QStringLiteral(u"Empenho.txt:4:%1: campo %2").arg(date.start).arg(date.number),
            QStringLiteral(u"\"31022011\": data inválida"),
            QStringLiteral(u"Empenho.txt:5:%1: byte 0x81").arg(text.start),
            QStringLiteral(u"ORGAO.TXT: o nome deve ser Orgao.txt"),
        };
        for (const QString& e : expected)
            QVERIFY2(found.out.contains(e), qPrintable(e + "\n---\n" + found.out));
    }

    // The listing's start columns follow from the widths and end at the record length.
    void layoutListingAddsUp()
    {
        const QList<sigfis::LayoutListing> listings = sigfis::layoutListings();
        QVERIFY(!listings.isEmpty());
        for (const sigfis::LayoutListing& l : listings) {
            // Starts are 1-based and each follows the previous one. For example, widths 4 and 2
            // give starts 1 and 5, next ends at 7, and the record length must be 6.
            int next = 1;
            for (const sigfis::LayoutListingField& f : l.fields) {
                QCOMPARE(f.start, next);
                next += f.width;
            }
            QVERIFY2(next - 1 == l.recordLength, qPrintable(l.file));
        }
        // The file name is accepted in lower case. The markdown output is headed with the name in
        // its set spelling.
        const Run markdown = sigfisRun({"layout", "orgao.txt", "--format", "markdown"});
        QCOMPARE(markdown.exitCode, 0);
        QVERIFY2(markdown.out.startsWith(QStringLiteral(u"## Orgao.txt")),
                 qPrintable(markdown.out));
        QVERIFY(markdown.out.contains("| 1 | 1 | 4 | num | calculado |"));
        // An unknown file name is refused with status 2.
        QCOMPARE(sigfisRun({"layout", "Nada.txt"}).exitCode, 2);
    }

    // Folders with accented names: the workspace itself, and its settings file in code page
    // 1252 (as written) and in UTF-8.
    void accentedFolders()
    {
        const QString accented = dir_.filePath(QStringLiteral(u"São João ç"));
        const Run demo = sigfisRun({"demo", "--dir", accented});
        QVERIFY2(demo.exitCode == 0, qPrintable(demo.err));
        const QString ini = accented + "/vesk.ini";
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        file.close();
        // The demo writes the accented folder path into vesk.ini in code page 1252, one byte per
        // accented letter.
        QVERIFY(written.contains("S\xE3o Jo\xE3o \xE7")); // code page 1252

        for (const char* form : {"cp1252", "utf8"}) {
            if (qstrcmp(form, "utf8") == 0) {
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                // ã and ç have the same byte values in Latin-1 and code page 1252. So fromLatin1
                // reads the written text correctly before it is re-encoded as UTF-8 for the second
                // pass.
                file.write(QString::fromLatin1(written).toUtf8());
                file.close();
            }
            // The cp1252 pass runs on the ini as the demo wrote it. The utf8 pass runs after the
            // rewrite above, so the order of the forms matters.
            const QString out = accented + "/out-" + form;
            QDir().mkpath(out);
            const Run run = sigfisRun({"export", "--settings", ini, "--month", "03", "--entity",
                                       "1", "--out", out, "--files", "Orgao.txt"});
            QVERIFY2(run.exitCode == 0, qPrintable(form + (": " + run.err)));
            QVERIFY(QFile::exists(out + "/Orgao.txt"));
        }
    }

    // SIGINT and SIGTERM at random moments of a run: each run ends soon, as interrupted (1),
    // finished (0 or 3) or before the run began (128 + the signal); no file grows past its
    // size in a complete run and every file holds whole records.
    void stopSignalsEndTheRunCleanly()
    {
        const QString full = dir_.filePath("signals-full");
        QDir().mkpath(full);
        QElapsedTimer clock;
        clock.start();
        // The complete run gives each file's full size and the run's duration, which bounds the
        // random delays below.
        const Run complete = sigfisRun(exportArgs(full));
        const qint64 duration = clock.elapsed();
        QCOMPARE(complete.exitCode, 3);
        QHash<QString, qint64> fullSize;
        QHash<QString, qint64> lineSize;
        for (const QFileInfo& f : QDir(full).entryInfoList({"*.txt"}, QDir::Files)) {
            fullSize.insert(f.fileName(), f.size());
            QFile file(f.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            // readLine keeps the line end, so lineSize is one whole record with its terminator.
            lineSize.insert(f.fileName(), file.readLine().size());
        }

        // The seed appears in failure messages and in the final qInfo, so a failing sequence of
        // delays can be repeated.
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        int interrupted = 0;
        for (int i = 0; i < 8; ++i) {
            const QString out = dir_.filePath(QStringLiteral("signals-%1").arg(i));
            QDir().mkpath(out);
            QProcess process;
            process.start(kSigfis, exportArgs(out));
            QVERIFY(process.waitForStarted());
            // bounded excludes its upper end. The floor of 300 keeps the range from 200 non-empty
            // when the complete run took less than that.
            QThread::msleep(random.bounded(qint64(200), std::max<qint64>(duration, 300)));
            // Even runs get SIGTERM and odd runs SIGINT. Runs 3 and 7 (i % 4 == 3) are odd, so
            // they receive SIGINT twice, 5 apart.
            const int signal = i % 2 == 0 ? SIGTERM : SIGINT;
            ::kill(pid_t(process.processId()), signal);
            if (i % 4 == 3) { // a second signal ends it at once
                QThread::msleep(5);
                ::kill(pid_t(process.processId()), signal);
            }
            const bool ended = process.waitForFinished(30000);
            // On timeout the process is killed, so it does not outlive the failed check.
            if (!ended)
                process.kill();
            QVERIFY2(ended,
                     qPrintable(QStringLiteral("run %1 (seed %2) did not end").arg(i).arg(seed)));
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            const int code = process.exitCode();
            // 128 + signal is accepted for a signal that lands before the run began. For example,
            // SIGTERM gives 128 + SIGTERM.
            QVERIFY2(code == 0 || code == 1 || code == 3 || code == 128 + signal,
                     qPrintable(QStringLiteral("run %1: status %2").arg(i).arg(code)));
            if (code == 1) {
                ++interrupted;
                const QString err = QString::fromUtf8(process.readAllStandardError());
                // The interruption message is required only after a single signal. After a second
                // signal the run may end without it.
                QVERIFY2(err.contains(QStringLiteral(u"Geração interrompida a pedido.")) ||
                             i % 4 == 3,
                         qPrintable(err));
            }
            for (const QFileInfo& f : QDir(out).entryInfoList({"*.txt"}, QDir::Files)) {
                QVERIFY2(f.size() <= fullSize.value(f.fileName()),
                         qPrintable(QStringLiteral("%1 in run %2: %3 bytes")
                                        .arg(f.fileName())
                                        .arg(i)
                                        .arg(f.size())));
                // Each file must hold whole records. Files absent from the complete run default to
                // 1, which always passes this check.
                QCOMPARE(f.size() % lineSize.value(f.fileName(), 1), 0);
            }
        }
        qInfo("%d of 8 runs interrupted (seed %u)", interrupted, seed);
    }

    // Two exports into one folder at once: the second is refused (2) naming the folder and the
    // first run's process, and writes nothing, not even its log; the first ends as usual.
    void secondRunIntoAFolderInUseIsRefused()
    {
        const QString out = dir_.filePath("busy");
        QDir().mkpath(out);
        // The second export reads the copied workspace. It can only meet the first one at the
        // folder lock, not at the embedded database.
        const QString other = otherSettings();
        QVERIFY(!other.isEmpty());
        QProcess first;
        QVERIFY(startHoldingTheFolder(first, out, settings_));
        // Held still, the first run keeps the folder for as long as the second one takes.
        ::kill(pid_t(first.processId()), SIGSTOP);
        // Hidden files are listed too, so the lock file and every size count in the comparison.
        const auto listing = [&] {
            QStringList files;
            for (const QFileInfo& f : QDir(out).entryInfoList(QDir::Files | QDir::Hidden))
                files << QStringLiteral("%1 %2").arg(f.fileName()).arg(f.size());
            return files;
        };
        const QStringList before = listing();
        QStringList args = exportArgs(out);
        args[args.indexOf("--settings") + 1] = other;
        const QString secondLog = dir_.filePath("busy-second-LOG.XML");
        args[args.indexOf("--log") + 1] = secondLog;
        const Run second = sigfisRun(args);
        ::kill(pid_t(first.processId()), SIGCONT);

        QCOMPARE(second.exitCode, 2);
        // The refusal must name the folder in native form and the holding process's pid.
        QVERIFY2(second.err.contains(QStringLiteral(u"A pasta %1 já está recebendo os arquivos de "
                                                    u"outra geração (processo %2, programa sigfis")
                                         .arg(QDir::toNativeSeparators(out))
                                         .arg(first.processId())),
                 qPrintable(second.err));
        QVERIFY(second.err.contains(QDir::toNativeSeparators(out + "/.sigfis.lock")));
        // Identical listings and no second log show that the refused run wrote nothing anywhere.
        QCOMPARE(listing(), before);
        QVERIFY(!QFile::exists(secondLog));

        // Once resumed, the first run finishes with its usual 3 and removes its lock file.
        QVERIFY(first.waitForFinished(120000));
        QCOMPARE(first.exitCode(), 3);
        QVERIFY(!QFile::exists(out + "/.sigfis.lock"));
        QVERIFY(QFile::exists(out + "/Orgao.txt"));
    }

    // A run stopped by a signal lets the folder go; one killed outright leaves its lock file,
    // which the next run takes over, its holder being gone.
    void folderOfAnEndedRun_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGKILL") << SIGKILL;
    }
    void folderOfAnEndedRun()
    {
        QFETCH(int, signal);
        // The signal number is part of the folder name, so the two rows never share a folder.
        const QString out = dir_.filePath(QStringLiteral("ended-%1").arg(signal));
        QDir().mkpath(out);
        const QString lock = out + "/.sigfis.lock";
        const QString other = otherSettings();
        QVERIFY(!other.isEmpty());
        QProcess first;
        // Both runs here use the copied workspace.
        QVERIFY(startHoldingTheFolder(first, out, other));
        ::kill(pid_t(first.processId()), signal);
        QVERIFY(first.waitForFinished(30000));
        if (signal == SIGKILL) {
            // SIGKILL gives the process no chance to clean up, so the lock file must remain. The
            // next run must take it over.
            QCOMPARE(first.exitStatus(), QProcess::CrashExit);
            QVERIFY(QFile::exists(lock));
        } else {
            QCOMPARE(first.exitStatus(), QProcess::NormalExit);
            // Interrupted, or done before the signal was seen.
            QVERIFY2(QList<int>({0, 1, 3}).contains(first.exitCode()),
                     qPrintable(QString::number(first.exitCode())));
            // SIGINT may arrive after the run is done, so 0 and 3 are accepted along with 1. In
            // each case the lock must be gone.
            QVERIFY(!QFile::exists(lock));
        }

        QStringList args = exportArgs(out);
        args[args.indexOf("--settings") + 1] = other;
        const Run next = sigfisRun(args);
        // The next run proceeds with 3 whether the lock file was left behind or not, and it
        // removes the lock when done.
        QVERIFY2(next.exitCode == 3, qPrintable(next.err));
        QVERIFY(!QFile::exists(lock));
    }

    void missingDatabaseEndsWithStatusOne()
    {
        QTemporaryDir other;
        QFile ini(other.filePath("vesk.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The ini names only the year and a database folder. The folder is the empty temporary
        // directory, so no database is found there.
        ini.write("[VESK]\r\nAno=2011\r\nCaminho_Base_Dados=" + other.path().toUtf8() + "/\r\n");
        ini.close();
        const Run run = sigfisRun({"export", "--settings", ini.fileName(), "--month", "03",
                                   "--entity", "1", "--out", other.path()});
        // A missing database ends with 1, not the 2 of refused arguments.
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains(QStringLiteral(
            u"Base de Dados do sistema não encontrada !!! O Sistema será finalizado.")));
    }

    void checkUnitsFindsTheCarriedOverUnit()
    {
        const Run run = sigfisRun({"check-units", "--settings", settings_});
        // The demo carries a unit over from a former year. check-units reports it and ends with 3.
        QCOMPARE(run.exitCode, 3);
        QVERIFY(run.out.contains(
            QStringLiteral(u"CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL")));
    }

    // Last: it removes a reference table from the workspace.
    void missingReferenceTableIsRefused()
    {
        // Deleting the reference table changes the shared workspace for good, so this slot must
        // stay last in declaration order.
        QVERIFY(QFile::remove(workspace_ + "/VESK_8/REFBAS/PLANO_CONTAS_RJ.XML"));
        const QString out = dir_.filePath("noref");
        QDir().mkpath(out);
        const Run run = sigfisRun(exportArgs(out));
        QCOMPARE(run.exitCode, 2);
        // The refusal names the missing table by its quoted label. No file may appear in the
        // output folder.
        QVERIFY(run.err.contains(QStringLiteral(u"\"ELENCO DE CONTA CONTÁBIL\"")));
        QVERIFY(QDir(out).entryList(QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestExportCommand)
#include "tst_export.moc"
