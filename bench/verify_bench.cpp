// The memory of sigfis verify on a file with one very long line (no line break at all): its
// peak beside the peak of the same command on a one-record file, the difference against a
// target of a few megabytes, the time, and what the report says of the line.
//
//   sigfis_verify_bench [--megabytes N] [--target MB] [--dir DIR]
//
// The file is written in DIR (default: the build folder), which needs N megabytes free.

#include "BenchSupport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

using namespace sigfis;
using bench::print;

namespace {

struct Measured {
    int status = -1;
    double peakMb = 0;
    double seconds = 0;
    QByteArray report;
};

// Runs `sigfis verify folder`, its output into a file beside the folder, and reads its peak
// resident memory from the kernel's account of the finished child (the VmHWM the other benches
// read of themselves).
Measured runVerify(const QString& sigfis, const QString& folder)
{
    Measured measured;
    const QByteArray program = QFile::encodeName(sigfis);
    const QByteArray dir = QFile::encodeName(folder);
    const QByteArray out = dir + ".out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    char verb[] = "verify";
    char* argv[] = {const_cast<char*>(program.constData()), verb,
                    const_cast<char*>(dir.constData()), nullptr};
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return measured;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return measured;
    measured.seconds = clock.nsecsElapsed() / 1e9;
    measured.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    measured.peakMb = usage.ru_maxrss / 1024.0; // kilobytes on Linux
    QFile report(QString::fromLocal8Bit(out));
    if (report.open(QIODevice::ReadOnly))
        measured.report = report.readAll();
    return measured;
}

bool writeFile(const QString& path, const QByteArray& start, qint64 fillBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(start) != start.size())
        return false;
    const QByteArray block(1024 * 1024, 'A');
    for (qint64 left = fillBytes; left > 0; left -= block.size()) {
        const qint64 n = std::min<qint64>(left, block.size());
        if (file.write(block.constData(), n) != n)
            return false;
    }
    return file.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption megabytesOption("megabytes", "Length of the line.", "N", "300");
    const QCommandLineOption targetOption(
        "target", "Most megabytes the long line may add to the peak of a one-record file.", "MB",
        "8");
    const QCommandLineOption dirOption("dir", "Where the file is written.", "DIR",
                                       QStringLiteral(SIGFIS_BENCH_BINARY_DIR));
    parser.addOptions({megabytesOption, targetOption, dirOption});
    parser.process(app);
    const qint64 megabytes = parser.value(megabytesOption).toLongLong();
    const double target = parser.value(targetOption).toDouble();
    const QString sigfis = QStringLiteral(SIGFIS_BENCH_BINARY_DIR "/src/sigfis");

    QTemporaryDir work(parser.value(dirOption) + QStringLiteral("/verify-bench-XXXXXX"));
    if (!work.isValid()) {
        print("cannot write in %s\n", qPrintable(parser.value(dirOption)));
        return 1;
    }
    const QString small = work.filePath(QStringLiteral("small"));
    const QString large = work.filePath(QStringLiteral("large"));
    QDir().mkpath(small);
    QDir().mkpath(large);
    // The base: the same command on a file of one short record (one problem listed).
    if (!writeFile(small + QStringLiteral("/Empenho.txt"), "short record\r\n", 0) ||
        !writeFile(large + QStringLiteral("/Empenho.txt"), {}, megabytes * 1024 * 1024)) {
        print("cannot write the files in %s\n", qPrintable(work.path()));
        return 1;
    }

    const Measured base = runVerify(sigfis, small);
    const Measured line = runVerify(sigfis, large);
    if (base.status != 3 || line.status != 3) {
        print("sigfis verify did not list the problems (status %d and %d)\n", base.status,
              line.status);
        return 1;
    }
    const double over = line.peakMb - base.peakMb;
    print("sigfis verify, one line of %lld MB without a line break: %.2f s, peak memory %.1f MB; "
          "on a one-record file %.1f MB; %.1f MB over it (target %.0f MB): %s\n",
          megabytes, line.seconds, line.peakMb, base.peakMb, over, target,
          over <= target ? "met" : "MISSED");
    print("its report (%lld bytes):\n%s", qint64(line.report.size()), line.report.constData());
    return over <= target ? 0 : 1;
}
