#include "app/EditorPath.h"

#include "app/IniFile.h"

#include <QFileInfo>
#include <QProcess>

namespace sigfis {

QString editorPath(const QString& settingsFile)
{
    return IniFile::load(settingsFile).value(u"VODOD", u"BLOCO_NOTAS");
}

void saveEditorPath(const QString& settingsFile, const QString& path)
{
    IniFile ini = IniFile::load(settingsFile);
    ini.setValue(u"VODOD", u"BLOCO_NOTAS", path);
    ini.save(settingsFile);
}

bool openWithEditor(const QString& editor, const QString& file)
{
    // The editor's path is the program, whole (it may hold blanks), and the file its one
    // argument: neither is split or read by a shell.
    const QString program = editor.trimmed();
    if (program.isEmpty() || !QFileInfo(program).isFile())
        return false;
    return QProcess::startDetached(program, {file});
}

} // namespace sigfis
