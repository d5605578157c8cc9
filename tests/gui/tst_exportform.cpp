// The export window over a real suite database: the checks before a run, a run and its status
// list, cancelling during the fifth file and the order of the messages that follows, the file
// bar, closing the window's frame during a run, a missing court table after a run, the
// remembered parameters, the entity box.

#include "ExportFixture.h"
#include "export/ExportWriters.h"
#include "export/ImportSequence.h"
#include "export/OutputFolderLock.h"
#include "export/gui/ErrorLogGrid.h"
#include "export/gui/FileProgressBar.h"
#include "export/gui/TfrmGeraArquivoTXT.h"
#include "export/gui/TfrmSequenciaImportacao.h"
#include "frames/GridView.h"
#include "frames/TFrmPesquisa.h"
#include "frames/UserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace sigfis;
using namespace sigfis::gui;
using sigfis::test::ExportFixture;

namespace {

// A suite database with extra entities, a destination and one budget row, plus reference tables.
// Messages go to a list and an optional callback, and the folder dialog is answered empty.
struct Harness {
    ExportFixture fx;
    QTemporaryDir work;
    QList<UserMessage> messages;
    // Called inside the message handler, before it returns, so a test can run an event loop here
    // the way a modal box would.
    std::function<void(const UserMessage&)> onMessage;

    Harness()
    {
        // Entity 2 has a code (1234), a responsible name and a CPF with punctuation; entity 3 has
        // neither code nor responsible. The entity tests rely on both.
        fx.db().run(
            {QStringLiteral(u"INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, "
                            u"NOME_AUTORID, CPF_AUTORID) VALUES (2, 'CÂMARA MUNICIPAL', "
                            u"1234, 'MARIA SOUZA', '123.456.789-09')"),
             QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO')"),
             QStringLiteral("INSERT INTO DESTINO VALUES (2, '01', 'GABINETE')"),
             QStringLiteral("INSERT INTO TABORGAO VALUES ('1', '02', 'SECRETARIA DE OBRAS')"),
             QStringLiteral("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, "
                            "CODAUDESP) VALUES ('1', '02', '01', '02.01.001', 'OBRAS', 7)"),
             QStringLiteral("INSERT INTO TABPROGRAMA VALUES ('0001', 'GESTAO')"),
             QStringLiteral("INSERT INTO TABPROJATIV VALUES ('2.015', 'MANUTENCAO', '1')"),
             QStringLiteral("INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, "
                            "SUBFUNCAO, PROGRAMA, PROJATIV, DOTAC) VALUES (1, 2, '1', "
                            "'02', '02.01.001', '04', '122', '0001', '2.015', 10)")});
        // Writes the reference tables into refbasFolder; one test later renames one of them to
        // make it missing.
        fx.writeReferenceTables();
        UserDialogs::setMessageHandler([this](QWidget*, const UserMessage& m) {
            messages << m;
            if (onMessage)
                onMessage(m);
        });
        // Answers every folder dialog with an empty string, a cancelled choice, so no dialog
        // blocks a test.
        UserDialogs::setFolderHandler(
            [](QWidget*, const QString&, const QString&) { return QString(); });
    }
    ~Harness()
    {
        UserDialogs::setMessageHandler({});
        UserDialogs::setFolderHandler({});
    }

    // Each context points its parameters, error log and settings files into this Harness's own
    // temporary folder. A new form therefore starts with nothing remembered, which is why
    // showsDefaults sees no month.
    ExportFormContext context()
    {
        ExportFormContext c;
        // A pointer into the fixture's database: the Harness must outlive every form built from
        // this context.
        c.connection = &fx.db().connection();
        c.parametersFile = work.filePath(QStringLiteral("TCERJPARAM.INI"));
        c.refbasFolder = fx.refbasFolder();
        c.errorLogPath = work.filePath(QStringLiteral("LOG_ERROS.XML"));
        c.settingsFile = work.filePath(QStringLiteral("vesk.ini"));
        return c;
    }

