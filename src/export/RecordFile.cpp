/*
 * Writes records to a file through a byte buffer that is flushed in chunks, noting where each
 * buffered record ends so a failed write can be cut back to whole records. Calls run create, then
 * append for each record, then close, and after that publish to rename the staging file onto the
 * final path, or deleteStaged or deleteAll. In CountOnly mode create and append only count records
 * and bytes, and no file is created, renamed or deleted. create resets records_ and writtenBytes_;
 * writeBuffer and fail adjust them.
 */
#include "export/RecordFile.h"

#include "app/AppError.h"
#include "export/RecordEncoding.h"

#include <QDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sigfis {

// stagingPath_ is declared before file_, so file_ is built on the resolved staging path. A chunk
// size below 1 becomes 1.
RecordFile::RecordFile(QString path, qsizetype chunkSize, Mode mode, QString stagingPath)
    : path_(std::move(path)), stagingPath_(stagingPath.isEmpty() ? path_ : std::move(stagingPath)),
      file_(stagingPath_), chunkSize_(std::max<qsizetype>(chunkSize, 1)),
      counting_(mode == Mode::CountOnly)
{
}

RecordFile::~RecordFile()
{
    // Only AppError is caught, which is what close reports through fail.
    try {
        if (file_.isOpen())
            close();
    } catch (const AppError&) {
        // The file already holds only whole records; whoever wanted the error called close().
    }
}

// Calling create again drops anything still buffered without writing it, and starts the counts at
// zero.
void RecordFile::create()
{
    if (file_.isOpen())
        file_.close();
    buffer_.clear();
    recordEnds_.clear();
    records_ = 0;
    writtenBytes_ = 0;
    if (counting_) {
        countingOpen_ = true;
        return;
    }
    if (QFile old(stagingPath_); old.exists() && !old.remove()) {
        throw AppError(QStringLiteral(u"Não foi possível apagar o arquivo %1: %2")
                           .arg(QDir::toNativeSeparators(path_), old.errorString()));
    }
    // Unbuffered: the records are collected here and written in chunks.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        throw AppError(QStringLiteral(u"Não foi possível criar o arquivo %1: %2")
                           .arg(QDir::toNativeSeparators(path_), file_.errorString()));
    }
    buffer_.reserve(chunkSize_ + 1024);
}

void RecordFile::append(QStringView record)
{
    // After close, countingOpen_ is false, so a counting file falls through to the "not open"
    // error.
    if (counting_ && countingOpen_) {
        // One byte a character in the code page, and the line end.
        writtenBytes_ += record.size() + 2;
        ++records_;
        return;
    }
    if (!file_.isOpen()) {
        throw AppError(QStringLiteral(u"O arquivo %1 não está aberto para gravação")
                           .arg(QDir::toNativeSeparators(path_)));
    }
    appendEncodedRecord(buffer_, record);
    // Offsets are taken after the line end: records of 10 and 20 characters give ends 12 and 34.
    recordEnds_.push_back(buffer_.size());
    ++records_;
    // The flush comes after the record that reaches the chunk size, so a chunk can be larger than
    // chunkSize_ by up to one record.
    if (buffer_.size() >= chunkSize_)
        writeBuffer();
}

void RecordFile::close()
{
    countingOpen_ = false;
    if (!file_.isOpen())
        return;
    writeBuffer();
    file_.close();
    // Errors raised while closing are checked after close, so they also go through fail.
    if (file_.error() != QFileDevice::NoError)
        fail(file_.errorString());
}

void RecordFile::publish()
{
    close();
    // Does nothing for a counting file, an unstaged one, or a staging file that was never created.
    if (counting_ || stagingPath_ == path_ || !QFile::exists(stagingPath_))
        return;
    // rename() replaces a former file of the final name in one step.
    if (std::rename(QFile::encodeName(stagingPath_).constData(),
                    QFile::encodeName(path_).constData()) != 0) {
        // The reason comes from errno, which std::rename sets on failure.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        throw AppError(QStringLiteral(u"Erro ao gravar o arquivo %1: %2")
                           .arg(QDir::toNativeSeparators(path_), reason));
    }
}

void RecordFile::deleteStaged() noexcept
{
    if (file_.isOpen())
        file_.close();
    buffer_.clear();
    recordEnds_.clear();
    if (!counting_ && stagingPath_ != path_)
        QFile::remove(stagingPath_);
}

void RecordFile::deleteAll()
{
    if (counting_)
        return;
    deleteStaged();
    if (QFile old(path_); old.exists() && !old.remove()) {
        throw AppError(QStringLiteral(u"Não foi possível apagar o arquivo %1: %2")
                           .arg(QDir::toNativeSeparators(path_), old.errorString()));
    }
}

void RecordFile::writeBuffer()
{
    if (buffer_.isEmpty())
        return;
    qint64 done = 0;
    // Partial writes are retried from where they stopped; a write returning 0 or less ends the
    // loop.
    while (done < buffer_.size()) {
        const qint64 n = file_.write(buffer_.constData() + done, buffer_.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (done == buffer_.size()) {
        writtenBytes_ += done;
        buffer_.resize(0); // keeps its room for the next chunk
        recordEnds_.clear();
        return;
    }
    // Keep the whole records that made it; cut off the part of the one that did not.
    qsizetype kept = 0;
    qint64 keptRecords = 0;
    // With ends 12, 34 and 50 and 40 bytes written, kept is 34 and two records stay, so records_
    // drops by one.
    for (qsizetype end : recordEnds_) {
        if (end > done)
            break;
        kept = end;
        ++keptRecords;
    }
    writtenBytes_ += kept;
    records_ -= static_cast<qint64>(recordEnds_.size()) - keptRecords;
    fail(file_.errorString());
}

void RecordFile::fail(const QString& reason)
{
    buffer_.clear();
    recordEnds_.clear();
    if (file_.isOpen()) {
        // The file is cut back to the bytes of whole records, by path if cutting through the open
        // handle fails.
        if (!file_.resize(writtenBytes_))
            QFile::resize(stagingPath_, writtenBytes_);
        file_.close();
    }
    throw AppError(QStringLiteral(u"Erro ao gravar o arquivo %1: %2")
                       .arg(QDir::toNativeSeparators(path_), reason));
}

} // namespace sigfis
