// The command line's export, sequence and check-units on a demo workspace: the files, the
// error log and the exit statuses other tools rely on.

#include "data/Table.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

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
