#pragma once

#include "app/UserMessage.h"
#include "app/UserRegistry.h"

#include <QString>
#include <optional>

namespace sigfis {

class Connection;

// What the main window shows once it has read the registry and the installation record.
struct MainWindowSetup {
    bool multiEntity = false;
    std::optional<QString> entityLabel; // empty optional: the label keeps its design text "..."
    QString year;                       // first status panel ("mexer")
    QString client;                     // second status panel ("clnt1")
    QString caption;
    bool migrationRan = false;
    // A step failed: the message to show; the later steps were skipped (the window still opens).
    std::optional<UserMessage> failure;
};

// "Tribunal de Contas do Estado do Rio de Janeiro - Versão: " + version + " - SIGFIS VERSÃO 2012".
QString mainWindowCaption(const QString& version);

// The steps of showing the main window, in order: entity label (multi-entity mode), status
// panels, caption, the one-time code migration.
MainWindowSetup prepareMainWindow(Connection& connection, const RegistryValues& registry,
                                  const QString& version);

} // namespace sigfis
