// The run around the writers: refusals, statuses, cancellation, preloads, size text, error log
// rules.

#include "ExportFixture.h"
#include "FileSizeLimit.h"
#include "app/AppError.h"
#include "app/Interruption.h"
#include "app/db/Connection.h"
#include "data/ReferenceTables.h"
#include "data/Table.h"
#include "export/ExportWriters.h"
#include "export/OutputFolderLock.h"
#include "export/layouts/Layouts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <optional>

#include <sys/file.h>

using namespace sigfis;
using sigfis::test::ExportFixture;

namespace {

// Adds rows for entity 2 (EMPRESA 2) with March 2011 movement across the budget, accounts, bank,
// commitments, procurement and agreement tables. With these, several writers produce lines instead
// of a NoData row. It also sets the item lists that the fixture's reference tables are written
// from.
void addSmallBudget(ExportFixture& fx)
{
    fx.db().run({
        "INSERT INTO TABORGAO VALUES ('1', '02', 'SECRETARIA DE OBRAS')",
        "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES "
        "('1', '02', '01', '02.01.001', 'UNIDADE DE OBRAS', 7)",
        "INSERT INTO TABPROGRAMA VALUES ('0001', 'GESTAO')",
        "INSERT INTO TABPROJATIV VALUES ('2.015', 'MANUTENCAO', '1')",
        "INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        "PROJATIV, DOTAC) VALUES (1, 2, '1', '02', '02.01.001', '04', '122', '0001', '2.015', 10)",
        "INSERT INTO PPAPROG VALUES (1, 2010, '0001', 'GESTAO', 'OBJETIVO')",
        "INSERT INTO PPAACOES (ID, CODIGO, ANO, VALOR01) VALUES (1, 1, 2010, 1)",
        "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) VALUES "
        "('01.00', 'RECURSOS ORDINARIOS', '1', '0100')",
        "INSERT INTO TABCATEC VALUES ('3.3.90.39.00', 'SERVICOS')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, CATEC, PROGRAMA, DOTAC, EXTRA) VALUES "
        "(1, 2, '02.01.001', '3.3.90.39.00', '0001', 10, 'N')",
        "INSERT INTO RECTAB VALUES ('1.1.1.2', 'IPTU')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, COD_TCE) VALUES (1, 2, '1.1.1.2', 'N', "
        "'11120000')",
        // Revenue and appropriation movement of the month.
        "UPDATE RECDIS SET TOTOR = 100 WHERE FICHA = 1",
        "INSERT INTO RECALP (ID, FICHA, DTLAN, VALOR) VALUES (1, 1, '10.03.2011', 5)",
        "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (1, 1, '10.03.2011', 5)",
        "UPDATE DESDIS SET DT_INSERIR = '10.03.2011' WHERE FICHA = 1",
        "INSERT INTO CADDECRETO (DECRETO, DTLAN) VALUES ('1', '05.03.2011')",
        "INSERT INTO DESALD (ID, FICHA, DTLAN, DECRETO, IE, VALOR) VALUES (1, 1, '10.03.2011', "
        "'1', '1', 5)",
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO, D_C, SEQ_TCE) VALUES "
        "(2, '11110100', 'BANCO', 'D', '7')",
        "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) VALUES "
        "(1, 2, '11110100', '2011-03-05', 10, 1, 0)",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('12345-6', 2, '11110100')",
        "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, NOME, CREDI, DEBIT) VALUES "
        "(1, '12345-6', '2011-03-05', '1', 'CHEQUE', 0, 1)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'FORNECEDOR', '12345678909')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES "
        "(1, 1, 1, 1, '2011-03-01', 10)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALIQ) VALUES (1, 1, '2011-03-02', 10)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, DTLAN, VALOR, CHEQN, CONTA) VALUES "
        "(1, 1, 1, '2011-03-03', 10, '1', '12345-6')",
        "INSERT INTO RECEIT (REG, PKEMP, DTLAN, VAREC, CONTA) VALUES "
        "(2, 1, '2011-03-03', 1, '12345-6')",
        // Procurement: one awarded process closed and published in March, on a cost centre of
        // the entity's destination unit.
        "INSERT INTO CENTROCUSTO VALUES (1, 'OBRAS', 2, '01')",
        "INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('MAT1', 'PAPEL', 'UN')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (10, 'FORNECEDOR', '11.222.333/0001-81')",
        "INSERT INTO CADLIC (NUMLIC, PROCLIC, MODLIC, DATAE, DTPUB, DTENC, DTADJ) VALUES "
        "(100, '001/2011', 'CON4', '2011-03-01', '2011-03-05', '2011-03-10', '2011-03-11')",
        "INSERT INTO CADPRO VALUES (1, 'MAT1', 100, 10, 1, 1, 1, 1, 1, 1)",
        "INSERT INTO PROLIC VALUES (100, 10, 'FORNECEDOR', 'A')",
        // Agreements: one dated in March with an amendment, a commitment and a revenue line on
        // its resource link.
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PROJATIV, PROGRAMA, DOTAC, EXTRA) VALUES "
        "(2, 2, '02.01.001', '2.015', '0001', 0, 'N')",
        "INSERT INTO CADCONV (CONVENIO, NUMCONV, CODIF, DATA, VALOR, VINGRUPO, VINCODIGO) "
        "VALUES (1, '001/2011', 10, '2011-03-15', 1, '001', '001')",
        "INSERT INTO CADCONVADITAMENTO VALUES (1, '01', 'PRAZO', '2011-03-20', NULL, 1)",
        "INSERT INTO DESPES (PKEMP, FICHA, VINGRUPO, VINCODIGO) VALUES (2, 2, '001', '001')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO) VALUES (2, 2, '001', '001')",
        // One paid payroll commitment with a ticket, a per-diem and an invoice; its payment
        // order, a bank entry reconciled in the month and a carried-over cancellation.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CATEC) VALUES "
        "(11, 11, 1, 1, '2011-03-01', 10, '3.1.90.11.00')",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALIQ, DTPAG, VAPAG) VALUES "
        "(11, 1, '2011-03-01', 10, '2011-03-02', 10)",
        "INSERT INTO DESPESAD (ID, PKEMP, TIPO, DATABILH) VALUES (1, 11, 'V', '2011-03-02')",
        "INSERT INTO DESPESAD (ID, PKEMP, TIPO, DTPRESTACAO) VALUES (2, 11, 'D', '2011-03-02')",
        "INSERT INTO NOTA (ID, PKEMP, NOTA, DTLAN, VALOR) VALUES (1, 11, '001', '2011-03-02', 10)",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES ('C1', 2, '1111101')",
        "INSERT INTO CONPLA_VESK (EMPRESA, BALCO) VALUES (2, '1111101')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, NUMSUB, ORDPG, DTLAN, VALOR, CONTA) "
        "VALUES (11, 11, 11, 1, 'OP', '2011-03-02', 10, 'C1')",
        "INSERT INTO ORDCAI (REG, CONTA, DTLAN, CHEQN, DEBIT, DTCONCILIA) VALUES "
        "(11, 'C1', '2011-02-01', '1', 1, '2011-03-03')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, RPROC, BALCO, EXTRA) VALUES "
        "(12, 2, '02.01.001', 'S', '3211001', 'N')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES "
        "(12, 12, 12, 1, '2011-03-05', -5)",
    });
    // The expense item has the digits of category '3.3.90.39.00' and the revenue item the COD_TCE
    // '11120000' inserted above. They only take effect once writeReferenceTables publishes them.
    fx.expenseItems = {"33903900|1"};
    fx.revenueItems = {"11120000|1"};
}