    // The fixture's parameters typed into the form.
    void fill(TfrmGeraArquivoTXT& form)
    {
        const ExportParameters& p = fx.parameters;
        // The month is chosen by its item text; findText gives -1 for an unknown text, which
        // leaves no month chosen.
        form.cbMes->setCurrentIndex(form.cbMes->findText(p.monthItem));
        form.edNome->setText(p.responsibleName);
        form.edCpf->setText(p.cpf);
        form.edDataMandato->setText(p.mandateStart);
        form.edCaminho->setText(p.outputFolder);
        form.edEntidade->setText(p.entity);
        form.edDestino->setText(p.destination);
        form.edUnidade->setText(p.managingUnit);
    }
};

// Ticks exactly the named items, matched by their full text, and unticks all the others.
void tickOnly(TfrmGeraArquivoTXT& form, const QStringList& files)
{
    for (int i = 0; i < form.lstArquivos->count(); ++i) {
        QListWidgetItem* item = form.lstArquivos->item(i);
        item->setCheckState(files.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
}

// Clicks `button` (by default btGerar) and returns the outcome carried by runEnded. It returns a
// default RunOutcome when the click neither started a run nor ended one.
RunOutcome runAndWait(TfrmGeraArquivoTXT& form, QPushButton* button = nullptr)
{
    // The spy is made before the click, so an emission that happens inside click() itself is not
    // missed.
    QSignalSpy ended(&form, &TfrmGeraArquivoTXT::runEnded);
    (button ? button : form.btGerar)->click();
    if (!form.isRunning() && ended.isEmpty())
        return {};
    // Waits up to 120 s while the run goes on in the event loop.
    if (ended.isEmpty())
        ended.wait(120000);
    // qFatal stops the whole test program, because a run still going would leave the form in an
    // unknown state for the next test.
    if (ended.isEmpty())
        qFatal("the run did not end");
    return ended.first().first().value<RunOutcome>();
}

// Answers the next modal dialog of type D once it is on screen.
template <typename D> void answerNextDialog(std::function<void(D*)> answer)
{
    // Polls every 10 ms for the active modal widget, from inside whatever event loop is running.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            poll->stop();
            // deleteLater, because this lambda runs inside the timer's own timeout.
            poll->deleteLater();
            answer(dialog);
            // A failed check returns early: the dialog must not be left waiting.
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    poll->start();
}

// The background of a grid row, read from the painted grid (right end of the last column,
// where no text is drawn).
QColor rowColour(QTableView* grid, int row)
{
    // Grabs the viewport as painted, so the test sees the colours on screen rather than model
    // data.
    const QImage image = grid->viewport()->grab().toImage();
    const int last = grid->model()->columnCount() - 1;
    // Four pixels left of the last column's right edge: with the last column at 500 and 100 wide,
    // x is 596, past any text.
    const int x = grid->columnViewportPosition(last) + grid->columnWidth(last) - 4;
    // Middle of the row, so grid lines at the row's edges are not read.
    const int y = grid->rowViewportPosition(row) + grid->rowHeight(row) / 2;
    return image.pixelColor(x, y);
}

// The text of each cell of a row, left to right.
QStringList gridRow(QTableWidget* grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells << grid->item(row, c)->text();
    return cells;
}

// The text of each horizontal header, left to right.
QStringList gridHeader(QTableWidget* grid)
{
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells << grid->horizontalHeaderItem(c)->text();
    return cells;
}

} // namespace

class TestExportForm : public QObject {
    Q_OBJECT
private slots:
    void showsDefaults();
    void checksStopTheRun_data();
    void checksStopTheRun();
    void runFillsStatusList();
    void checkTheMonthWritesNoFile();
    void errorLogPage();
    void cancelDuringFifthFile_data();
    void cancelDuringFifthFile();
    void cancelMessagesOneAtATime();
    void fileBar_data();
    void fileBar();
    void fileBarAfterARun();
    void closingTheFrameDuringARun();
    void missingReferenceTableKeepsTheLastRun();
    void folderInUseIsRefused();
    void parametersRememberedAfterReopening();
    void entityBox();
    void sqlPageToggles();
    void entityLookup();
    void destinationLookup();
};

// A new form with nothing remembered: the first page, hidden error and SQL pages, no month, and
// the file list ticked except the vetoed items.
void TestExportForm::showsDefaults()
{
    Harness h;
    TfrmGeraArquivoTXT form(h.context());
    QCOMPARE(form.lbBanda->text(), QStringLiteral("S I G F I S  -  2011"));
    QCOMPARE(form.paginas->currentIndex(), 0);
    // Page 1 (the error log) and page 3 (the SQL page) start hidden; runs with errors and Ctrl+F10
    // show them.
    QVERIFY(!form.paginas->isTabVisible(1));
    QVERIFY(!form.paginas->isTabVisible(3));
    QCOMPARE(form.cbMes->currentIndex(), -1); // no remembered parameters
    QCOMPARE(form.cbMes->count(), 12);
    // 44 items, 4 of them vetoed: only those 4 are unticked and disabled, leaving 40 ticked.
    QCOMPARE(form.lstArquivos->count(), 44);
    int ticked = 0;
    for (int i = 0; i < form.lstArquivos->count(); ++i) {
        const QListWidgetItem* item = form.lstArquivos->item(i);
        const bool vetoed = item->text().endsWith(QLatin1String("(VETADO)"));
        QCOMPARE(item->checkState() == Qt::Checked, !vetoed);
        QCOMPARE(bool(item->flags() & Qt::ItemIsEnabled), !vetoed);
        ticked += item->checkState() == Qt::Checked;
    }
    QCOMPARE(ticked, 40);
    // Unticking and ticking "Marcar/Desmarcar Todos." never ticks a vetoed item.
    form.chMarcarTodos->setChecked(false);
    form.chMarcarTodos->setChecked(true);
    // Ticking all again leaves the vetoed items out.
    QCOMPARE(form.lstArquivos->findItems(QStringLiteral("OBRA.TXT (VETADO)"), Qt::MatchExactly)
                 .first()
                 ->checkState(),
             Qt::Unchecked);
    QVERIFY(!form.chContas->isVisible() && !form.chContas->isChecked());
    QVERIFY(!form.chCNPJ->isChecked() && !form.chValidar->isChecked());
    QCOMPARE(form.lstStatus->headerItem()->text(4), QStringLiteral("Tamanho"));
    QCOMPARE(form.lstStatus->columnCount(), 7);
}

// Each row names the one field to empty, and the title text and icon of the single message that
// must stop the run.
void TestExportForm::checksStopTheRun_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");

    const int info = int(UserMessage::Icon::Information);
    const int warning = int(UserMessage::Icon::Warning);
    QTest::newRow("month") << "cbMes" << QStringLiteral(u"Escolha o Mês de Referência!") << info;
    QTest::newRow("name") << "edNome"
                          << QStringLiteral(
                                 u"O Campo Nome do Responsável não pode Ficar em Branco!")
                          << info;
    QTest::newRow("cpf") << "edCpf"
                         << QStringLiteral(u"O Campo CPF do Responsável não pode Ficar em Branco!")
                         << info;
    QTest::newRow("folder") << "edCaminho"
                            << QStringLiteral(u"Local onde o Arquivo será gerado Inexistente!")
                            << warning;
    QTest::newRow("entity") << "edEntidade" << QStringLiteral(u"Escolha uma Entidade Contábil!")
                            << info;
    QTest::newRow("destination") << "edDestino" << QStringLiteral("Escolha uma Unidade de Destino!")
                                 << info;
    QTest::newRow("unit") << "edUnidade" << managingUnitWarning().text << warning;
}

void TestExportForm::checksStopTheRun()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(int, icon);

    Harness h;
    TfrmGeraArquivoTXT form(h.context());
    h.fill(form);
    // Index -1 leaves no month; the "missing/" folder is never created, so the output folder does
    // not exist.
    if (control == QLatin1String("cbMes"))
        form.cbMes->setCurrentIndex(-1);
    else if (control == QLatin1String("edCaminho"))
        form.edCaminho->setText(h.work.filePath(QStringLiteral("missing/")));
    // The chained conditional picks the row's line edit. For cbMes and edCaminho it is nullptr,
    // the cast yields nullptr, and nothing is cleared.
    if (auto* edit =
            qobject_cast<QLineEdit*>(control == QLatin1String("edNome")       ? form.edNome
                                     : control == QLatin1String("edCpf")      ? form.edCpf
                                     : control == QLatin1String("edEntidade") ? form.edEntidade
                                     : control == QLatin1String("edDestino")  ? form.edDestino
                                     : control == QLatin1String("edUnidade")  ? form.edUnidade
                                                                              : nullptr))
        edit->clear();

    // Every other field is filled, so the message names the check for the emptied field.
    form.btGerar->click();
    QVERIFY(!form.isRunning());
    QCOMPARE(h.messages.size(), 1);
    QCOMPARE(h.messages[0].title, QStringLiteral(u"Atenção"));
    QCOMPARE(h.messages[0].text, text);
    QCOMPARE(int(h.messages[0].icon), icon);
    // A refused run adds no status rows and writes no file.
    QCOMPARE(form.lstStatus->topLevelItemCount(), 0);
    QVERIFY(QDir(h.fx.outputFolder()).entryList(QDir::Files).isEmpty());
}

