#pragma once

#include <QHash>
#include <QString>

namespace sigfis {

// File names that the program compares without regard to case (as on the workstations the
// files come from) are looked up here on case-sensitive file systems too.
class CaseInsensitiveDirectory {
public:
    explicit CaseInsensitiveDirectory(const QString& folder);

    bool contains(const QString& fileName) const { return !actualName(fileName).isEmpty(); }
    // The name as it is on disk, or empty when no file matches.
    QString actualName(const QString& fileName) const;
    // Full path of the file as it is on disk, or empty.
    QString actualPath(const QString& fileName) const;

private:
    QString folder_;
    QHash<QString, QString> byLowerName_;
};

} // namespace sigfis
