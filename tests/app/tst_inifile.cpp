/*
 * Checks the INI reader and writer behind IniFile: lookups on stores built by fromBytes from raw
 * bytes, load of a missing file, and edits made with setValue and written by save. The lookup
 * table pins down the parsing rules (names in any case, trimmed values, first occurrence wins, ';'
 * comments, CR LF or LF endings) and the choice of encoding: UTF-8 with or without a byte order
 * mark, otherwise code page 1252. The writing tests start from one fixed file and compare the
 * saved bytes in full, so any reformatting of untouched lines fails. Save failures must surface as
 * AppError carrying the path.
 */
#include "app/AppError.h"
#include "app/IniFile.h"

#include <QTemporaryDir>
#include <QtTest>

using sigfis::AppError;
using sigfis::IniFile;

namespace {

// A file that cannot be opened reads as an empty array, which then simply fails the byte
// comparison.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Writes the bytes with no conversion, so the test controls every line end and byte of the
// starting file.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookup_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");

        // Shared source for the first rows: the Servidor value has blanks on both sides and the
        // path value ends in a backslash, so trimming and literal backslashes are covered by one
        // file.
        const QByteArray vesk = "[VESK]\r\nAno=2011\r\nServidor= srv01 \r\n"
                                "Caminho_Base_Dados=C:\\VESK_8\\\r\n";
        QTest::newRow("exact case") << vesk << "VESK"
                                    << "Ano" << true << "2011";
        QTest::newRow("section and key in any case") << vesk << "vesk"
                                                     << "ANO" << true << "2011";
        QTest::newRow("blanks around the value trimmed") << vesk << "VESK"
                                                         << "servidor" << true << "srv01";
        QTest::newRow("backslashes as written") << vesk << "VESK"
                                                << "Caminho_Base_Dados" << true << "C:\\VESK_8\\";
        QTest::newRow("absent key") << vesk << "VESK"
                                    << "DLL" << false << "";
        QTest::newRow("absent section") << vesk << "VODOD"
                                        << "Ano" << false << "";
        QTest::newRow("LF line ends") << QByteArray("[VESK]\nAno=2012\nServidor=x\n") << "VESK"
                                      << "Ano" << true << "2012";
        QTest::newRow("no line end after the last line")
            << QByteArray("[VESK]\r\nAno=2013") << "VESK"
            << "ano" << true << "2013";
        // Only the first '=' splits key from value, and ';' starts a comment only as a line's
        // first non-blank character, so both stay inside the value; only the outer blanks are
        // trimmed.
        QTest::newRow("inner blanks, '=' and ';' kept as written")
            << QByteArray("[VODOD]\r\nBLOCO_NOTAS = C:\\Arquivos de programas\\ed.exe a=b ;x \r\n")
            << "VODOD"
            << "bloco_notas" << true << "C:\\Arquivos de programas\\ed.exe a=b ;x";
        QTest::newRow("blanks around key and section name")
            << QByteArray("  [ VESK ]  \r\n   Ano   =  2014\r\n") << "VESK"
            << "Ano" << true << "2014";
        QTest::newRow("empty value is present") << QByteArray("[VESK]\r\nServidor=\r\n") << "VESK"
                                                << "Servidor" << true << "";
        // Leading blanks before ';' still make the line a comment, so neither commented key hides
        // the real Ano.
        QTest::newRow("comment line is not a key")
            << QByteArray("[VESK]\r\n;Ano=1999\r\n  ; Servidor=x\r\nAno=2011\r\n") << "VESK"
            << "Ano" << true << "2011";
        QTest::newRow("commented key stays absent")
            << QByteArray("[VESK]\r\n;Servidor=x\r\n") << "VESK"
            << "Servidor" << false << "";
        // A line without '=', one with an empty key and an unclosed '[' are all skipped without
        // ending the current section, so the key after them still belongs to it.
        QTest::newRow("malformed lines ignored, section goes on")
            << QByteArray("[VESK]\r\ngarbage line\r\n=nokey\r\n[broken\r\nAno=2015\r\n") << "VESK"
            << "Ano" << true << "2015";
        QTest::newRow("duplicate key: first wins")
            << QByteArray("[VESK]\r\nAno=2011\r\nANO=2012\r\n") << "VESK"
            << "Ano" << true << "2011";
        // Sections with the same name in any case act as one: the first [VESK] lacks Ano, so the
        // lookup reaches the Ano of the later [vesk] and never the one under [OTHER].
        QTest::newRow("repeated section: first occurrence of the key wins")
            << QByteArray("[VESK]\r\nX=1\r\n[OTHER]\r\nAno=1\r\n[vesk]\r\nAno=2016\r\n") << "VESK"
            << "Ano" << true << "2016";
        QTest::newRow("key of another section not seen")
            << QByteArray("[OTHER]\r\nAno=2011\r\n[VESK]\r\nServidor=x\r\n") << "VESK"
            << "Ano" << false << "";
        QTest::newRow("key before any section not seen")
            << QByteArray("Ano=2011\r\n[VESK]\r\n") << "VESK"
            << "Ano" << false << "";
        // Bytes that are not valid UTF-8 are read as code page 1252, giving the expected string on
        // the right.
        QTest::newRow("code page 1252 bytes")
            << QByteArray("[VESK]\r\nPasta=C:\\A\xE7\xF5\x65s \x80\r\n") << "VESK"
            << "Pasta" << true << QStringLiteral(u"C:\\Ações €");
        QTest::newRow("UTF-8 with BOM")
            << QByteArray("\xEF\xBB\xBF[VESK]\r\nPasta=A\xC3\xA7\xC3\xA3o\r\n") << "VESK"
            << "Pasta" << true << QStringLiteral(u"Ação");
        QTest::newRow("UTF-8 without BOM")
            << QByteArray("[VESK]\r\nCaminho=/dados/S\xC3\xA3o Jo\xC3\xA3o/\r\n") << "VESK"
            << "Caminho" << true << QStringLiteral(u"/dados/São João/");
        // The same text as the row above, stored in code page 1252, must give the same string, so
        // the encoding is chosen per file from its bytes.
        QTest::newRow("code page 1252 that is not UTF-8")
            << QByteArray("[VESK]\r\nCaminho=/dados/S\xE3o Jo\xE3o/\r\n") << "VESK"
            << "Caminho" << true << QStringLiteral(u"/dados/São João/");
        QTest::newRow("empty file") << QByteArray() << "VESK"
                                    << "Ano" << false << "";
    }
    void lookup()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(bool, found);
        QFETCH(QString, value);
        const IniFile ini = IniFile::fromBytes(file);
        // Both calls are checked so contains and value agree: the "<absent>" default may come back
        // only when the key is missing, while a present empty value comes back as "".
        QCOMPARE(ini.contains(section, key), found);
        QCOMPARE(ini.value(section, key, QStringLiteral("<absent>")),
                 found ? value : QStringLiteral("<absent>"));
    }

    void missingFileIsEmpty()
    {
        QTemporaryDir dir;
        const IniFile ini = IniFile::load(dir.filePath(QStringLiteral("nothing.ini")));
        // A missing file loads as an empty store rather than failing, and toBytes of it gives no
        // bytes at all, not even a line end.
        QVERIFY(!ini.contains(u"VESK", u"Ano"));
        QCOMPARE(ini.value(u"VESK", u"SO_Servidor", QStringLiteral("WINDOWS")),
                 QStringLiteral("WINDOWS"));
        // An empty store serialises to nothing, so saving it would produce an empty file.
        QCOMPARE(ini.toBytes(), QByteArray());
    }

    void writingAKeyKeepsEveryOtherLine_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("stored");

        // The file as the suite's tools leave it; LF on one line, a comment, a malformed line.
        QTest::newRow("existing key, other case: only its line changes")
            << "vodod"
            << "bloco_notas" << QStringLiteral(u"C:\\Edição\\ed.exe")
            << QByteArray("; vesk\r\n[VESK]\r\nAno=2011\r\nPasta=A\xE7\xE3o\r\n\r\n"
                          "[VODOD]\r\nBLOCO_NOTAS=C:\\Edi\xE7\xE3o\\ed.exe\r\nsolto\r\n"
                          "Outro = 1\r\n\r\n[FIM]\r\nx=y\r\n")
            << QStringLiteral(u"C:\\Edição\\ed.exe");
        // The new key goes after the last key line of [VESK], ahead of the blank line that comes
        // before [VODOD], with CR LF after it.
        QTest::newRow("new key goes after the section's last line")
            << "VESK"
            << "DLL"
            << "gds32.dll"
            << QByteArray("; vesk\r\n[VESK]\r\nAno=2011\r\nPasta=A\xE7\xE3o\r\nDLL=gds32.dll\r\n"
                          "\r\n[VODOD]\r\nBLOCO_NOTAS=notepad.exe\r\nsolto\r\nOutro = 1\r\n\r\n"
                          "[FIM]\r\nx=y\r\n")
            << "gds32.dll";
        // A section not in the file is added after the file's final line, with its header and key
        // written as they were passed.
        QTest::newRow("new section goes at the end")
            << "TCERJ"
            << "Mes"
            << "03"
            << QByteArray("; vesk\r\n[VESK]\r\nAno=2011\r\nPasta=A\xE7\xE3o\r\n\r\n"
                          "[VODOD]\r\nBLOCO_NOTAS=notepad.exe\r\nsolto\r\nOutro = 1\r\n\r\n"
                          "[FIM]\r\nx=y\r\n[TCERJ]\r\nMes=03\r\n")
            << "03";
        // Each CR and each LF becomes one space, so "a\r\n[VESK]\nAno=1" is stored as "a", two
        // spaces, "[VESK]", one space and "Ano=1", and no part of the value can be read back as a
        // section or key.
        QTest::newRow("line breaks in a value cannot add lines")
            << "FIM"
            << "x"
            << "a\r\n[VESK]\nAno=1"
            << QByteArray("; vesk\r\n[VESK]\r\nAno=2011\r\nPasta=A\xE7\xE3o\r\n\r\n"
                          "[VODOD]\r\nBLOCO_NOTAS=notepad.exe\r\nsolto\r\nOutro = 1\r\n\r\n"
                          "[FIM]\r\nx=a  [VESK] Ano=1\r\n")
            << "a  [VESK] Ano=1";
    }
    void writingAKeyKeepsEveryOtherLine()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        QFETCH(QString, stored);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TCERJPARAM.INI"));
        // The starting file mixes CR LF with one LF-only line after [VODOD], a comment, a line
        // without '=' and a key with blanks around '='; every expected output writes that LF line
        // with CR LF and keeps the rest byte for byte.
        writeBytes(path, "; vesk\r\n[VESK]\r\nAno=2011\r\nPasta=A\xE7\xE3o\r\n\r\n"
                         "[VODOD]\nBLOCO_NOTAS=notepad.exe\r\nsolto\r\nOutro = 1\r\n\r\n"
                         "[FIM]\r\nx=y\r\n");
        IniFile ini = IniFile::load(path);
        // In the existing-key row the names are passed in lower case, yet the saved line keeps the
        // file's own key spelling and only its value changes, written in code page 1252.
        ini.setValue(section, key, value);
        ini.save(path);
        QCOMPARE(readBytes(path), expected);

        const IniFile reread = IniFile::load(path);
        QCOMPARE(reread.value(section, key), stored);
        // Reading Pasta back with its accent shows the untouched code page 1252 line survived both
        // the rewrite and the reload.
        QCOMPARE(reread.value(u"VESK", u"Pasta"), QStringLiteral(u"Ação"));
    }

    void accentedValueIsOneByteOnDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.ini"));
        // Loading a path with nothing behind it gives an empty store, which save then creates as a
        // new file.
        IniFile ini = IniFile::load(path);
        ini.setValue(u"VODOD", u"BLOCO_NOTAS", QStringLiteral(u"ç"));
        ini.save(path);
        // The accented character must be stored as one code page 1252 byte, not a multi-byte UTF-8
        // sequence, and the new file gets CR LF endings.
        QCOMPARE(readBytes(path), QByteArray("[VODOD]\r\nBLOCO_NOTAS=\xE7\r\n"));
    }

    void saveFailureIsAnAppError()
    {
        QTemporaryDir dir;
        // The folders on this path do not exist, so the write cannot even start.
        const QString path = dir.filePath(QStringLiteral("missing/folder/x.ini"));
        IniFile ini;
        ini.setValue(u"A", u"b", QStringLiteral("c"));
        try {
            ini.save(path);
            QFAIL("saving into a missing folder succeeded");
        } catch (const AppError& error) {
            // The message must begin with the path of the file that could not be saved.
            QVERIFY2(error.message().startsWith(path), qPrintable(error.message()));
        }
        // A failed save must leave no file at the target path.
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