// A two-file run fills one status row per file, shows the final message and keeps the SQL text.
// The folder's import sequence then lists only the file actually written.
void TestExportForm::runFillsStatusList()
{
    Harness h;
    TfrmGeraArquivoTXT form(h.context());
    h.fill(form);
    tickOnly(form, {QStringLiteral("ORGAO.TXT"), QStringLiteral("EMPENHO.TXT")});

    const RunOutcome outcome = runAndWait(form);
    QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));

    // Rows in the writers' order: Empenho.txt (no data) before Orgao.txt.
    QCOMPARE(form.lstStatus->topLevelItemCount(), 2);
    const QTreeWidgetItem* empenho = form.lstStatus->topLevelItem(0);
    QCOMPARE(empenho->text(0), QStringLiteral("Empenho.txt"));
    QCOMPARE(empenho->text(1), QStringLiteral("26. EMPENHOS"));
    // A file with no data has an empty count and NoData state, and no file is left on disk.
    QVERIFY(empenho->text(2).isEmpty());
    QCOMPARE(empenho->data(0, Qt::UserRole).toInt(), int(FileState::NoData));
    QVERIFY(!h.fx.exists(QStringLiteral("Empenho.txt")));

    const QTreeWidgetItem* orgao = form.lstStatus->topLevelItem(1);
    QCOMPARE(orgao->text(0), QStringLiteral("Orgao.txt"));
    QCOMPARE(orgao->text(1), QStringLiteral(u"42. ORGÃO"));
    QCOMPARE(orgao->data(0, Qt::UserRole).toInt(), int(FileState::Generated));
    // The count column equals the number of lines in the written file.
    QCOMPARE(orgao->text(2), QString::number(h.fx.lines(QStringLiteral("Orgao.txt")).size()));
    // The date is today's, in dd/MM/yyyy.
    QCOMPARE(orgao->text(3), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QVERIFY(orgao->text(4).endsWith(QLatin1String(" Kb")));
    // Column 6 stays empty for a file written without trouble.
    QCOMPARE(orgao->text(6), QString());

    // The final message, the first page, and the statements of the run.
    QCOMPARE(h.messages.size(), 1);
    // Two carriage returns separate the success text from the folder path.
    QCOMPARE(h.messages.last().text, QStringLiteral(u"Operação Concluida com Sucesso!\r\r"
                                                    u"Arquivos Gerados em: ") +
                                         h.fx.outputFolder());
    QCOMPARE(form.paginas->currentIndex(), 0);
    QVERIFY(form.btGerar->isEnabled());
    QVERIFY(form.memoSql->toPlainText().contains(
        QStringLiteral(u"--############ ORGAO.TXT (42. ORGÃO) ############")));
    // The overall bar ends full.
    QCOMPARE(form.pbGeral->value(), form.pbGeral->maximum());

    // The import sequence of the run's folder: the written file, not the one without data.
    QString listed;
    QFont font;
    // The listing window is answered by pressing btVoltar, after its text and font are read.
    answerNextDialog<TfrmSequenciaImportacao>([&](TfrmSequenciaImportacao* listing) {
        QCOMPARE(listing->windowTitle(), QStringLiteral(u"Relação de Arquivos para Importar"));
        listed = listing->memo->toPlainText();
        font = listing->memo->font();
        listing->btVoltar->click();
    });
    // The click returns once the listing window closes.
    form.btSequencia->click();
    // The window shows exactly buildImportSequenceListing for the output folder, joined with line
    // feeds.
    QCOMPARE(listed, buildImportSequenceListing(h.fx.outputFolder()).join(QLatin1Char('\n')));
    QVERIFY(listed.contains(QStringLiteral("Orgao.txt")));
    QVERIFY(!listed.contains(QStringLiteral("Empenho.txt")));
    // The listing uses a fixed-pitch font.
    QVERIFY(QFontInfo(font).fixedPitch());
}

// "Conferir o Mês": the whole run's checks and the same log as "Gerar Arquivos" writes, but no
// file in the output folder.
void TestExportForm::checkTheMonthWritesNoFile()
{
    Harness h;
    // An account without its court sequence: ContaCont.txt logs an error.
    h.fx.db().run({QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) "
                                  "VALUES ('12100000', 'REALIZAVEL', 'D', NULL, NULL)")});
    TfrmGeraArquivoTXT form(h.context());
    h.fill(form);
    const QString logPath = h.context().errorLogPath;

    // btConferir runs every check and writes the log, but no .txt file.
    const RunOutcome checked = runAndWait(form, form.btConferir);
    QCOMPARE(int(checked.result), int(RunOutcome::Result::Finished));
    QVERIFY(checked.HouveErro);
    QCOMPARE(QDir(h.fx.outputFolder()).entryList({QStringLiteral("*.txt")}, QDir::Files),
             QStringList());
    QCOMPARE(h.messages.last().text,
             QStringLiteral(u"Conferência Concluída Com Erro, Clique em Visualizar Erros para "
                            u"Conferir!\r\rNenhum arquivo foi gravado."));
    // Errors show the error page, and both buttons are usable again.
    QVERIFY(form.paginas->isTabVisible(1));
    QVERIFY(form.gridErros->model()->rowCount() > 0);
    QVERIFY(form.btGerar->isEnabled() && form.btConferir->isEnabled());
    // The status list tells how many records each file would hold.
    bool counted = false;
    for (int i = 0; i < form.lstStatus->topLevelItemCount(); ++i)
        counted = counted || form.lstStatus->topLevelItem(i)->text(2).toInt() > 0;
    QVERIFY(counted);
    QFile checkLog(logPath);
    QVERIFY(checkLog.open(QIODevice::ReadOnly));
    const QByteArray checkedLog = checkLog.readAll();
    checkLog.close();
    const int checkedRows = form.gridErros->model()->rowCount();

    // A real run over the same data follows in the same form.
    const RunOutcome real = runAndWait(form);
    QCOMPARE(int(real.result), int(RunOutcome::Result::Finished));
    QVERIFY(!QDir(h.fx.outputFolder()).entryList({QStringLiteral("*.txt")}, QDir::Files).isEmpty());
    QFile realLog(logPath);
    QVERIFY(realLog.open(QIODevice::ReadOnly));
    // The real run writes the same log bytes as the check.
    QCOMPARE(realLog.readAll(), checkedLog);
    // The grid holds as many rows as after the check, so a run does not add to the previous run's
    // entries.
    QCOMPARE(form.gridErros->model()->rowCount(), checkedRows);
}

