#pragma once

#include "app/UserMessage.h"

#include <QString>

#include <functional>
#include <optional>

// The suite's separate tool that merges duplicated supplier records: looked for beside the
// program and started on its own, not waited for.
namespace sigfis::tools {

// The tool's file name, and the same name without ".exe" where programs have no extension.
QString duplicateToolFileName(); // "Unifica.exe"

// The tool in the program's folder (which ends with a separator): "Unifica.exe", or on systems
// other than Windows "Unifica" when only that exists; empty when neither does.
QString findDuplicateTool(const QString& programFolder);

// Where the suite's settings file keeps the address from which the tool can be downloaded:
// section "VESK", key "Download_Unifica"; empty when not set.
QString duplicateToolDownloadAddress(const QString& settingsFile);

// "O arquivo Necessário para Execução do Programa não foi Localizado" ..., titled "Atenção".
UserMessage missingDuplicateToolMessage(const QString& programFolder,
                                        const QString& downloadAddress);
// "Houve Algum Problema Com o "Acerta Cadastros Duplicados" !" ..., titled "Atenção".
UserMessage duplicateToolProblemMessage();

// Starts a program by its full path as the single thing to run (no shell, no arguments) and
// does not wait; false when it could not be started.
using ProgramStarter = std::function<bool(const QString& path)>;
bool startDetached(const QString& path);

// The menu command: the tool is started when found; otherwise the message that says where to
// get it. Nothing to say when it was started (its result is not looked at).
std::optional<UserMessage> runDuplicateTool(const QString& programFolder,
                                            const QString& settingsFile,
                                            const ProgramStarter& start = startDetached);

} // namespace sigfis::tools
