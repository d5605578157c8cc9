// The dispatch dates of the appropriations ("Fichas de Despesa") over a real database: the
// regular appropriations listed, the grid's columns and colours, "Alterar Todas" with and
// without a date, "&Salvar" by appropriation number, "&Voltar" that writes nothing.

#include "../mapping/WindowHarness.h"
#include "frames/EditableTableModel.h"
#include "frames/GridView.h"
#include "tools/DispatchDates.h"
#include "tools/gui/TFrmFichasDespesa.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace sigfis;
using namespace sigfis::gui;
using sigfis::test::WindowHarness;

namespace {

// Gives the window three regular rows: appropriation 10 twice (units 02.01.001 and 02.01.002, both
// dated 2011-01-01) and appropriation 11 without a date. Appropriation 90 has EXTRA 'S', so the
// grid still holds three rows.
void insertAppropriations(WindowHarness& h)
{
    h.db.run({
        // Two rows of appropriation 10 that differ in their unit: two grid rows.
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, CATEC, EXTRA, "
                       "DT_INSERIR) VALUES (10, 1, '02', '01', '02.01.001', '33903000', 'N', "
                       "'2011-01-01')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, CATEC, EXTRA, "
                       "DT_INSERIR) VALUES (10, 1, '02', '01', '02.01.002', '33903000', 'N', "
                       "'2011-01-01')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, CODLO, CATEC, EXTRA) "
                       "VALUES (11, 1, '02', '02', '02.02.001', '44905200', 'N')"),
        // Extra-budgetary: not listed.
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (90, 1, "
                       "'02.01.001', 'S')"),
    });
}

// A fingerprint of every DESDIS row, the unlisted 90 included, as "FICHA CODLO DATE" in a fixed
// order and joined by " | ". A NULL date shows as empty text, as in "11 02.02.001 ". Comparing it
// before and after an action shows whether anything was written.
QString dates(WindowHarness& h)
{
    Cursor c = h.db.connection().query(
        QStringLiteral("SELECT FICHA, CODLO, DT_INSERIR FROM DESDIS ORDER BY FICHA, CODLO"));
    QStringList all;
    while (c.next())
        all << c.text(0) + u' ' + c.text(1) + u' ' + c.text(2);
    return all.join(QLatin1String(" | "));
}

// Grid order is not assumed: the row is found by its CODLO, and -1 means that no row has it.
int rowOf(const EditableTable& rows, const QString& codlo)
{
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.text(r, u"CODLO") == codlo)
            return r;
    }
    return -1;
}

} // namespace

class TestDispatchDates : public QObject {
    Q_OBJECT

private slots:
    void gridColumnsAndColours()
    {
        WindowHarness h;
        insertAppropriations(h);
        // Every window in these slots gets a callable that returns an empty
        // std::optional<DatabaseLock>.
        TFrmFichasDespesa window(h.db.connection(), [] { return std::optional<DatabaseLock>(); });
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Fichas de Despesa"));
        QCOMPARE(window.headingLabel()->text(),
                 QStringLiteral(u"   Relação de Fichas de Despesa [Dotação Orçamentária]"));
        QCOMPARE(window.saveButton()->text(), QStringLiteral("&Salvar"));
        QCOMPARE(window.closeButton()->text(), QStringLiteral("&Voltar"));
        EditableTableModel* model = window.model();
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        // Ten columns, of which only DATA (column 0) is editable.
        QCOMPARE(titles, (QStringList{"DATA", "EMP.", "CATEC", "CODLO", "PROJATIV", "FONCODIGO",
                                      "SUBFUNCAO", "FUNCAO", "PROGRAMA", "ORGAO"}));
        QCOMPARE(model->rowCount(), 3);
        QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
        for (int c = 1; c < model->columnCount(); ++c)
            QVERIFY(!(model->flags(model->index(0, c)) & Qt::ItemIsEditable));
        const int empty = rowOf(window.rows(), QStringLiteral("02.02.001"));
        const int dated = rowOf(window.rows(), QStringLiteral("02.01.002"));
        QCOMPARE(model->index(dated, 0).data().toString(), QStringLiteral("01/01/2011"));
        // Appropriation 11 has PODER '02' and ORGAO '02', and its ORGAO column reads 0202.
        QCOMPARE(model->index(empty, 9).data().toString(), QStringLiteral("0202"));
        QCOMPARE(window.chosenDate(), QDate());
        // With no date chosen, chosenDate is null and the date field shows the zero placeholder.
        QCOMPARE(window.edData->text(), QStringLiteral("00/00/0000"));

        // Away from the focused cell: a row's colour, and light red for a missing date.
        window.selectRow(dated, 3);
        // The focused cell (dated, 3) is light orange. A missing date in column 0 is light red.
        // Other cells take their row's alternating colour, with even row indexes using
        // registerOdd.
        auto background = [&](int row, int column) {
            return model->index(row, column).data(Qt::BackgroundRole).value<QColor>();
        };
        QCOMPARE(background(empty, 0), suiteColour(colours::lightRed));
        QCOMPARE(background(empty, 1),
                 suiteColour(empty % 2 == 0 ? colours::registerOdd : colours::registerEven));
        QCOMPARE(background(dated, 0),
                 suiteColour(dated % 2 == 0 ? colours::registerOdd : colours::registerEven));
        QCOMPARE(background(dated, 3), suiteColour(colours::lightOrange));
    }

