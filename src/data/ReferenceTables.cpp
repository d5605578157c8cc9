/*
 * Finds where the court's published code tables sit inside the REFBAS folder, and checks before an
 * export that each of the four tables is there, turning the first one that is missing into a
 * message for the user.
 */
#include "data/ReferenceTables.h"

#include <QFileInfo>

namespace sigfis::reference {

// Plain concatenation with no separator added, so the caller must pass a folder ending in one:
// "X/REFBAS/" gives "X/REFBAS/PLANO_CONTAS_RJ.XML".
QString filePath(const QString& refbasFolder, QLatin1String fileName)
{
    return refbasFolder + fileName;
}

std::optional<UserMessage> missingPublishedTable(const QString& refbasFolder)
{
    struct Check {
        QLatin1String file;
        const char16_t* title;
    };
    static const Check checks[] = {
        {FONTE_RECURSO, u"FONTE DE RECURSO"},
        {ESP_DESPESA, u"ESPECIFICAÇÃO DA DESPESA"},
        {ESP_RECEITA, u"ESPECIFICAÇÃO DA RECEITA"},
        {PLANO_CONTAS, u"ELENCO DE CONTA CONTÁBIL"},
    };
    // isFile is false for a path that does not exist and for a folder of that name, so either
    // stops the run at the first such table.
    for (const Check& check : checks) {
        if (QFileInfo(filePath(refbasFolder, check.file)).isFile())
            continue;
        UserMessage message;
        message.title = QStringLiteral(u"Atenção");
        message.icon = UserMessage::Icon::Information;
        message.text = QStringLiteral(u"Não Foi Localizado o Arquivo de Parâmetros \"") +
                       QString::fromUtf16(check.title) +
                       QStringLiteral(u"\"!\rFaça uma Atualização do Módulo \"Arquivos "
                                      u"Auxiliares - Refbas\", antes de Continuar!");
        return message;
    }
    return std::nullopt;
}

} // namespace sigfis::reference
