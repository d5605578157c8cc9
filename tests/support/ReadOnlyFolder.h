#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace sigfis::test {

// A folder in which nothing can be written, for as long as it lives (the owner's permissions do
// not stop the superuser, the immutable flag does). `ok` is false when neither holds here.
struct ReadOnlyFolder {
    QString path;
    bool ok = false;
    bool immutable = false;

    explicit ReadOnlyFolder(const QString& folder) : path(folder)
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        ok = !canWrite();
        if (!ok) {
            immutable =
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
            ok = immutable && !canWrite();
        }
    }
    ~ReadOnlyFolder()
    {
        if (immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool canWrite() const
    {
        QFile probe(QDir(path).filePath(QStringLiteral("probe")));
        const bool written = probe.open(QIODevice::WriteOnly);
        if (written)
            probe.remove();
        return written;
    }
};

} // namespace sigfis::test
