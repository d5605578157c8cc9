// The chart-of-accounts mapping over a real database: the accounts it lists, the working file
// it rebuilds at every opening, the code rule and F2 into the court's chart, the lookup's
// filters and keys, the view of unrelated accounts, the exchange file both ways, and a save
// that writes account by account and leaves an account the database refuses as it was.

#include "WindowHarness.h"
#include "frames/GridView.h"
#include "frames/TableModel.h"
#include "mapping/AccountMapping.h"
#include "mapping/gui/AccountMappingModel.h"
#include "mapping/gui/FileDialogs.h"
#include "mapping/gui/TFLTCE.h"
#include "mapping/gui/TFPlanoContas.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace sigfis;
using namespace sigfis::gui;
using sigfis::mapping::AccountMapping;
using sigfis::mapping::ChartAccount;
using sigfis::test::onModal;
using sigfis::test::WindowHarness;

namespace {

// Court chart rows are "CONTA|DESCRICAO|TIPO|SEQ", where TIPO N marks a heading that takes no
// postings. The lower-case description of 2121103 is matched by an upper-case search but not by a
// search as written.
const QStringList kChart = {
    "1|ATIVO|N|0001",
    "111|DISPONIVEL|N|0005",
    "1111101|CAIXA GERAL|S|0010",
    "2|PASSIVO|N|0020",
    "2121101|FORNECEDORES A PAGAR|S|0030",
    "2121102|FORNECEDORES DIVERSOS|S|0031",
    "2121103|fornecedores do exterior|S|0032",
};

// Writes the court's chart into the REFBAS folder, all four fields as text, one table row per
// "|"-separated row.
void writeChart(WindowHarness& h, const QStringList& rows = kChart)
{
    Table t({Field{"CONTA", FieldType::Text, 20, {}}, Field{"DESCRICAO", FieldType::Text, 120, {}},
             Field{"TIPO", FieldType::Text, 1, {}}, Field{"SEQ", FieldType::Text, 10, {}}});
    for (const QString& row : rows) {
        QVariantList values;
        for (const QString& v : row.split(u'|'))
            values << v;
        t.append(values);
    }
    t.saveXml(h.refbasFile(reference::PLANO_CONTAS));
}

// Two entity accounts with postings (one of them in two entities), one without, one of no
// entity, and the general chart with two headings and an account that is not one.
void fillChart(WindowHarness& h)
{
    // Headings are the CONPLA codes with "00" in characters 5 and 6, here 11100000 and 21200000,
    // which is why 11110100 ("01") is none. 21210101 has postings in entities 1 and 2, 29110102
    // has none, and 31110101 has no entity.
    h.db.run({
        "INSERT INTO CONPLA (BALCO, TITCO) VALUES ('11100000', 'DISPONIVEL')",
        "INSERT INTO CONPLA (BALCO, TITCO, CODIGO_TCE, SEQ_TCE) VALUES ('11110100', 'CAIXA', "
        "'1111101', '0010')",
        "INSERT INTO CONPLA (BALCO, TITCO) VALUES ('21200000', 'OBRIGACOES')",
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO, CODIGO_TCE, SEQ_TCE) VALUES (1, "
        "'11110100', 'CAIXA GERAL', '1111101', '0010')",
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO) VALUES (1, '21210101', 'FORNECEDORES')",
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO) VALUES (2, '21210101', 'FORNECEDORES "
        "CAMARA')",
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO) VALUES (1, '29110102', 'SEM LANCAMENTO')",
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO) VALUES (NULL, '31110101', 'SEM ENTIDADE')",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DEBIT) VALUES (1, 1, '11110100', 10)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DEBIT) VALUES (2, 1, '11110100', 20)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, CREDI) VALUES (3, 1, '21210101', 30)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, CREDI) VALUES (4, 2, '21210101', 30)",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, CREDI) VALUES (5, NULL, '31110101', 30)",
    });
}

// Builds "BALCO/EMPRESA/CODIGO_TCE/SEQ_TCE" per row. The two-string arg fills %3 and %4 at once,
// so an empty code gives "11100000/0//".
QStringList listed(const AccountMapping& m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) {
        const ChartAccount& a = m.account(r);
        out << QStringLiteral("%1/%2/%3/%4")
                   .arg(a.BALCO)
                   .arg(a.EMPRESA)
                   .arg(a.CODIGO_TCE, a.SEQ_TCE);
    }
    return out;
}

// Finds an account by code and entity and returns -1 when there is none.
int rowOf(const AccountMapping& m, const QString& balco, qint64 entity)
{
    for (int r = 0; r < m.rowCount(); ++r) {
        if (m.account(r).BALCO == balco && m.account(r).EMPRESA == entity)
            return r;
    }
    return -1;
}

QColor background(const QAbstractItemModel* model, int row, int column)
{
    return model->index(row, column).data(Qt::BackgroundRole).value<QColor>();
}

