/*
 * File utilities: whole-file replacement through QSaveFile, line counting, wildcard deletion,
 * starting a detached process and the version string. Failures are reported two ways: the line
 * counter throws AppError naming the file, while the save returns false with a message.
 */
#include "app/text/FileHelpers.h"

#include "app/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>

#ifndef SIGFIS_VERSION
// A build without a version gets this value, which VERSAO_PROGRAMA pads or cuts to four numbers.
#define SIGFIS_VERSION "0.0.0.0"
#endif

namespace sigfis {

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // Unbuffered, so that a failed write is seen here: a buffered one may fail only while
    // commit() flushes, and commit() does not always report it.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    qint64 written = 0;
    while (ok && written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        // A zero or negative count ends the loop as a failure, so it cannot spin.
        ok = n > 0;
        written += std::max<qint64>(n, 0);
    }
    if (ok && file.flush() && file.commit())
        return true;
    if (error) {
        *error = file.errorString();
        // A fixed message when QSaveFile reports no error of its own, as after a write that
        // returned 0.
        if (error->isEmpty() || file.error() == QFileDevice::NoError)
            *error = QStringLiteral(u"gravação incompleta");
    }
    // Discards the file written beside the target, so the previous file stays.
    file.cancelWriting();
    return false;
}

qint64 CONTA_LINHAS(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw AppError(QStringLiteral(u"Não foi possível ler o arquivo %1: %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    // Counted in blocks so a large file is never held in memory.
    qint64 lines = 0;
    // Starting at '\n' makes an empty file count no line.
    char last = '\n';
    QByteArray block;
    while (!(block = file.read(1 << 16)).isEmpty()) {
        lines += block.count('\n');
        last = block.back();
    }
    if (file.error() != QFileDevice::NoError) {
        throw AppError(QStringLiteral(u"Não foi possível ler o arquivo %1: %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    // Example: "a\nb" has one LF and ends at 'b', so 2 lines, and 1 is returned.
    if (last != '\n')
        ++lines;
    return lines > 0 ? lines - 1 : 0;
}

void APAGA_ARQUIVOS(const QString& mask)
{
    const QFileInfo info(mask);
    // absoluteDir resolves a relative mask against the current directory.
    QDir folder = info.absoluteDir();
    // Without QDir::CaseSensitive the wildcards ignore letter case.
    const QStringList names =
        folder.entryList({info.fileName()}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        QFile::remove(folder.filePath(name));
}

bool EXECUTA_PROGRAMA(const QString& command)
{
    QStringList parts = QProcess::splitCommand(command);
    // An empty or blank command starts nothing.
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
}

QString VERSAO_PROGRAMA()
{
    QStringList numbers = QString::fromLatin1(SIGFIS_VERSION).split(QLatin1Char('.'));
    while (numbers.size() < 4)
        numbers.append(QStringLiteral("0"));
    return numbers.mid(0, 4).join(QLatin1Char('.'));
}

} // namespace sigfis