// The page "Log de Erros": its columns, one row per entry in the order logged, the list colours
// with the chosen row light yellow, no editing; the solution cut to 250 characters in its cell
// and whole in its tool tip.
void TestExportForm::errorLogPage()
{
    Harness h;
    // Two accounts without their court sequence: two entries of ContaCont.txt.
    h.fx.db().run({QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) "
                                  "VALUES ('12100000', 'REALIZAVEL', 'D', NULL, NULL)"),
                   QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) "
                                  "VALUES ('12200000', 'PERMANENTE', 'D', NULL, NULL)")});
    TfrmGeraArquivoTXT form(h.context());
    // Shown at a fixed size and exposed, so rowColour can read painted pixels.
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    h.fill(form);
    tickOnly(form, {QStringLiteral("CONTACONT.TXT")});
    runAndWait(form);
    // A run with errors ends on the error page, index 1.
    QCOMPARE(form.paginas->currentIndex(), 1);

    const QAbstractItemModel* model = form.gridErros->model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles,
             (QStringList{"...", "SEQ", "TIPO", "CHAVE", "ERRO", QStringLiteral(u"SOLUÇÃO")}));
    const QList<ErrorEntry>& entries = form.errorLog().entries();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(model->rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        const ErrorEntry& e = entries[r];
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        // Cells in column order: "E", sequence 15 for both, then the type, key and error. The
        // solution cell holds CORRIGIR(), and its tool tip holds the full SOLUCAO.
        QCOMPARE(cells, (QStringList{"E", "15", e.TIPO, e.ID, e.ERRO, e.CORRIGIR()}));
        QCOMPARE(model->index(r, 5).data(Qt::ToolTipRole).toString(), e.SOLUCAO);
    }
    // Entries follow the order logged: the account 12100000, inserted first, is first.
    QCOMPARE(entries[0].ID, QStringLiteral("12100000"));
    QCOMPARE(model->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::Alignment(Qt::AlignCenter));

    // Record 1 and 2 in the two list colours; the chosen row light yellow.
    QCOMPARE(rowColour(form.gridErros, 0), QColor(0xEF, 0xEF, 0xE6));
    QCOMPARE(rowColour(form.gridErros, 1), QColor(0xF7, 0xF7, 0xEF));
    const QRect second = form.gridErros->visualRect(model->index(1, 2));
    // A click on row 1 paints that row in the chosen colour, while row 0 keeps its colour.
    QTest::mouseClick(form.gridErros->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(rowColour(form.gridErros, 1), QColor(0xF7, 0xDE, 0x9C));
    QCOMPARE(rowColour(form.gridErros, 0), QColor(0xEF, 0xEF, 0xE6));
    // A double click or a key edits nothing.
    QTest::mouseDClick(form.gridErros->viewport(), Qt::LeftButton, {}, second.center());
    QTest::keyClick(form.gridErros, Qt::Key_A);
    QVERIFY(!form.gridErros->isEditing());
    QCOMPARE(model->index(1, 2).data().toString(), entries[1].TIPO);

    // A solution longer than the cell shows: its first 250 characters, the rest in the tip.
    ErrorLogModel log;
    ErrorEntry longOne;
    longOne.SEQ = 26;
    longOne.STATUS = QStringLiteral("E");
    longOne.SOLUCAO = QString(250, QLatin1Char('A')) + QString(50, QLatin1Char('B'));
    log.append(longOne);
    // The cell shows only the first 250 characters, all "A"; the tool tip keeps all 300.
    QCOMPARE(log.index(0, 5).data().toString(), QString(250, QLatin1Char('A')));
    QCOMPARE(log.index(0, 5).data(Qt::ToolTipRole).toString(), longOne.SOLUCAO);
    // clear() leaves no rows.
    log.clear();
    QCOMPARE(log.rowCount(), 0);
}

void TestExportForm::cancelDuringFifthFile_data()
{
    // Chooses when the cancel click lands on the fifth file: after its status leaves Filling
    // (true) or as its row is inserted in Filling (false).
    QTest::addColumn<bool>("whileWriting");
    // A click that arrives while the fifth file is written is handled when its status is
    // written: the file is finished and the run says it was cancelled.
    QTest::newRow("while writing") << true;
    // A click handled when the fifth file begins: the file is still written, its row keeps
    // no final values and no cancel message is shown.
    QTest::newRow("as the file begins") << false;
}

// Cancels once during the fifth file (Bilhete.txt). That file is written either way; no later file
// is begun.
void TestExportForm::cancelDuringFifthFile()
{
    QFETCH(bool, whileWriting);
    Harness h;
    TfrmGeraArquivoTXT form(h.context());
    h.fill(form);
    bool clicked = false;
    // Connected to both row inserts and data changes, so it sees the fifth row both as it appears
    // and as its state changes.
    auto clickOnce = [&] {
        if (!clicked && form.lstStatus->topLevelItemCount() == 5) {
            const int state = form.lstStatus->topLevelItem(4)->data(0, Qt::UserRole).toInt();
            // With whileWriting false it fires while the state is still Filling, as the row is
            // inserted; with whileWriting true, only once the state has moved on.
            if (whileWriting == (state != int(FileState::Filling))) {
                clicked = true;
                form.btCancelar->click();
            }
        }
    };
    // The form is the context object, so the connections go away with the form.
    connect(form.lstStatus->model(), &QAbstractItemModel::rowsInserted, &form, clickOnce);
    connect(form.lstStatus->model(), &QAbstractItemModel::dataChanged, &form, clickOnce);

    const RunOutcome outcome = runAndWait(form);
    QVERIFY(clicked);
    // Both timings end as cancelled.
    QVERIFY(outcome.cancelled);
    QCOMPARE(form.lstStatus->topLevelItemCount(), 5);
    const QTreeWidgetItem* fifth = form.lstStatus->topLevelItem(4);
    QCOMPARE(fifth->text(0), QStringLiteral("Bilhete.txt"));
    if (whileWriting) {
        QVERIFY(fifth->data(0, Qt::UserRole).toInt() != int(FileState::Filling));
        // Two messages: the cancel message, then the final one.
        QCOMPARE(h.messages.size(), 2);
        QCOMPARE(h.messages[0].text, QStringLiteral(u"Operação Cancelada!!"));
    } else {
        // The row is left in Filling with no count.
        QCOMPARE(fifth->data(0, Qt::UserRole).toInt(), int(FileState::Filling));
        QVERIFY(fifth->text(2).isEmpty());
        // Only the final message, with no cancel text.
        QCOMPARE(h.messages.size(), 1);
    }
    // The final message still starts with the success text in both cases.
    QVERIFY(h.messages.last().text.startsWith(QStringLiteral(u"Operação Concluida com Sucesso!")));
    // The other 35 writers stopped at their first step.
    for (const char* later : {"Concilia.txt", "ContaCont.txt", "Orgao.txt", "UnidOrca.txt"})
        QVERIFY2(!h.fx.exists(QString::fromLatin1(later)), later);
}

