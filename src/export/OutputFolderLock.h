#pragma once

#include <QLockFile>
#include <QString>
#include <optional>

namespace sigfis {

// A run's hold on its output folder: while one run writes a month into a folder, another run
// (a second sigfis, the export window of another tcerj) is refused instead of mixing its files
// with the first one's. The hold is a file in the folder, created atomically, that names the
// holder's process, program and host; it goes when this object goes. One left behind by a
// process of this machine that no longer runs is taken over.
class OutputFolderLock {
public:
    // The lock file's name: hidden, and not a .txt, so that no listing of the folder takes it
    // for a SIGFIS file.
    static QString fileName();
    static QString pathIn(const QString& folder);

    explicit OutputFolderLock(const QString& folder);
    // Releases the folder (deletes the lock file) when it was taken.
    ~OutputFolderLock() = default;
    OutputFolderLock(const OutputFolderLock&) = delete;
    OutputFolderLock& operator=(const OutputFolderLock&) = delete;

    // Takes the folder at once, without waiting. Returns why it could not: another run holds it
    // (naming its process and host), or the lock file cannot be created in the folder.
    std::optional<QString> take();
    bool isTaken() const { return lock_.isLocked(); }

private:
    QString folder_;
    QLockFile lock_;
};

} // namespace sigfis