QColor foreground(const QAbstractItemModel* model, int row, int column)
{
    return model->index(row, column).data(Qt::ForegroundRole).value<QColor>();
}

void showAndWait(QWidget& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// The working file's rows as "BALCO/EMPRESA/CODIGO_TCE/SEQ_TCE".
QStringList workingFile(WindowHarness& h)
{
    // Reads the working file back through Table::load and formats each row like listed().
    Table t;
    t.load(h.refbasFile(reference::CONFIG_PLANO_CONTAS));
    QStringList out;
    for (int r = 0; r < t.recordCount(); ++r)
        out << QStringLiteral("%1/%2/%3/%4")
                   .arg(t.text(r, u"BALCO"), t.text(r, u"EMPRESA"), t.text(r, u"CODIGO_TCE"),
                        t.text(r, u"SEQ_TCE"));
    return out;
}

// Stands in for the question and file dialogs. Answers are used front first and a question with
// none left is answered no, and every file dialog returns file and records what it was asked with.
struct DialogAnswers {
    QList<bool> answers;
    QStringList asked;
    QString file;
    QList<FileDialogs::FileChoice> choices;

    DialogAnswers()
    {
        FileDialogs::setQuestionHandler([this](QWidget*, const UserMessage& q) {
            asked << q.text;
            return answers.isEmpty() ? false : answers.takeFirst();
        });
        FileDialogs::setFileHandler([this](QWidget*, const FileDialogs::FileChoice& c) {
            choices << c;
            return file;
        });
    }
    // The handlers capture this, so they are cleared when the answers go.
    ~DialogAnswers()
    {
        FileDialogs::setQuestionHandler({});
        FileDialogs::setFileHandler({});
    }
};

} // namespace

class TestAccountMapping : public QObject {
    Q_OBJECT

private slots:
    // The first window lives in its own block so the working file can be rewritten before the
    // second one opens.
    void openingRebuildsTheWorkingFile()
    {
        WindowHarness h;
        fillChart(h);
        writeChart(h);
        {
            TFPlanoContas window(h.context());
            showAndWait(window);
            QCOMPARE(window.windowTitle(), QStringLiteral("(VESK - SIGFIS)"));
            QCOMPARE(window.headingLabel()->text(),
                     QStringLiteral(u"  Relacionamento dos Códigos do \n  Plano de Contas VESK "
                                    u"com o SIGFIS"));
            QCOMPARE(window.importButton()->text(), QStringLiteral("Importar\nRelacionamento"));
            QCOMPARE(window.exportButton()->text(), QStringLiteral("Exportar\nRelacionamento"));
            QVERIFY(h.messages.isEmpty());
            // Accounts with postings (each entity once), the general chart's headings as
            // entity 0; nothing of no entity, without postings or not a heading.
            const QStringList expected{"11100000/0//", "11110100/1/1111101/0010", "21200000/0//",
                                       "21210101/1//", "21210101/2//"};
            // Only the first three rows are compared in order. The two 21210101 rows may come in
            // either entity order, and the working file is sorted before the full comparison.
            QStringList sorted = listed(window.mapping());
            QCOMPARE(sorted.size(), 5);
            QCOMPARE(sorted.mid(0, 3), expected.mid(0, 3));
            QCOMPARE(window.statusLabel()->text(), QStringLiteral("5 Registro Encontrados..."));
            QStringList file = workingFile(h);
            std::sort(file.begin(), file.end());
            QCOMPARE(file, expected);
            // The working file is in our binary form in spite of its name.
            QFile raw(h.refbasFile(reference::CONFIG_PLANO_CONTAS));
            QVERIFY(raw.open(QIODevice::ReadOnly));
            // The first five bytes are read to show the working file is not XML.
            QVERIFY(!raw.read(5).startsWith("<?xml"));

            AccountMappingModel* model = window.model();
            QStringList titles;
            for (int c = 0; c < model->columnCount(); ++c)
                titles << model->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(titles, (QStringList{"BALCO", "TCE - SIGFIS", QStringLiteral(u"DESCRIÇÃO"),
                                          "SEQ. TCE", "EMPRESA"}));
            // Only the court code column is editable, and the sequence follows from the code.
            QVERIFY(model->flags(model->index(1, 1)) & Qt::ItemIsEditable);
            QVERIFY(!(model->flags(model->index(1, 3)) & Qt::ItemIsEditable));
            // Headings teal with light-yellow text, selected or not; empty codes light red;
            // known codes in the list colours.
            window.selectRow(1);
            QCOMPARE(background(model, 0, 0), suiteColour(colours::teal));
            QCOMPARE(foreground(model, 0, 0), suiteColour(colours::lightYellow));
            QCOMPARE(background(model, 0, 1), suiteColour(colours::lightRed));
            QCOMPARE(background(model, 1, 1), suiteColour(colours::lightYellow));
            QCOMPARE(background(model, 3, 0), suiteColour(colours::listEven));
            QCOMPARE(background(model, 4, 0), suiteColour(colours::listOdd));
            // The label shows 17 spaces, then the selected row's court code, two spaces and that
            // code's description from the chart.
            QCOMPARE(window.descriptionLabel()->text(),
                     QString(17, u' ') + QStringLiteral("1111101  CAIXA GERAL"));
            // The user adds no rows.
            QVERIFY(!window.mapping().appendAccount(ChartAccount{"99999999", "X", "", "", 1}));
            QCOMPARE(window.mapping().rowCount(), 5);
        }

        // A working file left by an earlier session: its rows are replaced by the database's.
        {
            // Opening a mapping on the folder with this list writes it as the working file. It
            // holds a wrong code for 11110100 and an account the database does not have.
            AccountMapping stale(h.context().refbasFolder);
            stale.open(QList<ChartAccount>{{"11110100", "CAIXA", "2121101", "0030", 1},
                                           {"88888888", "VELHA", "1", "0001", 1}});
        }
        // Entity 2's account now has 2121102/0031 in the database, and the reopened window must
        // show that rather than the empty value kept before.
        h.db.run({"UPDATE CONPLA_VESK SET CODIGO_TCE = '2121102', SEQ_TCE = '0031' WHERE "
                  "EMPRESA = 2"});
        TFPlanoContas again(h.context());
        showAndWait(again);
        QCOMPARE(again.mapping().rowCount(), 5);
        QCOMPARE(again.mapping().account(rowOf(again.mapping(), "11110100", 1)).CODIGO_TCE,
                 QStringLiteral("1111101"));
        QCOMPARE(again.mapping().account(rowOf(again.mapping(), "21210101", 2)).SEQ_TCE,
                 QStringLiteral("0031"));
        // The row present only in the stale file is gone.
        QCOMPARE(rowOf(again.mapping(), "88888888", 1), -1);
    }

