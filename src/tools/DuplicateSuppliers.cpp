/*
 * Finds the separate duplicate-merging tool in the program folder and starts it without waiting,
 * or builds the message that tells where to download it. runDuplicateTool drives the path:
 * findDuplicateTool picks the file, and an empty result sends the settings file's download address
 * into missingDuplicateToolMessage. A found file goes to the injected starter, whose bool result
 * is ignored. Any std::exception raised along the way becomes the generic problem message.
 */
#include "tools/DuplicateSuppliers.h"

#include "app/IniFile.h"

#include <QFileInfo>
#include <QProcess>

#include <optional>

namespace sigfis::tools {

QString duplicateToolFileName()
{
    return QStringLiteral("Unifica.exe");
}

QString findDuplicateTool(const QString& programFolder)
{
    // programFolder is concatenated without adding a separator, so it must already end with one:
    // "C:\VESK\" gives "C:\VESK\Unifica.exe".
    const QString exe = programFolder + duplicateToolFileName();
    if (QFileInfo(exe).isFile())
        return exe;
#ifndef Q_OS_WIN
    // The extensionless name is tried only outside Windows, and only after the ".exe" name is not
    // found.
    const QString plain = programFolder + QStringLiteral("Unifica");
    if (QFileInfo(plain).isFile())
        return plain;
#endif
    return QString();
}

QString duplicateToolDownloadAddress(const QString& settingsFile)
{
    return IniFile::load(settingsFile).value(u"VESK", u"Download_Unifica");
}

UserMessage missingDuplicateToolMessage(const QString& programFolder,
                                        const QString& downloadAddress)
{
    const QChar quote = u'"';
    UserMessage m;
    m.title = QStringLiteral(u"Atenção");
    m.icon = UserMessage::Icon::Information;
    // The file name and the download address are each wrapped in double quotes, and "\r\r"
    // separates the paragraphs; an empty address still yields a pair of quotes.
    m.text = QStringLiteral(u"O arquivo Necessário para Execução do Programa não foi Localizado") +
             quote + QStringLiteral(" !\r\rArquivo: ") + quote + duplicateToolFileName() + quote +
             QStringLiteral(u"\r\rFaça um Donwload do Arquivo em: ") + quote + downloadAddress +
             quote + QStringLiteral("!\r\rSalve em: ") + programFolder;
    return m;
}

UserMessage duplicateToolProblemMessage()
{
    UserMessage m;
    m.title = QStringLiteral(u"Atenção");
    m.icon = UserMessage::Icon::Information;
    m.text = QStringLiteral("Houve Algum Problema Com o \"Acerta Cadastros Duplicados\" !\r\r") +
             QString(15, u' ') + QStringLiteral("Favor Verificar !!!") + QString(15, u' ');
    return m;
}

bool startDetached(const QString& path)
{
    return QProcess::startDetached(path, {});
}

std::optional<UserMessage> runDuplicateTool(const QString& programFolder,
                                            const QString& settingsFile,
                                            const ProgramStarter& start)
{
    // Only std::exception and its subclasses become the problem message; other thrown types pass
    // through to the caller.
    try {
        const QString tool = findDuplicateTool(programFolder);
        if (tool.isEmpty())
            return missingDuplicateToolMessage(programFolder,
                                               duplicateToolDownloadAddress(settingsFile));
        // The starter's result is discarded, so a failed start still returns nullopt and no
        // message appears.
        start(tool);
        return std::nullopt;
    } catch (const std::exception&) {
        return duplicateToolProblemMessage();
    }
}

} // namespace sigfis::tools
