// The command line's export, sequence and check-units on a demo workspace: the files, the
// error log and the exit statuses other tools rely on.

#include "data/Table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

const QString kSigfis = QStringLiteral(SIGFIS_BINARY_DIR "/src/sigfis");

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run sigfisRun(const QStringList& arguments)
{
    QProcess process;
    process.start(kSigfis, arguments);
    Run result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

class TestExportCommand : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString workspace_;
    QString settings_;

    QStringList exportArgs(const QString& out, const QStringList& more = {}) const
    {
        return QStringList{"export", "--settings", settings_, "--month", "03", "--entity", "1",
                           "--out", out, "--log", out + "/LOG_ERROS.XML"} + more;
    }

private Q_SLOTS:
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
        const Run run = sigfisRun(exportArgs(out));
        // The demo year holds deliberate faults: files written, errors logged.
        QCOMPARE(run.exitCode, 3);
        QVERIFY(run.out.contains("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
        for (const char* file : {"Orgao.txt", "UnidOrca.txt", "Programa.txt", "ProjAtv.txt",
                                 "Programappa.txt", "Fonte.txt", "EspRec.txt", "EspDesp.txt"})
            QVERIFY2(QFile::exists(out + "/" + file), file);
        sigfis::Table log;
        log.load(out + "/LOG_ERROS.XML", {"SEQ", "TIPO", "ID", "ERRO", "SOLUCAO"});
        QVERIFY(log.rowCount() > 0);
        QVERIFY(log.locate("ID", QStringLiteral("0190")).has_value());   // source without court code

        const Run sequence = sigfisRun({"sequence", "--dir", out});
        QCOMPARE(sequence.exitCode, 0);
        QVERIFY(sequence.out.indexOf("Orgao.txt          |") < sequence.out.indexOf("Fonte.txt          |"));
    }

    void onlyTheChosenFiles()
    {
        const QString out = dir_.filePath("only");
        QDir().mkpath(out);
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
        QTest::newRow("month 13") << exportArgs(out).replaceInStrings(QRegularExpression("^03$"), "13")
                                  << 2 << "--month must be 01 to 12";
        QStringList entity = exportArgs(out);
        entity[entity.indexOf("--entity") + 1] = "1 OR 1=1";
        QTest::newRow("entity not a number") << entity << 2
                                             << QStringLiteral(u"A Entidade Contábil deve ser um número inteiro!");
        QTest::newRow("missing folder") << exportArgs(dir_.filePath("nowhere")) << 2
                                        << QStringLiteral(u"Local onde o Arquivo será gerado Inexistente!");
        QStringList noDestination = exportArgs(out);
        noDestination[noDestination.indexOf("--entity") + 1] = "2";
        QTest::newRow("entity 2 without destination") << noDestination << 2
                                                      << "Escolha uma Unidade de Destino!";
        QStringList unknownDestination = noDestination;
        unknownDestination << "--destination" << "NO-SUCH-DESTINATION-CODE";
        QTest::newRow("unknown destination") << unknownDestination << 2
                                             << QStringLiteral(u"Unidade Destino não encontrada");
        QStringList longDestination = noDestination;
        longDestination << "--destination" << QString(300, u'9');
        QTest::newRow("destination longer than any code") << longDestination << 2
                                                          << QStringLiteral(u"Unidade Destino não encontrada");
        for (const char* date : {"31/02/2011", "2011-03-01", "1/3/2011", "01/13/2011", "aa/bb/cccc"})
            QTest::newRow(qPrintable(QStringLiteral("mandate start %1").arg(date)))
                << exportArgs(out, {"--mandate-start", date}) << 2
                << "--mandate-start must be a valid date dd/mm/yyyy";
        QTest::newRow("empty file list") << exportArgs(out, {"--files", ""}) << 2 << "--files names no file";
        QTest::newRow("file list of commas") << exportArgs(out, {"--files", ", ,"}) << 2
                                             << "--files names no file";
        QStringList logOverDatabase = exportArgs(out);
        logOverDatabase[logOverDatabase.indexOf("--log") + 1] =
            workspace_ + "/VESK_8/ARQ2011/VESK2011.FDB";
        QTest::newRow("log over the database") << logOverDatabase << 2
                                               << QStringLiteral(u"não é um log de erros");
        QStringList logOverAFile = exportArgs(out, {"--files", "Orgao.txt"});
        logOverAFile[logOverAFile.indexOf("--log") + 1] = out + "/Orgao.txt";
        QTest::newRow("log over a file of the run") << logOverAFile << 2
                                                    << QStringLiteral(u"é um dos arquivos desta geração");
        QStringList logOverDevice = exportArgs(out);
        logOverDevice[logOverDevice.indexOf("--log") + 1] = "/dev/full";
        QTest::newRow("log over a device") << logOverDevice << 2
                                           << QStringLiteral(u"não é um arquivo comum");
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QDir().mkpath(dir_.filePath("refused"));
        const Run run = sigfisRun(arguments);
        QCOMPARE(run.exitCode, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(QDir(dir_.filePath("refused")).entryList(QDir::Files).isEmpty());
        // The year's database is still whole.
        QVERIFY(QFileInfo(workspace_ + "/VESK_8/ARQ2011/VESK2011.FDB").size() > 100000);
        QVERIFY(QFileInfo("/dev/full").isFile() == false);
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
        QVERIFY(written.contains("S\xE3o Jo\xE3o \xE7"));   // code page 1252

        for (const char* form : {"cp1252", "utf8"}) {
            if (qstrcmp(form, "utf8") == 0) {
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(QString::fromLatin1(written).toUtf8());
                file.close();
            }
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
        const Run complete = sigfisRun(exportArgs(full));
        const qint64 duration = clock.elapsed();
        QCOMPARE(complete.exitCode, 3);
        QHash<QString, qint64> fullSize;
        QHash<QString, qint64> lineSize;
        for (const QFileInfo& f : QDir(full).entryInfoList({"*.txt"}, QDir::Files)) {
            fullSize.insert(f.fileName(), f.size());
            QFile file(f.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            lineSize.insert(f.fileName(), file.readLine().size());
        }

        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        int interrupted = 0;
        for (int i = 0; i < 8; ++i) {
            const QString out = dir_.filePath(QStringLiteral("signals-%1").arg(i));
            QDir().mkpath(out);
            QProcess process;
            process.start(kSigfis, exportArgs(out));
            QVERIFY(process.waitForStarted());
            QThread::msleep(random.bounded(qint64(200), std::max<qint64>(duration, 300)));
            const int signal = i % 2 == 0 ? SIGTERM : SIGINT;
            ::kill(pid_t(process.processId()), signal);
            if (i % 4 == 3) {   // a second signal ends it at once
                QThread::msleep(5);
                ::kill(pid_t(process.processId()), signal);
            }
            const bool ended = process.waitForFinished(30000);
            if (!ended)
                process.kill();
            QVERIFY2(ended, qPrintable(QStringLiteral("run %1 (seed %2) did not end").arg(i).arg(seed)));
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            const int code = process.exitCode();
            QVERIFY2(code == 0 || code == 1 || code == 3 || code == 128 + signal,
                     qPrintable(QStringLiteral("run %1: status %2").arg(i).arg(code)));
            if (code == 1) {
                ++interrupted;
                const QString err = QString::fromUtf8(process.readAllStandardError());
                QVERIFY2(err.contains(QStringLiteral(u"Geração interrompida a pedido.")) ||
                             i % 4 == 3,
                         qPrintable(err));
            }
            for (const QFileInfo& f : QDir(out).entryInfoList({"*.txt"}, QDir::Files)) {
                QVERIFY2(f.size() <= fullSize.value(f.fileName()),
                         qPrintable(QStringLiteral("%1 in run %2: %3 bytes").arg(f.fileName()).arg(i).arg(f.size())));
                QCOMPARE(f.size() % lineSize.value(f.fileName(), 1), 0);
            }
        }
        qInfo("%d of 8 runs interrupted (seed %u)", interrupted, seed);
    }

    void missingDatabaseEndsWithStatusOne()
    {
        QTemporaryDir other;
        QFile ini(other.filePath("vesk.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[VESK]\r\nAno=2011\r\nCaminho_Base_Dados=" + other.path().toUtf8() + "/\r\n");
        ini.close();
        const Run run = sigfisRun({"export", "--settings", ini.fileName(), "--month", "03",
                                   "--entity", "1", "--out", other.path()});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains(QStringLiteral(u"Base de Dados do sistema não encontrada !!! O Sistema será finalizado.")));
    }

    void checkUnitsFindsTheCarriedOverUnit()
    {
        const Run run = sigfisRun({"check-units", "--settings", settings_});
        QCOMPARE(run.exitCode, 3);
        QVERIFY(run.out.contains(QStringLiteral(u"CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL")));
    }

    // Last: it removes a reference table from the workspace.
    void missingReferenceTableIsRefused()
    {
        QVERIFY(QFile::remove(workspace_ + "/VESK_8/REFBAS/PLANO_CONTAS_RJ.XML"));
        const QString out = dir_.filePath("noref");
        QDir().mkpath(out);
        const Run run = sigfisRun(exportArgs(out));
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains(QStringLiteral(u"\"ELENCO DE CONTA CONTÁBIL\"")));
        QVERIFY(QDir(out).entryList(QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestExportCommand)
#include "tst_export.moc"