    void listIsTheJoinWithTheJournal()
    {
        // The list is read with EXISTS; it must give exactly the rows of the DISTINCT over the
        // join with the journal and the bank accounts, duplicates of both included.
        WindowHarness h;
        fillChart(h);
        // Two DESCON rows for 11110100 and one for 11100000 make the join repeat rows. An entity-0
        // copy of the heading 11100000 is posted in entity 0, and a posting in entity 3 has no
        // account in that entity.
        h.db.run({"INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('1', 1, '11110100')",
                  "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('2', 2, '11110100')",
                  "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('3', 1, '11100000')",
                  "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO) VALUES (0, '11100000', "
                  "'DISPONIVEL')",
                  "INSERT INTO CONDIA (ID, EMPRESA, BALCO) VALUES (9, 0, '11100000')",
                  "INSERT INTO CONDIA (ID, EMPRESA, BALCO) VALUES (10, 3, '21210101')"});
        // A heading is recognised by SUBSTRING(BALCO FROM 5 FOR 2) = '00', and headings come from
        // CONPLA with entity cast to 0.
        const QString join = QStringLiteral(
            "SELECT DISTINCT     CONPLA_VESK.BALCO,     CONPLA_VESK.TITCO,     "
            "CONPLA_VESK.CODIGO_TCE,     CONPLA_VESK.SEQ_TCE,     CONPLA_VESK.EMPRESA FROM "
            "CONPLA_VESK     INNER JOIN CONDIA ON CONDIA.BALCO = CONPLA_VESK.BALCO AND "
            "CONDIA.EMPRESA = CONPLA_VESK.EMPRESA     LEFT  JOIN DESCON ON DESCON.BALCO = "
            "CONPLA_VESK.BALCO     WHERE (NOT CONPLA_VESK.EMPRESA IS NULL) UNION  SELECT "
            "DISTINCT     CONPLA.BALCO,     CONPLA.TITCO,     CONPLA.CODIGO_TCE,     "
            "CONPLA.SEQ_TCE,     CAST(0 AS INTEGER) AS \"EMPRESA\" FROM CONPLA    LEFT JOIN "
            "DESCON ON DESCON.BALCO = CONPLA.BALCO    WHERE  SUBSTRING(CONPLA.BALCO FROM 5 FOR "
            "2) = '00' ORDER BY 1");
        QStringList expected;
        Cursor c = h.db.connection().query(join);
        while (c.next())
            expected << QStringList{c.text(0), c.text(1), c.text(2), c.text(3), c.text(4)}.join(
                u'/');
        QStringList got;
        for (const ChartAccount& a : mapping::listAccounts(h.db.connection()))
            got << QStringList{a.BALCO, a.TITCO, a.CODIGO_TCE, a.SEQ_TCE,
                               QString::number(a.EMPRESA)}
                       .join(u'/');
        // The entity-0 copy of a heading is the heading itself: one row.
        QCOMPARE(got.size(), 5);
        // Both lists are sorted so that only the set of rows counts, not the order within equal
        // codes.
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        QCOMPARE(got, expected);
    }

