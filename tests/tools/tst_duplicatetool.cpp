// The duplicate-supplier tool: found beside the program (also without ".exe" off Windows),
// started by its full path alone, and the message, letter for letter, when it is missing.

#include "tools/DuplicateSuppliers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;
using namespace sigfis::tools;

namespace {

// Creates the file, or empties an existing one, since WriteOnly truncates, and writes the given
// bytes. A failed open records the failure but only returns from this helper, so the calling test
// goes on.
void touch(const QString& path, const QByteArray& bytes = QByteArray())
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestDuplicateTool : public QObject {
    Q_OBJECT

private slots:
    // The temporary folder is empty, so the tool is not found under either name. The starter must
    // never be called, and the returned message takes its download address from the settings
    // file's Download_Unifica key.
    void missingToolMessage()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString settings = dir.filePath(QStringLiteral("vesk.ini"));
        // Written with CRLF line ends and a [VESK] section, as the settings file is read by the
        // code under test.
        touch(settings, "[VESK]\r\nDownload_Unifica=https://example.org/unifica\r\n");
        QStringList started;
        const auto message = runDuplicateTool(folder, settings, [&](const QString& path) {
            started << path;
            return true;
        });
        // A returned message means something must be shown to the user. An empty result (see the
        // other tests) means the tool was handed to the starter.
        QVERIFY(message);
        QVERIFY(started.isEmpty());
        QCOMPARE(message->title, QStringLiteral(u"Atenção"));
        QCOMPARE(message->icon, UserMessage::Icon::Information);
        // The text ends with the folder exactly as passed in, trailing slash included.
        QCOMPARE(message->text,
                 QStringLiteral(u"O arquivo Necessário para Execução do Programa não foi "
                                u"Localizado\" !\r\rArquivo: \"Unifica.exe\"\r\rFaça um Donwload "
                                u"do Arquivo em: \"https://example.org/unifica\"!\r\rSalve em: ") +
                     folder);

        // No address set: the quotes stay, empty between them.
        touch(settings, "[VESK]\r\nANO=2011\r\n");
        // The settings file is rewritten without Download_Unifica. The message still keeps the
        // quotes, with nothing between them.
        QVERIFY(runDuplicateTool(folder, settings, [](const QString&) {
                    return true;
                })->text.contains(QStringLiteral("em: \"\"!")));
    }

    // The folder name has a space in it, and the starter gets the whole path as one string.
    // Returning false from the starter still yields no message, so its result does not decide what
    // runDuplicateTool returns.
    void foundToolIsStartedByItsPath()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/with space/");
        QVERIFY(QDir().mkpath(folder));
        QStringList started;
        auto start = [&](const QString& path) {
            started << path;
            return false; // the result is not looked at
        };
#ifndef Q_OS_WIN
        // Off Windows the bare name "Unifica" is found alone while "Unifica.exe" does not exist
        // yet.
        touch(folder + QStringLiteral("Unifica"));
        QVERIFY(!runDuplicateTool(folder, QString(), start));
        QCOMPARE(started, QStringList{folder + QStringLiteral("Unifica")});
#endif
        touch(folder + QStringLiteral("Unifica.exe"));
        started.clear();
        // Off Windows both files now exist, and only the ".exe" path is started, so that name wins
        // when both are present.
        QVERIFY(!runDuplicateTool(folder, QString(), start));
        QCOMPARE(started, QStringList{folder + QStringLiteral("Unifica.exe")});
    }

    void startsARealProgramWithoutAShell()
    {
#ifdef Q_OS_UNIX
        // A path with a blank and a shell character is one program, not a command line.
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/a b;c/");
        QVERIFY(QDir().mkpath(folder));
        const QString tool = folder + QStringLiteral("Unifica");
        const QString mark = dir.filePath(QStringLiteral("ran"));
        // A shell script that creates the mark file. The mark path is single-quoted so the
        // script's own shell takes it as one word.
        touch(tool, "#!/bin/sh\ntouch '" + mark.toUtf8() + "'\n");
        // Owner execute permission, so the script can be started directly through its "#!/bin/sh"
        // line.
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Uses runDuplicateTool's own starter, with no starter passed. The call returns before the
        // script's effect can be seen, so the next line polls for the mark for up to 5000 ms.
        QVERIFY(!runDuplicateTool(folder, QString()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mark), 5000);
#endif
    }

    // The fixed message for a failed run of the tool, compared character for character, including
    // the "\r\r" breaks and the padding spaces.
    void problemMessage()
    {
        const UserMessage m = duplicateToolProblemMessage();
        QCOMPARE(m.title, QStringLiteral(u"Atenção"));
        QCOMPARE(m.text,
                 QStringLiteral("Houve Algum Problema Com o \"Acerta Cadastros Duplicados\" "
                                "!\r\r               Favor Verificar !!!               "));
    }
};

QTEST_MAIN(TestDuplicateTool)
#include "tst_duplicatetool.moc"