// A cancel made while errors are already logged shows its message, then the run's cancel and error
// messages, one after another. The run makes no progress while a message is up.
void TestExportForm::cancelMessagesOneAtATime()
{
    Harness h;
    // An account of the general chart without its court sequence: ContaCont.txt, the seventh
    // file, logs an error.
    h.fx.db().run({QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) "
                                  "VALUES ('12100000', 'REALIZAVEL', 'D', NULL, NULL)")});
    TfrmGeraArquivoTXT form(h.context());
    h.fill(form);

    // Each message is a modal box: it keeps its own event loop running until it is dismissed,
    // as a user reading it would.
    QStringList shown;
    int open = 0;
    int filesWhenClickShown = -1;
    int filesWhenClickDismissed = -1;
    const QString clickText = QStringLiteral(
        u"Ocorreram Erros na Geração dos Arquivos, Clique em Visualizar Erros para Conferir!");
    // Each message runs an event loop for 300 ms. Any message shown during that time is recorded
    // with "OVER ", so the expected list, which has none, proves that no two messages overlapped.
    h.onMessage = [&](const UserMessage& m) {
        shown << (open > 0 ? QStringLiteral("OVER ") : QString()) + m.text;
        ++open;
        if (m.text == clickText)
            filesWhenClickShown = form.lstStatus->topLevelItemCount();
        QEventLoop box;
        QTimer::singleShot(300, &box, &QEventLoop::quit);
        box.exec();
        if (m.text == clickText)
            filesWhenClickDismissed = form.lstStatus->topLevelItemCount();
        --open;
    };
    // "Cancelar" as the ninth file's status is written.
    bool clicked = false;
    // Cancels when the ninth row's status leaves Filling; by then ContaCont.txt, the seventh file,
    // has logged its error.
    connect(form.lstStatus->model(), &QAbstractItemModel::dataChanged, &form, [&] {
        if (!clicked && form.lstStatus->topLevelItemCount() == 9 &&
            form.lstStatus->topLevelItem(8)->data(0, Qt::UserRole).toInt() !=
                int(FileState::Filling)) {
            clicked = true;
            QVERIFY(form.gridErros->model()->rowCount() > 0);
            form.btCancelar->click();
        }
    });

    const RunOutcome outcome = runAndWait(form);
    QVERIFY(clicked);
    QVERIFY(outcome.cancelled);
    // The click's own message first, then the run's, each alone on screen.
    QCOMPARE(shown, (QStringList{clickText, QStringLiteral(u"Operação Cancelada!!"),
                                 QStringLiteral("Arquivos Gerados Com Erro, Clique em "
                                                "Visualizar Erros para Conferir!")}));
    // The run went no further while the user read the click's message.
    QCOMPARE(filesWhenClickShown, 9);
    // Nine rows both when the click's message appeared and when it closed: the run stood still
    // while it was read.
    QCOMPARE(filesWhenClickDismissed, 9);
    QCOMPARE(form.lstStatus->topLevelItemCount(), 9);
    // The form is never shown here, so visibility is only checked when the form is visible.
    QVERIFY(form.btImprimir->isVisible() || !form.isVisible());
    QVERIFY(form.btImprimir->isEnabled());
    // A run that logged errors ends on the error page.
    QCOMPARE(form.paginas->currentIndex(), 1);

    // "Imprimir": the error report's preview, open at the page's width.
    QPrintPreviewWidget::ZoomMode zoom = QPrintPreviewWidget::CustomZoom;
    // The answer reads the preview's zoom mode and closes the preview.
    answerNextDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
        zoom = preview->findChild<QPrintPreviewWidget*>()->zoomMode();
        preview->reject();
    });
    // The 300 ms message loops are dropped before printing.
    h.onMessage = {};
    form.btImprimir->click();
    QCOMPARE(zoom, QPrintPreviewWidget::FitToWidth);
}

// `steps` is a space-separated list: start, stop, clear, finish:N, or a bare number passed to
// rowsWritten. Counts use "." for thousands, and one record is singular.
void TestExportForm::fileBar_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("text");

    // While a file is written its rows are not known: a busy bar with the count so far.
    QTest::newRow("file begins") << "start" << true << false << "0 registros";
    QTest::newRow("rows written") << "start 2048 15182" << true << false << "15.182 registros";
    // A finished file: full, whatever its size.
    QTest::newRow("finished, 7 rows") << "start finish:7" << false << true << "7 registros";
    QTest::newRow("finished, 15182 rows")
        << "start 14336 finish:15182" << false << true << "15.182 registros";
    QTest::newRow("one row") << "start finish:1" << false << true << "1 registro";
    QTest::newRow("no rows") << "start finish:0" << false << true << "0 registros";
    // A run that failed in the middle of a file: no longer busy, not full, the count so far.
    QTest::newRow("run failed") << "start 4096 stop" << false << false << "4.096 registros";
    QTest::newRow("before a run") << "start 4096 clear" << false << false << "";
}

void TestExportForm::fileBar()
{
    QFETCH(QString, steps);
    QFETCH(bool, busy);
    QFETCH(bool, full);
    QFETCH(QString, text);

    // The bar is tested on its own, with no form or run.
    FileProgressBar bar;
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("start"))
            bar.startFile();
        else if (step == QLatin1String("stop"))
            bar.stopFile();
        else if (step == QLatin1String("clear"))
            bar.clearFile();
        else if (step.startsWith(QLatin1String("finish:")))
            bar.finishFile(step.mid(7).toLongLong());
        else
            bar.rowsWritten(step.toLongLong());
    }
    QCOMPARE(bar.isBusy(), busy);
    // A busy bar has both its minimum and its maximum at 0.
    QCOMPARE(bar.maximum() == 0 && bar.minimum() == 0, busy);
    // A full bar has a positive maximum and a value equal to it.
    QCOMPARE(bar.maximum() > 0 && bar.value() == bar.maximum(), full);
    QCOMPARE(bar.text(), text);
    // The text shows records, never a percentage.
    QVERIFY(!bar.text().contains(QLatin1Char('%')));
}

