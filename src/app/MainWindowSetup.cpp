/*
 * Gathers what the main window shows: entity label, year and client panels, caption and the
 * court-code migration result. The steps run in order inside one try block. An AppError stops the
 * later steps and becomes an error box in `failure`, while the fields already filled are kept.
 */
#include "app/MainWindowSetup.h"

#include "app/AppError.h"
#include "app/CodeMigration.h"
#include "app/SuiteRecords.h"

namespace sigfis {

QString mainWindowCaption(const QString& version)
{
    return QStringLiteral(u"Tribunal de Contas do Estado do Rio de Janeiro - Versão: ") + version +
           QStringLiteral(u" - SIGFIS VERSÃO 2012");
}

MainWindowSetup prepareMainWindow(Connection& connection, const RegistryValues& registry,
                                  const QString& version)
{
    MainWindowSetup setup;
    setup.multiEntity = registry.multiEntity();
    // Set before the try, so the current entity stays set even when a later step fails.
    EmpresaAtual() = registry.EMPRESA;
    try {
        if (setup.multiEntity) {
            bool ok = false;
            // Leading blanks and zeros are dropped: " 07 " becomes 7, and the entity is looked up
            // as "7".
            const int code = registry.EMPRESA.trimmed().toInt(&ok);
            if (!ok) {
                // A non-integer code skips every later step, and multiEntity stays true.
                throw AppError(
                    QStringLiteral("'%1' is not a valid integer value").arg(registry.EMPRESA));
            }
            if (const auto entity = findEntity(connection, QString::number(code))) {
                setup.entityLabel = entity->EMPRESA.trimmed() + QStringLiteral(". ") + entity->NOME;
            } else {
                setup.entityLabel = QString();
                setup.multiEntity = false;
            }
        }
        const InstallationRecord installation = readInstallation(connection);
        setup.year = installation.mexer;
        setup.client = installation.CLNT1;
        setup.caption = mainWindowCaption(version);
        const CodeMigrationResult migration = migrateCourtCodes(connection);
        // True when either part of the migration ran.
        setup.migrationRan = migration.DESDIS || migration.RECDIS;
    } catch (const AppError& error) {
        UserMessage message;
        message.title = QStringLiteral("Erro");
        message.icon = UserMessage::Icon::Error;
        message.text = error.message();
        setup.failure = message;
    }
    return setup;
}

} // namespace sigfis
