#pragma once

#include "app/UserMessage.h"

#include <QLatin1String>
#include <QString>

#include <optional>

namespace sigfis {

// The court's code tables that the REFBAS module publishes into its folder, and our own
// chart-mapping working file kept beside them. Names are fixed, in capitals.
namespace reference {
inline constexpr QLatin1String FONTE_RECURSO{"FONTE_RECURSO_RJ_2011.XML"};
inline constexpr QLatin1String ESP_DESPESA{"ESP_DESPESA_RJ.XML"};
inline constexpr QLatin1String ESP_RECEITA{"ESP_RECEITA_RJ.XML"};
inline constexpr QLatin1String PLANO_CONTAS{"PLANO_CONTAS_RJ.XML"};
inline constexpr QLatin1String CONFIG_PLANO_CONTAS{"CONFIG_PLANO_CONTAS_RJ.XML"};

// The folder (which ends with a separator) immediately followed by the file name.
QString filePath(const QString& refbasFolder, QLatin1String fileName);

// Before an export: the four published tables, tested in a fixed order; the first one that is
// missing gives the message that stops the run. Nothing when all four are there.
std::optional<UserMessage> missingPublishedTable(const QString& refbasFolder);
} // namespace reference

} // namespace sigfis
