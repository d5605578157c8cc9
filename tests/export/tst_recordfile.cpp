/*
 * Tests for RecordFile that read the written bytes back to check them. create() empties or
 * replaces the target file. Each append() adds a record followed by CRLF, and in these tests every
 * character becomes one byte. After close(), recordCount() and size() report what reached the
 * disk. A staged file is written under a second name until publish(), and failures raise AppError
 * naming the final file. The chunk-size rows vary when buffered bytes are written, and
 * test::FileSizeLimit caps the file size to force a write failure.
 */
#include "FileSizeLimit.h"
#include "app/AppError.h"
#include "export/RecordFile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;

namespace {

// Returns a marker on open failure, so a missing file shows up as a visible mismatch in QCOMPARE
// rather than as empty bytes.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// Example: i = 12345 gives "012345", then 43 'x' and the accented letter, 50 characters. With CRLF
// that is 52 bytes in the file.
QString recordNumber(int i)
{
    // 50 characters: a running number and an accented letter (one byte in the file).
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')) + QString(43, QLatin1Char('x')) +
           QChar(0xE7);
}

} // namespace

class TestRecordFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The 1000-byte former file must be gone right after create(). "0001ÓRGÃO" is 9 characters,
    // stored as 9 bytes plus CRLF, so 11 bytes. Adding "0002\r\n" (6 bytes) gives the 17 bytes
    // checked below.
    void createReplacesAnExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Orgao.txt"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(1000, 'z'));
        }
        RecordFile file(path);
        file.create();
        QCOMPARE(QFileInfo(path).size(), qint64(0));
        file.append(QString::fromUtf8("0001ÓRGÃO"));
        file.append(QStringLiteral("0002"));
        file.close();
        QCOMPARE(readAll(path), QByteArray("0001\xD3RG\xC3O\r\n0002\r\n"));
        QCOMPARE(file.recordCount(), qint64(2));
        QCOMPARE(file.size(), qint64(17));
        QCOMPARE(QFileInfo(path).size(), file.size());
        QVERIFY(!file.isOpen());
    }

    void manyRecords_data()
    {
        QTest::addColumn<int>("chunkSize");
        // A chunk size of 1 writes on each append. 16 << 20 is 16 MiB, more than 20000 × 52 =
        // 1,040,000 bytes, so nothing reaches the disk before close().
        QTest::newRow("default chunks") << int(RecordFile::kDefaultChunkSize);
        QTest::newRow("a write per record") << 1;
        QTest::newRow("one write at close") << (16 << 20);
    }
    void manyRecords()
    {
        QFETCH(int, chunkSize);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Empenho.txt"));
        const int count = 20000;
        RecordFile file(path, chunkSize);
        file.create();
        for (int i = 0; i < count; ++i)
            file.append(recordNumber(i));
        file.close();
        QCOMPARE(file.recordCount(), qint64(count));
        QCOMPARE(file.size(), qint64(count) * 52);

        const QByteArray bytes = readAll(path);
        QCOMPARE(bytes.size(), count * 52);
        // Splitting on '\n' leaves count + 1 pieces, the last one empty. Each piece is 51 bytes:
        // 50 record bytes and the '\r'.
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), count + 1);
        QVERIFY(lines.last().isEmpty());
        for (int i = 0; i < count; ++i) {
            QCOMPARE(lines[i].size(), 51);
            QVERIFY(lines[i].endsWith("\xE7\r"));
        }
        // Record 12345 sitting at index 12345 shows the records kept their order across chunk
        // boundaries.
        QVERIFY(lines[12345].startsWith("012345"));
    }

    // A staged file: the records go under the staging name, the final name keeps its former
    // file until publish() replaces it; deleteStaged() leaves the former file alone and
    // deleteAll() removes both. Messages name the final file.
    void stagedFileReplacesTheFormerOneOnlyWhenPublished()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Empenho.txt"));
        const QString staging = path + QStringLiteral(".parcial");
        const auto writeFormer = [&] {
            QFile former(path);
            QVERIFY(former.open(QIODevice::WriteOnly));
            former.write("ANTERIOR\r\n");
        };
        writeFormer();

        RecordFile published(path, RecordFile::kDefaultChunkSize, RecordFile::Mode::Write, staging);
        published.create();
        published.append(QStringLiteral("NOVO"));
        published.close();
        QCOMPARE(readAll(path), QByteArray("ANTERIOR\r\n"));
        QCOMPARE(readAll(staging), QByteArray("NOVO\r\n"));
        published.publish();
        QCOMPARE(readAll(path), QByteArray("NOVO\r\n"));
        QVERIFY(!QFile::exists(staging));

        writeFormer();
        RecordFile dropped(path, RecordFile::kDefaultChunkSize, RecordFile::Mode::Write, staging);
        dropped.create();
        dropped.append(QStringLiteral("NOVO"));
        dropped.deleteStaged();
        QCOMPARE(readAll(path), QByteArray("ANTERIOR\r\n"));
        QVERIFY(!QFile::exists(staging));

        RecordFile empty(path, RecordFile::kDefaultChunkSize, RecordFile::Mode::Write, staging);
        empty.create();
        empty.deleteAll();
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(staging));

        // The folder does not exist, so create() fails. The message must name the final path
        // followed by a colon, not the staging path.
        RecordFile missing(dir.filePath(QStringLiteral("gone/Empenho.txt")),
                           RecordFile::kDefaultChunkSize, RecordFile::Mode::Write,
                           dir.filePath(QStringLiteral("gone/Empenho.txt.parcial")));
        try {
            missing.create();
            QFAIL("created in a missing folder");
        } catch (const AppError& error) {
            QVERIFY2(error.message().contains(QStringLiteral("gone/Empenho.txt:")),
                     qPrintable(error.message()));
        }
    }

    void creationFailsInAMissingFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gone/Orgao.txt"));
        RecordFile file(path);
        try {
            file.create();
            QFAIL("no error");
        } catch (const AppError& e) {
            // The path is compared in native-separator form. After the failed create(), append()
            // must throw too instead of writing.
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
        }
        QVERIFY_THROWS_EXCEPTION(AppError, file.append(QStringLiteral("x")));
    }

    // A file that cannot be deleted (here a folder of that name): the message gives the real
    // reason, not the "Unknown error" of a fresh file object.
    void deleteFailureGivesTheReason()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Orgao.txt"));
        // A folder with a child under the file's name cannot be deleted, which makes create() fail
        // while clearing the old file.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        RecordFile file(path);
        try {
            file.create();
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral(u"Não foi possível apagar o arquivo")),
                     qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("Unknown error")),
                     qPrintable(e.message()));
            // A message ending in ": " would mean the reason after the colon came out empty.
            QVERIFY2(!e.message().endsWith(QStringLiteral(": ")), qPrintable(e.message()));
        }
    }

    void failedWriteKeepsWholeRecords_data()
    {
        QTest::addColumn<int>("chunkSize");
        // 4096-byte chunks fill before the 10000-byte cap, so the failure comes during append(). 1
        // MiB never fills, so it comes at close().
        QTest::newRow("fails in the middle") << 4096;
        QTest::newRow("fails at close") << (1 << 20);
        QTest::newRow("a write per record") << 1;
    }
    void failedWriteKeepsWholeRecords()
    {
        QFETCH(int, chunkSize);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Liquidacao.txt"));
        const qint64 limit = 10000; // 192 records of 52 bytes and a part of the 193rd
        QString error;
        RecordFile file(path, chunkSize);
        {
            test::FileSizeLimit fileSizeLimit(limit);
            QVERIFY(fileSizeLimit.isActive());
            try {
                file.create();
                for (int i = 0; i < 1000; ++i)
                    file.append(recordNumber(i));
                file.close();
            } catch (const AppError& e) {
                error = e.message();
            }
        }

        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        // Even after the failure the file must end up closed.
        QVERIFY(!file.isOpen());
        const QByteArray bytes = readAll(path);
        // 192 × 52 = 9984 bytes fit under 10000. The partial 193rd record is not left in the file,
        // and since numbering starts at 0, the last whole record is 000191.
        QCOMPARE(bytes.size(), 192 * 52);
        QVERIFY(bytes.endsWith("000191" + QByteArray(43, 'x') + "\xE7\r\n"));
        // The counters match the whole records kept, not the records appended.
        QCOMPARE(file.recordCount(), qint64(192));
        QCOMPARE(file.size(), qint64(192 * 52));
    }

    void destructorWritesWhatIsBuffered()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pagamento.txt"));
        {
            RecordFile file(path);
            file.create();
            file.append(QStringLiteral("a"));
            file.append(QStringLiteral("b"));
        }
        QCOMPARE(readAll(path), QByteArray("a\r\nb\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_recordfile.moc"