    // With an empty database and no court chart, the window opens with nothing listed.
    void openingWithNothingListed()
    {
        WindowHarness h;
        // No working file: an empty list, and no file is made; without the court's chart the
        // user is told.
        TFPlanoContas empty(h.context());
        showAndWait(empty);
        QCOMPARE(empty.mapping().rowCount(), 0);
        QCOMPARE(empty.statusLabel()->text(), QStringLiteral("0 Registro Encontrados..."));
        // An empty list writes no working file.
        QVERIFY(!QFileInfo::exists(h.refbasFile(reference::CONFIG_PLANO_CONTAS)));
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages.first().text,
                 QStringLiteral(u"Refbas está desatualizado! Atualize o Modulo \"Definição das "
                                u"Tabelas\"!\rO seguinte erro ocorreu: Arquivo XML não "
                                u"Encontrado"));
        // The court chart stays unloaded when its file is missing.
        QVERIFY(empty.mapping().courtChart() == nullptr);

        // A working file there: it is shown as it is.
        {
            // The database lists nothing here, so this file's single row is what the window shows.
            AccountMapping earlier(h.context().refbasFolder);
            earlier.open(QList<ChartAccount>{{"11110100", "CAIXA", "1111101", "0010", 1}});
        }
        TFPlanoContas kept(h.context());
        showAndWait(kept);
        QCOMPARE(listed(kept.mapping()), QStringList{"11110100/1/1111101/0010"});
    }

    void codeTypedChosenAndCleared()
    {
        WindowHarness h;
        fillChart(h);
        writeChart(h);
        TFPlanoContas window(h.context());
        showAndWait(window);
        AccountMapping& m = window.mapping();
        AccountMappingModel* model = window.model();
        const int row = rowOf(m, "21210101", 1);
        window.selectRow(row);

        // Typed: a code of the court's chart takes its sequence and is described.
        QTest::keyClicks(window.grid(), QStringLiteral("2"));
        QWidget* editor = window.grid()->indexWidget(window.grid()->currentIndex());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("121102"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The edit is committed after Return, so the new values are polled.
        QTRY_COMPARE(m.account(row).SEQ_TCE, QStringLiteral("0031"));
        QCOMPARE(m.account(row).CODIGO_TCE, QStringLiteral("2121102"));
        QTRY_COMPARE(window.descriptionLabel()->text(),
                     QString(17, u' ') + QStringLiteral("2121102  FORNECEDORES DIVERSOS"));
        QVERIFY(h.messages.isEmpty());

        // A code the chart lacks: said, kept with the sequence it had, marked.
        QVERIFY(model->setData(model->index(row, 1), QStringLiteral("2121199")));
        QTRY_COMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages.first().title, QStringLiteral(u"Atenção"));
        QCOMPARE(h.messages.first().text,
                 QStringLiteral(u"Conta Não Encontrada no Elenco do TCE-RJ!"));
        QCOMPARE(m.account(row).CODIGO_TCE, QStringLiteral("2121199"));
        QCOMPARE(m.account(row).SEQ_TCE, QStringLiteral("0031"));
        // Another row is selected so the colour read is the unselected one, where light red marks
        // the unknown code.
        window.selectRow(0);
        QCOMPARE(background(model, row, 1), suiteColour(colours::lightRed));
        window.selectRow(row);

        // Cleared: the sequence goes too.
        QVERIFY(model->setData(model->index(row, 1), QString()));
        QCOMPARE(m.account(row).SEQ_TCE, QString());

        // F2 and "&OK" on a posting account: taken with its sequence and saved to the working
        // file at once (not to the database).
        QString heading;
        QString status;
        // onModal is set up before F2 opens the lookup, and its action runs inside the lookup's
        // own event loop. Row 4 of the seven chart rows is 2121101 with sequence 0030.
        onModal<TFLTCE>([&](TFLTCE* lookup) {
            heading = lookup->headingLabel()->text();
            status = lookup->statusLabel()->text();
            lookup->grid()->setCurrentIndex(lookup->model()->index(4, 0));
            lookup->okButton()->click();
        });
        QTest::keyClick(window.grid(), Qt::Key_F2);
        // The lookup's heading is the account's BALCO and title, here entity 1's 21210101 -
        // FORNECEDORES.
        QCOMPARE(heading, QStringLiteral("21210101 - FORNECEDORES"));
        QCOMPARE(status, QStringLiteral("7 Registro Encontrados"));
        QCOMPARE(m.account(row).CODIGO_TCE, QStringLiteral("2121101"));
        QCOMPARE(m.account(row).SEQ_TCE, QStringLiteral("0030"));
        QVERIFY(workingFile(h).contains(QStringLiteral("21210101/1/2121101/0030")));
        // The database still has no sequence for the account, so the choice was written only to
        // the working file.
        QCOMPARE(h.scalar("SELECT COALESCE(SEQ_TCE, 'null') FROM CONPLA_VESK WHERE EMPRESA = 1 "
                          "AND BALCO = '21210101'"),
                 QStringLiteral("null"));

        // "&OK" on a heading account ("N"): refused by the mapping window, nothing changes.
        onModal<TFLTCE>([&](TFLTCE* lookup) {
            // Row 3 is the heading "2", of type N.
            lookup->grid()->setCurrentIndex(lookup->model()->index(3, 0));
            lookup->okButton()->click();
        });
        QTest::keyClick(window.grid(), Qt::Key_F2);
        QCOMPARE(h.messages.last().text,
                 QStringLiteral(u"CONTAS do Tipo \"N\" não podem Receber Lançamento.!"));
        QCOMPARE(m.account(row).CODIGO_TCE, QStringLiteral("2121101"));

        // "&OK" on an empty list: the account is left without a relationship, and saved so.
        onModal<TFLTCE>([&](TFLTCE* lookup) {
            // The search matches no row, so OK is pressed with nothing selected.
            lookup->searchBox()->setText(QStringLiteral("NADA ASSIM"));
            QCOMPARE(lookup->model()->rowCount(), 0);
            lookup->okButton()->click();
        });
        QTest::keyClick(window.grid(), Qt::Key_F2);
        QCOMPARE(m.account(row).CODIGO_TCE, QString());
        QCOMPARE(m.account(row).SEQ_TCE, QString());
        QVERIFY(workingFile(h).contains(QStringLiteral("21210101/1//")));

        // Without the court's chart F2 only says so.
        QVERIFY(QFile::remove(h.refbasFile(reference::PLANO_CONTAS)));
        const auto before = h.messages.size();
        QTest::keyClick(window.grid(), Qt::Key_F2);
        QCOMPARE(h.messages.size(), before + 1);
        QVERIFY(h.messages.last().text.startsWith(QStringLiteral(u"Refbas está desatualizado!")));
    }

    // The columns are the search text, the box state, whether the box itself made the last change,
    // the filter text expected from courtAccountFilter and the codes the lookup then lists. Every
    // row uses the prefix "2".
    void lookupFilters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("fromBox");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("text, box ticked")
            << "FORNECEDORES" << true << false
            << "CONTA = '2*' AND UPPER(DESCRICAO) LIKE '%FORNECEDORES%' "
            << QStringList{"2121101", "2121102", "2121103"};
        QTest::newRow("text, box clear")
            << "DISP" << false << false << " UPPER(DESCRICAO) LIKE '%DISP%' " << QStringList{"111"};
        QTest::newRow("no text, box ticked") << "" << true << false << "CONTA = '2*'"
                                             << QStringList{"2", "2121101", "2121102", "2121103"};
        // An empty expected list with an empty text means the lookup keeps all seven rows, which
        // is checked below.
        QTest::newRow("no text, box clear") << "" << false << false << "" << QStringList();
        // After the box itself changed the description is compared as it is written.
        QTest::newRow("box ticked with text")
            << "FORNECEDORES" << true << true << "CONTA = '2*' AND DESCRICAO LIKE '%FORNECEDORES%' "
            << QStringList{"2121101", "2121102"};
        QTest::newRow("box ticked without text")
            << "" << true << true << "CONTA = '2*' "
            << QStringList{"2", "2121101", "2121102", "2121103"};
        QTest::newRow("box cleared with text")
            << "FORNECEDORES" << false << true << "DESCRICAO LIKE '%FORNECEDORES%' "
            << QStringList{"2121101", "2121102"};
        // The apostrophe is doubled inside the quoted LIKE pattern, and nothing in the chart
        // matches.
        QTest::newRow("apostrophe in the text")
            << "D'AGUA" << false << false << " UPPER(DESCRICAO) LIKE '%D''AGUA%' " << QStringList();
    }

    void lookupFilters()
    {
        QFETCH(QString, text);
        QFETCH(bool, box);
        QFETCH(bool, fromBox);
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        // The filter text is checked on its own first, then through a lookup window over the same
        // chart.
        QCOMPARE(mapping::courtAccountFilter(QStringLiteral("2"), text, box, fromBox), filter);

        WindowHarness h;
        writeChart(h);
        TFLTCE lookup(h.context(), QStringLiteral("2"), QStringLiteral("21210101 - X"));
        showAndWait(lookup);
        QCOMPARE(lookup.windowTitle(), QStringLiteral("SIGFIS - Elenco de Contas TCE - RJ"));
        // Before any filter the lookup shows all seven chart rows.
        QCOMPARE(lookup.model()->rowCount(), 7);
        if (fromBox) {
            // The box is set to the opposite state and the text is set with signals blocked, so
            // the last toggle is the only change the lookup sees, made by the box itself.
            lookup.filterBox()->blockSignals(true);
            lookup.filterBox()->setChecked(!box);
            lookup.filterBox()->blockSignals(false);
            lookup.searchBox()->blockSignals(true);
            lookup.searchBox()->setText(text);
            lookup.searchBox()->blockSignals(false);
            lookup.filterBox()->setChecked(box);
        } else {
            // Here the box is set silently and the text is typed, so the search text is what makes
            // the change.
            lookup.filterBox()->blockSignals(true);
            lookup.filterBox()->setChecked(box);
            lookup.filterBox()->blockSignals(false);
            // Typed in small letters (and a letter taken back, so that an empty text is a
            // change too): the box takes capitals.
            QTest::keyClicks(lookup.searchBox(), text.toLower() + u'x');
            QTest::keyClick(lookup.searchBox(), Qt::Key_Backspace);
            QCOMPARE(lookup.searchBox()->text(), text);
        }
        QStringList codes;
        for (int r = 0; r < lookup.model()->rowCount(); ++r)
            codes << lookup.model()->index(r, 0).data().toString();
        // Rows with no text and an empty expected list mean the unfiltered seven. The apostrophe
        // row has text and expects no rows at all.
        if (shown.isEmpty() && text.isEmpty())
            QCOMPARE(codes.size(), 7);
        else
            QCOMPARE(codes, shown);
        QCOMPARE(lookup.statusLabel()->text(),
                 QString::number(codes.size()) + QStringLiteral(" Registro Encontrados"));
    }

    void lookupKeys()
    {
        WindowHarness h;
        writeChart(h);
        TFLTCE lookup(h.context(), QStringLiteral("1"), QStringLiteral("title"));
        showAndWait(lookup);
        lookup.activateWindow();
        lookup.searchBox()->setFocus();
        // Down in the search box moves focus to the grid, Shift+Tab leaves the grid, and Up from
        // the search box also moves focus away.
        QTest::keyClick(lookup.searchBox(), Qt::Key_Down);
        QTRY_VERIFY(lookup.grid()->hasFocus());
        QTest::keyClick(lookup.grid(), Qt::Key_Tab, Qt::ShiftModifier);
        lookup.searchBox()->setFocus();
        QTest::keyClick(lookup.searchBox(), Qt::Key_Up);
        QTRY_VERIFY(!lookup.searchBox()->hasFocus());

        // Enter on a heading account: said, the window stays; on a posting account: taken.
        lookup.grid()->setCurrentIndex(lookup.model()->index(0, 0));
        QTest::keyClick(lookup.grid(), Qt::Key_Return);
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages.first().text,
                 QStringLiteral(u"CONTAS do Tipo \"N\" não podem Receber Lançamento.!"));
        QVERIFY(lookup.isVisible());
        QCOMPARE(lookup.result(), int(QDialog::Rejected));
        // Return in the search box accepts the grid's current row, 1111101 with sequence 0010.
        lookup.grid()->setCurrentIndex(lookup.model()->index(2, 0));
        QTest::keyClick(lookup.searchBox(), Qt::Key_Return);
        QCOMPARE(lookup.result(), int(QDialog::Accepted));
        QCOMPARE(lookup.choice().CONTA, QStringLiteral("1111101"));
        QCOMPARE(lookup.choice().SEQ, QStringLiteral("0010"));
        // Heading rows: teal with white text, light-yellow text when selected.
        QCOMPARE(background(lookup.model(), 0, 0), suiteColour(colours::teal));
        QCOMPARE(foreground(lookup.model(), 0, 0), suiteColour(colours::white));
    }

    void unrelatedView()
    {
        WindowHarness h;
        fillChart(h);
        writeChart(h);
        DialogAnswers dialogs;
        TFPlanoContas window(h.context());
        showAndWait(window);
        AccountMapping& m = window.mapping();

        // An edit not in the working file is lost when the user does not save first.
        QVERIFY(window.model()->setData(window.model()->index(rowOf(m, "11100000", 0), 1),
                                        QStringLiteral("111")));
        window.unrelatedBox()->setChecked(true);
        QCOMPARE(dialogs.asked,
                 QStringList{QStringLiteral(u"Deseja Salvar Alterações da Lista Antes de Alterar "
                                            u"a Exibição?")});
        // The unrelated view keeps the accounts without a code. It drops 11110100 and shows
        // 11100000 without the lost edit.
        QCOMPARE(listed(m),
                 (QStringList{"11100000/0//", "21200000/0//", "21210101/1//", "21210101/2//"}));
        QCOMPARE(window.statusLabel()->text(), QStringLiteral("4 Registro Encontrados..."));
        QCOMPARE(window.currentRow(), 0);

        // A relationship chosen in this view takes the account out of it.
        const int row = rowOf(m, "21210101", 1);
        // Once 21210101 in entity 1 has a code it leaves this view, so the count falls from 4 to
        // 3.
        QVERIFY(window.model()->setData(window.model()->index(row, 1), QStringLiteral("2121101")));
        QTRY_COMPARE(m.rowCount(), 3);
        QCOMPARE(window.statusLabel()->text(), QStringLiteral("3 Registro Encontrados..."));

        // Saving in this view walks only the accounts still without a sequence: none is written.
        window.saveButton()->click();
        QCOMPARE(h.scalar("SELECT COALESCE(SEQ_TCE, 'null') FROM CONPLA_VESK WHERE EMPRESA = 1 "
                          "AND BALCO = '21210101'"),
                 QStringLiteral("null"));
        QCOMPARE(h.messages.last().text,
                 QStringLiteral(u"Alteração Salva Com Sucesso!\r\rContas gravadas: 0"));

        // Back to the whole list, saving first: the choice kept in the working file is written.
        dialogs.answers = {true};
        window.unrelatedBox()->setChecked(false);
        QCOMPARE(m.rowCount(), 5);
        // The whole list comes back from the working file, with the sequence 0030 chosen in the
        // unrelated view.
        QCOMPARE(m.account(rowOf(m, "21210101", 1)).SEQ_TCE, QStringLiteral("0030"));
        window.saveButton()->click();
        QCOMPARE(h.scalar("SELECT SEQ_TCE FROM CONPLA_VESK WHERE EMPRESA = 1 AND BALCO = "
                          "'21210101'"),
                 QStringLiteral("0030"));
        // Only that account differs from the database, so one account is written.
        QCOMPARE(h.messages.last().text,
                 QStringLiteral(u"Alteração Salva Com Sucesso!\r\rContas gravadas: 1"));
    }

    void exchangeRoundTrip()
    {
        WindowHarness h;
        fillChart(h);
        writeChart(h);
        // One account of each code (the file does not carry the entity).
        h.db.run({"DELETE FROM CONDIA WHERE EMPRESA = 2",
                  "UPDATE CONPLA SET CODIGO_TCE = '111', SEQ_TCE = '0005' WHERE BALCO = "
                  "'11100000'",
                  "UPDATE CONPLA_VESK SET CODIGO_TCE = '2121102', SEQ_TCE = '0031' WHERE "
                  "EMPRESA = 1 AND BALCO = '21210101'"});
        DialogAnswers dialogs;
        TFPlanoContas window(h.context());
        showAndWait(window);
        AccountMapping& m = window.mapping();
        const QStringList before = listed(m);

        // Cancelled, or a folder that does not exist: nothing happens.
        window.exportButton()->click();
        QCOMPARE(dialogs.choices.last().title, QStringLiteral("Salvando Arquivo XML"));
        QCOMPARE(dialogs.choices.last().defaultSuffix, QStringLiteral("xml"));
        // A path in a folder that does not exist is ignored without any message.
        dialogs.file = h.refbas.filePath(QStringLiteral("nao-existe/plano.xml"));
        window.exportButton()->click();
        QVERIFY(h.messages.isEmpty());

        const QString path = h.refbas.filePath(QStringLiteral("plano.xml"));
        dialogs.file = path;
        window.exportButton()->click();
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages.first().text, QStringLiteral("Arquivo:\r\n\r\n") + path +
                                              QStringLiteral("\r\n\r\nSalvo com Sucesso!"));
        QFile xml(path);
        QVERIFY(xml.open(QIODevice::ReadOnly));
        QVERIFY(xml.readAll().startsWith("<?xml"));
        Table exchange;
        exchange.load(path);
        QCOMPARE(exchange.fields(), mapping::exchangeFileFields());
        // Only the three accounts with a code are exported. Each record is BALCO, code and
        // sequence, in the order of exchangeFileFields.
        QCOMPARE(exchange.recordCount(), 3); // the accounts with a code

        // Cleared, then read back: the same codes and sequences.
        for (int r = 0; r < m.rowCount(); ++r)
            m.setCode(r, QString());
        window.importButton()->click();
        // The import dialog proposes the name of the file last exported.
        QCOMPARE(dialogs.choices.last().proposed, QStringLiteral("plano.xml"));
        QCOMPARE(listed(m), before);
        QCOMPARE(h.messages.last().text, QStringLiteral(u"Operação Concluída com Sucesso!"));
        QCOMPARE(window.currentRow(), 0);
        // Nothing reaches the database until the user saves.
        QCOMPARE(h.scalar("SELECT COUNT(*) FROM CONPLA_VESK WHERE SEQ_TCE IS NOT NULL"),
                 QStringLiteral("2"));
    }

    void importOfAnAccountOfTwoEntities()
    {
        WindowHarness h;
        fillChart(h);
        writeChart(h);
        DialogAnswers dialogs;
        TFPlanoContas window(h.context());
        showAndWait(window);
        AccountMapping& m = window.mapping();
        // The first of the two rows of 21210101 in the list, whatever its entity.
        const int first = rowOf(m, "21210101", 1) < rowOf(m, "21210101", 2)
                              ? rowOf(m, "21210101", 1)
                              : rowOf(m, "21210101", 2);
        const int second = first + 1;
        QCOMPARE(m.account(second).BALCO, QStringLiteral("21210101"));

        Table file(mapping::exchangeFileFields());
        file.append({"21210101", "2121101", "0030"});
        file.append({"21210101", "2121102", "0031"});
        // 77777777 is not in the list and is skipped without a message.
        file.append({"77777777", "1111101", "0010"}); // no such account: skipped
        file.append({"11100000", "999", "0099"});     // a code the chart lacks
        const QString path = h.refbas.filePath(QStringLiteral("outro.xml"));
        file.saveXml(path);
        dialogs.file = path;
        window.importButton()->click();

        // The first file row wrote the first account, the second wrote over it.
        QCOMPARE(m.account(first).CODIGO_TCE, QStringLiteral("2121102"));
        QCOMPARE(m.account(first).SEQ_TCE, QStringLiteral("0031"));
        QCOMPARE(m.account(second).CODIGO_TCE, QString());
        // A code the chart lacks: said, taken with the file's sequence.
        QCOMPARE(h.messages.size(), 2);
        QCOMPARE(h.messages.at(0).text,
                 QStringLiteral(u"Conta Não Encontrada no Elenco do TCE-RJ!"));
        QCOMPARE(h.messages.at(1).text, QStringLiteral(u"Operação Concluída com Sucesso!"));
        // The unknown code is kept with the file's sequence 0099, not one from the chart.
        QCOMPARE(m.account(rowOf(m, "11100000", 0)).SEQ_TCE, QStringLiteral("0099"));
    }

    void saveWritesAccountByAccount()
    {
        WindowHarness h;
        fillChart(h);
        writeChart(h);
        // The trigger refuses every update of CONPLA_VESK in entity 2 with this exception.
        h.db.run({"CREATE EXCEPTION E_CONTA_BLOQUEADA 'Conta bloqueada para alteracao'",
                  "CREATE TRIGGER TESTE_CONPLA_VESK_BU FOR CONPLA_VESK BEFORE UPDATE AS BEGIN "
                  "IF (NEW.EMPRESA = 2) THEN EXCEPTION E_CONTA_BLOQUEADA; END"});
        TFPlanoContas window(h.context());
        showAndWait(window);
        AccountMapping& m = window.mapping();
        // The sequences come from the chart: 2121101 gives 0030, 2121102 gives 0031 and 111 gives
        // 0005.
        m.setCode(rowOf(m, "21210101", 1), QStringLiteral("2121101"));
        m.setCode(rowOf(m, "21210101", 2), QStringLiteral("2121102"));
        m.setCode(rowOf(m, "11100000", 0), QStringLiteral("111"));
        // Taking a relationship away is not written.
        m.setCode(rowOf(m, "11110100", 1), QString());
        window.saveButton()->click();

        QCOMPARE(h.scalar("SELECT CODIGO_TCE || '/' || SEQ_TCE FROM CONPLA_VESK WHERE EMPRESA "
                          "= 1 AND BALCO = '21210101'"),
                 QStringLiteral("2121101/0030"));
        // A heading's code is written to CONPLA, not CONPLA_VESK.
        QCOMPARE(h.scalar("SELECT CODIGO_TCE || '/' || SEQ_TCE FROM CONPLA WHERE BALCO = "
                          "'11100000'"),
                 QStringLiteral("111/0005"));
        QCOMPARE(h.scalar("SELECT COALESCE(SEQ_TCE, 'null') FROM CONPLA_VESK WHERE EMPRESA = 2"),
                 QStringLiteral("null"));
        QCOMPARE(h.scalar("SELECT SEQ_TCE FROM CONPLA_VESK WHERE EMPRESA = 1 AND BALCO = "
                          "'11110100'"),
                 QStringLiteral("0010"));
        // One warning sums it up: two written (21210101 in entity 1 and heading 11100000) and
        // entity 2's account refused, with the database's exception text.
        QCOMPARE(h.messages.size(), 1);
        const UserMessage& summary = h.messages.first();
        QCOMPARE(summary.icon, UserMessage::Icon::Warning);
        QVERIFY2(summary.text.startsWith(QStringLiteral(
                     u"Contas gravadas: 2\rContas recusadas pelo banco de dados (mantidas como "
                     u"estavam): 1\r\r21210101 (Entidade 2): ")),
                 qPrintable(summary.text));
        QVERIFY(summary.text.contains(QStringLiteral("Conta bloqueada para alteracao")));
        // After the save the selection is back on the first row.
        QCOMPARE(window.currentRow(), 0);

        // Saved again, only what still differs is written: the refused account, again.
        h.messages.clear();
        // Only the refused account still differs from the database, so it is tried again and
        // refused again: 0 written, and still two sequences in CONPLA_VESK.
        window.saveButton()->click();
        QVERIFY(h.messages.first().text.startsWith(QStringLiteral("Contas gravadas: 0\r")));
        QCOMPARE(h.scalar("SELECT COUNT(*) FROM CONPLA_VESK WHERE SEQ_TCE IS NOT NULL"),
                 QStringLiteral("2"));
    }
};

QTEST_MAIN(TestAccountMapping)
#include "tst_accountmapping.moc"
