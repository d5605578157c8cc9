/*
 * Checks how folder kinds become paths. suiteFolder takes a kind code, the SuiteSettings parsed
 * from INI text and the workstation's separator, and returns the path plus any folder to create;
 * DEVOLVE_CAMINHO rereads the settings file named in a PathContext on every call, makes that
 * folder and returns the path. A non-blank Servidor key selects server mode, where server-side
 * paths are the server name, a colon and the server path, using '/' when SO_Servidor is exactly
 * LINUX and '\' otherwise. Year-relative kinds subtract from Ano and throw AppError when it is not
 * a whole number. productRoot trims a path at the product folder name.
 */
#include "app/AppError.h"
#include "app/IniFile.h"
#include "app/Paths.h"
#include "app/text/Cp1252.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;

namespace {

// Encodes the INI text as code page 1252 bytes and parses it as a file would be, so the tables can
// be written as readable strings ending lines with '\n'.
SuiteSettings settingsFrom(const QString& ini)
{
    return SuiteSettings::fromIni(IniFile::fromBytes(cp1252::encode(ini)));
}

// Writes the text with CR LF line ends in code page 1252, truncating earlier content, so each call
// fully replaces the settings.
void writeSettings(const QString& path, const QString& ini)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(cp1252::encode(
                QString(ini).replace(QStringLiteral("\n"), QStringLiteral("\r\n")))) >= 0);
}

// Server on Windows, workstation on Windows; the REFBAS keys are absent and take their defaults.
const QString kServerWindows = QStringLiteral("[VESK]\n"
                                              "Ano=2011\n"
                                              "Servidor=srv01\n"
                                              "Caminho_Base_Dados=D:\\vesk_8\\Dados\\\n"
                                              "Diretorio_Servidor=\\\\srv01\\VESK_8\\\n");
// Server on Linux, workstation with "/"; the REFBAS keys are all set.
const QString kServerLinux = QStringLiteral("[VESK]\n"
                                            "Ano=2011\n"
                                            "Servidor=srv01\n"
                                            "SO_Servidor=LINUX\n"
                                            "Caminho_Base_Dados=/dados/VESK_8/\n"
                                            "Diretorio_Servidor=/mnt/srv01/VESK_8/\n"
                                            "ServidorREFBAS=srvref\n"
                                            "Caminho_Base_Dados_REFBAS=/refbas/base\n"
                                            "Diretorio_Servidor_REFBAS=/mnt/refbas/Vesk_8/x/\n");
// Local mode; the server and REFBAS keys are set but play no part.
const QString kLocalWindows = QStringLiteral("[VESK]\n"
                                             "Ano=2011\n"
                                             "Caminho_Base_Dados=C:\\Vesk_8\\\n"
                                             "Diretorio_Servidor=\\\\nada\\\n"
                                             "ServidorREFBAS=outro\n"
                                             "Caminho_Base_Dados_REFBAS=E:\\x\\\n"
                                             "Diretorio_Servidor_REFBAS=\\\\outro\\VESK_8\\\n");
// Local mode on a '/' system with only a base path; its lower-case product folder name is kept as
// written in data paths and upper-cased only where productRoot is used.
const QString kLocalUnix = QStringLiteral("[VESK]\n"
                                          "Ano=2011\n"
                                          "Caminho_Base_Dados=/home/u/vesk_8/dados/\n");

// Adds one row; created defaults to empty, meaning the kind has no folder to make, and the
// separator character becomes a one-character string to fit its column.
void addRow(const char* name, const QString& ini, QChar separator, const QString& kind,
            const QString& path, const QString& created = {})
{
    QTest::newRow(name) << ini << QString(separator) << kind << path << created;
}

} // namespace

class TestPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void productRoot_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("root");
        // The match ignores case, the name comes back in upper case and everything after it is cut
        // off, trailing separator included.
        QTest::newRow("lower case") << "C:\\vesk_8\\Dados\\"
                                    << "C:\\VESK_8";
        QTest::newRow("unix") << "/dados/VESK_8/"
                              << "/dados/VESK_8";
        // Matching is by text, not by whole folder names, so a hit at the start of a longer folder
        // name already ends the root.
        QTest::newRow("first occurrence") << "/a/Vesk_8x/vesk_8/"
                                          << "/a/VESK_8";
        QTest::newRow("ends with it") << "\\\\srv\\vesk_8"
                                      << "\\\\srv\\VESK_8";
        // Without the name the path comes back unchanged, trailing separator included.
        QTest::newRow("absent: whole path") << "D:\\Suite\\"
                                            << "D:\\Suite\\";
        QTest::newRow("empty") << ""
                               << "";
    }
    void productRoot()
    {
        QFETCH(QString, path);
        QFETCH(QString, root);
        QCOMPARE(sigfis::productRoot(path), root);
    }

    // Every kind in both modes, with "\" and "/" on the workstation.
    void rules_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("created");

        {
            // Server mode on Windows: W is the shared folder as seen from the workstation, C the
            // server's own base path and SC that path behind the server name and a colon.
            const QString& i = kServerWindows;
            const QChar s = u'\\';
            const QString W = QStringLiteral("\\\\srv01\\VESK_8\\");
            const QString C = QStringLiteral("D:\\vesk_8\\Dados\\");
            const QString SC = QStringLiteral("srv01:") + C;
            // D-kinds use the shared folder and B-kinds the server path, each followed by ARQ and
            // the year; a number n after DA or BA, or inside BnA, subtracts n years and a bare DA
            // or BA subtracts one, so DA3 gives 2011 - 3 = ARQ2008.
            addRow("server \\ D", i, s, "D", W + "ARQ2011\\");
            addRow("server \\ B", i, s, "B", SC + "ARQ2011\\");
            addRow("server \\ DA", i, s, "DA", W + "ARQ2010\\");
            addRow("server \\ DA1", i, s, "DA1", W + "ARQ2010\\");
            addRow("server \\ DA3", i, s, "DA3", W + "ARQ2008\\");
            addRow("server \\ BA", i, s, "BA", SC + "ARQ2010\\");
            addRow("server \\ BA2", i, s, "BA2", SC + "ARQ2009\\");
            addRow("server \\ B2A", i, s, "B2A", SC + "ARQ2009\\");
            addRow("server \\ B3A", i, s, "B3A", SC + "ARQ2008\\");
            addRow("server \\ B4A", i, s, "B4A", SC + "ARQ2007\\");
            // With no REFBAS keys, RD takes the product root of the shared folder and RB the
            // server name plus the product root of the base path, each followed by REFBAS; the
            // kind matches in any case.
            addRow("server \\ RD", i, s, "RD", "\\\\srv01\\VESK_8\\REFBAS\\");
            addRow("server \\ rd", i, s, "rd", "\\\\srv01\\VESK_8\\REFBAS\\");
            addRow("server \\ RB", i, s, "RB", "srv01:D:\\VESK_8\\REFBAS\\");
            // BK, BKA and BKT use the server path with no server name in front.
            addRow("server \\ BK", i, s, "BK", C + "ARQ2011\\");
            addRow("server \\ BKA", i, s, "BKA", C + "ARQ2010\\");
            addRow("server \\ BKT", i, s, "BKT", C + "ARQ2011\\TEMP\\");
            // For BKAD the returned and created folder are the same; BKAB returns the server path
            // but the folder is made through the share, and TPB pairs with TPD the same way.
            addRow("server \\ BKAD", i, s, "BKAD", W + "ARQ2011\\BCK\\", W + "ARQ2011\\BCK\\");
            addRow("server \\ BKAB", i, s, "BKAB", C + "ARQ2011\\BCK\\", W + "ARQ2011\\BCK\\");
            addRow("server \\ AP", i, s, "AP", W);
            addRow("server \\ TPD", i, s, "TPD", W + "ARQ2011\\TEMP\\", W + "ARQ2011\\TEMP\\");
            addRow("server \\ TPB", i, s, "TPB", C + "ARQ2011\\TEMP\\", W + "ARQ2011\\TEMP\\");
            addRow("server \\ DE", i, s, "DE", W + "ARQ2011\\EXPORTA\\", W + "ARQ2011\\EXPORTA\\");
            addRow("server \\ DI", i, s, "DI", W + "ARQ2011\\IMPORTA\\", W + "ARQ2011\\IMPORTA\\");
            addRow("server \\ RTM", i, s, "RTM", W + "RTM\\", W + "RTM\\");
            // EXE is the product root of the shared folder with a separator added.
            addRow("server \\ EXE", i, s, "EXE", "\\\\srv01\\VESK_8\\");
            // Unknown or empty kinds give an empty path in server mode and nothing to create.
            addRow("server \\ unknown", i, s, "XYZ", "");
            addRow("server \\ empty kind", i, s, "", "");
        }
        {
            // SO_Servidor=LINUX makes every server-side path use '/', and the REFBAS keys are set,
            // so RD and RB are built from them instead of the defaults.
            const QString& i = kServerLinux;
            const QChar s = u'/';
            const QString W = QStringLiteral("/mnt/srv01/VESK_8/");
            const QString C = QStringLiteral("/dados/VESK_8/");
            const QString SC = QStringLiteral("srv01:") + C;
            addRow("server / D", i, s, "D", W + "ARQ2011/");
            addRow("server / B", i, s, "B", SC + "ARQ2011/");
            addRow("server / da", i, s, "da", W + "ARQ2010/");
            addRow("server / DA2", i, s, "DA2", W + "ARQ2009/");
            addRow("server / ba", i, s, "ba", SC + "ARQ2010/");
            addRow("server / BA2", i, s, "BA2", SC + "ARQ2009/");
            addRow("server / B2A", i, s, "B2A", SC + "ARQ2009/");
            addRow("server / B3A", i, s, "b3a", SC + "ARQ2008/");
            addRow("server / B4A", i, s, "B4A", SC + "ARQ2007/");
            // RD cuts the REFBAS share at its product root, dropping the folder that follows it.
            addRow("server / RD", i, s, "RD", "/mnt/refbas/VESK_8/REFBAS/");
            // RB joins ServidorREFBAS, a colon and the REFBAS base path, then adds '/', REFBAS and
            // '/'.
            addRow("server / RB", i, s, "RB", "srvref:/refbas/base/REFBAS/");
            addRow("server / BK", i, s, "BK", C + "ARQ2011/");
            addRow("server / BKA", i, s, "BKA", C + "ARQ2010/");
            addRow("server / BKT", i, s, "BKT", C + "ARQ2011/TEMP/");
            addRow("server / BKAD", i, s, "BKAD", W + "ARQ2011/BCK/", W + "ARQ2011/BCK/");
            addRow("server / BKAB", i, s, "bkab", C + "ARQ2011/BCK/", W + "ARQ2011/BCK/");
            addRow("server / AP", i, s, "AP", W);
            addRow("server / TPD", i, s, "TPD", W + "ARQ2011/TEMP/", W + "ARQ2011/TEMP/");
            addRow("server / TPB", i, s, "TPB", C + "ARQ2011/TEMP/", W + "ARQ2011/TEMP/");
            addRow("server / DE", i, s, "DE", W + "ARQ2011/EXPORTA/", W + "ARQ2011/EXPORTA/");
            addRow("server / DI", i, s, "DI", W + "ARQ2011/IMPORTA/", W + "ARQ2011/IMPORTA/");
            addRow("server / RTM", i, s, "rtm", W + "RTM/", W + "RTM/");
            // EXE still comes from Diretorio_Servidor, not from the REFBAS share.
            addRow("server / EXE", i, s, "EXE", "/mnt/srv01/VESK_8/");
            addRow("server / unknown", i, s, "BKX", "");
        }
        {
            // A Windows server seen from a "/" workstation: each side keeps its separator.
            const QString i = QStringLiteral("[VESK]\nAno=2011\nServidor=srv01\n"
                                             "Caminho_Base_Dados=D:\\VESK_8\\\n"
                                             "Diretorio_Servidor=/mnt/srv01/VESK_8/\n");
            // Without SO_Servidor the server side keeps '\' even on a '/' workstation, while
            // D-kinds follow the workstation separator.
            addRow("mixed B", i, u'/', "B", "srv01:D:\\VESK_8\\ARQ2011\\");
            addRow("mixed D", i, u'/', "D", "/mnt/srv01/VESK_8/ARQ2011/");
            addRow("mixed TPB", i, u'/', "TPB", "D:\\VESK_8\\ARQ2011\\TEMP\\",
                   "/mnt/srv01/VESK_8/ARQ2011/TEMP/");
            addRow("mixed RB", i, u'/', "RB", "srv01:D:\\VESK_8\\REFBAS\\");
            addRow("mixed RD", i, u'/', "RD", "/mnt/srv01/VESK_8/REFBAS/");
        }
        {
            // Local mode: every data kind resolves against Caminho_Base_Dados as written, so B, D
            // and BK give the same folder.
            const QString& i = kLocalWindows;
            const QChar s = u'\\';
            const QString C = QStringLiteral("C:\\Vesk_8\\");
            const QString refbas = QStringLiteral("C:\\VESK_8\\REFBAS\\");
            addRow("local \\ B", i, s, "B", C + "ARQ2011\\");
            addRow("local \\ D", i, s, "D", C + "ARQ2011\\");
            addRow("local \\ BK", i, s, "BK", C + "ARQ2011\\");
            addRow("local \\ DA", i, s, "DA", C + "ARQ2010\\");
            addRow("local \\ DA3", i, s, "DA3", C + "ARQ2008\\");
            addRow("local \\ BA", i, s, "BA", C + "ARQ2010\\");
            addRow("local \\ BA2", i, s, "BA2", C + "ARQ2009\\");
            addRow("local \\ B2A", i, s, "B2A", C + "ARQ2009\\");
            addRow("local \\ B3A", i, s, "B3A", C + "ARQ2008\\");
            addRow("local \\ B4A", i, s, "B4A", C + "ARQ2007\\");
            addRow("local \\ AP", i, s, "AP", C);
            addRow("local \\ BKAD", i, s, "BKAD", C + "ARQ2011\\BCK\\", C + "ARQ2011\\BCK\\");
            addRow("local \\ BKAB", i, s, "BKAB", C + "ARQ2011\\BCK\\", C + "ARQ2011\\BCK\\");
            addRow("local \\ TPD", i, s, "TPD", C + "ARQ2011\\TEMP\\", C + "ARQ2011\\TEMP\\");
            addRow("local \\ TPB", i, s, "TPB", C + "ARQ2011\\TEMP\\", C + "ARQ2011\\TEMP\\");
            addRow("local \\ DE", i, s, "DE", C + "ARQ2011\\EXPORTA\\", C + "ARQ2011\\EXPORTA\\");
            addRow("local \\ DI", i, s, "DI", C + "ARQ2011\\IMPORTA\\", C + "ARQ2011\\IMPORTA\\");
            addRow("local \\ RTM", i, s, "RTM", C + "RTM\\", C + "RTM\\");
            // EXE and the REFBAS default come from the product root of the base path, upper-cased
            // there while the base path itself keeps its mixed case.
            addRow("local \\ EXE", i, s, "EXE", "C:\\VESK_8\\");
            addRow("local \\ RD", i, s, "RD", refbas);
            addRow("local \\ RB", i, s, "RB", refbas);
            // In local mode BKA, BKT and unknown kinds all fall back to the REFBAS folder instead
            // of an empty path.
            addRow("local \\ BKA", i, s, "BKA", refbas);
            addRow("local \\ BKT", i, s, "BKT", refbas);
            addRow("local \\ unknown", i, s, "XYZ", refbas);
        }
        {
            const QString& i = kLocalUnix;
            const QChar s = u'/';
            const QString C = QStringLiteral("/home/u/vesk_8/dados/");
            const QString refbas = QStringLiteral("/home/u/VESK_8/REFBAS/");
            addRow("local / B", i, s, "b", C + "ARQ2011/");
            addRow("local / D", i, s, "d", C + "ARQ2011/");
            addRow("local / BK", i, s, "BK", C + "ARQ2011/");
            addRow("local / DA1", i, s, "DA1", C + "ARQ2010/");
            // The count has no cap: DA10 gives 2011 - 10 = ARQ2001.
            addRow("local / DA10", i, s, "DA10", C + "ARQ2001/");
            addRow("local / BA", i, s, "BA", C + "ARQ2010/");
            addRow("local / BA3", i, s, "ba3", C + "ARQ2008/");
            addRow("local / B2A", i, s, "B2A", C + "ARQ2009/");
            addRow("local / B3A", i, s, "B3A", C + "ARQ2008/");
            addRow("local / B4A", i, s, "B4A", C + "ARQ2007/");
            addRow("local / AP", i, s, "ap", C);
            addRow("local / BKAD", i, s, "BKAD", C + "ARQ2011/BCK/", C + "ARQ2011/BCK/");
            addRow("local / BKAB", i, s, "BKAB", C + "ARQ2011/BCK/", C + "ARQ2011/BCK/");
            addRow("local / TPD", i, s, "TPD", C + "ARQ2011/TEMP/", C + "ARQ2011/TEMP/");
            addRow("local / TPB", i, s, "TPB", C + "ARQ2011/TEMP/", C + "ARQ2011/TEMP/");
            addRow("local / DE", i, s, "DE", C + "ARQ2011/EXPORTA/", C + "ARQ2011/EXPORTA/");
            addRow("local / DI", i, s, "DI", C + "ARQ2011/IMPORTA/", C + "ARQ2011/IMPORTA/");
            addRow("local / RTM", i, s, "RTM", C + "RTM/", C + "RTM/");
            addRow("local / EXE", i, s, "EXE", "/home/u/VESK_8/");
            addRow("local / RD", i, s, "rd", refbas);
            addRow("local / RB", i, s, "RB", refbas);
            addRow("local / BKA", i, s, "BKA", refbas);
            addRow("local / BKT", i, s, "BKT", refbas);
            addRow("local / unknown", i, s, "ZZ", refbas);
            // Even an empty kind falls back to the REFBAS folder in local mode.
            addRow("local / empty kind", i, s, "", refbas);
        }
    }
    void rules()
    {
        QFETCH(QString, ini);
        QFETCH(QString, separator);
        QFETCH(QString, kind);
        QFETCH(QString, path);
        QFETCH(QString, created);
        // The separator column holds one character; only that character is passed on.
        const SuiteFolder folder = suiteFolder(kind, settingsFrom(ini), separator.at(0));
        QCOMPARE(folder.path, path);
        QCOMPARE(folder.folderToCreate, created);
    }

    void examplesAndEdgeCases_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("created");

        // A Linux server side seen from a '\' workstation: B uses '/', D and RD use '\'.
        const QString example = QStringLiteral("[VESK]\nAno=2011\nServidor=srv01\n"
                                               "SO_Servidor=LINUX\n"
                                               "Caminho_Base_Dados=/dados/VESK_8/\n"
                                               "Diretorio_Servidor=\\\\srv01\\VESK_8\\\n");
        addRow("example server B", example, u'\\', "B", "srv01:/dados/VESK_8/ARQ2011/");
        addRow("example server D", example, u'\\', "D", "\\\\srv01\\VESK_8\\ARQ2011\\");
        addRow("example server RD", example, u'\\', "RD", "\\\\srv01\\VESK_8\\REFBAS\\");
        const QString local = QStringLiteral("[VESK]\nAno=2011\nCaminho_Base_Dados=C:\\VESK_8\\\n");
        addRow("example local B", local, u'\\', "B", "C:\\VESK_8\\ARQ2011\\");
        addRow("example local D", local, u'\\', "D", "C:\\VESK_8\\ARQ2011\\");
        addRow("example local RD", local, u'\\', "RD", "C:\\VESK_8\\REFBAS\\");

        const QString lowerLinux = QStringLiteral("[VESK]\nAno=2011\nServidor=srv01\n"
                                                  "SO_Servidor=linux\n"
                                                  "Caminho_Base_Dados=/dados/VESK_8/\n");
        // The SO_Servidor check is case-sensitive: "linux" leaves the server separator at '\', so
        // the '/' base path ends with ARQ2011 and a backslash.
        addRow("SO_Servidor in lower case keeps \\", lowerLinux, u'/', "B",
               "srv01:/dados/VESK_8/ARQ2011\\");

        const QString noProduct = QStringLiteral("[VESK]\nAno=2011\nCaminho_Base_Dados=/opt/s/\n");
        // A separator is added only when the path lacks one at the end, so a base with and one
        // without a trailing '/' give the same REFBAS and EXE paths.
        addRow("no VESK_8, ends with separator: RD", noProduct, u'/', "RD", "/opt/s/REFBAS/");
        addRow("no VESK_8, ends with separator: EXE", noProduct, u'/', "EXE", "/opt/s/");
        const QString noProductBare =
            QStringLiteral("[VESK]\nAno=2011\nCaminho_Base_Dados=/opt/s\n");
        addRow("no VESK_8, no separator: RD", noProductBare, u'/', "RD", "/opt/s/REFBAS/");
        addRow("no VESK_8, no separator: EXE", noProductBare, u'/', "EXE", "/opt/s/");
        const QString noProductWindows =
            QStringLiteral("[VESK]\nAno=2011\nCaminho_Base_Dados=D:\\Suite\\\n");
        addRow("no VESK_8 with \\: RD", noProductWindows, u'\\', "RD", "D:\\Suite\\REFBAS\\");

        const QString blankRefbas = QStringLiteral("[VESK]\nAno=2011\nServidor=srv01\n"
                                                   "Diretorio_Servidor=/mnt/a/vesk_8/dados/\n"
                                                   "Diretorio_Servidor_REFBAS=   \n");
        // A REFBAS share of only blanks counts as unset, so RD falls back to the product root of
        // Diretorio_Servidor.
        addRow("REFBAS share of only spaces takes the shared folder", blankRefbas, u'/', "RD",
               "/mnt/a/VESK_8/REFBAS/");
        addRow("root of the shared folder", blankRefbas, u'/', "EXE", "/mnt/a/VESK_8/");
        const QString plainShare = QStringLiteral("[VESK]\nAno=2011\nServidor=srv01\n"
                                                  "Diretorio_Servidor=/mnt/share/\n");
        addRow("share without VESK_8: RD", plainShare, u'/', "RD", "/mnt/share/REFBAS/");
        addRow("share without VESK_8: EXE", plainShare, u'/', "EXE", "/mnt/share/");

        const QString refbasBase = QStringLiteral("[VESK]\nServidor=srv01\n"
                                                  "Caminho_Base_Dados_REFBAS=E:\\Base\\\n");
        // A base path already ending in '\' gets no second one before REFBAS.
        addRow("RB: REFBAS base ending with \\ gets no second one", refbasBase, u'/', "RB",
               "srv01:E:\\Base\\REFBAS\\");
        const QString refbasLinux = QStringLiteral("[VESK]\nServidor=srv01\nSO_Servidor=LINUX\n"
                                                   "Caminho_Base_Dados_REFBAS=/base/\n");
        // Only a trailing '\' is taken as a separator here, so "/base/" gets another '/' and the
        // expected path holds "//".
        addRow("RB: only a trailing \\ counts as a separator", refbasLinux, u'/', "RB",
               "srv01:/base//REFBAS/");

        const QString blankServer = QStringLiteral("[VESK]\nAno=2011\nServidor=   \n"
                                                   "Caminho_Base_Dados=/l/VESK_8/\n");
        // A Servidor of only blanks counts as unset, so the paths are local.
        addRow("server of only spaces is local mode", blankServer, u'/', "B", "/l/VESK_8/ARQ2011/");

        const QString onlyServer = QStringLiteral("[VESK]\nAno=2011\nServidor=srv01\n");
        // With no base path or share the year folder stands alone; B still gets the server name
        // and '\', and RB gets a leading '\' before REFBAS.
        addRow("missing keys: B", onlyServer, u'/', "B", "srv01:ARQ2011\\");
        addRow("missing keys: D", onlyServer, u'/', "D", "ARQ2011/");
        addRow("missing keys: RB", onlyServer, u'/', "RB", "srv01:\\REFBAS\\");

        const QString badYear = QStringLiteral("[VESK]\nAno=20x1\nServidor=srv01\n");
        // B uses the year as text, so a non-numeric year fails only for kinds that subtract from
        // it.
        addRow("year as text needs no arithmetic", badYear, u'/', "B", "srv01:ARQ20x1\\");
        const QString badYearLocal = QStringLiteral("[VESK]\nAno=20x1\nCaminho_Base_Dados=/l/\n");
        // Local BKA goes to the REFBAS folder and never reads the year as a number.
        addRow("local BKA does no arithmetic", badYearLocal, u'/', "BKA", "/l/REFBAS/");
        // DA0 subtracts nothing, giving the configured year.
        addRow("DA0 is the year itself", onlyServer, u'/', "DA0", "ARQ2011/");
    }
    // rules() fetches by column name from the running test's data, so this table must keep the
    // same five columns.
    void examplesAndEdgeCases() { rules(); }

    void yearThatIsNotANumber_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QString server = QStringLiteral("[VESK]\nAno=20x1\nServidor=srv01\n");
        const QString local = QStringLiteral("[VESK]\nAno=20x1\n");
        // The message quotes the year exactly as found and names the Ano key.
        const QString yearMessage =
            QStringLiteral(u"'20x1' não é um valor inteiro válido (chave \"Ano\")");
        QTest::newRow("server DA") << server << "DA" << yearMessage;
        QTest::newRow("server BA2") << server << "BA2" << yearMessage;
        QTest::newRow("server B3A") << server << "B3A" << yearMessage;
        // Server BKA subtracts a year and therefore throws, unlike local BKA above.
        QTest::newRow("server BKA") << server << "BKA" << yearMessage;
        QTest::newRow("local DA") << local << "da" << yearMessage;
        QTest::newRow("local B4A") << local << "B4A" << yearMessage;
        // A missing Ano reads as an empty year and fails with empty quotes.
        QTest::newRow("empty year")
            << QStringLiteral("[VESK]\n") << "DA2"
            << QStringLiteral(u"'' não é um valor inteiro válido (chave \"Ano\")");
        // When the count after DA is not a number, the message quotes that text and names the kind
        // instead of the key.
        QTest::newRow("years back that are not a number")
            << QStringLiteral("[VESK]\nAno=2011\n") << "DAX"
            << QStringLiteral(u"'X' não é um valor inteiro válido (tipo de pasta \"DAX\")");
    }
    void yearThatIsNotANumber()
    {
        QFETCH(QString, ini);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        try {
            const SuiteFolder folder = suiteFolder(kind, settingsFrom(ini), u'/');
            QFAIL(qPrintable(QStringLiteral("no error, got ") + folder.path));
        } catch (const AppError& error) {
            QCOMPARE(error.message(), message);
        }
    }

    void missingSettingsFile()
    {
        QTemporaryDir dir;
        PathContext context{dir.filePath(QStringLiteral("vesk.ini")), u'/'};
        // With no settings file every key reads as empty: B and D become ARQ plus the separator,
        // AP is empty and RD is the separator, REFBAS and the separator.
        QCOMPARE(DEVOLVE_CAMINHO(QStringLiteral("B"), context), QStringLiteral("ARQ/"));
        QCOMPARE(DEVOLVE_CAMINHO(QStringLiteral("D"), context), QStringLiteral("ARQ/"));
        QCOMPARE(DEVOLVE_CAMINHO(QStringLiteral("AP"), context), QString());
        QCOMPARE(DEVOLVE_CAMINHO(QStringLiteral("RD"), context), QStringLiteral("/REFBAS/"));
        // DA needs a numeric year, so with none it throws.
        QVERIFY_THROWS_EXCEPTION(AppError, DEVOLVE_CAMINHO(QStringLiteral("DA"), context));
        // The file's name goes into the message so the user knows which file to fix.
        try {
            DEVOLVE_CAMINHO(QStringLiteral("DA"), context);
        } catch (const AppError& error) {
            QVERIFY2(error.message().contains(context.settingsFile), qPrintable(error.message()));
        }
    }

    void readsTheFileOnEveryCall()
    {
        QTemporaryDir dir;
        // The base path holds accented characters, so the check also covers their round trip
        // through code page 1252.
        const QString base = dir.filePath(QStringLiteral(u"Ações/VESK_8/"));
        PathContext context{dir.filePath(QStringLiteral("vesk.ini")), u'/'};
        writeSettings(context.settingsFile,
                      QStringLiteral("[VESK]\nAno=2011\nCaminho_Base_Dados=") + base + u'\n');
        QCOMPARE(DEVOLVE_CAMINHO(QStringLiteral("B"), context), base + QStringLiteral("ARQ2011/"));
        QCOMPARE(DEVOLVE_CAMINHO(QStringLiteral("RD"), context),
                 dir.filePath(QStringLiteral(u"Ações/VESK_8/REFBAS/")));
        // Rewriting the year changes the next result, so nothing from the first read is kept.
        writeSettings(context.settingsFile,
                      QStringLiteral("[VESK]\nAno=2012\nCaminho_Base_Dados=") + base + u'\n');
        QCOMPARE(DEVOLVE_CAMINHO(QStringLiteral("D"), context), base + QStringLiteral("ARQ2012/"));
    }

    void createsTheFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("relative");
        QTest::newRow("DE") << "DE"
                            << "ARQ2011/EXPORTA/";
        QTest::newRow("DI") << "di"
                            << "ARQ2011/IMPORTA/";
        QTest::newRow("BKAD") << "BKAD"
                              << "ARQ2011/BCK/";
        QTest::newRow("BKAB") << "BKAB"
                              << "ARQ2011/BCK/";
        QTest::newRow("TPD") << "TPD"
                             << "ARQ2011/TEMP/";
        QTest::newRow("TPB") << "TPB"
                             << "ARQ2011/TEMP/";
        QTest::newRow("RTM") << "RTM"
                             << "RTM/";
    }
    void createsTheFolder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, relative);
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("x/VESK_8/"));
        // Only the year folder exists beforehand, so each kind needs just its last level made.
        QVERIFY(QDir().mkpath(base + QStringLiteral("ARQ2011")));
        PathContext context{dir.filePath(QStringLiteral("vesk.ini")), u'/'};
        writeSettings(context.settingsFile,
                      QStringLiteral("[VESK]\nAno=2011\nCaminho_Base_Dados=") + base + u'\n');

        // The folder must not exist yet, so the check below proves DEVOLVE_CAMINHO made it.
        QVERIFY(!QFileInfo::exists(base + relative));
        QCOMPARE(DEVOLVE_CAMINHO(kind, context), base + relative);
        QVERIFY(QFileInfo(base + relative).isDir());
        // A folder that is already there is fine.
        QCOMPARE(DEVOLVE_CAMINHO(kind, context), base + relative);
    }

    void createsOneLevelOnly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("failing");
        QTest::newRow("year folder missing") << "DE"
                                             << "x/VESK_8/"
                                             << "x/VESK_8/ARQ2011/EXPORTA/";
        QTest::newRow("base folder missing") << "RTM"
                                             << "y/VESK_8/"
                                             << "y/VESK_8/RTM/";
    }
    void createsOneLevelOnly()
    {
        QFETCH(QString, kind);
        QFETCH(QString, base);
        QFETCH(QString, failing);
        QTemporaryDir dir;
        PathContext context{dir.filePath(QStringLiteral("vesk.ini")), u'/'};
        // The base path lies in folders under the temporary directory that are never created.
        writeSettings(context.settingsFile,
                      QStringLiteral("[VESK]\nAno=2011\nCaminho_Base_Dados=") + dir.filePath(base) +
                          u'\n');
        try {
            const QString path = DEVOLVE_CAMINHO(kind, context);
            QFAIL(qPrintable(QStringLiteral("no error, got ") + path));
        } catch (const AppError& error) {
            // The message names the full folder that could not be made, matching the path that
            // would have been returned.
            QCOMPARE(error.message(),
                     QStringLiteral(u"Não é possível criar o diretório: ") + dir.filePath(failing));
        }
        // No parent folders are made on the way, so neither x nor y exists after the failure.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x"))));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("y"))));
    }

    // The server's own path is returned; the folder is made through the shared folder.
    void serverModeCreatesThroughTheShare()
    {
        QTemporaryDir dir;
        const QString share = dir.filePath(QStringLiteral("share/VESK_8/"));
        QVERIFY(QDir().mkpath(share + QStringLiteral("ARQ2011")));
        PathContext context{dir.filePath(QStringLiteral("vesk.ini")), u'/'};
        writeSettings(context.settingsFile,
                      QStringLiteral("[VESK]\nAno=2011\nServidor=srv01\nSO_Servidor=LINUX\n"
                                     "Caminho_Base_Dados=/dados/VESK_8/\nDiretorio_Servidor=") +
                          share + u'\n');
        // The returned path is the server's own base path, while the BCK folder is made under the
        // share.
        QCOMPARE(DEVOLVE_CAMINHO(QStringLiteral("BKAB"), context),
                 QStringLiteral("/dados/VESK_8/ARQ2011/BCK/"));
        QVERIFY(QFileInfo(share + QStringLiteral("ARQ2011/BCK")).isDir());
        QCOMPARE(DEVOLVE_CAMINHO(QStringLiteral("TPB"), context),
                 QStringLiteral("/dados/VESK_8/ARQ2011/TEMP/"));
        QVERIFY(QFileInfo(share + QStringLiteral("ARQ2011/TEMP")).isDir());
        // Kinds without a folder to make leave the disk alone.
        QCOMPARE(DEVOLVE_CAMINHO(QStringLiteral("DA"), context),
                 share + QStringLiteral("ARQ2010/"));
        // DA has no folder to make, so its year folder stays absent.
        QVERIFY(!QFileInfo::exists(share + QStringLiteral("ARQ2010")));
    }

    void defaultSettingsFileIsBesideTheProgram()
    {
        // The default settings file sits in the program's folder, and its name is compared in
        // lower case so its case on disk is not fixed.
        QCOMPARE(QFileInfo(defaultSettingsFile()).absolutePath(),
                 QFileInfo(QCoreApplication::applicationDirPath()).absoluteFilePath());
        QCOMPARE(QFileInfo(defaultSettingsFile()).fileName().toLower(), QStringLiteral("vesk.ini"));
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