    void changeAllThenBackLeavesTheDatabase()
    {
        WindowHarness h;
        insertAppropriations(h);
        const QString before = dates(h);
        TFrmFichasDespesa window(h.db.connection(), [] { return std::optional<DatabaseLock>(); });
        window.show();

        // No date chosen: refused, nothing changes.
        window.btnAlterarTodas->click();
        // The refusal is a single warning, focus moves to the date field and the grid stays
        // unchanged.
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages.first().text, QStringLiteral(u"Data Inválida!"));
        QCOMPARE(h.messages.first().icon, UserMessage::Icon::Warning);
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(window.edData));
        QVERIFY(!window.rows().hasChanges());

        window.edData->setDate(QDate(2011, 3, 1));
        window.btnAlterarTodas->click();
        QCOMPARE(h.messages.size(), 1);
        // With a date, every grid row shows it, but only in memory. No new message appears, and
        // the database fingerprint stays the same, also after &Voltar hides the window.
        for (int r = 0; r < window.rows().rowCount(); ++r)
            QCOMPARE(window.model()->index(r, 0).data().toString(), QStringLiteral("01/03/2011"));
        QCOMPARE(dates(h), before);
        window.closeButton()->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(dates(h), before);
    }

    void savingWritesEveryRowOfTheAppropriation()
    {
        WindowHarness h;
        insertAppropriations(h);
        TFrmFichasDespesa window(h.db.connection(), [] { return std::optional<DatabaseLock>(); });
        window.show();
        const int row = rowOf(window.rows(), QStringLiteral("02.01.002"));
        // A real date is accepted, while 31/02/2011 is refused by setData and the cell keeps
        // 15/04/2011.
        QVERIFY(
            window.model()->setData(window.model()->index(row, 0), QStringLiteral("15/04/2011")));
        QVERIFY(
            !window.model()->setData(window.model()->index(row, 0), QStringLiteral("31/02/2011")));
        QVERIFY(window.save());
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages.first().title, QStringLiteral(u"Atenção"));
        QCOMPARE(h.messages.first().text, QStringLiteral(u"Informações Salvas Com Sucesso!"));
        // Only the row of unit 02.01.002 was edited, yet both rows of appropriation 10 are saved
        // with 15/04/2011; appropriations 11 and 90 still have no date.
        QCOMPARE(dates(h), QStringLiteral("10 02.01.001 15/04/2011 | 10 02.01.002 15/04/2011 | "
                                          "11 02.02.001  | 90 02.01.001 "));
        QVERIFY(window.isVisible());

        // Saving with nothing changed still says so; an emptied date goes back to no date.
        h.messages.clear();
        QVERIFY(window.save());
        QCOMPARE(h.messages.size(), 1);
        // The mask with no digits means no date. After saving, both rows of appropriation 10 join
        // 11 and 90 without a date, which gives 4 NULLs.
        QVERIFY(
            window.model()->setData(window.model()->index(row, 0), QStringLiteral("__/__/____")));
        QVERIFY(window.save());
        QCOMPARE(h.scalar("SELECT COUNT(*) FROM DESDIS WHERE DT_INSERIR IS NULL"),
                 QStringLiteral("4"));
    }

    // Dates typed into the DATA cell as a user types them (the mask puts the slashes); Enter
    // ends the edit. A day that does not exist is said and the cell keeps its date.
    void typedDates_data()
    {
        // typed is the digit string keyed in, cell is the DATA text expected afterwards, and
        // message is the expected warning or empty for none. An invalid date leaves the original
        // 01/01/2011.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("message");
        QTest::newRow("a real day") << "15042011"
                                    << "15/04/2011"
                                    << "";
        QTest::newRow("31 February")
            << "31022011"
            << "01/01/2011" << QString::fromUtf8("Data inválida: 31/02/2011.");
        QTest::newRow("month 13") << "10132011"
                                  << "01/01/2011"
                                  << QString::fromUtf8("Data inválida: 10/13/2011.");
    }
    void typedDates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        QFETCH(QString, message);
        WindowHarness h;
        insertAppropriations(h);
        TFrmFichasDespesa window(h.db.connection(), [] { return std::optional<DatabaseLock>(); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int row = rowOf(window.rows(), QStringLiteral("02.01.002"));
        window.selectRow(row, 0);
        // The first key on the grid opens the editor on the current cell. The remaining keys go
        // straight to that editor, and Return commits the edit.
        QTest::keyClicks(window.grid(), typed.left(1));
        QWidget* editor = window.grid()->indexWidget(window.grid()->currentIndex());
        QVERIFY(editor);
        QTest::keyClicks(editor, typed.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!window.grid()->isEditing());
        QCOMPARE(window.model()->index(row, 0).data().toString(), cell);
        if (message.isEmpty()) {
            QTest::qWait(50); // a message would come once the editor has closed
            QVERIFY(h.messages.isEmpty());
            return;
        }
        QTRY_COMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages.first().title, QStringLiteral(u"Atenção"));
        QCOMPARE(h.messages.first().icon, UserMessage::Icon::Warning);
        QCOMPARE(h.messages.first().text, message);
        // A refused date leaves nothing pending to save.
        QVERIFY(!window.rows().hasChanges());
    }

    void refusedSaveCommitsNothing()
    {
        WindowHarness h;
        insertAppropriations(h);
        // The trigger raises E_DESDIS on any update of appropriation 11, so saving fails inside
        // the database.
        h.db.run({QStringLiteral("CREATE EXCEPTION E_DESDIS 'Data fora do exercicio'"),
                  QStringLiteral("CREATE TRIGGER TESTE_DESDIS_BU FOR DESDIS BEFORE UPDATE AS "
                                 "BEGIN IF (NEW.FICHA = 11) THEN EXCEPTION E_DESDIS; END")});
        const QString before = dates(h);
        TFrmFichasDespesa window(h.db.connection(), [] { return std::optional<DatabaseLock>(); });
        window.show();
        window.edData->setDate(QDate(2011, 5, 1));
        window.alterarTodas();
        QVERIFY(!window.save());
        // The fingerprint also matches for appropriation 10, which the trigger allows, so nothing
        // of the save is committed. The grid keeps its pending changes, and the single message
        // carries the exception's text.
        QCOMPARE(dates(h), before);
        QVERIFY(window.rows().hasChanges());
        QCOMPARE(h.messages.size(), 1);
        QVERIFY(h.messages.first().text.contains(QStringLiteral("Data fora do exercicio")));
    }

    void emptyYear()
    {
        WindowHarness h;
        // No rows are inserted. The grid is empty, and Alterar Todas with a valid date changes
        // nothing and shows no message.
        TFrmFichasDespesa window(h.db.connection(), [] { return std::optional<DatabaseLock>(); });
        window.show();
        QCOMPARE(window.model()->rowCount(), 0);
        window.edData->setDate(QDate(2011, 3, 1));
        window.alterarTodas();
        QVERIFY(h.messages.isEmpty());
        QVERIFY(!window.rows().hasChanges());
    }
};

// Creates a full QApplication, which the window and its widgets need.
QTEST_MAIN(TestDispatchDates)
#include "tst_dispatchdates.moc"
