// The editing windows over a real database: what they list, how cells are painted, edits that
// reach the database only on save, "&Voltar" that drops them, refusals that commit nothing, F2
// into the court's lists with OK and with "&Voltar".

#include "WindowHarness.h"
#include "frames/EditableTableModel.h"
#include "frames/GridView.h"
#include "frames/TableModel.h"
#include "mapping/gui/TFFonte.h"
#include "mapping/gui/TFLFonte.h"
#include "mapping/gui/TFLReceita.h"
#include "mapping/gui/TFM9.h"
#include "mapping/gui/TFSIGFISEntidade.h"
#include "mapping/gui/TFSigfisUnidade.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace sigfis;
using namespace sigfis::gui;
using sigfis::test::onModal;
using sigfis::test::WindowHarness;

namespace {

// Turns one of the colours:: constants into the QColor that the BackgroundRole checks below
// compare against, by way of suiteColour.
QColor colour(int suite)
{
    return suiteColour(suite);
}

// Reads a cell's BackgroundRole as a QColor. A cell with no background gives a default, invalid
// QColor, so comparing it with a palette colour fails instead of matching by chance.
QColor background(const QAbstractItemModel* model, int row, int column)
{
    return model->index(row, column).data(Qt::BackgroundRole).value<QColor>();
}

// Display text of one cell. A null or empty value reads as an empty QString, which is what the
// refused-edit checks compare against.
QString cell(const QAbstractItemModel* model, int row, int column)
{
    return model->index(row, column).data().toString();
}

// Shows the window and waits until it is exposed, so the key and button clicks that follow reach a
// mapped widget. QVERIFY in a void helper returns only from the helper, so a failure is recorded
// and the calling test goes on.
void showAndWait(QWidget& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// Types into the current cell as a user would: the first key starts the edit.
void typeInto(GridView* grid, const QString& text)
{
    // Only the first character goes to the grid, where it must open the editor. For "555", the
    // first "5" opens the editor and "55" is then sent to it.
    QTest::keyClicks(grid, text.left(1));
    if (text.size() > 1) {
        // The rest of the text goes to the editor widget at the current index. If the first key
        // opened no editor, the QVERIFY fails and nothing more is typed.
        QWidget* editor = grid->indexWidget(grid->currentIndex());
        QVERIFY(editor);
        QTest::keyClicks(editor, text.mid(1));
    }
}

// Returns the first row whose text in the named column equals value, scanning the EditableTable,
// or -1 if there is none. Finding rows by key keeps the assertions independent of the order in
// which a window loads its rows.
int row(const EditableTable& rows, QStringView column, const QString& value)
{
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.text(r, column) == value)
            return r;
    }
    return -1;
}

} // namespace

// Each slot builds its own WindowHarness and fills its database with only the rows it needs.
// h.messages records the messages a window raises, so they can be counted and read. h.scalar reads
// back what has actually been committed, with "<null>" for a null value.
class TestEditWindows : public QObject {
    Q_OBJECT

private slots:
    // Two companies drive the checks: company 1 has a code and company 2 has none. The empty code
    // is painted light red. The filled code is light yellow on the current row and listEven
    // otherwise.
    void entityWindow()
    {
        WindowHarness h;
        h.db.run({QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, "
                                 "'PREFEITURA', 101)"),
                  QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA')")});
        TFSIGFISEntidade window(h.context());
        showAndWait(window);
        QCOMPARE(window.windowTitle(),
                 QStringLiteral(u"Relacionamento das Entidades Contábeis (VESK - SIGFIS)"));
        QCOMPARE(window.headingLabel()->text(),
                 QStringLiteral(u"  Relacionamento do Códigos da Entidade com os Códigos SIGFIS"));
        EditableTableModel* model = window.model();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Empresa"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral(u"Descrição da Unidade"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral(u"Código SIGIFS"));
        // Only the header of the code column is checked for bold and underline. Column 1, the
        // description, must refuse edits.
        const QFont title = model->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>();
        QVERIFY(title.bold() && title.underline());
        QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));

