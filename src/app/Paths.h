#pragma once

#include <QDir>
#include <QString>

namespace sigfis {

class IniFile;

// Where the suite's settings file is and how a workstation path is written here.
struct PathContext {
    QString settingsFile;                     // vesk.ini (default: beside the executable)
    QChar localSeparator = QDir::separator(); // '\\' on Windows, '/' elsewhere
};

// The settings file beside the running executable.
QString defaultSettingsFile();

// Turns a folder kind of the suite ("B", "D", "RD", "DA2", ...; case ignored) into a folder path
// ending with a separator. Reads the settings file on every call. Creates the folder for the
// kinds that ask for it (one level); throws AppError("Não é possível criar o diretório: " + path)
// when it cannot, and AppError on a year that is not a whole number where arithmetic is needed.
QString DEVOLVE_CAMINHO(const QString& tipo, const PathContext& context);

// The keys of section "VESK" that the folder rules read, with their defaults applied.
struct SuiteSettings {
    QString ano;               // "Ano"
    QString servidor;          // "Servidor"; empty = local mode
    QString servidorRefbas;    // "ServidorREFBAS"
    QString soServidor;        // "SO_Servidor"
    QString caminhoBaseDados;  // "Caminho_Base_Dados" (server's view)
    QString diretorioServidor; // "Diretorio_Servidor" (workstation's view)
    QString caminhoBaseRefbas; // "Caminho_Base_Dados_REFBAS"
    QString diretorioRefbas;   // "Diretorio_Servidor_REFBAS"

    static SuiteSettings fromIni(const IniFile& ini);
    static SuiteSettings load(const QString& settingsFile);

    // "/" when the server runs Linux ("LINUX" exactly), "\\" otherwise.
    QChar serverSeparator() const;
};

// The path a kind gives, and the folder that must exist before it is returned (empty: none).
struct SuiteFolder {
    QString path;
    QString folderToCreate;
};

// The folder rules without touching the disk. `settingsFile` only names the file in messages.
SuiteFolder suiteFolder(const QString& tipo, const SuiteSettings& settings, QChar localSeparator,
                        const QString& settingsFile = {});

// The beginning of `path` up to and including the first "VESK_8" (any case, written upper
// case), with no separator after it; the whole path when it has none.
QString productRoot(const QString& path);

} // namespace sigfis
