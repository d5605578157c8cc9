/*
 * Builds two fixed notices and resolves which file a template opens from. The published file is
 * looked up in the REFBAS "rj" folder without regard to case, and the data "rj" folder is created
 * if needed. An existing user copy is reused; otherwise the published file is copied in.
 */
#include "reports/models/AnnexList.h"

#include "app/AppError.h"
#include "app/CaseInsensitiveFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sigfis {

UserMessage reportNotAvailableMessage()
{
    return UserMessage{QStringLiteral(u"ATENÇÃO"), UserMessage::Icon::Information,
                       QStringLiteral(u"Relátorio Não Disponível!")};
}

UserMessage chooseMonthMessage()
{
    return UserMessage{QStringLiteral(u"Atenção"), UserMessage::Icon::Information,
                       QStringLiteral(u"Escolha o Mês de Referência !")};
}

TemplateCopy prepareTemplate(const QString& refbasFolder, const QString& dataFolder,
                             const QString& fileName)
{
    TemplateCopy result;
    const QString published = refbasFolder + QStringLiteral("rj") + QDir::separator();
    const QString source = CaseInsensitiveDirectory(published).actualPath(fileName);
    // When there is no published file, only message is set; path stays empty and nothing is
    // created.
    if (source.isEmpty()) {
        // The box has always named the module to update; the file and the folder tell the
        // user (or the support) what exactly is missing.
        result.message =
            UserMessage{QStringLiteral(u"ATENÇÃO"), UserMessage::Icon::Warning,
                        QStringLiteral(u"Arquivo Não encontrado, Efetue uma Atualização do Módulo: "
                                       u"\"VESK - Auxiliares (Refbas)\"!") +
                            QStringLiteral(u"\r\n\r\nArquivo: ") + fileName +
                            QStringLiteral("\r\nPasta: ") + QDir::toNativeSeparators(published)};
        return result;
    }
    const QString copies = dataFolder + QStringLiteral("rj");
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(copies))
        throw AppError(QStringLiteral(u"Não é possível criar o diretório: ") + copies);
    const QString existing = CaseInsensitiveDirectory(copies).actualPath(fileName);
    // An existing copy wins even if the published file has changed since, so the user's edits are
    // kept and copied stays false.
    if (!existing.isEmpty()) {
        result.path = existing;
        return result;
    }
    // The copy keeps the published file's name as spelled on disk, which may differ in case from
    // fileName.
    result.path = copies + QDir::separator() + QFileInfo(source).fileName();
    if (!QFile::copy(source, result.path))
        throw AppError(QStringLiteral(u"Não foi possível copiar ") + source +
                       QStringLiteral(" para ") + result.path);
    result.copied = true;
    return result;
}

} // namespace sigfis
