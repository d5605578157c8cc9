/*
 * Reads the MULT and EMPRESA values from section "VESK8" of an INI file, by default in the user's
 * configuration folder. It also keeps the program-wide current entity code in a function-local
 * static.
 */
#include "app/UserRegistry.h"

#include "app/IniFile.h"

#include <QDir>
#include <QStandardPaths>

namespace sigfis {

FileUserRegistry::FileUserRegistry(QString path) : path_(std::move(path)) {}

QString FileUserRegistry::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("VESK8.ini"));
}

RegistryValues FileUserRegistry::read() const
{
    const IniFile ini = IniFile::load(path_);
    RegistryValues values;
    values.MULT = ini.value(u"VESK8", u"MULT");
    values.EMPRESA = ini.value(u"VESK8", u"EMPRESA");
    return values;
}

QString& EmpresaAtual()
{
    // Created on first use and empty until someone assigns it; every caller gets the same string
    // by reference.
    static QString code;
    return code;
}

} // namespace sigfis
