#pragma once

// What the benches of the windows and reports share: printing as they go, the process's memory,
// and the scale-N workspace they measure on, built the first time.

#include "app/Tdm.h"
#include "demo/DemoWorkspace.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace sigfis::bench {

inline void print(const char* format, auto... args)
{
    std::printf(format, args...);
    std::fflush(stdout);
}

// A memory figure of the process from /proc/self/status, in MB ("VmHWM:" the peak, "VmRSS:" now).
inline double memoryMb(const QByteArray& field = QByteArrayLiteral("VmHWM:"))
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

inline double peakMemoryMb()
{
    return memoryMb();
}

// CPU seconds (user and system) spent so far by the whole process, or by the calling thread
// alone. On a machine shared with other work they vary far less than elapsed times.
inline double cpuSeconds(bool callingThreadOnly = false)
{
    rusage usage{};
    getrusage(callingThreadOnly ? RUSAGE_THREAD : RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The data module of the workspace in `dir`, the workspace built at `scale` first when it is
// missing; null (the reason printed) when the year's database does not open.
inline std::unique_ptr<Tdm> openWorkspace(const QString& dir, int scale,
                                          demo::DemoShape shape = demo::DemoShape::Standard)
{
    if (!QFile::exists(dir + QStringLiteral("/vesk.ini"))) {
        print("building the scale-%d %s workspace in %s ...\n", scale,
              qPrintable(demo::demoShapeName(shape)), qPrintable(dir));
        demo::DemoOptions options;
        options.dir = dir;
        options.scale = scale;
        options.shape = shape;
        options.force = true;
        demo::buildDemoWorkspace(options);
    }
    PathContext paths;
    paths.settingsFile = dir + QStringLiteral("/vesk.ini");
    auto dm = std::make_unique<Tdm>(paths);
    if (auto ending = dm->connect()) {
        print("%s\n", qPrintable(ending->text));
        return nullptr;
    }
    return dm;
}

} // namespace sigfis::bench