// The 35 file names that several tests tick. AdCont.txt, the first writer, is not among them; the
// preload test adds it.
const QStringList kAvailable{
    "EspDesp.txt",  "EspRec.txt",     "Fonte.txt",    "Orgao.txt",      "Programappa.txt",
    "Programa.txt", "ProjAtv.txt",    "UnidOrca.txt", "PrevRec.txt",    "APrevRec.txt",
    "RecLanc.txt",  "Dotacao.txt",    "AltOrc.txt",   "ContaCont.txt",  "MovConta.txt",
    "Concilia.txt", "LiqEmp.txt",     "PagEmp.txt",   "Retencao.txt",   "ConvLict.txt",
    "Cotacao.txt",  "ItemLic.txt",    "PartLic.txt",  "Licitaca.txt",   "PubLic.txt",
    "Convenio.txt", "AdConv.txt",     "PartConv.txt", "Bilhete.txt",    "Diaria.txt",
    "FolhaPgt.txt", "NotaFiscal.txt", "Processo.txt", "Regulariza.txt", "Restosap.txt"};

// Reads Firebird's CURRENT_CONNECTION, a number the server gives each attachment, so that two
// connections can be told apart.
qint64 attachmentOf(Connection& connection)
{
    Cursor c = connection.query(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    c.next();
    return c.integer(0);
}

// Returns a reference into the caller's copy of the layouts, so the test can patch hooks in the
// copy it hands to ExportRun. qFatal stops the test binary if no layout has that writer name.
Layout& layoutNamed(std::vector<Layout>& layouts, const char* writer)
{
    for (Layout& layout : layouts) {
        if (qstrcmp(layout.writer, writer) == 0)
            return layout;
    }
    qFatal("no layout %s", writer);
}

} // namespace

class TestExportRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Needs no database: the sum of each layout's field widths must equal its record length.
    void layoutsAddUp()
    {
        // Each layout's widths add up to its record length.
        for (const Layout& layout : allLayouts()) {
            int sum = 0;
            for (const LayoutField& field : layout.fields)
                sum += field.width;
            QVERIFY2(sum == layout.recordLength, layout.writer);
        }
    }

    // Each layout is matched to its status row through findWriter. A writer that produced nothing
    // is skipped; any other must have final values and only lines of exactly its record length.
    void everyLineHasTheRecordLength()
    {
        ExportFixture fx;
        addSmallBudget(fx);
        fx.run();
        for (const Layout& layout : allLayouts()) {
            const FileStatusRow* row = nullptr;
            for (const FileStatusRow& r : fx.observer.finished) {
                // A status row whose file no writer claims (findWriter gives null) is passed over.
                // If a writer has several rows, the last one wins.
                if (findWriter(r.file) && qstrcmp(findWriter(r.file)->writer, layout.writer) == 0)
                    row = &r;
            }
            QVERIFY2(row, layout.writer);
            if (row->state == FileState::NoData)
                continue; // nothing of that file in this small fixture
            QVERIFY2(row->hasFinalValues, layout.writer);
            const QStringList lines = fx.lines(row->file);
            QVERIFY(!lines.isEmpty());
            for (const QString& line : lines)
                QCOMPARE(line.size(), layout.recordLength);
        }
    }

    // The layouts and the writers match one to one: the counts are equal and each writer is named
    // by exactly one layout, so none is missing or doubled.
    void everyWriterHasOneLayout()
    {
        const std::vector<Layout> layouts = allLayouts();
        QCOMPARE(layouts.size(), exportWriters().size());
        for (const WriterEntry& entry : exportWriters()) {
            int count = 0;
            for (const Layout& layout : layouts)
                count += qstrcmp(layout.writer, entry.writer) == 0 ? 1 : 0;
            QVERIFY2(count == 1, entry.writer);
        }
    }

    void statusRowsComeInTheWritersOrder()
    {
        ExportFixture fx;
        addSmallBudget(fx);
        fx.run();
        // With the fixture's default ticks all 40 writers report a finished row, NoData ones
        // included, and in exportWriters() order.
        QCOMPARE(fx.observer.finished.size(), 40);
        for (int i = 0; i < 40; ++i)
            QCOMPARE(fx.observer.finished.at(i).file, QString::fromLatin1(exportWriters()[i].file));
    }

    void refusalsWriteNothing()
    {
        // Only the chart of accounts missing: the fourth message, nothing written or reset.
        ExportFixture fx;
        addSmallBudget(fx);
        // Every table is written first, so the chart of accounts is the only one missing.
        fx.writeReferenceTables();
        QFile::remove(reference::filePath(fx.refbasFolder(), reference::PLANO_CONTAS));
        // run() writes the tables again, so go through the engine directly.
        test::RecordingObserver observer;
        ExportRun run(fx.db().connection(), observer);
        // The fields are the year, the reference table folder and the error log path.
        RunSettings settings{QStringLiteral("2011"), fx.refbasFolder(),
                             fx.outputFolder() + QStringLiteral("LOG.XML")};
        const RunOutcome outcome = run.run(fx.parameters, settings);
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Refused));
        QVERIFY(outcome.refusal);
        QVERIFY(outcome.refusal->text.contains(QStringLiteral(u"\"ELENCO DE CONTA CONTÁBIL\"")));
        // The refusal comes before any writer starts, and the output folder stays empty, with no
        // log either.
        QVERIFY(observer.started.isEmpty());
        QVERIFY(QDir(fx.outputFolder()).entryList(QDir::Files).isEmpty());

        // A form check comes before the reference tables.
        fx.parameters.cpf.clear();
        // The same run object is used again. The CPF check fires although the chart of accounts is
        // still missing, so the form is checked first.
        const RunOutcome second = run.run(fx.parameters, settings);
        QVERIFY(second.parameterProblem);
        QCOMPARE(second.parameterProblem->focus, ParameterField::Cpf);
    }

    void nothingTickedWritesNothing()
    {
        ExportFixture fx;
        addSmallBudget(fx);
        // An empty list ticks nothing. The run still ends with the success message and leaves the
        // output folder empty.
        fx.tickOnly({});
        const RunOutcome outcome = fx.run();
        QVERIFY(fx.observer.started.isEmpty());
        QVERIFY(QDir(fx.outputFolder()).entryList(QDir::Files).isEmpty());
        QVERIFY(outcome.finalMessage.text.startsWith(
            QStringLiteral(u"Operação Concluida com Sucesso!")));
    }

    void cancelWhileTheFifthFileIsWritten()
    {
        // A click seen when the fifth file's status is written: that file is complete, the
        // message "Operação Cancelada!!" follows, and no later file is started.
        ExportFixture fx;
        addSmallBudget(fx);
        fx.tickOnly(kAvailable);
        test::RecordingObserver observer;
        // The hook is built before the run exists; the pointer is set after the run is
        // constructed, and the null check covers any call before then.
        ExportRun* running = nullptr;
        observer.onProcessEvents = [&] {
            // The fifth finished row means the fifth file has been written and its status shown,
            // so the cancel is seen between files.
            if (observer.finished.size() == 5 && running)
                running->cancel();
        };
        fx.writeReferenceTables();
        ExportRun run(fx.db().connection(), observer);
        running = &run;
        RunSettings settings{QStringLiteral("2011"), fx.refbasFolder(),
                             fx.outputFolder() + QStringLiteral("LOG.XML")};
        const RunOutcome outcome = run.run(fx.parameters, settings);
        // Five started and five finished: the cancel stops the run before a sixth file starts.
        QCOMPARE(observer.finished.size(), 5);
        QCOMPARE(observer.started.size(), 5);
        QVERIFY(observer.finished.last().hasFinalValues);
        QCOMPARE(observer.messages.size(), 1);
        QCOMPARE(observer.messages.first().text, QStringLiteral(u"Operação Cancelada!!"));
        QVERIFY(outcome.cancelled);
        // A cancelled run still ends with the "Operação Concluida" message and sets cancelled,
        // after the single cancel message above.
        QVERIFY(outcome.finalMessage.text.startsWith(QStringLiteral(u"Operação Concluida")));
    }

    void cancelWhenTheFifthFileBegins()
    {
        // A click seen when the fifth file begins: it is still written, but its row gets no
        // final values and no cancel message is shown.
        ExportFixture fx;
        addSmallBudget(fx);
        fx.tickOnly(kAvailable);
        test::RecordingObserver observer;
        ExportRun* running = nullptr;
        observer.onProcessEvents = [&] {
            // Five started and four finished: the click falls while the fifth file is being
            // written.
            if (observer.started.size() == 5 && observer.finished.size() == 4 && running)
                running->cancel();
        };
        fx.writeReferenceTables();
        ExportRun run(fx.db().connection(), observer);
        running = &run;
        RunSettings settings{QStringLiteral("2011"), fx.refbasFolder(),
                             fx.outputFolder() + QStringLiteral("LOG.XML")};
        run.run(fx.parameters, settings);
        QCOMPARE(observer.started.size(), 5);
        QCOMPARE(observer.finished.size(), 4);
        QVERIFY(observer.messages.isEmpty());
        // The fifth file is on disk even though its row never got final values.
        QVERIFY(fx.exists(observer.started.last().file));
        // Only the five files started and the error log are in the folder; the cancel keeps any
        // later file from being written ahead and left there.
        QCOMPARE(QDir(fx.outputFolder()).entryList(QDir::Files).size(), 5 + 1); // + the log
    }

    // A file's first rows are fetched by the writer itself, the rest on another thread: the
    // chart of accounts with 300 more entries comes out whole, once each, in the statement's
    // order.
    void rowsKeepTheirOrderWhenTheReaderThreadTakesOver()
    {
        ExportFixture fx;
        addSmallBudget(fx);
        QStringList inserts;
        QStringList added;
        for (int i = 0; i < 300; ++i) {
            // Inserted out of order; the statement orders by account.
            const QString account = QStringLiteral("9100%1")
                                        .arg((i * 7) % 300 + 1, 3, 10, QLatin1Char('0'))
                                        .insert(4, QStringLiteral("00"));
            inserts << QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO, SEQ_TCE) VALUES "
                                      "('%1', 'CONTA', '1')")
                           .arg(account);
            added << account;
        }
        fx.db().run(inserts);
        fx.tickOnly({"ContaCont.txt"});
        QCOMPARE(int(fx.run().result), int(RunOutcome::Result::Finished));

        QStringList accounts;
        for (const QString& line : fx.lines(QStringLiteral("ContaCont.txt"))) {
            // Every ContaCont.txt record is 178 characters, with the account in the 34 characters
            // from index 8, padded with spaces.
            QCOMPARE(line.size(), 178);
            accounts << line.mid(8, 34).trimmed();
        }
        // More than 300 means the 300 added accounts plus at least one more.
        QVERIFY(accounts.size() > 300);
        // A strictly rising list proves both the statement's order and that no row was fetched
        // twice when the reader thread took over.
        for (int i = 1; i < accounts.size(); ++i)
            QVERIFY2(accounts.at(i - 1) < accounts.at(i), qPrintable(accounts.at(i)));
        // Each added account must appear, so no row was lost at the hand-over.
        for (const QString& account : added)
            QVERIFY2(accounts.contains(account), qPrintable(account));
    }

    // A preload asked for during an earlier writer starts when the run reaches that writer, on
    // an attachment of its own; the writer gets its result, or the run fails with its error when
    // the writer needs it; the preload of a writer that will not run never starts.
    void preloadRunsAheadOfItsWriter_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("loads") << false << true;
        QTest::newRow("fails") << true << true;
        QTest::newRow("writer unticked") << false << false;
    }
    void preloadRunsAheadOfItsWriter()
    {
        QFETCH(bool, fails);
        QFETCH(bool, ticked);
        ExportFixture fx;
        addSmallBudget(fx);
        fx.writeReferenceTables();
        QStringList files = kAvailable;
        files << "AdCont.txt";
        // With Bilhete.txt unticked, its preload must never start, although AdCont.txt, during
        // which it is asked for, still runs.
        if (!ticked)
            files.removeAll("Bilhete.txt");
        fx.tickOnly(files);

        // Atomic because the preload runs on another thread while the observer hook polls it; 0
        // means it has not run yet.
        std::atomic<qint64> preloadAttachment{0};
        std::vector<Layout> layouts = allLayouts();
        Layout& bilhete = layoutNamed(layouts, "GERA_BILHETE");
        bilhete.preloadDuring = "GERA_ADCONT"; // the first writer; Bilhete is the fifth
        // The preload's result type; the writer reads it back through w.preloaded<Loaded>().
        struct Loaded : Preloaded {
            QString text;
        };
        // The preload gets a connection of its own. It records that connection's attachment, then
        // either throws or returns the entity it was run for.
        bilhete.preload = [&](Connection& c,
                              const RunValues& run) -> std::shared_ptr<const Preloaded> {
            preloadAttachment = attachmentOf(c);
            if (fails)
                throw AppError(QStringLiteral("preload failed"));
            auto loaded = std::make_shared<Loaded>();
            loaded->text = QStringLiteral("entity ") + run.entity();
            return loaded;
        };
        std::shared_ptr<const Loaded> received;
        // The layout's own prepare is captured before the hook is replaced and still called, so
        // Bilhete.txt is written as usual after the result is taken.
        bilhete.prepare = [&, prepare = bilhete.prepare](const RunValues& run, WriterState& w) {
            received = w.preloaded<Loaded>();
            if (prepare)
                prepare(run, w);
        };

        // When AdCont's status is written the preload has been started: it is waited for there
        // (for a second only where it must not start).
        test::RecordingObserver observer;
        // The wait happens once, on the first finished row, which is AdCont.txt's.
        bool checked = false;
        bool ranDuringAdCont = false;
        // Ten seconds for a preload that should start; one second where it should not, since that
        // wait always runs to the end.
        const int patience = ticked ? 10000 : 1000;
        observer.onProcessEvents = [&] {
            if (observer.finished.size() != 1 || checked)
                return;
            checked = true;
            QElapsedTimer clock;
            clock.start();
            while (preloadAttachment == 0 && clock.elapsed() < patience)
                QThread::msleep(5);
            ranDuringAdCont = preloadAttachment != 0;
        };
        ExportRun run(fx.db().connection(), observer, layouts);
        RunSettings settings{QStringLiteral("2011"), fx.refbasFolder(),
                             fx.outputFolder() + QStringLiteral("LOG.XML")};
        const RunOutcome outcome = run.run(fx.parameters, settings);

        QCOMPARE(observer.finished.first().file, QStringLiteral("AdCont.txt"));
        QVERIFY(checked);
        if (!ticked) {
            QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));
            QVERIFY(!ranDuringAdCont);
            QCOMPARE(preloadAttachment.load(), 0);
            QVERIFY(!received);
            return;
        }
        QVERIFY(ranDuringAdCont);
        // The preload ran on another attachment than the run's main connection.
        QVERIFY(preloadAttachment != attachmentOf(fx.db().connection()));
        if (fails) {
            QCOMPARE(int(outcome.result), int(RunOutcome::Result::Failed));
            // The message names the file that stopped and warns of a month half written.
            QVERIFY(outcome.finalMessage.text.startsWith(QStringLiteral("preload failed\r\r")));
            QVERIFY(outcome.finalMessage.text.contains(
                QStringLiteral(u"A geração parou no arquivo Bilhete.txt, que ficou incompleto.")));
            QVERIFY(
                outcome.finalMessage.text.contains(QStringLiteral(u"contém um mês incompleto")));
            QCOMPARE(observer.started.last().file, QStringLiteral("Bilhete.txt"));
            // Bilhete.txt started but has no finished row, because the run failed when that writer
            // needed the result.
            QVERIFY(!observer.finishedRow(QStringLiteral("Bilhete.txt")));
            return;
        }
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Finished));
        QVERIFY(received);
        // "entity 2" shows that the preload saw the run's values, built from the fixture's entity.
        QCOMPARE(received->text, QStringLiteral("entity 2"));
        QVERIFY(!fx.lines(QStringLiteral("Bilhete.txt")).isEmpty());
    }

    // A court table is read once per run: removed once its first reader (EspRec) is done,
    // the later writers (PrevRec, RecLanc) still check against it. The next run reads the tables
    // again.
    void courtTablesAreReadOncePerRun()
    {
        ExportFixture fx;
        addSmallBudget(fx);
        fx.tickOnly(kAvailable);
        fx.writeReferenceTables();
        const QString table = reference::filePath(fx.refbasFolder(), reference::ESP_RECEITA);
        test::RecordingObserver observer;
        bool removed = false;
        // The table file is deleted once EspRec.txt's row is finished. PrevRec.txt and
        // RecLanc.txt, which come later, must still check against the copy the run read at its
        // start.
        observer.onProcessEvents = [&] {
            if (!removed && !observer.finished.isEmpty() &&
                observer.finished.last().file == QLatin1String("EspRec.txt")) {
                removed = QFile::remove(table);
            }
        };
        ExportRun run(fx.db().connection(), observer);
        const RunSettings settings{QStringLiteral("2011"), fx.refbasFolder(),
                                   fx.outputFolder() + QStringLiteral("LOG.XML")};
        // Counts the errors that the revenue check logs, which all begin with "PREVEISAO DA
        // RECEITA".
        const auto revenueErrors = [&] {
            int count = 0;
            for (const ErrorEntry& e : observer.errors)
                count += e.ERRO.startsWith(QStringLiteral("PREVEISAO DA RECEITA")) ? 1 : 0;
            return count;
        };

        const RunOutcome first = run.run(fx.parameters, settings);
        QVERIFY(removed);
        QCOMPARE(int(first.result), int(RunOutcome::Result::Finished));
        for (const char* file : {"EspRec.txt", "PrevRec.txt", "RecLanc.txt"})
            QVERIFY2(!fx.lines(QLatin1String(file)).isEmpty(), file);
        // No such error in the first run: the item list matches the fixture's revenue code.
        QCOMPARE(revenueErrors(), 0);

        // Published again, with the revenue code now a heading item: the next run sees it.
        fx.revenueItems = {"11120000|1", "1112|2"};
        fx.writeReferenceTables();
        // The same observer is used again, so the first run's rows and errors are cleared before
        // the count.
        observer.finished.clear();
        observer.errors.clear();
        const RunOutcome second = run.run(fx.parameters, settings);
        QCOMPARE(int(second.result), int(RunOutcome::Result::Finished));
        QVERIFY(revenueErrors() > 0);
    }

    // A court table that cannot be read stops the run before any file is touched, as a
    // missing one does.
    void damagedCourtTableRefusesTheRun()
    {
        ExportFixture fx;
        addSmallBudget(fx);
        fx.tickOnly(kAvailable);
        fx.writeReferenceTables();
        QFile table(reference::filePath(fx.refbasFolder(), reference::ESP_DESPESA));
        QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is cut off after the metadata's opening tag, so it can no longer be read.
        table.write("<?xml version=\"1.0\"?><DATAPACKET><METADATA>");
        table.close();
        test::RecordingObserver observer;
        ExportRun run(fx.db().connection(), observer);
        const RunSettings settings{QStringLiteral("2011"), fx.refbasFolder(),
                                   fx.outputFolder() + QStringLiteral("LOG.XML")};
        const RunOutcome outcome = run.run(fx.parameters, settings);
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Refused));
        // The refusal names the damaged table file, ESP_DESPESA_RJ.XML.
        QVERIFY2(outcome.finalMessage.text.contains(QStringLiteral("ESP_DESPESA_RJ.XML")),
                 qPrintable(outcome.finalMessage.text));
        QVERIFY(observer.started.isEmpty());
        QVERIFY(QDir(fx.outputFolder()).entryList(QDir::Files).isEmpty());
    }

    // The log replaces only nothing, an empty file or a former log; anything else refuses the
    // run before a byte is written, and stays as it was.
    void errorLogPathsThatAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("database") << "database" << u"não é um log de erros"_qs;
        QTest::newRow("text file") << "text" << u"não é um log de erros"_qs;
        QTest::newRow("output file") << "output" << u"é um dos arquivos desta geração"_qs;
        QTest::newRow("folder") << "folder" << u"é uma pasta"_qs;
        QTest::newRow("device") << "device" << u"não é um arquivo comum"_qs;
        QTest::newRow("no such folder") << "nofolder" << u"a pasta não existe"_qs;
        QTest::newRow("log in another form") << "csvlog" << u"log de erros em csv"_qs;
    }
    void errorLogPathsThatAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        ExportFixture fx;
        addSmallBudget(fx);
        fx.writeReferenceTables();
        QTemporaryDir other;
        QString path;
        if (kind == u"database") {
            // The database file itself, still attached by the fixture.
            path = fx.db().path();
        } else if (kind == u"text") {
            path = other.filePath(QStringLiteral("notes.txt"));
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("notes kept by the user\n");
        } else if (kind == u"output") {
            // Spelled "orgao.TXT" and yet refused as Orgao.txt, so the match with the run's output
            // names ignores case.
            path = fx.outputFolder() + QStringLiteral("orgao.TXT");
        } else if (kind == u"folder") {
            path = other.path();
        } else if (kind == u"device") {
            // A device rather than a regular file.
            path = QStringLiteral("/dev/null");
        } else if (kind == u"csvlog") {
            path = other.filePath(QStringLiteral("LOG.csv"));
            // A real error log, but in csv form, which the run refuses to replace with an XML one.
            saveErrorLog({ErrorEntry{1, "E", "ORGAO", "02", "SEM CODIGO", "INFORME"}}, path,
                         LogFormat::Csv);
        } else {
            // Its folder does not exist, and it must not be created.
            path = other.filePath(QStringLiteral("missing/LOG.XML"));
        }
        const QFileInfo before(path);
        // The content is kept before the run so it can be compared afterwards; a folder, a device
        // or a missing path keeps nothing.
        const QByteArray content = before.isFile() ? [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }() : QByteArray();

        test::RecordingObserver observer;
        ExportRun run(fx.db().connection(), observer);
        const RunOutcome outcome =
            run.run(fx.parameters, RunSettings{QStringLiteral("2011"), fx.refbasFolder(), path});
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Refused));
        QVERIFY2(outcome.finalMessage.text.contains(reason), qPrintable(outcome.finalMessage.text));
        QVERIFY(observer.started.isEmpty());
        QVERIFY(QDir(fx.outputFolder()).entryList(QDir::Files).isEmpty());
        const QFileInfo after(path);
        // Whether the path is a folder and whether it exists are unchanged, and a file keeps its
        // bytes.
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.exists(), before.exists());
        if (before.isFile()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
        // The database is still one.
        if (kind == u"database")
            QCOMPARE(attachmentOf(fx.db().connection()) > 0, true);
    }

    // A former log is replaced.
    void errorLogReplacesAFormerLog()
    {
        ExportFixture fx;
        addSmallBudget(fx);
        fx.tickOnly({QStringLiteral("Orgao.txt")});
        QCOMPARE(int(fx.run().result), int(RunOutcome::Result::Finished));
        // The second run finds the first run's log at the same path and must accept it as a former
        // log.
        QCOMPARE(int(fx.run().result), int(RunOutcome::Result::Finished)); // over the log
    }

    // A folder that another run is writing into refuses the run before anything is written or
    // reset, the error log included; a check of the month, which writes no file, still runs.
    void folderInUseRefusesTheRun()
    {
        ExportFixture fx;
        addSmallBudget(fx);
        fx.tickOnly({QStringLiteral("Orgao.txt")});
        fx.writeReferenceTables();
        // Another holder takes the folder first; take() gives an empty optional on success.
        OutputFolderLock other(fx.outputFolder());
        QVERIFY(!other.take());
        // The log goes outside the output folder, so the test can show it was not written by the
        // refused run.
        QTemporaryDir work;
        RunSettings settings{QStringLiteral("2011"), fx.refbasFolder(),
                             work.filePath(QStringLiteral("LOG.XML"))};

        test::RecordingObserver observer;
        ExportRun run(fx.db().connection(), observer);
        const RunOutcome outcome = run.run(fx.parameters, settings);
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Refused));
        const QString text = outcome.finalMessage.text;
        QCOMPARE(outcome.finalMessage.title, QStringLiteral(u"Atenção"));
        // The refusal names the folder as a native absolute path, plus the holder's process id and
        // host; here the holder is this very process.
        QVERIFY2(text.contains(QDir::toNativeSeparators(QDir(fx.outputFolder()).absolutePath())),
                 qPrintable(text));
        QVERIFY2(
            text.contains(QStringLiteral(u"processo %1").arg(QCoreApplication::applicationPid())),
            qPrintable(text));
        QVERIFY2(text.contains(QSysInfo::machineHostName()), qPrintable(text));
        QVERIFY(observer.started.isEmpty());
        QVERIFY(!QFile::exists(settings.errorLogPath));
        // The hidden lock file is the folder's only entry.
        QCOMPARE(QDir(fx.outputFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{OutputFolderLock::fileName()});

        // A check-only run writes no file into the folder, so the lock does not stop it; it writes
        // its log, and the other holder keeps the folder.
        settings.checkOnly = true;
        QCOMPARE(int(run.run(fx.parameters, settings).result), int(RunOutcome::Result::Finished));
        QVERIFY(QFile::exists(settings.errorLogPath));
        QVERIFY(other.isTaken());
        QVERIFY(QFile::exists(OutputFolderLock::pathIn(fx.outputFolder())));
    }

    // A lock file that names no holder (its holder killed before it wrote its name) is taken
    // over once it is a few seconds old and nobody holds it; a fresh one, or one still held by a
    // live process, is not.
    void lockFileNamingNoHolder_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("taken");
        QTest::newRow("left behind") << 60 << false << true;
        QTest::newRow("just created") << 0 << false << false;
        QTest::newRow("held by a live process") << 60 << true << false;
    }
    void lockFileNamingNoHolder()
    {
        QFETCH(int, ageSeconds);
        QFETCH(bool, held);
        QFETCH(bool, taken);
        QTemporaryDir folder;
        const QString path = OutputFolderLock::pathIn(folder.path());
        QFile file(path);
        // An empty lock file, as a holder killed before it wrote its name would leave.
        QVERIFY(file.open(QIODevice::WriteOnly)); // empty: no process, program or host
        const QDateTime when = QDateTime::currentDateTime().addSecs(-ageSeconds);
        // The modification time is moved back to make the file look old; 0 seconds keeps it fresh.
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
        // A holder keeps the file locked (flock) for as long as it runs.
        if (held)
            QCOMPARE(::flock(file.handle(), LOCK_EX | LOCK_NB), 0);
        OutputFolderLock lock(folder.path());
        const std::optional<QString> refusal = lock.take();
        // take() gives no refusal exactly when it takes the folder, and isTaken agrees.
        QCOMPARE(!refusal.has_value(), taken);
        QCOMPARE(lock.isTaken(), taken);
        // The lock file remains in every case; taking over reuses it rather than deleting it.
        QVERIFY(QFile::exists(path));
    }

    // The run holds its folder while it writes and lets it go however it ends.
    void folderIsFreeWhicheverWayTheRunEnds_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("result");
        QTest::newRow("finished") << "finished" << int(RunOutcome::Result::Finished);
        QTest::newRow("file error") << "failed" << int(RunOutcome::Result::Failed);
        QTest::newRow("request to stop") << "interrupted" << int(RunOutcome::Result::Failed);
    }
    void folderIsFreeWhicheverWayTheRunEnds()
    {
        QFETCH(QString, end);
        QFETCH(int, result);
        ExportFixture fx;
        addSmallBudget(fx);
        fx.tickOnly({QStringLiteral("Orgao.txt")});
        fx.writeReferenceTables();
        const QString lock = OutputFolderLock::pathIn(fx.outputFolder());
        if (end == u"failed") // the file cannot be staged
            QVERIFY(QDir().mkpath(fx.outputFolder() + QStringLiteral("Orgao.txt.parcial/x")));

        test::RecordingObserver observer;
        bool heldWhileWriting = false;
        observer.onProcessEvents = [&] {
            // Records whether the lock file existed at any point while the run processed events.
            heldWhileWriting = heldWhileWriting || QFile::exists(lock);
            if (end == u"interrupted")
                interruption::request();
        };
        ExportRun run(fx.db().connection(), observer);
        const RunOutcome outcome =
            run.run(fx.parameters, RunSettings{QStringLiteral("2011"), fx.refbasFolder(),
                                               fx.outputFolder() + QStringLiteral("LOG.XML")});
        // The request is global, so it is cleared before it can reach the next test.
        interruption::clear();
        QCOMPARE(int(outcome.result), result);
        QCOMPARE(outcome.interrupted, end == u"interrupted");
        QVERIFY(heldWhileWriting);
        // However it ended, the run removed its lock file, and a fresh lock can take the folder.
        QVERIFY(!QFile::exists(lock));
        OutputFolderLock next(fx.outputFolder());
        QVERIFY(!next.take());
    }

    // A disk that fills up once the files are written: the log cannot be saved, and the empty
    // one the run wrote at its start does not stay behind to say nothing was wrong. A log that
    // was there before the run is not removed.
    void logThatCannotBeSavedLeavesNoEmptyLog_data()
    {
        QTest::addColumn<bool>("formerLog");
        QTest::newRow("no log before") << false;
        QTest::newRow("a log before") << true;
    }
    void logThatCannotBeSavedLeavesNoEmptyLog()
    {
        QFETCH(bool, formerLog);
        ExportFixture fx;
        addSmallBudget(fx);
        fx.tickOnly({QStringLiteral("Orgao.txt")});
        fx.writeReferenceTables();
        const QString path = fx.outputFolder() + QStringLiteral("LOG_ERROS.XML");
        // An empty log saved before the run serves as the former log.
        if (formerLog)
            ErrorLog().save(path);
        struct Observer : test::RecordingObserver {
            std::optional<test::FileSizeLimit> limit;
            void fileFinished(const FileStatusRow& row) override
            {
                RecordingObserver::fileFinished(row);
                // From the first finished row on, writes are capped at 64 bytes. With only
                // Orgao.txt ticked, that lets the file finish but not the final log.
                limit.emplace(64); // far less than any log
            }
        } observer;
        ExportRun run(fx.db().connection(), observer);
        const RunOutcome outcome =
            run.run(fx.parameters, RunSettings{QStringLiteral("2011"), fx.refbasFolder(), path});
        // The limit must have been set, so the failure comes from the full disk and not from
        // elsewhere.
        QVERIFY(observer.limit && observer.limit->isActive());
        // The limit is lifted before the checks, so they read files without it.
        observer.limit.reset();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Failed));
        QVERIFY2(outcome.finalMessage.text.contains(QStringLiteral("LOG_ERROS.XML")),
                 qPrintable(outcome.finalMessage.text));
        QVERIFY(fx.exists(QStringLiteral("Orgao.txt")));
        // The log exists after the run only when it existed before.
        QCOMPARE(QFile::exists(path), formerLog);
        QStringList expected{QStringLiteral("Orgao.txt")};
        if (formerLog)
            expected.prepend(QStringLiteral("LOG_ERROS.XML"));
        // Only Orgao.txt and a former log are left, with no staging file or lock file.
        QCOMPARE(QDir(fx.outputFolder()).entryList(QDir::Files | QDir::Hidden), expected);
    }

    // A request to stop (what SIGINT and SIGTERM do) ends the run in the middle of a file: the
    // run fails with a message naming that file, which keeps only whole records, and no later
    // file is started, nor shows though it was being written ahead.
    void requestToStopEndsTheRunMidFile()
    {
        ExportFixture fx;
        addSmallBudget(fx);
        // Orgao.txt first, so that the files after it are written ahead on the other lane.
        QStringList fromOrgao;
        bool reached = false;
        // Collects the ticked files in writer order from Orgao.txt on, so that the run starts with
        // it and the later ones can be written ahead.
        for (const WriterEntry& w : exportWriters()) {
            const QString file = QString::fromLatin1(w.file);
            reached = reached || file == QStringLiteral("Orgao.txt");
            if (reached && kAvailable.contains(file))
                fromOrgao << file;
        }
        fx.tickOnly(fromOrgao);
        fx.writeReferenceTables();
        // The request comes once the user has seen Orgao.txt begin, as a signal would.
        struct Observer : test::RecordingObserver {
            // Atomic because afterRow runs on the writer's thread while fileStarted reports the
            // start.
            std::atomic<bool> orgaoShown{false};
            void fileStarted(const FileStatusRow& row) override
            {
                RecordingObserver::fileStarted(row);
                if (row.file == QStringLiteral("Orgao.txt"))
                    orgaoShown = true;
            }
        } observer;
        std::vector<Layout> layouts = allLayouts();
        Layout& orgao = layoutNamed(layouts, "GERA_ORGAO");
        // After the first row, the writer waits until the observer has shown Orgao.txt start, then
        // asks to stop, as a signal handler would.
        orgao.afterRow = [&observer](const RowContext&) {
            while (!observer.orgaoShown)
                QThread::msleep(1);
            interruption::request();
        };
        ExportRun run(fx.db().connection(), observer, layouts);
        const RunSettings settings{QStringLiteral("2011"), fx.refbasFolder(),
                                   fx.outputFolder() + QStringLiteral("LOG.XML")};
        const RunOutcome outcome = run.run(fx.parameters, settings);
        interruption::clear();
        QCOMPARE(int(outcome.result), int(RunOutcome::Result::Failed));
        QVERIFY(outcome.interrupted);
        QVERIFY2(!observer.started.isEmpty(), qPrintable(outcome.finalMessage.text));
        QCOMPARE(observer.started.last().file, QStringLiteral("Orgao.txt"));
        // Orgao.txt has no finished row, and no message box is shown for an interruption.
        QVERIFY(!observer.finishedRow(QStringLiteral("Orgao.txt")));
        QVERIFY(outcome.finalMessage.text.startsWith(
            QStringLiteral(u"Geração interrompida a pedido.")));
        QVERIFY2(outcome.finalMessage.text.contains(QStringLiteral(u"parou no arquivo Orgao.txt")),
                 qPrintable(outcome.finalMessage.text));
        QVERIFY(observer.messages.isEmpty());
        bool whole = false;
        const QStringList lines = fx.lines(QStringLiteral("Orgao.txt"), &whole);
        // The file keeps just the one whole record, 89 characters, written before the request.
        QCOMPARE(lines.size(), 1);
        QVERIFY(whole);
        QCOMPARE(lines.first().size(), 89);
        // The log of the run so far is kept.
        QVERIFY(QFile::exists(settings.errorLogPath));
        // Only the log and Orgao.txt are in the folder: the files written ahead on the other lane
        // never appear.
        QCOMPARE(QDir(fx.outputFolder()).entryList(QDir::Files),
                 QStringList{QStringLiteral("LOG.XML")} + QStringList{QStringLiteral("Orgao.txt")});
    }

    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // Bytes are divided by 1024 and shown with up to two decimals, a comma and no trailing
        // zeros: 1536 / 1024 = 1.5 gives "1,5 Kb".
        QTest::newRow("1536 bytes") << qint64(1536) << "1,5 Kb";
        QTest::newRow("exact KiB") << qint64(2048) << "2 Kb";
        // 91 / 1024 = 0.0889 rounds to "0,09 Kb".
        QTest::newRow("one record") << qint64(91) << "0,09 Kb";
        // 1030 / 1024 = 1.00586 rounds up to "1,01 Kb", while 1029 / 1024 = 1.00488 rounds to "1
        // Kb".
        QTest::newRow("rounds up") << qint64(1030) << "1,01 Kb";
        QTest::newRow("rounds down") << qint64(1029) << "1 Kb";
        QTest::newRow("empty") << qint64(0) << "0 Kb";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(sigfis::sizeText(bytes), text);
    }

    void errorLogKeysIgnoreCase()
    {
        ErrorLog log;
        QVERIFY(log.ESCREVE_ERRO(26, "Empenhos", "10", "A", "B"));
        // The same SEQ and ID with the TIPO in another case counts as the same entry: ESCREVE_ERRO
        // returns false and the entry is not added.
        QVERIFY(!log.ESCREVE_ERRO(26, "EMPENHOS", "10", "other", "other")); // dropped silently
        QVERIFY(log.ESCREVE_ERRO(15, "CONTA CONTABIL", "10", "A", "B"));    // another TIPO
        const QString longSolution(300, QLatin1Char('x'));
        // The same TIPO with another ID is a new entry, as is another TIPO with the same ID above.
        QVERIFY(log.ESCREVE_ERRO(26, "EMPENHOS", "11", "A", longSolution));
        QCOMPARE(log.entries().size(), 3);
        QCOMPARE(log.entries().last().SOLUCAO.size(), 300);
        // The entry keeps all 300 characters of the solution; CORRIGIR() gives the first 250.
        QCOMPARE(log.entries().last().CORRIGIR().size(), 250);

        QTemporaryDir dir;
        const QString path = dir.filePath("LOG_ERROS.XML");
        log.save(path);
        Table saved;
        // Reads the saved log back with its six columns; the long solution is saved whole.
        saved.load(path, {"SEQ", "STATUS", "TIPO", "ID", "ERRO", "SOLUCAO"});
        QCOMPARE(saved.rowCount(), 3);
        QCOMPARE(saved.text(2, u"SOLUCAO").size(), 300);
        QCOMPARE(saved.text(0, u"STATUS"), QStringLiteral("E"));

        // A cleared log saves as a file with no rows.
        log.clear();
        QVERIFY(log.isEmpty());
        log.save(path);
        saved.load(path);
        QCOMPARE(saved.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestExportRun)
#include "tst_exportrun.moc"
