#pragma once

#include <QString>

namespace sigfis {

// The two values the desktop program reads under the user's key "Software\VESK8".
struct RegistryValues {
    QString MULT;    // "SIM": multi-entity mode
    QString EMPRESA; // the current entity code (EmpresaAtual)

    bool multiEntity() const { return MULT == QLatin1String("SIM"); }
};

// Where those values come from: the Windows registry on Windows, a settings file of the user's
// elsewhere. A missing key reads as two empty values; nothing is ever created.
class UserRegistry {
public:
    virtual ~UserRegistry() = default;
    virtual RegistryValues read() const = 0;
};

// Section "VESK8" of an INI file (default: VESK8.ini in the user's configuration folder).
class FileUserRegistry : public UserRegistry {
public:
    explicit FileUserRegistry(QString path = defaultPath());
    RegistryValues read() const override;
    const QString& path() const { return path_; }
    static QString defaultPath();

private:
    QString path_;
};

// The program-wide current entity (the account search filters by it; the annex windows set it).
QString& EmpresaAtual();

} // namespace sigfis
