/*
 * Runs the built sigfis program as a child process and checks its paths command end to end through
 * exit code, standard output and standard error. Each test writes a CP1252 settings file into a
 * temporary folder. The program finds it either through --settings or as a file beside a copy of
 * the program. The run helper collects output only after the process has ended, so tests compare
 * whole outputs byte for byte. initTestCase checks first that the binary exists, since every test
 * starts it.
 */
#include "app/text/Cp1252.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Built from a build-time macro, so the tests always start the program of the same build tree.
const QString kSigfis = QStringLiteral(SIGFIS_BINARY_DIR "/src/sigfis");

struct Run {
    // Stays -1 when the process times out or does not exit normally, a value no test accepts.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the program, optionally in workingFolder, and waits up to 30 seconds for it to finish.
// The two output channels are read separately, as QProcess keeps them apart by default. A crash or
// timeout returns a Run with exitCode -1 and empty outputs.
Run run(const QString& program, const QStringList& arguments, const QString& workingFolder = {})
{
    QProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Encodes as CP1252 and truncates any earlier content. The program must decode non-ASCII folder
// names such as "Ações" from that encoding.
void writeSettings(const QString& path, const QString& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(sigfis::cp1252::encode(text)) >= 0);
}

} // namespace

class TestPathsCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Stops the whole run at once, naming the path, when the program is missing or not executable.
    void initTestCase() { QVERIFY2(QFileInfo(kSigfis).isExecutable(), qPrintable(kSigfis)); }

    // Asks for four kinds in one call and expects one line per kind, in the order asked. With
    // Ano=2011, B gives ARQ2011 under the base folder and lower-case da2 gives ARQ2009. RD gives
    // REFBAS inside the base folder, and EXE gives the base folder itself.
    void printsOneFolderPerKind()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral(u"Ações/VESK_8/"));
        const QString ini = dir.filePath(QStringLiteral("vesk.ini"));
        writeSettings(ini, QStringLiteral("[VESK]\r\nAno=2011\r\nCaminho_Base_Dados=") + base +
                               QStringLiteral("\r\n"));
        const Run r = run(kSigfis, {QStringLiteral("paths"), QStringLiteral("--settings"), ini,
                                    QStringLiteral("B"), QStringLiteral("da2"),
                                    QStringLiteral("RD"), QStringLiteral("EXE")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray());
        // The base folder without its trailing slash, so the expected lines can append "/REFBAS/"
        // and "/".
        const QString root = dir.filePath(QStringLiteral(u"Ações/VESK_8"));
        const QString expected = base + QStringLiteral("ARQ2011/\n") + base +
                                 QStringLiteral("ARQ2009/\n") + root +
                                 QStringLiteral("/REFBAS/\n") + root + QStringLiteral("/\n");
        // Output is compared as UTF-8 although the settings were CP1252, so the accented folder
        // name must be converted, not copied as raw bytes.
        QCOMPARE(r.out, expected.toUtf8());
    }

    // The {dir} and {ini} placeholders stand for the temporary folder and the settings file. Their
    // real paths are known only inside the test function.
    void failureIsExitOneWithTheMessage_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder that cannot be made")
            << QStringLiteral("[VESK]\r\nAno=2011\r\nCaminho_Base_Dados={dir}/nada/\r\n") << "DE"
            << QStringLiteral(u"Não é possível criar o diretório: {dir}/nada/ARQ2011/EXPORTA/\n");
        QTest::newRow("year that is not a number")
            << QStringLiteral("[VESK]\r\nAno=abc\r\nCaminho_Base_Dados={dir}/\r\n") << "DA"
            << QStringLiteral(u"'abc' não é um valor inteiro válido (chave \"Ano\" de {ini})\n");
    }
    // Every row must end with exit code 1, empty standard output and exactly the expected one-line
    // message on standard error.
    void failureIsExitOneWithTheMessage()
    {
        QFETCH(QString, ini);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("vesk.ini"));
        // QString::replace edits the fetched copy in place and returns it, so the settings file
        // gets the real temporary path.
        writeSettings(settings, ini.replace(QStringLiteral("{dir}"), dir.path()));
        // A kind that works comes first: nothing is printed when any kind fails.
        const Run r = run(kSigfis, {QStringLiteral("paths"), QStringLiteral("--settings"), settings,
                                    QStringLiteral("B"), kind});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QByteArray());
        // The message placeholders are filled the same way before the comparison, because the
        // program prints full paths.
        message.replace(QStringLiteral("{dir}"), dir.path())
            .replace(QStringLiteral("{ini}"), settings);
        QCOMPARE(QString::fromUtf8(r.err), message);
    }

    // Each row is a malformed command line, and badUsage expects the same handling for all of
    // them.
    void badUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{QStringLiteral("nope")};
        QTest::newRow("no kind") << QStringList{QStringLiteral("paths")};
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("paths"), QStringLiteral("--bogus"), QStringLiteral("B")};
        QTest::newRow("settings without a file")
            << QStringList{QStringLiteral("paths"), QStringLiteral("--settings")};
    }
    // Usage errors exit with 2, which is distinct from the 1 used for failures while computing
    // paths. The usage text, starting "Uso: ", goes to standard error.
    void badUsage()
    {
        QFETCH(QStringList, arguments);
        const Run r = run(kSigfis, arguments);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QByteArray());
        QVERIFY(r.err.contains("Uso: "));
        // In Portuguese, Qt's own parser messages included.
        QVERIFY2(!r.err.contains("Usage") && !r.err.contains("Unknown") &&
                     !r.err.contains("Missing"),
                 r.err.constData());
    }

    void help_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("mentions");
        QTest::newRow("program") << QStringList{QStringLiteral("--help")} << QByteArray("paths");
        QTest::newRow("paths") << QStringList{QStringLiteral("paths"), QStringLiteral("--help")}
                               << QByteArray("--settings <ARQUIVO>");
    }
    // Help is normal output: exit code 0, text on standard output and nothing on standard error.
    // Program-level help must name the paths command, and command-level help must show its
    // --settings option.
    void help()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, mentions);
        const Run r = run(kSigfis, arguments);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(mentions), r.out.constData());
        QCOMPARE(r.err, QByteArray());
    }

    // Without --settings the file beside the program is read, found under any case of its name.
    void settingsBesideTheProgramByDefault()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("bin/sigfis"));
        // The program is copied into its own bin folder so that the settings file beside it is the
        // only one it can find.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
        QVERIFY(QFile::copy(kSigfis, program));
        // The copy takes the built binary's permissions so that it can be started.
        QVERIFY(QFile::setPermissions(program, QFile::permissions(kSigfis)));
        // The upper-case file name and the lower-case section and keys check that case does not
        // matter for either.
        writeSettings(dir.filePath(QStringLiteral("bin/VESK.INI")),
                      QStringLiteral("[vesk]\r\nano=2011\r\nservidor=srv01\r\n"
                                     "so_servidor=LINUX\r\ncaminho_base_dados=/dados/VESK_8/\r\n"));
        // Run from another folder so the working folder cannot be what is read.
        const Run r =
            run(program, {QStringLiteral("paths"), QStringLiteral("b")}, QDir::tempPath());
        QCOMPARE(r.exitCode, 0);
        // With servidor and so_servidor set, the path is prefixed with "srv01:". The lower-case
        // kind b is accepted like B.
        QCOMPARE(r.out, QByteArray("srv01:/dados/VESK_8/ARQ2011/\n"));
    }
};

// Runs the tests under a QCoreApplication. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPathsCommand)
#include "tst_paths.moc"