// During a run, the file bar is busy as each file begins. After the run it is full and shows the
// last file's count.
void TestExportForm::fileBarAfterARun()
{
    Harness h;
    TfrmGeraArquivoTXT form(h.context());
    h.fill(form);
    tickOnly(form, {QStringLiteral("ORGAO.TXT"), QStringLiteral("EMPENHO.TXT")});
    QList<bool> busyAsFilesBegin;
    // Read as each status row is inserted, the moment a file begins; two files give two readings.
    connect(form.lstStatus->model(), &QAbstractItemModel::rowsInserted, &form,
            [&] { busyAsFilesBegin << form.pbArquivo->isBusy(); });
    runAndWait(form);
    QCOMPARE(busyAsFilesBegin, (QList<bool>{true, true}));
    // The last file, Orgao.txt, finished: a full bar with its records.
    const QString records = form.lstStatus->topLevelItem(1)->text(2);
    QVERIFY(!form.pbArquivo->isBusy());
    QCOMPARE(form.pbArquivo->value(), form.pbArquivo->maximum());
    // The bar's text is rowCountText of the count in the last row.
    QCOMPARE(form.pbArquivo->text(), rowCountText(records.toLongLong()));
}

// Closing the frame of a running form is refused until the run ends. Then the frame closes, and it
// and the form are deleted.
void TestExportForm::closingTheFrameDuringARun()
{
    Harness h;
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    // As the main window shows it: a maximised child frame that frees itself when closed.
    QPointer<TfrmGeraArquivoTXT> form = new TfrmGeraArquivoTXT(h.context());
    QPointer<QMdiSubWindow> frame = area.addSubWindow(form);
    // WA_DeleteOnClose, so a frame that does close is deleted, taking the form with it.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->showMaximized();
    h.fill(*form);
    // "Sair" while the third file is written.
    bool closed = false;
    connect(form->lstStatus->model(), &QAbstractItemModel::rowsInserted, form, [&] {
        if (!closed && form->lstStatus->topLevelItemCount() == 3) {
            closed = true;
            // close() returns false while the run is going.
            QVERIFY(!area.activeSubWindow()->close()); // the run ends first
        }
    });
    QSignalSpy ended(form.data(), &TfrmGeraArquivoTXT::runEnded);
    form->btGerar->click();
    // Waits up to 120 s for the run to end.
    QVERIFY(ended.wait(120000));
    QVERIFY(closed);
    // QTRY_VERIFY keeps the event loop running until the deferred deletion has happened.
    QTRY_VERIFY(frame.isNull());
    QVERIFY(form.isNull());
    QVERIFY(area.subWindowList().isEmpty());
    // The run stopped at the file it was writing.
    QVERIFY(!h.fx.exists(QStringLiteral("UnidOrca.txt")));
}

// After a run with one logged error, a run refused for a missing reference table leaves the status
// list, the grid, the SQL text, both bars and the saved parameters as they were.
void TestExportForm::missingReferenceTableKeepsTheLastRun()
{
    Harness h;
    h.fx.db().run({QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE) "
                                  "VALUES ('12100000', 'REALIZAVEL', 'D', NULL, NULL)")});
    TfrmGeraArquivoTXT form(h.context());
    h.fill(form);
    tickOnly(form, {QStringLiteral("ORGAO.TXT"), QStringLiteral("CONTACONT.TXT")});
    // The first run: Orgao.txt and ContaCont.txt, one error in the grid.
    runAndWait(form);
    QCOMPARE(form.lstStatus->topLevelItemCount(), 2);
    QCOMPARE(form.gridErros->model()->rowCount(), 1);
    const QString sql = form.memoSql->toPlainText();
    const int overall = form.pbGeral->value();
    const QString fileBar = form.pbArquivo->text();
    QFile parametersFile(h.context().parametersFile);
    QVERIFY(parametersFile.open(QIODevice::ReadOnly));
    const QByteArray savedParameters = parametersFile.readAll();
    parametersFile.close();

    // Renaming PLANO_CONTAS_RJ.XML makes that reference table missing from refbasFolder.
    QVERIFY(QFile::rename(h.fx.refbasFolder() + QStringLiteral("PLANO_CONTAS_RJ.XML"),
                          h.fx.refbasFolder() + QStringLiteral("PLANO_CONTAS_RJ.OLD")));
    // A changed name that must not reach the parameters file, since this run never starts.
    form.edNome->setText(QStringLiteral("OUTRO NOME"));
    h.messages.clear();
    form.btGerar->click();
    // The refusal happens inside the click: no run starts.
    QVERIFY(!form.isRunning());
    QCOMPARE(h.messages.size(), 1);
    QCOMPARE(h.messages[0].text,
             QStringLiteral(u"Não Foi Localizado o Arquivo de Parâmetros \"ELENCO DE CONTA "
                            u"CONTÁBIL\"!\rFaça uma Atualização do Módulo \"Arquivos Auxiliares "
                            u"- Refbas\", antes de Continuar!"));
    QCOMPARE(int(h.messages[0].icon), int(UserMessage::Icon::Information));
    // The last run's display and the remembered parameters are as they were.
    QCOMPARE(form.lstStatus->topLevelItemCount(), 2);
    QCOMPARE(form.lstStatus->topLevelItem(1)->text(0), QStringLiteral("Orgao.txt"));
    QCOMPARE(form.gridErros->model()->rowCount(), 1);
    QCOMPARE(form.memoSql->toPlainText(), sql);
    QCOMPARE(form.pbGeral->value(), overall);
    QCOMPARE(form.pbArquivo->text(), fileBar);
    QVERIFY(form.btImprimir->isEnabled());
    QVERIFY(parametersFile.open(QIODevice::ReadOnly));
    // The parameters file is still byte for byte the one written by the first run.
    QCOMPARE(parametersFile.readAll(), savedParameters);
}

// A folder that another run is writing into: the run's refusal in a message box, nothing
// written, and the window ready for another try.
void TestExportForm::folderInUseIsRefused()
{
    Harness h;
    TfrmGeraArquivoTXT form(h.context());
    h.fill(form);
    tickOnly(form, {QStringLiteral("ORGAO.TXT")});
    // A lock on the same output folder, held by this test as another run would hold it.
    OutputFolderLock other(h.fx.outputFolder());
    QVERIFY(!other.take());
    h.messages.clear();
    // The refusal arrives as runEnded with Result::Refused.
    const RunOutcome outcome = runAndWait(form);
    QCOMPARE(int(outcome.result), int(RunOutcome::Result::Refused));
    QCOMPARE(h.messages.size(), 1);
    QVERIFY2(h.messages[0].text.contains(QStringLiteral(u"já está recebendo os arquivos de outra "
                                                        u"geração")),
             qPrintable(h.messages[0].text));
    QCOMPARE(h.messages[0].title, QStringLiteral(u"Atenção"));
    QCOMPARE(int(h.messages[0].icon), int(UserMessage::Icon::Warning));
    // Nothing is written into the folder, and no status rows are added.
    QVERIFY(QDir(h.fx.outputFolder()).entryList(QDir::Files).isEmpty());
    QCOMPARE(form.lstStatus->topLevelItemCount(), 0);
    QVERIFY(form.btGerar->isEnabled() && form.btConferir->isEnabled());
}

