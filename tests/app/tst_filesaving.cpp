// Files the program saves whole (data packets, the error log, settings): a write that fails
// (a full disk, here a file size limit) is reported and leaves the previous file as it was.

#include "FileSizeLimit.h"
#include "app/AppError.h"
#include "app/IniFile.h"
#include "data/Table.h"
#include "export/ErrorLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace sigfis;

using Saver = std::function<void(const QString&)>;
// Registers the std::function type with the meta-type system so QTest::addColumn and QFETCH can
// carry one save routine per data row.
Q_DECLARE_METATYPE(Saver)

namespace {

// Far more than the limit the test sets.
constexpr int kRows = 2000;

// Builds a two-column text table of kRows rows; at a few dozen bytes per row in either form, the
// output goes well past the 4096-byte limit set below.
Table bigTable()
{
    Table table({{QStringLiteral("CODIGO"), FieldType::Text, 20, {}},
                 {QStringLiteral("NOME"), FieldType::Text, 120, {}}});
    for (int i = 0; i < kRows; ++i)
        table.append({QString::number(i), QStringLiteral(u"DESCRIÇÃO DO ITEM %1").arg(i)});
    return table;
}

} // namespace

class TestFileSaving : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedWriteKeepsThePreviousFile_data()
    {
        QTest::addColumn<Saver>("save");
        // Each row wraps one saving path in a Saver that takes the destination; the routine builds
        // its content afresh on every call, so the same Saver can run twice, once under the limit
        // and once without it.
        QTest::newRow("data packet, XML form")
            << Saver([](const QString& path) { bigTable().saveXml(path); });
        QTest::newRow("data packet, binary form")
            << Saver([](const QString& path) { bigTable().saveBinary(path); });
        QTest::newRow("error log") << Saver([](const QString& path) {
            ErrorLog log;
            for (int i = 0; i < kRows; ++i)
                log.ESCREVE_ERRO(1, QStringLiteral("ORGAO"), QString::number(i),
                                 QStringLiteral("ORGAO SEM CODIGO"),
                                 QStringLiteral("INFORME O CODIGO"));
            log.save(path);
        });
        QTest::newRow("settings file") << Saver([](const QString& path) {
            // Loads whatever is at the destination first, so this row edits the previous settings
            // file instead of writing a new one.
            IniFile ini = IniFile::load(path);
            for (int i = 0; i < kRows; ++i)
                ini.setValue(u"TCERJ", QStringLiteral("CHAVE%1").arg(i),
                             QStringLiteral(u"VALOR ÇÃO"));
            ini.save(path);
        });
    }
    void failedWriteKeepsThePreviousFile()
    {
        QFETCH(Saver, save);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SAVED.XML"));
        const QByteArray previous("[TCERJ]\r\nMES=03\r\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(previous);
        }
        bool refused = false;
        QString message;
        {
            // The limit holds only inside this block; leaving it lifts the limit before the checks
            // and the second save below.
            test::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            try {
                save(path);
            } catch (const AppError& error) {
                refused = true;
                message = error.message();
            }
        }
        QVERIFY2(refused, "a save that could not write every byte reported success");
        // The error text has to carry the path so the user can tell which file was not saved.
        QVERIFY2(message.contains(path), qPrintable(message));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), previous);
        // Nothing half written is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"SAVED.XML"});

        // Without the limit the same save goes through.
        save(path);
        // A size above the limit shows the first save really needed more bytes than were allowed,
        // so its failure came from the limit.
        QVERIFY(QFileInfo(path).size() > 4096);
    }
};

QTEST_GUILESS_MAIN(TestFileSaving)
#include "tst_filesaving.moc"
