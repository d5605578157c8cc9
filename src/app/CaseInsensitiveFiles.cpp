/*
 * Finds the name a file has on disk in one folder without regard to case. The exact name is
 * checked on disk at each call, and the other case forms come from a map of lower-cased names
 * built once from the folder's listing. So files added later are found only by their exact name.
 */
#include "app/CaseInsensitiveFiles.h"

#include <QDir>

namespace sigfis {

CaseInsensitiveDirectory::CaseInsensitiveDirectory(const QString& folder) : folder_(folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString key = name.toLower();
        // An exact-case twin wins over the others; otherwise the first seen.
        if (!byLowerName_.contains(key))
            byLowerName_.insert(key, name);
    }
}

QString CaseInsensitiveDirectory::actualName(const QString& fileName) const
{
    // This hits the disk, so it also matches entries the constructor's listing did not hold.
    if (QFileInfo::exists(QDir(folder_).filePath(fileName)))
        return fileName;
    return byLowerName_.value(fileName.toLower());
}

QString CaseInsensitiveDirectory::actualPath(const QString& fileName) const
{
    const QString name = actualName(fileName);
    return name.isEmpty() ? QString() : QDir(folder_).filePath(name);
}

} // namespace sigfis
