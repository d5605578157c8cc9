#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The sigfis command of this build, run as a process of its own, as a script would run it.
namespace test {

inline const QString kSigfis = QStringLiteral(SIGFIS_BINARY_DIR "/src/sigfis");

struct Run {
    int exitCode = -1; // -1: it did not end normally in time
    QString out;
    QString err;
};

inline Run sigfisRun(const QStringList& arguments, int timeoutMs = 300000)
{
    QProcess process;
    process.start(kSigfis, arguments);
    Run result;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace test