// A first form runs once and closes, and a second form built on the same context reads the
// parameters back. The file ticks are not among them.
void TestExportForm::parametersRememberedAfterReopening()
{
    Harness h;
    {
        TfrmGeraArquivoTXT form(h.context());
        h.fill(form);
        // Index 1 of the act type box, read back as "2 - Decreto".
        form.cbTipoAto->setCurrentIndex(1);
        // The labels are typed directly; their text is remembered too.
        form.lbNomeEntidade->setText(QStringLiteral(u"CÂMARA MUNICIPAL"));
        form.lbNomeDestino->setText(QStringLiteral("GABINETE"));
        tickOnly(form, {QStringLiteral("ORGAO.TXT")});
        runAndWait(form);
        // The month changed after the run is the one read back, so the parameters file is written
        // again after the run.
        form.cbMes->setCurrentIndex(form.cbMes->findText(QStringLiteral("04 - Abril")));
        form.close();
    }
    TfrmGeraArquivoTXT reopened(h.context());
    QCOMPARE(reopened.cbMes->currentText(), QStringLiteral("04 - Abril"));
    QCOMPARE(reopened.edNome->text(), h.fx.parameters.responsibleName);
    QCOMPARE(reopened.edCpf->text(), h.fx.parameters.cpf);
    QCOMPARE(reopened.edDataMandato->text(), h.fx.parameters.mandateStart);
    QCOMPARE(reopened.cbTipoAto->currentText(), QStringLiteral("2 - Decreto"));
    QCOMPARE(reopened.edCaminho->text(), h.fx.outputFolder());
    QCOMPARE(reopened.edEntidade->text(), QStringLiteral("2"));
    QCOMPARE(reopened.lbNomeEntidade->text(), QStringLiteral(u"CÂMARA MUNICIPAL"));
    QCOMPARE(reopened.edUnidade->text(), QStringLiteral("1234"));
    QCOMPARE(reopened.edDestino->text(), QStringLiteral("01"));
    QCOMPARE(reopened.lbNomeDestino->text(), QStringLiteral("GABINETE"));
    // Every file starts ticked again.
    QCOMPARE(reopened.lstArquivos->findItems(QStringLiteral("EMPENHO.TXT"), Qt::MatchExactly)
                 .first()
                 ->checkState(),
             Qt::Checked);
}

// Leaving the entity box loads the entity's name, responsible, CPF and unit, and clears the
// destination. An entity without a code warns and keeps the previous unit.
void TestExportForm::entityBox()
{
    Harness h;
    TfrmGeraArquivoTXT form(h.context());
    form.edDestino->setText(QStringLiteral("01"));
    form.lbNomeDestino->setText(QStringLiteral("GABINETE"));
    form.edUnidade->setText(QStringLiteral("77"));

    form.edEntidade->setText(QStringLiteral("2"));
    form.entidadeExit();
    QCOMPARE(form.lbNomeEntidade->text(), QStringLiteral(u"CÂMARA MUNICIPAL"));
    QCOMPARE(form.edNome->text(), QStringLiteral("MARIA SOUZA"));
    // The stored CPF '123.456.789-09' is shown as digits only, 12345678909.
    QCOMPARE(form.edCpf->text(), QStringLiteral("12345678909"));
    // The unit comes from the entity's CODAUDESP, 1234, replacing the 77 typed earlier.
    QCOMPARE(form.edUnidade->text(), QStringLiteral("1234"));
    QVERIFY(form.edDestino->text().isEmpty()); // changing the entity clears the destination
    QVERIFY(form.lbNomeDestino->text().isEmpty());
    QVERIFY(h.messages.isEmpty());

    // An entity without a SIGFIS code: the warning, and the unit stays.
    form.edEntidade->setText(QStringLiteral("3"));
    form.entidadeExit();
    QCOMPARE(form.lbNomeEntidade->text(), QStringLiteral("FUNDO"));
    QCOMPARE(form.edUnidade->text(), QStringLiteral("1234"));
    QCOMPARE(h.messages.size(), 1);
    // The single message equals managingUnitWarning() in every field.
    QCOMPARE(h.messages[0], managingUnitWarning());

    // The destination box finds its name.
    form.edEntidade->setText(QStringLiteral("2"));
    form.entidadeExit();
    form.edDestino->setText(QStringLiteral("01"));
    // Destination 01 of entity 2 is found by leaving the destination box.
    form.destinoExit();
    QCOMPARE(form.lbNomeDestino->text(), QStringLiteral("GABINETE"));

    // Blank entity: the name goes, nothing else happens.
    form.edEntidade->setText(QStringLiteral("  "));
    form.entidadeExit();
    QVERIFY(form.lbNomeEntidade->text().isEmpty());
}

// Ctrl+F10 shows the SQL page and switches to it; alternarSql hides it and returns to the first
// page.
void TestExportForm::sqlPageToggles()
{
    Harness h;
    TfrmGeraArquivoTXT form(h.context());
    // The form must be shown and active, with focus in a child, for the key press to reach it.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    form.edNome->setFocus();
    QTest::keyClick(form.edNome, Qt::Key_F10, Qt::ControlModifier);
    QVERIFY(form.paginas->isTabVisible(3));
    QCOMPARE(form.paginas->currentIndex(), 3);
    form.alternarSql();
    QVERIFY(!form.paginas->isTabVisible(3));
    QCOMPARE(form.paginas->currentIndex(), 0);
    form.close();
}