        // Rows are located by company number. The colour expected for company 1 depends on whether
        // it landed on row 0, the row selected when the window opens.
        const int two = row(window.rows(), u"EMPRESA", "2");
        const int one = row(window.rows(), u"EMPRESA", "1");
        QCOMPARE(background(model, two, 2), colour(colours::lightRed));
        QCOMPARE(background(model, one, 2),
                 colour(one == 0 ? colours::lightYellow : colours::listEven)); // row 0 selected
        // Outside the code column only the list banding applies, and row 1 is expected to be
        // listEven.
        QCOMPARE(background(model, 1, 0), colour(colours::listEven));

        // Letters are refused by the number column; digits are typed as they come.
        window.grid()->setCurrentIndex(model->index(two, 2));
        // A letter as the first key must not open an editor, and setData with mixed text like
        // "12a" is refused. The cell therefore stays empty.
        QTest::keyClicks(window.grid(), QStringLiteral("x"));
        QVERIFY(!window.grid()->isEditing());
        QVERIFY(!model->setData(model->index(two, 2), QStringLiteral("12a")));
        QCOMPARE(cell(model, two, 2), QString());
        // The digits sit in an open editor and are not committed, so the database still holds null
        // for company 2.
        typeInto(window.grid(), QStringLiteral("555"));
        QCOMPARE(h.scalar("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 2"),
                 QStringLiteral("<null>"));

