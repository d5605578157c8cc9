#pragma once

#include <QHash>
#include <QLatin1String>
#include <QString>
#include <memory>
#include <optional>

namespace sigfis {

struct RunValues;

// A court reference table loaded for the checks of a writer: each CODIGO with the TIPO of its
// first row, so a lookup costs a hash probe instead of a scan.
class ReferenceCodes {
public:
    // Loads `fileName` from the REFBAS folder; throws AppError naming the file when it cannot be
    // read or lacks CODIGO or TIPO.
    static ReferenceCodes load(const QString& refbasFolder, QLatin1String fileName);
    // The table as the run read it first: loaded once per run, shared by its writers (the
    // REFBAS files do not change while it runs).
    static std::shared_ptr<const ReferenceCodes> ofRun(const RunValues& run,
                                                       QLatin1String fileName);

    bool contains(const QString& codigo) const { return tipos_.contains(codigo); }
    std::optional<QString> tipo(const QString& codigo) const;

private:
    QHash<QString, QString> tipos_;
};

} // namespace sigfis