// The entity lookup lists every entity with its code. Voltar changes nothing, while a double click
// or Ok takes the row the same way the entity box does.
void TestExportForm::entityLookup()
{
    Harness h;
    // Entity 4 has a code, 55, and a blank CPF.
    h.fx.db().run({QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, NOME_AUTORID, "
                                  "CPF_AUTORID) VALUES (4, 'ARQUIVO PUBLICO', 55, 'ANA', '')")});
    TfrmGeraArquivoTXT form(h.context());
    form.show();

    // Voltar leaves the form as it was.
    QStringList seenRows;
    answerNextDialog<TFrmPesquisaEmpresa>([&](TFrmPesquisaEmpresa* lookup) {
        QCOMPARE(lookup->windowTitle(), QStringLiteral("Pesquisa de Entidades"));
        QCOMPARE(lookup->findChild<QLabel*>(QStringLiteral("band"))->text(),
                 QStringLiteral(" PESQUISA ENTIDADES"));
        QTableWidget* grid = lookup->grid();
        // Three columns: number, name and code.
        QCOMPARE(gridHeader(grid), (QStringList{"EMPRESA", "NOME", "SIGFIS"}));
        for (int r = 0; r < grid->rowCount(); ++r)
            seenRows << gridRow(grid, r).join(QLatin1Char('|'));
        // The chosen row in light orange, then the two light colours by record number.
        QCOMPARE(rowColour(grid, 0), QColor(0xF7, 0xDE, 0x9C));
        QCOMPARE(rowColour(grid, 1), QColor(0xF7, 0xF7, 0xEF));
        QCOMPARE(rowColour(grid, 2), QColor(0xEF, 0xEF, 0xE6));
        lookup->reject();
    });
    form.pesquisaEntidade();
    // The rows run in name order, not number order; entity 3 shows an empty code.
    QCOMPARE(seenRows,
             (QStringList{QStringLiteral("4|ARQUIVO PUBLICO|55"),
                          QStringLiteral(u"2|CÂMARA MUNICIPAL|1234"), QStringLiteral("3|FUNDO|")}));
    QVERIFY(form.edEntidade->text().isEmpty());
    QVERIFY(form.lbNomeEntidade->text().isEmpty());

    // A double click on a row takes it, as the entity box would.
    answerNextDialog<TFrmPesquisaEmpresa>([](TFrmPesquisaEmpresa* lookup) {
        QTableWidget* grid = lookup->grid();
        // Clicking first makes row 1, entity 2, the current row before the double click.
        const QPoint cell = grid->visualItemRect(grid->item(1, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    });
    form.pesquisaEntidade();
    QCOMPARE(form.edEntidade->text(), QStringLiteral("2"));
    QCOMPARE(form.lbNomeEntidade->text(), QStringLiteral(u"CÂMARA MUNICIPAL"));
    QCOMPARE(form.edNome->text(), QStringLiteral("MARIA SOUZA"));
    QCOMPARE(form.edCpf->text(), QStringLiteral("12345678909"));
    QCOMPARE(form.edUnidade->text(), QStringLiteral("1234"));
    QVERIFY(h.messages.isEmpty());

    // "&Ok" on an entity without a SIGFIS code: taken, with the warning; the unit stays.
    answerNextDialog<TFrmPesquisaEmpresa>([](TFrmPesquisaEmpresa* lookup) {
        // Row 2 is entity 3, which has no code.
        lookup->grid()->setCurrentCell(2, 0);
        lookup->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    form.pesquisaEntidade();
    QCOMPARE(form.edEntidade->text(), QStringLiteral("3"));
    QCOMPARE(form.lbNomeEntidade->text(), QStringLiteral("FUNDO"));
    QCOMPARE(form.edUnidade->text(), QStringLiteral("1234"));
    // Taking entity 3 gives exactly the warning; the unit stays 1234.
    QCOMPARE(h.messages, (QList<UserMessage>{managingUnitWarning()}));
}

// The destination lookup lists only the typed entity's destinations, and Ok takes the chosen one.
// An entity without destinations warns, then opens empty, and a typed entity that is not a number
// opens empty too.
void TestExportForm::destinationLookup()
{
    Harness h;
    // A second destination for entity 2, and one for entity 4 with the same code 01, which must
    // not be listed.
    h.fx.db().run({QStringLiteral("INSERT INTO DESTINO VALUES (2, '02', 'ALMOXARIFADO')"),
                   QStringLiteral("INSERT INTO DESTINO VALUES (4, '01', 'OUTRA')")});
    TfrmGeraArquivoTXT form(h.context());
    form.show();
    form.edEntidade->setText(QStringLiteral("2"));

    QStringList seenRows;
    answerNextDialog<TFrmPesquisaDestino>([&](TFrmPesquisaDestino* lookup) {
        QCOMPARE(lookup->windowTitle(), QStringLiteral("Pesquisa de Destinos da Entidade"));
        // The lookup carries the typed entity as its CodEntidade property.
        QCOMPARE(lookup->property("CodEntidade").toString(), QStringLiteral("2"));
        QTableWidget* grid = lookup->grid();
        QCOMPARE(gridHeader(grid),
                 (QStringList{QStringLiteral(u"Código"), "Nome da Unidade", "Entidade"}));
        for (int r = 0; r < grid->rowCount(); ++r)
            seenRows << gridRow(grid, r).join(QLatin1Char('|'));
        // Row 1 is 02 ALMOXARIFADO, the row Ok takes.
        grid->setCurrentCell(1, 0);
        lookup->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    form.pesquisaDestino();
    // Only entity 2's destinations, in code order.
    QCOMPARE(seenRows, (QStringList{"01|GABINETE|2", "02|ALMOXARIFADO|2"}));
    QCOMPARE(form.edDestino->text(), QStringLiteral("02"));
    QCOMPARE(form.lbNomeDestino->text(), QStringLiteral("ALMOXARIFADO"));

    // An entity without destinations: the warning, then the lookup opens empty.
    form.edEntidade->setText(QStringLiteral("3"));
    int rowsShown = -1;
    answerNextDialog<TFrmPesquisaDestino>([&](TFrmPesquisaDestino* lookup) {
        rowsShown = lookup->grid()->rowCount();
        // Ok with no rows keeps the lookup open, so the answer rejects it.
        lookup->findChild<QPushButton*>(QStringLiteral("ok"))->click(); // nothing to take
        QVERIFY(lookup->isVisible());
        lookup->reject();
    });
    form.pesquisaDestino();
    QCOMPARE(rowsShown, 0);
    // The warning comes before the empty lookup opens.
    QCOMPARE(h.messages, (QList<UserMessage>{TFrmPesquisaDestino::noDestinationsMessage()}));
    // The destination taken earlier stays.
    QCOMPARE(form.edDestino->text(), QStringLiteral("02"));

    // A typed entity that is not a number reaches no statement: the lookup opens empty too.
    form.edEntidade->setText(QStringLiteral("2' OR '1'='1"));
    answerNextDialog<TFrmPesquisaDestino>([&](TFrmPesquisaDestino* lookup) {
        rowsShown = lookup->grid()->rowCount();
        lookup->reject();
    });
    form.pesquisaDestino();
    // The non-numeric text gives an empty lookup, with no rows.
    QCOMPARE(rowsShown, 0);
}

QTEST_MAIN(TestExportForm)
#include "tst_exportform.moc"
