// The register of responsible persons over a real database: numbering, the lists and hints of
// the record tab, the checks of "&Ok" in their order, insert / change / delete, a save the
// database refuses, the browse and edit modes, the list's search and order, navigation, and
// the two first-use imports.

#include "../mapping/WindowHarness.h"
#include "app/IniFile.h"
#include "frames/EditableTableModel.h"
#include "frames/GridView.h"
#include "people/ResponsibleImports.h"
#include "people/ResponsiblePersons.h"
#include "people/gui/TFrmCadResponsaveis.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace sigfis;
using namespace sigfis::gui;
using sigfis::test::WindowHarness;

namespace {

// Fixture for the window tests: a harness with its database and a settings file in a temporary
// directory. It seeds one CADCLI row and the entities 1 PREFEITURA and 2 CAMARA, which is where
// the entity names shown on the record tab come from, for example CAMARA for entity 2.
struct Register {
    WindowHarness h;
    // Holds the settings file; QTemporaryDir removes the directory and the file with it when the
    // fixture is destroyed, so each test starts from a fresh file.
    QTemporaryDir dir;
    QString settings;

    // The default settings hold only the [VESK] section with ANO=2011, in CRLF lines; the seeded
    // CADCLI row carries MEXER '2011' as well. The settings-import test passes a longer text here.
    explicit Register(const QByteArray& ini = "[VESK]\r\nANO=2011\r\n")
    {
        // The file has to exist before open(), because the window reads it while it is being
        // built; the import test sees the imported rows right after opening.
        settings = dir.filePath(QStringLiteral("vesk.ini"));
        QFile f(settings);
        f.open(QIODevice::WriteOnly);
        f.write(ini);
        f.close();
        h.db.run({QStringLiteral("INSERT INTO CADCLI (MEXER, CLNT1, EMPRESA) VALUES ('2011', "
                                 "'MUNICIPIO', 1)"),
                  QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"),
                  QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA')")});
    }

    // Builds the window on the harness connection and the settings path, then shows it. The lock
    // provider passed in returns an empty optional on every call. The caller owns the window, and
    // resetting the pointer closes it.
    std::unique_ptr<TFrmCadResponsaveis> open()
    {
        auto window = std::make_unique<TFrmCadResponsaveis>(
            h.db.connection(), settings, [] { return std::optional<DatabaseLock>(); });
        window->show();
        return window;
    }

    // Reads one column of the person with the given CODIGO as text through h.scalar. Only the code
    // is a bound parameter; the column name is pasted into the SQL. The delete test expects "<no
    // row>" once the row is gone.
    QString person(const QString& column, int codigo)
    {
        return h.scalar(QStringLiteral("SELECT ") + column +
                            QStringLiteral(" FROM RESPONSAVEIS WHERE CODIGO = ?"),
                        {codigo});
    }
};

// Fills every field that ok() checks. The registration is derived from the name, so "ANA" gives
// "M-ANA". The signature is set before the responsibility because a change of signature rebuilds
// the responsibility list. A text that findText does not find gives index -1, which leaves the box
// without a selection.
void fill(TFrmCadResponsaveis& w, const QString& entity, const QString& name,
          const QString& signature, const QString& responsibility, const QString& position)
{
    w.edEmpresa->setText(entity);
    w.edNome->setText(name);
    w.edMatricula->setText(QStringLiteral("M-") + name.left(3));
    w.cboTipoRelat->setCurrentIndex(w.cboTipoRelat->findText(signature));
    w.cboTipoResp->setCurrentIndex(w.cboTipoResp->findText(responsibility));
    w.edCargo->setText(position);
}

// Returns the box's item texts in display order, so comparisons also check the order.
QStringList items(const QComboBox* box)
{
    QStringList all;
    for (int i = 0; i < box->count(); ++i)
        all << box->itemText(i);
    return all;
}

} // namespace

// Each slot builds its own harness or Register, so no database rows or settings carry over from
// one test to the next.
class TestRegister : public QObject {
    Q_OBJECT

private slots:
    // Numbering ignores the entity and the order of insertion. An empty table gives 1; codes 1, 7
    // and 3 give max 7 plus 1, which is 8.
    void numberingFollowsTheHighestNumber()
    {
        WindowHarness h;
        QCOMPARE(people::nextPersonNumber(h.db.connection()), qint64(1));
        // Read back in no fixed order, the last row is not the highest number.
        h.db.run({QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME) VALUES (1, 1, "
                                 "'A')"),
                  QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME) VALUES (1, 7, "
                                 "'B')"),
                  QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME) VALUES (2, 3, "
                                 "'C')")});
        QCOMPARE(people::nextPersonNumber(h.db.connection()), qint64(8));
    }

    // Each signature offers its own list in a fixed order: 3 for ELABORADO, 4 for CONFERIDO and 2
    // for VISTO. With no signature, all 11 are offered; RESPONSÁVEL PELA CONTABILIDADE and
    // TESOUREIRO appear only in that full list.
    void responsibilityListsAndHints_data()
    {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("elaborado")
            << "ELABORADO"
            << QStringList{"CONTADOR", QStringLiteral(u"RESPONSÁVEL PELOS BENS"),
                           "RESP. PELOS BENS ALMOXARIFADO"};
        QTest::newRow("conferido") << "CONFERIDO"
                                   << QStringList{QStringLiteral(u"SECRETÁRIO DE FINANÇAS"),
                                                  QStringLiteral(u"RESPONSÁVEL PELOS CHEQUES"),
                                                  QStringLiteral(u"COORDENADOR GERAL PATRIMÔNIO"),
                                                  "COORD. GERAL ALMOXARIFADO"};
        QTest::newRow("visto") << "VISTO"
                               << QStringList{"PREFEITO MUNICIPAL",
                                              QStringLiteral(u"SECRETÁRIO DE ADMINISTRAÇÃO")};
        QTest::newRow("none chosen")
            << ""
            << QStringList{"CONTADOR",
                           "COORD. GERAL ALMOXARIFADO",
                           QStringLiteral(u"COORDENADOR GERAL PATRIMÔNIO"),
                           "PREFEITO MUNICIPAL",
                           QStringLiteral(u"RESPONSÁVEL PELA CONTABILIDADE"),
                           QStringLiteral(u"RESPONSÁVEL PELOS CHEQUES"),
                           QStringLiteral(u"RESPONSÁVEL PELOS BENS"),
                           "RESP. PELOS BENS ALMOXARIFADO",
                           QStringLiteral(u"SECRETÁRIO DE ADMINISTRAÇÃO"),
                           QStringLiteral(u"SECRETÁRIO DE FINANÇAS"),
                           "TESOUREIRO"};
    }

    // QCOMPARE on QStringList checks both the contents and the order.
    void responsibilityListsAndHints()
    {
        QFETCH(QString, signature);
        QFETCH(QStringList, offered);
        QCOMPARE(people::responsibilityTypesFor(signature), offered);
    }

    // Each type maps to one fixed hint text; TESOUREIRO and the empty type both give an empty
    // hint.
    void annexHints_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("hint");
        QTest::newRow("contador") << "CONTADOR"
                                  << "Aplica-se aos Anexos 2,5,6 e IX";
        QTest::newRow("bens") << QStringLiteral(u"RESPONSÁVEL PELOS BENS")
                              << "Aplica-se aos Anexos 11,12 e 17";
        QTest::newRow("almox") << "RESP. PELOS BENS ALMOXARIFADO"
                               << "Aplica-se aos Anexos 20 e 21";
        QTest::newRow("financas") << QStringLiteral(u"SECRETÁRIO DE FINANÇAS")
                                  << "Aplica-se aos Anexos 2,5 e IX";
        QTest::newRow("cheques") << QStringLiteral(u"RESPONSÁVEL PELOS CHEQUES")
                                 << "Aplica-se ao Anexo 6";
        QTest::newRow("patrimonio")
            << QStringLiteral(u"COORDENADOR GERAL PATRIMÔNIO") << "Aplica-se aos Anexos 11,12 e 17";
        QTest::newRow("coord almox") << "COORD. GERAL ALMOXARIFADO"
                                     << "Aplica-se aos Anexos 20 e 21";
        QTest::newRow("prefeito") << "PREFEITO MUNICIPAL"
                                  << "Aplica-se aos Anexos 2,5 e IX";
        QTest::newRow("administracao") << QStringLiteral(u"SECRETÁRIO DE ADMINISTRAÇÃO")
                                       << "Aplica-se aos Anexos 11,12,17,20 e 21";
        QTest::newRow("tesoureiro") << "TESOUREIRO"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void annexHints()
    {
        QFETCH(QString, type);
        QFETCH(QString, hint);
        QCOMPARE(people::annexHint(type), hint);
    }

    // Checks the enabled state of every control in both modes and that cancelling writes nothing.
    void browseAndEditModes()
    {
        Register r;
        auto w = r.open();
        QCOMPARE(w->windowTitle(), QStringLiteral(u"Cadastro de Responsáveis"));
        QCOMPARE(w->pages->currentIndex(), 0);
        // A failed QVERIFY only returns from this lambda, but the test is still marked failed, so
        // the checks can be reused after cancelar(). The grey edNome style is what marks browse
        // mode.
        auto browsing = [&] {
            for (QWidget* field : std::initializer_list<QWidget*>{
                     w->edEmpresa, w->edNome, w->edMatricula, w->edCargo, w->cboTipoRelat,
                     w->cboTipoResp, w->btnPesqEmpresa})
                QVERIFY2(!field->isEnabled(), qPrintable(field->objectName()));
            QVERIFY(!w->pnlTipos->isEnabled());
            QVERIFY(!w->btnOk->isEnabled());
            QVERIFY(!w->btnCancelar->isEnabled());
            for (QPushButton* b : {w->btnInserir, w->btnAlterar, w->btnExcluir, w->btnVoltar,
                                   w->btnPrimeiro, w->btnUltimo, w->btnPesquisar})
                QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
            QVERIFY(w->edNome->styleSheet().contains(QStringLiteral("rgb(232, 232, 232)")));
            // The list can be searched while browsing.
            QVERIFY(w->edPesquisa->isEnabled());
        };
        browsing();

        // inserir() switches to editing: the record fields and Ok/Cancel are enabled, navigation
        // and search are disabled, the grey style is removed and focus goes to the entity field.
        w->inserir();
        QVERIFY(w->isEditing());
        for (QWidget* field : std::initializer_list<QWidget*>{
                 w->edEmpresa, w->edNome, w->edMatricula, w->edCargo, w->cboTipoRelat,
                 w->cboTipoResp, w->btnPesqEmpresa, w->btnOk, w->btnCancelar})
            QVERIFY2(field->isEnabled(), qPrintable(field->objectName()));
        QVERIFY(w->pnlTipos->isEnabled());
        QVERIFY(w->edNome->styleSheet().isEmpty());
        for (QPushButton* b : {w->btnInserir, w->btnAlterar, w->btnExcluir, w->btnVoltar,
                               w->btnPrimeiro, w->btnPesquisar})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(!w->edPesquisa->isEnabled());
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->edEmpresa));

        // Cancelling a new record returns to exactly the browse state and stores nothing, so the
        // count stays 0.
        w->cancelar();
        QVERIFY(!w->isEditing());
        browsing();
        QCOMPARE(r.h.scalar("SELECT COUNT(*) FROM RESPONSAVEIS"), QStringLiteral("0"));
    }

    // ok() reports the first missing field only: entity, then name, then signature, then position.
    // Each step fills the field reported by the previous step and expects the next message.
    void okChecksEachFieldInOrder()
    {
        Register r;
        auto w = r.open();
        w->inserir();
        // The new code is shown as soon as insertion starts; on an empty table it is 1.
        QCOMPARE(w->edCodigo->text(), QStringLiteral("1"));
        // One step: what to type before Ok, the message expected after it, and the widget that
        // must then hold focus.
        struct Step {
            std::function<void()> fillIn;
            QString message;
            QWidget* focus;
        };
        // Spaces alone count as an empty entity. Index 0 of the signature box is ELABORADO, as the
        // stored TIPO_RELAT shows later. The list goes straight from signature to position, so the
        // responsibility type is not among the checks made here.
        const QList<Step> steps = {
            {[&] { w->edEmpresa->setText(QStringLiteral("   ")); },
             QStringLiteral(u"Código da Empresa do Responsável precisa ser Informado!"),
             w->edEmpresa},
            {[&] { w->edEmpresa->setText(QStringLiteral("1")); },
             QStringLiteral(u"O Nome do Responsável precisa ser Informado!"), w->edNome},
            {[&] { w->edNome->setText(QStringLiteral("MARIA DA SILVA")); },
             "O Tipo de Assinatura precisa ser informado!", w->cboTipoRelat},
            {[&] { w->cboTipoRelat->setCurrentIndex(0); }, "O Cargo precisa ser informado!",
             w->edCargo},
        };
        for (const Step& step : steps) {
            step.fillIn();
            // Cleared before each ok(), so the size of 1 counts only this call's message.
            r.h.messages.clear();
            QVERIFY(!w->ok());
            QCOMPARE(r.h.messages.size(), 1);
            QCOMPARE(r.h.messages.first().text, step.message);
            QCOMPARE(r.h.messages.first().icon, UserMessage::Icon::None);
            QCOMPARE(w->focusWidget(), step.focus);
            // A failed check leaves edit mode on and writes no row.
            QVERIFY(w->isEditing());
            QCOMPARE(r.h.scalar("SELECT COUNT(*) FROM RESPONSAVEIS"), QStringLiteral("0"));
        }
        w->cboTipoResp->setCurrentIndex(w->cboTipoResp->findText(QStringLiteral("CONTADOR")));
        w->edCargo->setText(QStringLiteral("CONTADORA"));
        r.h.messages.clear();
        // A successful save shows no message, leaves edit mode, stores every field and refreshes
        // the list and its count label.
        QVERIFY(w->ok());
        QVERIFY(r.h.messages.isEmpty());
        QVERIFY(!w->isEditing());
        QCOMPARE(r.person("NOME", 1), QStringLiteral("MARIA DA SILVA"));
        QCOMPARE(r.person("EMPRESA", 1), QStringLiteral("1"));
        QCOMPARE(r.person("TIPO_RELAT", 1), QStringLiteral("ELABORADO"));
        QCOMPARE(r.person("TIPO_RESP", 1), QStringLiteral("CONTADOR"));
        QCOMPARE(r.person("CARGO", 1), QStringLiteral("CONTADORA"));
        QCOMPARE(w->listRows().rowCount(), 1);
        QCOMPARE(w->lbContagem->text(), QStringLiteral(".: 1 Registros encontrados."));
    }

    // A seeded person (entity 2, code 5, with an RG that is not on the form) is used to check that
    // an update keeps the columns the form does not touch.
    void insertChangeAndDelete()
    {
        Register r;
        r.h.db.run({QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CARGO, "
                                   "TIPO_RELAT, TIPO_RESP, RG) VALUES (2, 5, 'JOSE', 'PREFEITO', "
                                   "'VISTO', 'PREFEITO MUNICIPAL', '12345')")});
        auto w = r.open();
        QCOMPARE(w->listRows().rowCount(), 1);

        w->inserir();
        // The next code follows the seeded 5, so it is 6.
        QCOMPARE(w->edCodigo->text(), QStringLiteral("6"));
        fill(*w, QStringLiteral("1"), QStringLiteral("ANA"), QStringLiteral("CONFERIDO"),
             QStringLiteral(u"RESPONSÁVEL PELOS CHEQUES"), QStringLiteral("TESOUREIRA"));
        // The hint label follows the chosen responsibility while the record is still being typed.
        QCOMPARE(w->lbAnexos->text(), QStringLiteral("Aplica-se ao Anexo 6"));
        QVERIFY(w->ok());
        QCOMPARE(r.person("NOME", 6), QStringLiteral("ANA"));
        QCOMPARE(r.person("MATRICULA", 6), QStringLiteral("M-ANA"));
        QCOMPARE(w->listRows().rowCount(), 2);

        // Change: the shown record, the name and the position; the other columns stay.
        w->pages->setCurrentIndex(1);
        // openListRow switches back to the record tab and loads that row. The list is ordered by
        // entity, so ANA (entity 1) is row 0.
        w->openListRow(0); // ordered by entity: JOSE is second
        QCOMPARE(w->pages->currentIndex(), 0);
        QCOMPARE(w->edNome->text(), QStringLiteral("ANA"));
        w->openListRow(1);
        QCOMPARE(w->edNome->text(), QStringLiteral("JOSE"));
        // Loading a record also looks up the entity name and rebuilds the responsibility list for
        // its signature; VISTO leaves 2 items.
        QCOMPARE(w->lbNomeEmpresa->text(), QStringLiteral("CAMARA"));
        QCOMPARE(w->cboTipoRelat->currentText(), QStringLiteral("VISTO"));
        QCOMPARE(w->cboTipoResp->currentText(), QStringLiteral("PREFEITO MUNICIPAL"));
        QCOMPARE(items(w->cboTipoResp).size(), 2);
        // Change puts focus on the name, whereas insert puts it on the entity.
        w->alterar();
        QVERIFY(w->isEditing());
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->edNome));
        w->edNome->setText(QStringLiteral("JOSE SOUZA"));
        QVERIFY(w->ok());
        // RG survives and the count stays 2, so the save was an update of code 5, not a new row.
        QCOMPARE(r.person("NOME", 5), QStringLiteral("JOSE SOUZA"));
        QCOMPARE(r.person("RG", 5), QStringLiteral("12345"));
        QCOMPARE(r.h.scalar("SELECT COUNT(*) FROM RESPONSAVEIS"), QStringLiteral("2"));

        // Delete: asked first; "No" keeps the person.
        QStringList asked;
        bool answer = false;
        // Replaces the confirmation dialog: the callback receives the parent and the question, and
        // its return value decides. It captures answer by reference, so setting answer to true
        // later changes the next call.
        w->setDeleteQuestion([&](QWidget*, const QString& question) {
            asked << question;
            return answer;
        });
        r.h.messages.clear();
        // The question names the shown person; answering "No" shows no message and keeps the row.
        w->excluir();
        QCOMPARE(asked,
                 QStringList{QStringLiteral(u"Confirma a Exclusão do Responsável JOSE SOUZA ?")});
        QVERIFY(r.h.messages.isEmpty());
        QCOMPARE(r.person("NOME", 5), QStringLiteral("JOSE SOUZA"));
        answer = true;
        // Answering "Yes" deletes the row, shows one success message, refreshes the list to 1 row
        // and clears the shown record, including the entity name.
        w->excluir();
        QCOMPARE(r.h.messages.size(), 1);
        QCOMPARE(r.h.messages.first().text, QStringLiteral(u"Exclusão efetuada com Sucesso!"));
        QCOMPARE(r.person("NOME", 5), QStringLiteral("<no row>"));
        QCOMPARE(w->listRows().rowCount(), 1);
        QVERIFY(w->edNome->text().isEmpty());
        QVERIFY(w->lbNomeEmpresa->text().isEmpty());
    }

    // With no signature chosen, the full list is offered. When the signature changes, a
    // responsibility not in the new list is unselected (index -1) and its hint is cleared.
    void signatureTypeRebuildsTheResponsibilityList()
    {
        Register r;
        auto w = r.open();
        w->inserir();
        QCOMPARE(items(w->cboTipoResp), people::responsibilityTypesFor(QString()));
        w->cboTipoRelat->setCurrentIndex(w->cboTipoRelat->findText(QStringLiteral("ELABORADO")));
        w->cboTipoResp->setCurrentIndex(w->cboTipoResp->findText(QStringLiteral("CONTADOR")));
        QCOMPARE(w->lbAnexos->text(), QStringLiteral("Aplica-se aos Anexos 2,5,6 e IX"));
        w->cboTipoRelat->setCurrentIndex(w->cboTipoRelat->findText(QStringLiteral("CONFERIDO")));
        QCOMPARE(w->cboTipoResp->currentIndex(), -1);
        QVERIFY(w->lbAnexos->text().isEmpty());
        w->cboTipoRelat->setCurrentIndex(w->cboTipoRelat->findText(QStringLiteral("VISTO")));
        QCOMPARE(
            items(w->cboTipoResp),
            (QStringList{"PREFEITO MUNICIPAL", QStringLiteral(u"SECRETÁRIO DE ADMINISTRAÇÃO")}));
    }

    // A database exception raised by a before-insert trigger for the name RECUSADO lets the test
    // check how a refused save is shown.
    void refusedSaveIsTranslatedAndStaysInEdit()
    {
        Register r;
        r.h.db.run({QStringLiteral("CREATE EXCEPTION E_RESP 'Nome recusado'"),
                    QStringLiteral("CREATE TRIGGER TESTE_RESP_BI FOR RESPONSAVEIS BEFORE INSERT "
                                   "AS BEGIN IF (NEW.NOME = 'RECUSADO') THEN EXCEPTION E_RESP; "
                                   "END")});
        auto w = r.open();
        w->inserir();
        fill(*w, QStringLiteral("1"), QStringLiteral("RECUSADO"), QStringLiteral("VISTO"),
             QStringLiteral("PREFEITO MUNICIPAL"), QStringLiteral("PREFEITO"));
        r.h.messages.clear();
        // A refused save is one "Erro" box: it starts with "Ocorreram Problemas..." and a CR, and
        // it contains the exception's text.
        QVERIFY(!w->ok());
        QCOMPARE(r.h.messages.size(), 1);
        QCOMPARE(r.h.messages.first().title, QStringLiteral("Erro"));
        QVERIFY(r.h.messages.first().text.startsWith(QStringLiteral("Ocorreram Problemas...\r")));
        QVERIFY(r.h.messages.first().text.contains(QStringLiteral("Nome recusado")));
        // The form stays in edit with what was typed, the code stays 1 and no row exists, so
        // correcting the name and pressing Ok again stores the same record.
        QVERIFY(w->isEditing());
        QVERIFY(w->btnOk->isEnabled());
        QCOMPARE(w->edNome->text(), QStringLiteral("RECUSADO"));
        QCOMPARE(w->edCodigo->text(), QStringLiteral("1"));
        QCOMPARE(r.h.scalar("SELECT COUNT(*) FROM RESPONSAVEIS"), QStringLiteral("0"));

        // Corrected, the same record saves.
        w->edNome->setText(QStringLiteral("ACEITO"));
        QVERIFY(w->ok());
        QCOMPARE(r.person("NOME", 1), QStringLiteral("ACEITO"));

        // A refused deletion: its box, and the person stays, shown and stored.
        r.h.db.run({QStringLiteral("CREATE TRIGGER TESTE_RESP_BD FOR RESPONSAVEIS BEFORE DELETE "
                                   "AS BEGIN EXCEPTION E_RESP; END")});
        w->setDeleteQuestion([](QWidget*, const QString&) { return true; });
        // Loads the only row before deleting, since excluir() acts on the shown record.
        w->navigate(TFrmCadResponsaveis::Move::First);
        r.h.messages.clear();
        w->excluir();
        QCOMPARE(r.h.messages.size(), 1);
        QCOMPARE(r.h.messages.first().title, QStringLiteral("Erro"));
        QCOMPARE(r.h.messages.first().icon, UserMessage::Icon::Error);
        // A refused delete shows a fixed text with the Error icon, not the database's message; the
        // record stays shown and stored, and the form stays out of edit.
        QCOMPARE(r.h.messages.first().text, QStringLiteral("Erro ao Excluir o Registro!"));
        QCOMPARE(w->edNome->text(), QStringLiteral("ACEITO"));
        QCOMPARE(r.person("NOME", 1), QStringLiteral("ACEITO"));
        QVERIFY(!w->isEditing());
    }

    // Covers the grid headers, navigation limits, sorting by column and the three kinds of search
    // on one list of three persons.
    void listSearchOrderAndNavigation()
    {
        Register r;
        r.h.db.run({QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CARGO, "
                                   "TIPO_RELAT) VALUES (1, 1, 'CARLOS SILVA', 'A', 'VISTO')"),
                    QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CARGO, "
                                   "TIPO_RELAT) VALUES (1, 2, 'BEATRIZ', 'B', 'ELABORADO')"),
                    QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CARGO, "
                                   "TIPO_RELAT) VALUES (2, 3, 'ANA SILVA', 'C', 'CONFERIDO')")});
        auto w = r.open();
        const EditableTableModel* model = static_cast<EditableTableModel*>(w->grid->model());
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("EMP."));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("COD."));
        // Column 2 is not checked here; sortList(2) below orders by NOME.
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("TIPO RELAT."));
        QCOMPARE(w->lbContagem->text(), QStringLiteral(".: 3 Registros encontrados."));

        // Navigation with nothing shown starts at the first row.
        w->navigate(TFrmCadResponsaveis::Move::Next);
        QCOMPARE(w->edNome->text(), QStringLiteral("CARLOS SILVA"));
        w->navigate(TFrmCadResponsaveis::Move::Next);
        QCOMPARE(w->edNome->text(), QStringLiteral("BEATRIZ"));
        QCOMPARE(w->cboTipoRelat->currentText(), QStringLiteral("ELABORADO"));
        w->navigate(TFrmCadResponsaveis::Move::Last);
        QCOMPARE(w->edNome->text(), QStringLiteral("ANA SILVA"));
        QCOMPARE(w->lbNomeEmpresa->text(), QStringLiteral("CAMARA"));
        // Next on the last row stays on it; Prior and First then move from there.
        w->navigate(TFrmCadResponsaveis::Move::Next);
        QCOMPARE(w->edNome->text(), QStringLiteral("ANA SILVA"));
        w->navigate(TFrmCadResponsaveis::Move::Prior);
        QCOMPARE(w->edNome->text(), QStringLiteral("BEATRIZ"));
        w->navigate(TFrmCadResponsaveis::Move::First);
        QCOMPARE(w->edNome->text(), QStringLiteral("CARLOS SILVA"));
        QVERIFY(!w->isEditing());

        // Titles: ascending, then descending.
        auto names = [&] {
            QStringList all;
            for (int row = 0; row < w->listRows().rowCount(); ++row)
                all << w->listRows().text(row, u"NOME");
            return all;
        };
        // The first click on a column sorts ascending; a second click on the same column sorts
        // descending.
        w->sortList(2);
        QCOMPARE(names(), (QStringList{"ANA SILVA", "BEATRIZ", "CARLOS SILVA"}));
        w->sortList(2);
        QCOMPARE(names(), (QStringList{"CARLOS SILVA", "BEATRIZ", "ANA SILVA"}));

        // Searches: by description (contained), by code, and a code that is no number.
        w->edPesquisa->setText(QStringLiteral("SILVA"));
        w->pesquisar();
        QCOMPARE(names(), (QStringList{"CARLOS SILVA", "ANA SILVA"}));
        // The percent and the quote are taken as typed: no name contains "50%'", so the list is
        // empty and no database error is raised.
        w->edPesquisa->setText(QStringLiteral("50%'"));
        w->pesquisar();
        QCOMPARE(w->listRows().rowCount(), 0);
        // The code search matches the exact code: 2 finds only BEATRIZ.
        w->rbCodigo->setChecked(true);
        w->edPesquisa->setText(QStringLiteral("2"));
        w->pesquisar();
        QCOMPARE(names(), QStringList{"BEATRIZ"});
        r.h.messages.clear();
        // A code that is not a number shows one "Atenção" box and empties the list instead of
        // querying.
        w->edPesquisa->setText(QStringLiteral("x"));
        w->pesquisar();
        QCOMPARE(w->listRows().rowCount(), 0);
        QCOMPARE(r.h.messages.size(), 1);
        QCOMPARE(r.h.messages.first().title, QStringLiteral(u"Atenção"));
    }

    // The name search: the text is contained in the name, taken as typed ("%" and "_" are
    // themselves) and of any length, never an engine error.
    void nameSearchOfAnyLength_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // full is 54 characters of "MARIA " repeated plus "SOUZA.", 60 in all. full.mid(1) is 59
        // and is still contained; full + "X" is 61 and matches nothing.
        const QString full = QStringLiteral("MARIA ").repeated(9) + QStringLiteral("SOUZA.");
        QTest::newRow("contained") << "SILVA" << QStringList{"ANA SILVA", "ANA_SILVA"};
        QTest::newRow("name of the column's width") << full << QStringList{full};
        QTest::newRow("59 characters") << full.mid(1) << QStringList{full};
        QTest::newRow("one longer than the column") << full + "X" << QStringList{};
        // "João da Conceição " is 18 characters, so 12 copies make 216, cut to 200. It finds
        // nothing and raises no error.
        QTest::newRow("200 accented")
            << QString::fromUtf8("João da Conceição ").repeated(12).left(200) << QStringList{};
        // Only ANA_SILVA matches, so the underscore is not a one-character wildcard; likewise
        // "50%" finds "50% DESCONTO" but not "50 ANOS".
        QTest::newRow("underscore typed") << "A_S" << QStringList{"ANA_SILVA"};
        QTest::newRow("percent typed") << "50%" << QStringList{"50% DESCONTO"};
        QTest::newRow("quote typed") << "D'AV" << QStringList{"D'AVILA"};
    }
    void nameSearchOfAnyLength()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        // A fresh fixture for each data row. The six names are stored with codes 1 to 6, all under
        // entity 1.
        Register r;
        const QString full = QStringLiteral("MARIA ").repeated(9) + QStringLiteral("SOUZA.");
        const QStringList names{"ANA SILVA", "ANA_SILVA", "50% DESCONTO",
                                "50 ANOS",   "D'AVILA",   full};
        Connection& c = r.h.db.connection();
        for (qsizetype i = 0; i < names.size(); ++i) {
            c.execute(QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME) "
                                     "VALUES (1, ?, ?)"),
                      {int(i + 1), names.at(i)});
        }
        // The statement is run straight on the connection, with its bound parameters, to test the
        // SQL without the window.
        const BoundCondition statement =
            people::listStatement(people::ListSearch::Description, typed);
        Cursor rows = c.query(statement.sql, statement.params);
        QStringList all;
        while (rows.next())
            all << rows.text("NOME");
        QCOMPARE(all, found);
    }

    // One entity row with an accountant and an authority, and one with a treasurer, give 3
    // persons.
    void importFromTheEntityTable()
    {
        WindowHarness h;
        h.db.run({QStringLiteral(
                      "INSERT INTO TABEMPRESA (EMPRESA, NOME, NOME_CONT, CARGO_CONTADOR, RG_CONT, "
                      "RG_EMISSOR_CONT, CPF_CONT, END_CONT, BAIRRO_CONT, CIDADE_CONT, UF_CONT, "
                      "CEP_CONT, FONE_CONT, FILIACAO_CONT, EMAIL_CONT, CRC_CONT, UF_CRC_CONT, "
                      "INIMANDATO_CONTADOR, FIMMANDATO_CONTADOR, NOME_AUTORID, CARGO_AUTORID) "
                      "VALUES (3, 'FUNDO', 'PAULO', 'CONTADOR GERAL', '1234567', 'IFP', "
                      "'111.444.777-35', 'RUA DAS FLORES 12, CASA 1045', 'CENTRO', 'NITEROI', "
                      "'RJ', '24000-123', '(21) 2222-3333', 'JOAO E MARIA', 'p@x.br', "
                      "'RJ-012345', 'RJ', '2009-01-01', '2012-12-31', 'PREFEITA', 'PREFEITA')"),
                  QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, NOME_TESOU, CARGO_TESOU) "
                                 "VALUES (4, 'CAMARA', 'TESOUREIRO X', 'TESOUREIRO')")});
        QCOMPARE(people::importFromEntities(h.db.connection()), 3);
        auto of = [&](const QString& column, const QString& name) {
            return h.scalar(QStringLiteral("SELECT ") + column +
                                QStringLiteral(" FROM RESPONSAVEIS WHERE NOME = ?"),
                            {name});
        };
        QCOMPARE(of("EMPRESA", "PAULO"), QStringLiteral("3"));
        QCOMPARE(of("CARGO", "PAULO"), QStringLiteral("CONTADOR GERAL"));
        QCOMPARE(of("ORGAO_EXP", "PAULO"), QStringLiteral("IFP"));
        // The address digits are taken together ("12" and "1045" give 121045) and the last four
        // kept. The CEP and the phone keep only digits, with the phone's area code split off. The
        // ISO date is stored as day/month/year.
        QCOMPARE(of("NUMERO", "PAULO"), QStringLiteral("1045")); // the last four of 121045
        QCOMPARE(of("CEP", "PAULO"), QStringLiteral("24000123"));
        QCOMPARE(of("DDDFONE", "PAULO"), QStringLiteral("21"));
        QCOMPARE(of("FONE", "PAULO"), QStringLiteral("22223333"));
        QCOMPARE(of("CRC", "PAULO"), QStringLiteral("RJ-012345"));
        QCOMPARE(of("DATA_INICIO", "PAULO"), QStringLiteral("01/01/2009"));
        // The accountant gets ELABORADO / CONTADOR and the authority PREFEITO MUNICIPAL; the
        // authority has no CRC, so that column is null.
        QCOMPARE(of("TIPO_RELAT", "PAULO"), QStringLiteral("ELABORADO"));
        QCOMPARE(of("TIPO_RESP", "PAULO"), QStringLiteral("CONTADOR"));
        QCOMPARE(of("TIPO_RESP", "PREFEITA"), QStringLiteral("PREFEITO MUNICIPAL"));
        QCOMPARE(of("CRC", "PREFEITA"), QStringLiteral("<null>"));
        QCOMPARE(of("EMPRESA", "TESOUREIRO X"), QStringLiteral("4"));
        // Each imported person gets its own code.
        QCOMPARE(h.scalar("SELECT COUNT(DISTINCT CODIGO) FROM RESPONSAVEIS"), QStringLiteral("3"));
        // Only into an empty register.
        QCOMPARE(people::importFromEntities(h.db.connection()), 0);
    }

    // Opening the window imports the signers named in [VODOD]. The empty TESO_NOMECONF gives no
    // person, so 2 are stored: LUCIA from the CONT_ keys and PEDRO from ELABORADOR, whose ELE_MAT
    // becomes his position.
    void importFromTheSettingsFile()
    {
        Register r("[VESK]\r\nANO=2011\r\n[VODOD]\r\nBLOCO_NOTAS=/usr/bin/gedit\r\n"
                   "CONT_RESP=LUCIA\r\nCONT_CARGO=CONTADORA\r\nCONT_MATRI=77\r\n"
                   "TESO_NOMECONF=\r\nELABORADOR=PEDRO\r\nELE_MAT=ALMOXARIFE\r\n");
        auto w = r.open();
        QCOMPARE(r.h.scalar("SELECT COUNT(*) FROM RESPONSAVEIS"), QStringLiteral("2"));
        auto of = [&](const QString& column, const QString& name) {
            return r.h.scalar(QStringLiteral("SELECT ") + column +
                                  QStringLiteral(" FROM RESPONSAVEIS WHERE NOME = ?"),
                              {name});
        };
        QCOMPARE(of("EMPRESA", "LUCIA"), QStringLiteral("1"));
        // Both are stored under entity 1. LUCIA gets CONT_MATRI 77 and CONTADOR; PEDRO has no
        // registration key, so MATRICULA is empty, and he is ELABORADO / RESPONSÁVEL PELOS BENS.
        QCOMPARE(of("MATRICULA", "LUCIA"), QStringLiteral("77"));
        QCOMPARE(of("TIPO_RESP", "LUCIA"), QStringLiteral("CONTADOR"));
        QCOMPARE(of("CARGO", "PEDRO"), QStringLiteral("ALMOXARIFE"));
        QCOMPARE(of("MATRICULA", "PEDRO"), QStringLiteral(""));
        QCOMPARE(of("TIPO_RELAT", "PEDRO"), QStringLiteral("ELABORADO"));
        QCOMPARE(of("TIPO_RESP", "PEDRO"), QStringLiteral(u"RESPONSÁVEL PELOS BENS"));
        QCOMPARE(w->listRows().rowCount(), 2);

        // The signers' keys are gone, the editor's path stays; a second opening adds nobody.
        const IniFile ini = IniFile::load(r.settings);
        QVERIFY(!ini.contains(u"VODOD", u"CONT_RESP"));
        QVERIFY(!ini.contains(u"VODOD", u"ELE_MAT"));
        QCOMPARE(ini.value(u"VODOD", u"BLOCO_NOTAS"), QStringLiteral("/usr/bin/gedit"));
        // The first window is destroyed before the second opens; with the keys gone, nobody is
        // added and the count stays 2.
        w.reset();
        auto again = r.open();
        QCOMPARE(r.h.scalar("SELECT COUNT(*) FROM RESPONSAVEIS"), QStringLiteral("2"));
    }
};

// QTEST_MAIN builds the application object and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestRegister)
#include "tst_register.moc"
