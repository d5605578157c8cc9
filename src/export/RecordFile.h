#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringView>
#include <vector>

namespace sigfis {

// A staged file is written under its final name with this added, until it is published.
inline constexpr QLatin1String kStagedFileSuffix{".parcial"};

// One SIGFIS file being written. Records are encoded into a buffer and written in large
// chunks, so writing costs far less than a system call per record. The file never holds part
// of a record: when a write fails (disk full, folder gone) the file is cut back to the end of
// the last whole record that reached it before the error is reported.
class RecordFile {
public:
    static constexpr qsizetype kDefaultChunkSize = 64 * 1024;

    // What the file is for: written, or only counted (a run that checks the data and writes
    // no file: nothing on disk is created, replaced or deleted).
    enum class Mode { Write, CountOnly };

    // With a `stagingPath`, the records go to that file until publish() renames it to `path`;
    // messages always name `path`.
    explicit RecordFile(QString path, qsizetype chunkSize = kDefaultChunkSize,
                        Mode mode = Mode::Write, QString stagingPath = {});
    // Writes what is still buffered and closes, without throwing (errors are reported only by
    // close()).
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Deletes a file of the same name, then creates it empty. Throws AppError naming the file.
    void create();
    // Adds one record (without its line end). Throws AppError naming the file when a write
    // fails; the file is then closed and holds only whole records.
    void append(QStringView record);
    // Writes the buffered records and closes. Throws AppError naming the file on failure.
    void close();

    // For a staged file: closes it and renames it to the final name, replacing a former file
    // (nothing when it was never created).
    void publish();
    // For a staged file: closes it and deletes it (nothing happens to the final name).
    void deleteStaged() noexcept;
    // Deletes the staged file and a former file of the final name.
    void deleteAll();

    const QString& path() const { return path_; }
    bool isOpen() const { return counting_ ? countingOpen_ : file_.isOpen(); }
    // Records in the file, or buffered for it (after a failed write: those the file kept).
    qint64 recordCount() const { return records_; }
    // Bytes in the file: its whole size once closed.
    qint64 size() const { return writtenBytes_; }

private:
    void writeBuffer();
    [[noreturn]] void fail(const QString& reason);

    QString path_;
    QString stagingPath_; // where the records go; path_ unless staged
    QFile file_;
    qsizetype chunkSize_;
    QByteArray buffer_;
    // End offset in buffer_ of each buffered record, to find the last whole one on failure.
    std::vector<qsizetype> recordEnds_;
    qint64 records_ = 0;
    qint64 writtenBytes_ = 0;
    bool counting_ = false;
    bool countingOpen_ = false;
};

} // namespace sigfis