        // "&OK" posts the cell being typed, saves and says so.
        window.saveButton()->click();
        // The save button is clicked while the editor is still open, so it has to post the typed
        // 555 before writing. Exactly one Information message titled Atenção follows, and the
        // now-filled cell turns light yellow.
        QCOMPARE(h.scalar("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 2"),
                 QStringLiteral("555"));
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages.first().title, QStringLiteral(u"Atenção"));
        QCOMPARE(h.messages.first().icon, UserMessage::Icon::Information);
        QCOMPARE(h.messages.first().text, QStringLiteral(u"Alteração Salva Com Sucesso!"));
        QCOMPARE(background(model, two, 2), colour(colours::lightYellow));

        // An emptied code is painted light red again; "&Voltar" drops it.
        QVERIFY(model->setData(model->index(one, 2), QString()));
        // Emptying company 1's code through setData brings back the light red painting. The change
        // stays pending only in the model.
        QCOMPARE(background(model, one, 2), colour(colours::lightRed));
        // The close button hides the window and discards the pending empty code, so company 1
        // still reads 101.
        window.closeButton()->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(h.scalar("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1"),
                 QStringLiteral("101"));
    }

    // The SIGFIS number column is an INTEGER: a number typed beyond its range is refused when
    // the edit ends, with a message, and the cell keeps its value; the save never meets it.
    void typedNumberMustFitTheColumn_data()
    {
        // Each row gives the text typed, the value expected in both the cell and the database
        // after the save, and the warning expected (empty when the number fits).
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("refusal");
        // %1 is filled with the typed text exactly as entered, sign included.
        const QString refusal = QString::fromUtf8(
            "O número %1 não cabe no campo \"Código SIGIFS\": ele aceita de -2147483648 a "
            "2147483647.");
        // Eleven digits, one above the 32-bit maximum and one below the minimum are all refused,
        // leaving the loaded 101. The maximum, 2147483647, is accepted and saved.
        QTest::newRow("eleven digits") << "88888888888"
                                       << "101" << refusal.arg("88888888888");
        QTest::newRow("one past the largest") << "2147483648"
                                              << "101" << refusal.arg("2147483648");
        QTest::newRow("one below the smallest") << "-2147483649"
                                                << "101" << refusal.arg("-2147483649");
        QTest::newRow("the largest") << "2147483647"
                                     << "2147483647"
                                     << "";
    }
    // One company row with code 101 is loaded, the number is typed into its code cell, and Return
    // ends the edit, which is when the range check is expected to run.
    void typedNumberMustFitTheColumn()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(QString, refusal);
        WindowHarness h;
        h.db.run({QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, "
                                 "'PREFEITURA', 101)")});
        TFSIGFISEntidade window(h.context());
        showAndWait(window);
        window.grid()->setCurrentIndex(window.model()->index(0, 2));
        typeInto(window.grid(), typed);
        QTest::keyClick(window.grid()->indexWidget(window.grid()->currentIndex()), Qt::Key_Return);
        // QTRY_VERIFY polls until editing has ended rather than assuming it finishes inside the
        // key click.
        QTRY_VERIFY(!window.grid()->isEditing());
        QCOMPARE(cell(window.model(), 0, 2), saved);

        // The save succeeds in every case, because a refused number never reached the cell. The
        // database then holds whatever the cell shows.
        QVERIFY(window.save());
        QCOMPARE(h.scalar("SELECT CODAUDESP FROM TABEMPRESA"), saved);
        const QString success = QStringLiteral(u"Alteração Salva Com Sucesso!");
        QCOMPARE(h.messages.last().text, success);
        // The success message is always last. A refusal adds one Warning titled Atenção before it,
        // giving two messages in total.
        if (refusal.isEmpty()) {
            QCOMPARE(h.messages.size(), 1);
            return;
        }
        QCOMPARE(h.messages.size(), 2);
        QCOMPARE(h.messages.first().title, QStringLiteral(u"Atenção"));
        QCOMPARE(h.messages.first().icon, UserMessage::Icon::Warning);
        QCOMPARE(h.messages.first().text, refusal);
    }

    // A trigger rejects negative codes only at UPDATE time, so the model accepts -5 but the save
    // fails. The failure raises an Erro message carrying the exception text, the database keeps
    // 101, and the edit stays pending in the grid.
    void entityRefusalIsShownAndStaysPending()
    {
        WindowHarness h;
        h.db.run({QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, "
                                 "'PREFEITURA', 101)"),
                  QStringLiteral("CREATE EXCEPTION E_CODAUDESP 'Codigo SIGFIS negativo'"),
                  QStringLiteral("CREATE TRIGGER TESTE_EMPRESA_BU FOR TABEMPRESA BEFORE UPDATE AS "
                                 "BEGIN IF (NEW.CODAUDESP < 0) THEN EXCEPTION E_CODAUDESP; END")});
        TFSIGFISEntidade window(h.context());
        showAndWait(window);
        QVERIFY(window.model()->setData(window.model()->index(0, 2), QStringLiteral("-5")));
        QVERIFY(!window.save());
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages.first().title, QStringLiteral("Erro"));
        QVERIFY(h.messages.first().text.startsWith(QStringLiteral("Ocorreram Problemas...\r")));
        QVERIFY(h.messages.first().text.contains(QStringLiteral("Codigo SIGFIS negativo")));
        QCOMPARE(h.scalar("SELECT CODAUDESP FROM TABEMPRESA"), QStringLiteral("101"));
        QCOMPARE(cell(window.model(), 0, 2), QStringLiteral("-5"));
        QVERIFY(window.rows().hasChanges());

        // Since the change is still pending, correcting it to 5 and saving again commits without
        // reopening the window.
        QVERIFY(window.model()->setData(window.model()->index(0, 2), QStringLiteral("5")));
        QVERIFY(window.save());
        QCOMPARE(h.scalar("SELECT CODAUDESP FROM TABEMPRESA"), QStringLiteral("5"));
    }

    void unitWindowListsTheUnitsTheYearUses()
    {
        WindowHarness h;
        // Five units cover the listing rule. 02.04.001 is referenced by nothing and 02.05.001 only
        // by an appropriation with EXTRA 'S', and neither is expected. The three reached through a
        // regular appropriation or through CODLO_ANT of a commitment are expected, including the
        // 2010 one.
        h.db.run({
            QStringLiteral("INSERT INTO CADCLI (MEXER, CLNT1) VALUES ('2011', 'MUNICIPIO')"),
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"),
            QStringLiteral("INSERT INTO TABUNIDADE VALUES ('02', '01', '01', '02.01.001', "
                           "'GABINETE', 201)"),
            QStringLiteral("INSERT INTO TABUNIDADE VALUES ('02', '02', '01', '02.02.001', "
                           "'ADMINISTRACAO', NULL)"),
            QStringLiteral("INSERT INTO TABUNIDADE VALUES ('02', '03', '01', '02.03.001', "
                           "'FAZENDA ANTIGA', 203)"),
            QStringLiteral("INSERT INTO TABUNIDADE VALUES ('02', '04', '01', '02.04.001', "
                           "'SEM USO', 204)"),
            QStringLiteral("INSERT INTO TABUNIDADE VALUES ('02', '05', '01', '02.05.001', "
                           "'SO EXTRA', 205)"),
            // A regular appropriation of the unit 02.01.001 and an extra one of 02.05.001.
            QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES "
                           "(10, 1, '02.01.001', 'N', '33903000')"),
            QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES "
                           "(11, 1, '02.05.001', 'S', '21880000')"),
            // A commitment of the year whose former unit is 02.02.001.
            QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODLO_ANT) "
                           "VALUES (1, 1, 10, '2011-02-01', 100, '02.02.001')"),
            // A payable of 2010 carried over, its appropriation of no entity of this year: its
            // former unit 02.03.001 is used by nothing else.
            QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES "
                           "(20, 99, NULL, 'N', '32110000')"),
            QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODLO_ANT) "
                           "VALUES (2, 2, 20, '2010-12-10', 500, '02.03.001')"),
        });
        TFSigfisUnidade window(h.context());
        showAndWait(window);
        QCOMPARE(window.windowTitle(),
                 QStringLiteral(u"Relacionamento das Unidades Orçamentárias (VESK - SIGIFS)"));
        QCOMPARE(window.headingLabel()->text(),
                 QStringLiteral(u"  Relacionamento das Unidades Orçamentárias [Númeração Livre]"));
        // The listed units are sorted before comparing, so the window's own row order does not
        // matter here.
        QStringList listed;
        for (int r = 0; r < window.rows().rowCount(); ++r)
            listed << window.rows().text(r, u"CODLO");
        listed.sort();
        QCOMPARE(listed, (QStringList{"02.01.001", "02.02.001", "02.03.001"}));
        // Finding at least one unit must raise no message.
        QVERIFY(h.messages.isEmpty());

        EditableTableModel* model = window.model();
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Unidade"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral(u"Descrição da Unidade Orçamentária"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Env. SIGFIS"));
        // Column 0 is expected lightOrange on row 0, then registerEven on row 1 and registerOdd on
        // row 2.
        QCOMPARE(background(model, 0, 0), colour(colours::lightOrange));
        QCOMPARE(background(model, 1, 0), colour(colours::registerEven));
        QCOMPARE(background(model, 2, 0), colour(colours::registerOdd));

        const int administration = row(window.rows(), u"CODLO", "02.02.001");
        // 02.02.001 starts with a null code. setData alone leaves the database at null until save
        // is called.
        QVERIFY(model->setData(model->index(administration, 2), QStringLiteral("202")));
        QCOMPARE(h.scalar("SELECT CODAUDESP FROM TABUNIDADE WHERE CODLO = '02.02.001'"),
                 QStringLiteral("<null>"));
        QVERIFY(window.save());
        QCOMPARE(h.scalar("SELECT CODAUDESP FROM TABUNIDADE WHERE CODLO = '02.02.001'"),
                 QStringLiteral("202"));
        QCOMPARE(h.messages.size(), 1);
        // Unlike the entity window, this window's success message carries no icon.
        QCOMPARE(h.messages.first().icon, UserMessage::Icon::None);
        QCOMPARE(h.messages.first().text, QStringLiteral(u"Alteração Salva Com Sucesso!"));
    }

    // The only unit is referenced by nothing, so the grid is empty and exactly one message says
    // that no unit was found.
    void unitWindowWithNothingUsed()
    {
        WindowHarness h;
        h.db.run({QStringLiteral("INSERT INTO CADCLI (MEXER) VALUES ('2011')"),
                  QStringLiteral("INSERT INTO TABUNIDADE VALUES ('02', '01', '01', '02.01.001', "
                                 "'GABINETE', 201)")});
        TFSigfisUnidade window(h.context());
        showAndWait(window);
        QCOMPARE(window.model()->rowCount(), 0);
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(
            h.messages.first().text,
            QStringLiteral(u"Nenhuma Unidade Orçamentária foi Encontrada Nessa Base de Dados!"));
    }

    void sourceWindowMarksCodesTheCourtDoesNotKnow()
    {
        WindowHarness h;
        // The three sources cover the marking cases: a TCE code written with punctuation whose
        // digits match a court entry, a code absent from the court's list, and no code at all.
        h.db.run({QStringLiteral("INSERT INTO FONCODIGO VALUES ('0100', 'ORDINARIOS', 'O', '01', "
                                 "'0.1-00')"),
                  QStringLiteral("INSERT INTO FONCODIGO VALUES ('0101', 'EDUCACAO', 'V', '03', "
                                 "'0999')"),
                  QStringLiteral("INSERT INTO FONCODIGO VALUES ('0190', 'CREDITO', 'V', '03', "
                                 "NULL)")});
        // Each court entry is written as code|description; only 0100 and 0101 are known.
        h.writeSources({"0100|RECURSOS ORDINARIOS", "0101|EDUCACAO"});

        TFFonte window(h.context());
        showAndWait(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("(VESK - SIGFIS)"));
        EditableTableModel* model = window.model();
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral(u"Código do TCE"));
        QCOMPARE(model->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignCenter));
        const int ordinary = row(window.rows(), u"FONCODIGO", "0100");
        const int education = row(window.rows(), u"FONCODIGO", "0101");
        const int credit = row(window.rows(), u"FONCODIGO", "0190");
        // Selecting a row shows the court's description of its code, after 17 leading spaces.
        window.selectRow(ordinary, 2);
        // 0.1-00 is looked up by its digits: known, so not marked; it is described.
        QCOMPARE(background(model, ordinary, 2), colour(colours::lightOrange));
        QCOMPARE(window.descriptionLabel()->text(),
                 QString(17, u' ') + QStringLiteral("RECURSOS ORDINARIOS"));
        QCOMPARE(background(model, education, 2), colour(colours::lightRed));
        QCOMPARE(background(model, credit, 2), colour(colours::lightRed));
        // When the row of the unknown code 0999 is current, its code cell turns red instead of
        // light red and column 1 turns lightOrange. The description is cleared because the court
        // has nothing for that code.
        window.selectRow(education, 2);
        QCOMPARE(background(model, education, 2), colour(colours::red));
        QCOMPARE(background(model, education, 1), colour(colours::lightOrange));
        QCOMPARE(window.descriptionLabel()->text(), QString());

        // Without the court's file only empty codes are marked, and nothing is described.
        QVERIFY(QFile::remove(h.refbasFile(reference::FONTE_RECURSO)));
        // A second window opened after the file is removed has no court list, so courtSources() is
        // false. 0999 is now painted with plain banding, only the null code stays light red, and
        // no message is raised. The row indices found in the first window are reused, which relies
        // on the same load order.
        TFFonte without(h.context());
        showAndWait(without);
        QVERIFY(!without.courtSources());
        without.selectRow(ordinary, 2);
        QCOMPARE(without.descriptionLabel()->text(), QString());
        QCOMPARE(background(without.model(), education, 2), colour(colours::listEven));
        QCOMPARE(background(without.model(), credit, 2), colour(colours::lightRed));
        QVERIFY(h.messages.isEmpty());
    }

    void sourceWindowF2()
    {
        WindowHarness h;
        h.db.run({QStringLiteral("INSERT INTO FONCODIGO VALUES ('0190', 'CREDITO', 'V', '03', "
                                 "NULL)")});
        h.writeSources({"0100|RECURSOS ORDINARIOS", "0190|OPERACOES DE CREDITO"});
        TFFonte window(h.context());
        showAndWait(window);
        window.selectRow(0, 2);

        // F2 and "&Voltar": nothing changes.
        QString heading;
        // The handler is registered before F2 is pressed because the lookup is expected to run
        // modally inside the key click, where only the handler can drive it.
        onModal<TFLFonte>([&](TFLFonte* lookup) {
            heading = lookup->headingLabel()->text();
            lookup->backButton()->click();
        });
        QTest::keyClick(window.grid(), Qt::Key_F2);
        QCOMPARE(heading, QStringLiteral(" FONTE DE RECURSO TCE - RJ"));
        // Leaving the lookup with back must leave the row unchanged.
        QVERIFY(!window.rows().hasChanges());

        // F2, a row chosen and "&OK": the code is taken, the database not yet touched.
        QString status;
        onModal<TFLFonte>([&](TFLFonte* lookup) {
            status = lookup->statusLabel()->text();
            // Lookup row 1 is the second court entry, 0190. Confirming it with OK makes it the
            // row's code and updates the description to match.
            lookup->grid()->setCurrentIndex(lookup->model()->index(1, 0));
            lookup->okButton()->click();
        });
        QTest::keyClick(window.grid(), Qt::Key_F2);
        QCOMPARE(status, QStringLiteral("2 Registro Encontrados"));
        QCOMPARE(window.rows().text(0, u"FONCODIGOTCE"), QStringLiteral("0190"));
        QCOMPARE(window.descriptionLabel()->text(),
                 QString(17, u' ') + QStringLiteral("OPERACOES DE CREDITO"));
        // The choice changes only the pending row. The close button then drops it, so FONCODIGOTCE
        // stays null before and after.
        QCOMPARE(h.scalar("SELECT FONCODIGOTCE FROM FONCODIGO"), QStringLiteral("<null>"));
        window.closeButton()->click();
        QCOMPARE(h.scalar("SELECT FONCODIGOTCE FROM FONCODIGO"), QStringLiteral("<null>"));
    }

    // With no court file written, the lookup opens empty and its status reports zero records. One
    // ATENÇÃO message points at downloading the auxiliary files.
    void sourceLookupWithoutTheFile()
    {
        WindowHarness h;
        TFLFonte lookup(h.context());
        showAndWait(lookup);
        QCOMPARE(lookup.windowTitle(), QStringLiteral("SIGFIS - Fonte de Recurso"));
        QCOMPARE(lookup.model()->rowCount(), 0);
        QCOMPARE(lookup.statusLabel()->text(), QStringLiteral("0 Registro Encontrados"));
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages.first().title, QStringLiteral(u"ATENÇÃO"));
        QCOMPARE(h.messages.first().text,
                 QStringLiteral(u"Arquivo XML não encontrado, faça o Download do Módulo:\r\r"
                                u"Arquivos Auxiliares (Refbas)\r\rInstale a Atualização "));
    }

    // A CHECK constraint refuses '666'. The typed code reaches the save, which fails with the
    // constraint name in the error. The database keeps '100', the row keeps '666' pending and the
    // window stays open.
    void sourceWindowRefusal()
    {
        WindowHarness h;
        h.db.run({QStringLiteral("INSERT INTO FONCODIGO VALUES ('0100', 'ORDINARIOS', 'O', '01', "
                                 "'100')"),
                  QStringLiteral("ALTER TABLE FONCODIGO ADD CONSTRAINT CHK_FONTE_TCE CHECK "
                                 "(FONCODIGOTCE <> '666')")});
        TFFonte window(h.context());
        showAndWait(window);
        window.selectRow(0, 2);
        typeInto(window.grid(), QStringLiteral("666"));
        window.saveButton()->click();
        QCOMPARE(h.scalar("SELECT FONCODIGOTCE FROM FONCODIGO"), QStringLiteral("100"));
        QCOMPARE(h.messages.size(), 1);
        QVERIFY(h.messages.first().text.startsWith(QStringLiteral("Ocorreram Problemas...\r")));
        QVERIFY(h.messages.first().text.contains(QStringLiteral("CHK_FONTE_TCE")));
        QCOMPARE(window.rows().text(0, u"FONCODIGOTCE"), QStringLiteral("666"));
        QVERIFY(window.isVisible());
    }

    void revenueWindow()
    {
        WindowHarness h;
        // Entity 1 has a code the court knows, one it does not, and an extra record with no code;
        // entity 12 has one record with no code. Only the three records with EXTRA 'N' are
        // expected in the grid.
        h.db.run({
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"),
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (12, 'FUNDO')"),
            QStringLiteral("INSERT INTO RECTAB VALUES ('1112.02.00', 'IPTU')"),
            QStringLiteral("INSERT INTO RECTAB VALUES ('1113.05.00', 'ISS')"),
            QStringLiteral("INSERT INTO RECTAB VALUES ('1721.01.02', 'FPM')"),
            QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE, EXP_TCE) "
                           "VALUES (1, 1, '1112.02.00', 'N', '11120200', 'N')"),
            QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE, EXP_TCE) "
                           "VALUES (2, 12, '1113.05.00', 'N', NULL, 'N')"),
            QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE, EXP_TCE) "
                           "VALUES (3, 1, '1721.01.02', 'N', '99999999', 'N')"),
            QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE, EXP_TCE) "
                           "VALUES (4, 1, '1721.01.02', 'S', NULL, 'N')"),
        });
        // Court items are written as year|code|description|last field. Only the 2008 items are
        // expected in the lookup, so the 2007 item sharing the 1113 prefix is left out.
        h.writeItems(reference::ESP_RECEITA,
                     {"2008|11120200|IPTU|1", "2008|11130000|IMPOSTOS SOBRE SERVICOS|0",
                      "2008|11130500|ISS|1", "2008|17210102|FPM|1", "2007|11130599|ANTIGO|1"});

        TFM9 window(h.context());
        showAndWait(window);
        QCOMPARE(window.windowTitle(),
                 QStringLiteral(u"   Relacionamento da Receita Orçamentária"));
        QCOMPARE(window.headingLabel()->text(),
                 QStringLiteral(u" Relacionamento da Receita Orçamentária"));
        QVERIFY(h.messages.isEmpty());
        EditableTableModel* model = window.model();
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(window.statusLabel()->text(), QStringLiteral("3 Registro Encontrados..."));
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("COD RECEITA"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("TCE - SIGFIS"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("FICHA"));
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("NOME RECEITA"));
        QCOMPARE(window.entityList()->count(), 3);
        QCOMPARE(window.entityList()->itemText(0), QStringLiteral("<CONSOLIDADO>"));
        QCOMPARE(window.entityList()->itemText(1), QStringLiteral("12 - FUNDO"));
        QCOMPARE(window.entityList()->itemText(2), QStringLiteral("1 - PREFEITURA"));

        // Painting and the description of the current code.
        QCOMPARE(background(model, 0, 1), colour(colours::lightYellow));
        // Row 0's known code is light yellow. Row 1, with no code, and row 2, whose 99999999 is
        // not among the court's items, are both light red.
        QCOMPARE(background(model, 1, 1), colour(colours::lightRed));
        QCOMPARE(background(model, 2, 1), colour(colours::lightRed));
        QCOMPARE(background(model, 2, 0), colour(colours::listOdd));
        // The description of the current row 0 is its code and the item's name, separated by two
        // spaces, after 17 leading spaces.
        QCOMPARE(window.descriptionLabel()->text(),
                 QString(17, u' ') + QStringLiteral("11120200  IPTU"));

        // "Aplicar" with no entity chosen, then one entity, then all of them.
        window.applyButton()->click();
        // With no current entry in the entity list, Aplicar refuses with one message instead of
        // filtering.
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages.first().title, QStringLiteral(u"ATENÇÃO"));
        QCOMPARE(h.messages.first().text, QStringLiteral("Selecione uma Entidade ..."));
        // Entry 1 is entity 12, whose only record is ficha 2. Entry 0, the consolidated entry,
        // brings back all three records.
        window.entityList()->setCurrentIndex(1);
        window.applyButton()->click();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(window.rows().text(0, u"FICHA"), QStringLiteral("2"));
        QCOMPARE(window.statusLabel()->text(), QStringLiteral("1 Registro Encontrados..."));
        window.entityList()->setCurrentIndex(0);
        window.applyButton()->click();
        QCOMPARE(model->rowCount(), 3);

        // F2 on the ISS record: the court's items of 2008 that start with "1113".
        window.selectRow(1, 1);
        QString heading;
        QString search;
        QStringList offered;
        // The lookup is filled from the current record. The heading shows its revenue code and
        // name, and the search box shows "1113", taken from 1113.05.00. Only the 2008 items with
        // that prefix are offered, so row 1 is 11130500.
        onModal<TFLReceita>([&](TFLReceita* lookup) {
            heading = lookup->headingLabel()->text();
            search = lookup->searchBox()->text();
            for (int r = 0; r < lookup->model()->rowCount(); ++r)
                offered << lookup->model()->index(r, 0).data().toString();
            lookup->grid()->setCurrentIndex(lookup->model()->index(1, 0));
            QTest::keyClick(lookup->grid(), Qt::Key_Return); // the lookup takes Enter as OK
        });
        QTest::keyClick(window.grid(), Qt::Key_F2);
        QCOMPARE(heading, QStringLiteral("1113.05.00  -  ISS"));
        QCOMPARE(search, QStringLiteral("1113"));
        QCOMPARE(offered, (QStringList{"11130000", "11130500"}));
        // The chosen item is placed in the row and repaints it light yellow, but ficha 2 stays
        // null in the database until save.
        QCOMPARE(window.rows().text(1, u"COD_TCE"), QStringLiteral("11130500"));
        QCOMPARE(background(model, 1, 1), colour(colours::lightYellow));
        QCOMPARE(h.scalar("SELECT COD_TCE FROM RECDIS WHERE FICHA = 2"), QStringLiteral("<null>"));

        // F2 and "&Voltar" change nothing.
        window.selectRow(2, 1);
        // Leaving the lookup on ficha 3 with back keeps its unknown code 99999999.
        onModal<TFLReceita>([](TFLReceita* lookup) { lookup->backButton()->click(); });
        QTest::keyClick(window.grid(), Qt::Key_F2);
        QCOMPARE(window.rows().text(2, u"COD_TCE"), QStringLiteral("99999999"));

        // "&Salvar" writes the chosen item.
        window.saveButton()->click();
        // Save writes the pending 11130500 and reports success under an Atenção title.
        QCOMPARE(h.scalar("SELECT COD_TCE FROM RECDIS WHERE FICHA = 2"),
                 QStringLiteral("11130500"));
        QCOMPARE(h.messages.last().title, QStringLiteral(u"Atenção"));
        QCOMPARE(h.messages.last().text, QStringLiteral(u"Informações Salvas Com Sucesso!"));

        // Marking every record of one entity saves at once.
        window.entityList()->setCurrentIndex(2);
        // Entity 1 lists only fichas 1 and 3, because ficha 4 is extra.
        window.applyButton()->click();
        QCOMPARE(model->rowCount(), 2);
        // marcarTodos(true) saves immediately, without the save button. Fichas 1 and 3 get EXP_TCE
        // 'S', while ficha 2 of the other entity and the extra ficha 4 stay 'N'. LIST joins the
        // values in ficha order, giving 1S,2N,3S,4N.
        window.marcarTodos(true);
        QCOMPARE(h.scalar("SELECT LIST(FICHA || EXP_TCE) FROM (SELECT FICHA, EXP_TCE FROM RECDIS "
                          "ORDER BY FICHA)"),
                 QStringLiteral("1S,2N,3S,4N"));
        QCOMPARE(h.messages.last().text, QStringLiteral(u"Informações Salvas Com Sucesso!"));
    }

    // With no court table for revenue, one message says the auxiliary tables are outdated and
    // courtItems() is false. The empty code is painted red, and typing any code turns it light
    // yellow. Close then drops that edit, leaving COD_TCE null.
    void revenueWindowChoiceDroppedByVoltar()
    {
        WindowHarness h;
        h.db.run({QStringLiteral("INSERT INTO RECTAB VALUES ('1112.02.00', 'IPTU')"),
                  QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (1, 1, "
                                 "'1112.02.00', 'N')")});
        TFM9 window(h.context());
        showAndWait(window);
        // Without the court's table: said once, and only the empty code is marked.
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages.first().text,
                 QStringLiteral(u"Refbas está desatualizado! Atualize o Modulo \"Definição das "
                                u"Tabelas\"!\rO seguinte erro ocorreu: Arquivo XML não "
                                u"Encontrado"));
        QVERIFY(!window.courtItems());
        QCOMPARE(background(window.model(), 0, 1), colour(colours::red));
        QVERIFY(window.model()->setData(window.model()->index(0, 1), QStringLiteral("1234")));
        QCOMPARE(background(window.model(), 0, 1), colour(colours::lightYellow));
        window.closeButton()->click();
        QCOMPARE(h.scalar("SELECT COD_TCE FROM RECDIS"), QStringLiteral("<null>"));
    }

    void titleClickSortsTheGrid()
    {
        WindowHarness h;
        h.db.run({QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'B')"),
                  QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'C')"),
                  QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'A')")});
        TFSIGFISEntidade window(h.context());
        showAndWait(window);
        auto names = [&] {
            return cell(window.model(), 0, 1) + cell(window.model(), 1, 1) +
                   cell(window.model(), 2, 1);
        };
        // sectionClicked is emitted directly, as a header click would emit it. The first click
        // sorts names ascending and the second descending. After the first click the current row
        // is expected at 0, although row 2 was selected before it.
        window.grid()->selectRow(2);
        window.grid()->horizontalHeader()->sectionClicked(1);
        QCOMPARE(names(), QStringLiteral("ABC"));
        QCOMPARE(window.currentRow(), 0);
        window.grid()->horizontalHeader()->sectionClicked(1);
        QCOMPARE(names(), QStringLiteral("CBA"));
    }
};

// QTEST_MAIN supplies main() with the application object the widgets need. The moc include is
// required because this Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestEditWindows)
#include "tst_editwindows.moc"
