#include "export/OutputFolderLock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace sigfis {
namespace {
// How old a lock file that names no holder must be before it counts as left behind.
constexpr qint64 kEmptyLockAgeMs = 2000;
} // namespace

QString OutputFolderLock::fileName()
{
    return QStringLiteral(".sigfis.lock");
}

QString OutputFolderLock::pathIn(const QString& folder)
{
    return QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(fileName());
}

OutputFolderLock::OutputFolderLock(const QString& folder) : folder_(folder), lock_(pathIn(folder))
{
    // A run may hold the folder for many minutes: only a holder that no longer runs makes the
    // lock stale, never the lock's age.
    lock_.setStaleLockTime(0);
}

std::optional<QString> OutputFolderLock::take()
{
    if (lock_.tryLock(0))
        return std::nullopt;
    // A holder killed between creating the file and writing its name leaves an empty file that
    // names no process to look for. A live holder writes its name at once and keeps the file
    // locked while it runs, so an empty file some seconds old whose lock nobody holds any more is
    // a leftover: removing it fails while any process still holds it.
    qint64 namedPid = 0;
    QString namedHost;
    QString namedProgram;
    if (lock_.error() == QLockFile::LockFailedError &&
        !lock_.getLockInfo(&namedPid, &namedHost, &namedProgram)) {
        const QFileInfo info(pathIn(folder_));
        const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
        if (qAbs(age) > kEmptyLockAgeMs && lock_.removeStaleLockFile() && lock_.tryLock(0))
            return std::nullopt;
    }

    const QString folder = QDir::toNativeSeparators(QDir(folder_).absolutePath());
    const QString file = QDir::toNativeSeparators(QFileInfo(pathIn(folder_)).absoluteFilePath());
    if (lock_.error() != QLockFile::LockFailedError) {
        return QStringLiteral(u"Não foi possível reservar a pasta %1 para a geração: o arquivo "
                              u"%2 não pôde ser criado (%3).")
            .arg(folder, file,
                 lock_.error() == QLockFile::PermissionError
                     ? QStringLiteral(u"sem permissão de gravação na pasta")
                     : QStringLiteral(u"erro de gravação"));
    }

    qint64 pid = 0;
    QString host;
    QString program;
    QString holder;
    // The holder may have just let go, leaving nothing to read: the message then names no one.
    if (lock_.getLockInfo(&pid, &host, &program)) {
        holder = QStringLiteral(u" (processo %1").arg(pid);
        if (!program.isEmpty())
            holder += QStringLiteral(u", programa ") + program;
        if (!host.isEmpty())
            holder += QStringLiteral(u", computador ") + host;
        holder += u')';
    }
    return QStringLiteral(u"A pasta %1 já está recebendo os arquivos de outra geração%2. Duas "
                          u"gerações na mesma pasta misturariam os seus arquivos: aguarde o fim "
                          u"da outra ou escolha outra pasta.\r\rSe nenhuma geração estiver em "
                          u"andamento nessa pasta, apague o arquivo %3 e gere os arquivos "
                          u"novamente.")
        .arg(folder, holder, file);
}

} // namespace sigfis
