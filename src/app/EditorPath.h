#pragma once

#include <QString>

namespace sigfis {

// The program with which the export window opens a generated file: VODOD/BLOCO_NOTAS of the
// suite's settings file, empty when never chosen.
QString editorPath(const QString& settingsFile);
// Writes the path as typed; throws AppError when the settings file cannot be written.
void saveEditorPath(const QString& settingsFile, const QString& path);

// Starts the editor on a file without waiting for it; false when it could not be started
// (an empty or missing editor included).
bool openWithEditor(const QString& editor, const QString& file);

} // namespace sigfis
