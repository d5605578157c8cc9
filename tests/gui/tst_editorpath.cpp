// The editor with which generated files are opened: its window, the setting it keeps, and
// starting it on a file.

#include "app/EditorPath.h"
#include "app/IniFile.h"
#include "frames/UserDialogs.h"
#include "tools/gui/TFrmEditorTexto.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;
using namespace sigfis::gui;

namespace {

// Writes bytes to a file. A failed open makes QVERIFY return from this helper only, recording the
// failure while the calling test continues.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Covers the settings window that edits the editor path in the settings file, and openWithEditor,
// which starts a program on a file.
class TestEditorPath : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function: the handler captures a local list, which must not outlive
    // the test.
    void cleanup() { UserDialogs::setMessageHandler({}); }

    // The form reads bloco_notas from the [vodod] section, lets it be browsed and typed, then
    // writes it back without touching the other lines.
    void windowShowsChangesAndSavesThePath()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("vesk.ini"));
        // CRLF line ends and a second section are used to check that saving rewrites only the one
        // value and keeps the rest byte for byte.
        writeFile(ini, "[VESK]\r\nPATH=C:\\VESK\\\r\n[vodod]\r\nbloco_notas=C:\\old\\edit.exe\r\n");
        QList<UserMessage> messages;
        UserDialogs::setMessageHandler([&](QWidget*, const UserMessage& m) { messages << m; });

        TFrmEditorTexto form(ini);
        // The file chooser is replaced, so btProcurar gets a path without showing a dialog; an
        // empty string stands for a cancelled choice.
        form.setFileChooser([](QWidget*) { return QStringLiteral("/usr/bin/my editor"); });
        form.show();
        QCOMPARE(form.edCaminho->text(), QStringLiteral("C:\\old\\edit.exe"));

        form.btProcurar->click();
        QCOMPARE(form.edCaminho->text(), QStringLiteral("/usr/bin/my editor"));
        // A cancelled file dialog leaves the text alone.
        form.setFileChooser([](QWidget*) { return QString(); });
        form.btProcurar->click();
        QCOMPARE(form.edCaminho->text(), QStringLiteral("/usr/bin/my editor"));

        // Blanks around the typed path are kept in the file (see the saved bytes) and dropped only
        // when editorPath reads it back.
        form.edCaminho->setText(QStringLiteral("  /opt/edit  "));
        form.btSalvar->click();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral(u"Parâmetro Salvo Com Sucesso!"));
        // The success message carries no icon.
        QCOMPARE(messages[0].icon, UserMessage::Icon::None);
        // Saving leaves the window open.
        QVERIFY(form.isVisible());

        // Saved as typed, in the existing key; the other lines kept.
        QFile saved(ini);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(
            saved.readAll(),
            QByteArray("[VESK]\r\nPATH=C:\\VESK\\\r\n[vodod]\r\nbloco_notas=  /opt/edit  \r\n"));
        QCOMPARE(editorPath(ini), QStringLiteral("/opt/edit"));
    }

    // The settings file's folder does not exist, so the form opens with an empty path and saving
    // cannot create the file.
    void aSettingsFileThatCannotBeWrittenIsReported()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("missing/vesk.ini"));
        QList<UserMessage> messages;
        UserDialogs::setMessageHandler([&](QWidget*, const UserMessage& m) { messages << m; });
        TFrmEditorTexto form(ini);
        form.show();
        QCOMPARE(form.edCaminho->text(), QString());
        form.edCaminho->setText(QStringLiteral("/opt/edit"));
        form.btSalvar->click();
        QCOMPARE(messages.size(), 1);
        // The failure is shown as an error message, and no file appears.
        QCOMPARE(messages[0].icon, UserMessage::Icon::Error);
        QVERIFY(!QFile::exists(ini));
    }

    // The script stands in for an editor: it writes its arguments, each followed by "|", to a
    // temporary file, then renames it, so the test never reads a half-written list.
    void opensAFileWithTheEditor()
    {
        // Blanks in the editor's path and in the file's name must reach the editor intact.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Meus Programas")));
        const QString editor = dir.filePath(QStringLiteral("Meus Programas/editor de texto"));
        const QString out = dir.filePath(QStringLiteral("args.txt"));
        writeFile(editor, QByteArray("#!/bin/sh\nprintf '%s|' \"$@\" > '") + out.toUtf8() +
                              "'.tmp && mv '" + out.toUtf8() + ".tmp' '" + out.toUtf8() + "'\n");
        // Owner read, write and execute, so the script can be started as a program.
        QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The file and its "Saida Março" folder are never created; only the path must reach the
        // program unchanged.
        const QString file = dir.filePath(QStringLiteral("Saida Março/Empenho.txt"));

        // The two leading blanks are dropped from the editor path, and the call returns true once
        // the program is started.
        QVERIFY(openWithEditor(QStringLiteral("  ") + editor, file));
        // The program runs on its own, so the test waits up to 10 s for its output.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
        QFile args(out);
        QVERIFY(args.open(QIODevice::ReadOnly));
        // Exactly one argument, the whole path with its blanks and "ç".
        QCOMPARE(QString::fromUtf8(args.readAll()), file + QLatin1Char('|'));

        // An empty path, a missing file and a folder all give false, with nothing started.
        QVERIFY(!openWithEditor(QString(), file));
        QVERIFY(!openWithEditor(dir.filePath(QStringLiteral("no such editor")), file));
        QVERIFY(!openWithEditor(dir.path(), file)); // a folder is not a program
    }
};

QTEST_MAIN(TestEditorPath)
#include "tst_editorpath.moc"
