/*
 * Tests the import sequence listing and the writer table. importSequenceRows gives fixed-width
 * rows: a file name padded to 19 characters, a '|' at index 19, then a menu path.
 * buildImportSequenceListing(folder) writes a four-line header and then, for each row whose file
 * exists in the folder in any letter case, that row followed by a dashed line. The rows come in
 * the table's order, not the order the files were written, and files with no row are left out. The
 * last test checks that exportWriters, findWriter and the file choice list agree with one another.
 */
#include "export/ExportWriters.h"
#include "export/ImportSequence.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;

namespace {

// QVERIFY inside this void helper returns only from touch. The failure is recorded, but the caller
// goes on.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestImportSequence : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsAreFixedWidthNames()
    {
        const QStringList& rows = importSequenceRows();
        // There are 55 rows. The '|' at index 19 means every file name is padded to 19 characters.
        QCOMPARE(rows.size(), 55);
        for (const QString& row : rows)
            QCOMPARE(row.at(19), QLatin1Char('|'));
        QCOMPARE(rows.first(), QStringLiteral("Cargo.txt          |Cadastro/Cargos"));
        // Row 23 spells the file AprevRec.txt, and that spelling is what listings show.
        QCOMPARE(rows.at(23),
                 QStringLiteral(
                     u"AprevRec.txt       |Informes/exec. orçamentária/Atualizar Prev. Receita"));
    }

    void listsPresentFilesInImportOrder()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        // Written out of order and in other letter cases; Processo.txt has no row.
        touch(folder + QStringLiteral("Empenho.txt"));
        touch(folder + QStringLiteral("Orgao.txt"));
        touch(folder + QStringLiteral("APREVREC.TXT"));
        touch(folder + QStringLiteral("Processo.txt"));

        // Processo.txt has no row, so it is left out. APREVREC.TXT matches its row in any case,
        // and the row's own spelling appears. The order Orgao, AprevRec, Empenho follows the rows,
        // not the order the files were written.
        const QStringList lines = buildImportSequenceListing(folder);
        const QString dashes(98, QLatin1Char('-'));
        const QStringList expected{
            QStringLiteral("====================== ARQUIVOS ENCONTRADOS NO DIRETORIO  "
                           "========================================"),
            QStringLiteral("====================== ") + folder,
            QString(98, QLatin1Char('=')),
            QString(),
            QStringLiteral(u"Orgao.txt          |Orçamento/Órgão"),
            dashes,
            QStringLiteral(
                u"AprevRec.txt       |Informes/exec. orçamentária/Atualizar Prev. Receita"),
            dashes,
            QStringLiteral(u"Empenho.txt        |Informes/exec. orçamentária/Empenhos"),
            dashes,
        };
        QCOMPARE(lines, expected);
    }

    // The working folder is restored before any comparison, so a failed check cannot leave it
    // changed.
    void beforeAnyRunTheWorkingFolderIsListed()
    {
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("Fiscal.txt")));
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const QStringList lines = buildImportSequenceListing(QString());
        QDir::setCurrent(previous);
        // With an empty argument, the files of the working folder are listed, but the header's
        // second line shows only its prefix. That makes six lines: four header lines, one row and
        // its dashes.
        QCOMPARE(lines.at(1), QStringLiteral("====================== "));
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.at(4), QStringLiteral("Fiscal.txt         |Informes/Fiscais de Obra"));
    }

    // The table has 40 writers. Lookups ignore case and give the title's sequence number. Every
    // writer's file, upper-cased, is a choice item, and exactly four items are vetoed.
    void writersTable()
    {
        const auto writers = exportWriters();
        QCOMPARE(writers.size(), std::size_t(40));
        QCOMPARE(QString::fromLatin1(writers.front().file), QStringLiteral("AdCont.txt"));
        QCOMPARE(QString::fromLatin1(writers.back().writer), QStringLiteral("GERA_RESTOSAP"));
        QCOMPARE(sequenceOfTitle(findWriter(u"contacont.TXT")->title), 15);
        QCOMPARE(sequenceOfTitle(findWriter(u"Empenho.txt")->title), 26);
        QVERIFY(!findWriter(u"Obra.txt"));
        // Every writer's file is an item of the choice list, and the vetoed ones have no writer.
        for (const WriterEntry& w : writers)
            QVERIFY(fileChoiceItems().contains(QString::fromLatin1(w.file).toUpper()));
        int vetoed = 0;
        for (const QString& item : fileChoiceItems())
            vetoed += isVetoedItem(item) ? 1 : 0;
        QCOMPARE(vetoed, 4);
    }
};

QTEST_GUILESS_MAIN(TestImportSequence)
#include "tst_importsequence.moc"
