/*
 * Writes the demo's term-of-write-off text into a year's data folder through the Model 17 report's
 * own save routine, and lists the name of the file it writes.
 */
#include "demo/InventoryDemoFiles.h"

#include "app/AppError.h"
#include "reports/models/Model17.h"

namespace sigfis::demo {

void writeInventoryDemoFiles(const QString& dataFolder)
{
    const QString path = model17TextPath(dataFolder);
    const UserMessage saved = saveModel17Text(
        path, {QStringLiteral(u"o laudo da Comissão Permanente de Inventário, que considerou "),
               QStringLiteral(u"inservíveis para o serviço público os bens abaixo relacionados, "),
               QStringLiteral(u"e a autorização do Secretário Municipal de Administração no "),
               QStringLiteral(u"processo nº 1.234/2011, damos baixa definitiva dos bens:")});
    // A save that reports an error becomes an AppError naming the path, so the demo build fails
    // instead of going on without the text.
    if (saved.icon == UserMessage::Icon::Error)
        throw AppError(QStringLiteral("cannot write %1").arg(path));
}

QStringList inventoryDemoFileNames()
{
    return {model17TextPath(QString())};
}

} // namespace sigfis::demo
