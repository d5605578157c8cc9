// An export run in its window and a save in a mapping window at the same time: the run works on
// an attachment of its own, so the save (refused or committed) on the program's connection
// neither waits for it nor changes what it writes, and the run does not disturb the save.

#include "ExportFixture.h"
#include "export/gui/ExportRunThread.h"
#include "export/gui/TfrmGeraArquivoTXT.h"
#include "frames/EditableTableModel.h"
#include "frames/UserDialogs.h"
#include "mapping/CourtTables.h"
#include "mapping/FundingSources.h"
#include "mapping/MappingContext.h"
#include "mapping/gui/TFFonte.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

using namespace sigfis;
using namespace sigfis::gui;
using sigfis::test::ExportFixture;

namespace {

// Accounts of entity 2, each with three journal lines in March in two entry groups: ContaCont
// (before Fonte.txt) gets one line per account and MovConta (after it) two, enough for MovConta
// to report its progress while it is written.
constexpr int kAccounts = 4000;
constexpr int kJournalLines = 3 * kAccounts;

struct Harness {
    ExportFixture fx;
    QTemporaryDir work;
    CourtTableCache courtTables;
    UserMessages messages;

    Harness()
    {
        fx.db().run({
            QStringLiteral(u"INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, "
                           u"'CÂMARA MUNICIPAL', 1234)"),
            QStringLiteral("INSERT INTO DESTINO VALUES (2, '01', 'GABINETE')"),
            QStringLiteral("INSERT INTO TABORGAO VALUES ('1', '02', 'SECRETARIA DE OBRAS')"),
            QStringLiteral("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, "
                           "CODAUDESP) VALUES ('1', '02', '01', '02.01.001', 'OBRAS', 7)"),
            QStringLiteral("INSERT INTO TABPROGRAMA VALUES ('0001', 'GESTAO')"),
            QStringLiteral("INSERT INTO TABPROJATIV VALUES ('2.015', 'MANUTENCAO', '1')"),
            QStringLiteral("INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, CODLO, FUNCAO, "
                           "SUBFUNCAO, PROGRAMA, PROJATIV, DOTAC) VALUES (1, 2, '1', '02', "
                           "'02.01.001', '04', '122', '0001', '2.015', 10)"),
            // 0190 has no court code: Fonte.txt logs it, so the run has an error log to compare.
            QStringLiteral("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) "
                           "VALUES ('0100', 'ORDINARIOS', 'O', '100')"),
            QStringLiteral("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) "
                           "VALUES ('0101', 'EDUCACAO', 'V', '101')"),
            QStringLiteral("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO) "
                           "VALUES ('0190', 'CREDITO', 'V')"),
            // What the database refuses during the run.
            QStringLiteral("ALTER TABLE FONCODIGO ADD CONSTRAINT CHK_FONTE_TCE CHECK "
                           "(FONCODIGOTCE <> '666')"),
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE BALCO VARCHAR(30); "
                           "BEGIN WHILE (I < %1) DO BEGIN "
                           "BALCO = '1' || LPAD(I, 7, '0'); "
                           "INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO, D_C, CODIGO_TCE, "
                           "SEQ_TCE) VALUES (2, :BALCO, 'CONTA ' || :I, IIF(MOD(:I, 2) = 0, 'D', "
                           "'C'), '111101', MOD(:I, 90) + 1); "
                           "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) "
                           "VALUES (3 * :I + 1, 2, :BALCO, DATE '2011-03-01' + MOD(:I, 31), 1, "
                           "MOD(:I, 997) + 0.25, 0); "
                           "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) "
                           "VALUES (3 * :I + 2, 2, :BALCO, DATE '2011-03-02' + MOD(:I, 29), 10, "
                           "0, MOD(:I, 313) + 1.5); "
                           "INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI) "
                           "VALUES (3 * :I + 3, 2, :BALCO, DATE '2011-03-31', 12, 7.1, 0); "
                           "I = I + 1; END END")
                .arg(kAccounts),
        });
        fx.sources = {QStringLiteral("100|RECURSOS ORDINARIOS"), QStringLiteral("101|EDUCACAO"),
                      QStringLiteral("102|SAUDE")};
        fx.writeReferenceTables();
        UserDialogs::setMessageHandler([this](QWidget*, const UserMessage& m) { messages << m; });
    }
    ~Harness() { UserDialogs::setMessageHandler({}); }

    ExportFormContext exportContext()
    {
        ExportFormContext c;
        c.connection = &fx.db().connection();
        c.parametersFile = work.filePath(QStringLiteral("TCERJPARAM.INI"));
        c.refbasFolder = fx.refbasFolder();
        c.errorLogPath = work.filePath(QStringLiteral("LOG_ERROS.XML"));
        c.settingsFile = work.filePath(QStringLiteral("vesk.ini"));
        return c;
    }

    MappingContext mappingContext()
    {
        MappingContext c;
        c.connection = &fx.db().connection();
        c.refbasFolder = fx.refbasFolder();
        c.lockCheck = [] { return std::optional<DatabaseLock>(); };
        c.courtTables = &courtTables;
        return c;
    }

    void fill(TfrmGeraArquivoTXT& form, const QString& folder)
    {
        const ExportParameters& p = fx.parameters;
        form.cbMes->setCurrentIndex(form.cbMes->findText(p.monthItem));
        form.edNome->setText(p.responsibleName);
        form.edCpf->setText(p.cpf);
        form.edDataMandato->setText(p.mandateStart);
        form.edCaminho->setText(folder);
        form.edEntidade->setText(p.entity);
        form.edDestino->setText(p.destination);
        form.edUnidade->setText(p.managingUnit);
    }

    // The court code of a source as a new attachment sees it: only what was committed.
    QString committedCode(const QString& source)
    {
        Connection other = Connection::attach(fx.db().options());
        Cursor c = other.query(
            QStringLiteral("SELECT FONCODIGOTCE FROM FONCODIGO WHERE FONCODIGO = ?"), {source});
        return c.next() ? c.text(0) : QStringLiteral("<no row>");
    }
};

// Every file of a folder and its bytes.
QMap<QString, QByteArray> filesIn(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            files.insert(name, f.readAll());
    }
    return files;
}

// The status list as shown: file, title, records, date, size, note and state of each row.
QStringList statusList(const TfrmGeraArquivoTXT& form)
{
    QStringList rows;
    for (int i = 0; i < form.lstStatus->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = form.lstStatus->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << item->text(c);
        cells << QString::number(item->data(0, Qt::UserRole).toInt());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList errorLog(const TfrmGeraArquivoTXT& form)
{
    QStringList entries;
    for (const ErrorEntry& e : form.errorLog().entries())
        entries << QStringList{QString::number(e.SEQ), e.TIPO, e.ID, e.ERRO, e.SOLUCAO}.join(u'|');
    return entries;
}

// Records read by each attachment of the database: the program's own and the most any other
// attachment has read.
struct AttachmentReads {
    int attachments = 0;
    qint64 own = 0;
    qint64 mostByAnother = 0;
};

AttachmentReads attachmentReads(Connection& connection)
{
    AttachmentReads reads;
    Cursor c = connection.query(QStringLiteral(
        "SELECT IIF(A.MON$ATTACHMENT_ID = CURRENT_CONNECTION, 1, 0), "
        "R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS A "
        "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$SYSTEM_FLAG = 0"));
    while (c.next()) {
        ++reads.attachments;
        if (c.integer(0) == 1)
            reads.own = c.integer(1);
        else
            reads.mostByAnother = std::max(reads.mostByAnother, c.integer(1));
    }
    return reads;
}

RunOutcome runAndWait(TfrmGeraArquivoTXT& form,
                      const std::function<void(ExportRunThread*)>& started)
{
    QSignalSpy ended(&form, &TfrmGeraArquivoTXT::runEnded);
    form.btGerar->click();
    auto* thread = form.findChild<ExportRunThread*>();
    if (!thread)
        qFatal("the run did not start");
    // The worker waits for this thread at its first file, so nothing after that is missed.
    if (started)
        started(thread);
    // Generous: the machine may be loaded.
    if (ended.isEmpty() && !ended.wait(300000))
        qFatal("the run did not end");
    return ended.first().first().value<RunOutcome>();
}

} // namespace

class TestConcurrentRun : public QObject {
    Q_OBJECT
private slots:
    void saveWhileTheRunWrites();
};

void TestConcurrentRun::saveWhileTheRunWrites()
{
    Harness h;
    TfrmGeraArquivoTXT form(h.exportContext());

    // A run alone: the files the concurrent run must write again, byte for byte.
    h.fill(form, h.fx.outputFolder());
    const RunOutcome alone = runAndWait(form, {});
    QCOMPARE(int(alone.result), int(RunOutcome::Result::Finished));
    const QMap<QString, QByteArray> filesAlone = filesIn(h.fx.outputFolder());
    QVERIFY(filesAlone.contains(QStringLiteral("Fonte.txt")));
    QCOMPARE(filesAlone.value(QStringLiteral("MovConta.txt")).count('\n'),
             qsizetype(2 * kAccounts));
    const QStringList statusAlone = statusList(form);
    const QStringList logAlone = errorLog(form);
    QVERIFY(!logAlone.isEmpty()); // 0190 without a court code
    QCOMPARE(h.messages.size(), 1);
    const UserMessage finalAlone = h.messages.takeFirst();

    // The mapping window, open beside the export window on the same connection.
    TFFonte sources(h.mappingContext());
    sources.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sources));
    int ordinary = -1;
    for (int r = 0; r < sources.rows().rowCount(); ++r) {
        if (sources.rows().text(r, u"FONCODIGO") == u"0100")
            ordinary = r;
    }
    QVERIFY(ordinary >= 0);
    const QModelIndex tceCell = sources.model()->index(ordinary, 2);
    QCOMPARE(tceCell.data().toString(), QStringLiteral("100"));

    Connection& program = h.fx.db().connection();
    const AttachmentReads before = attachmentReads(program);
    QCOMPARE(before.attachments, 1);

    // The run again, into another folder; while MovConta.txt is being written (after
    // Fonte.txt, so that no file depends on the save), a refused save and then a good one in
    // the mapping window.
    QTemporaryDir secondFolder;
    h.fill(form, secondFolder.path() + QLatin1Char('/'));
    QString current;
    QStringList startedAfterSave;
    bool saved = false;
    bool runningAtSave = false;
    AttachmentReads during;
    bool refusedCommitted = true;
    QString committedAfterRefusal;
    bool acceptedCommitted = false;
    QString committedAfterSave;
    auto started = [&](ExportRunThread* thread) {
        connect(thread, &ExportRunThread::runFileStarted, &form, [&](const FileStatusRow& row) {
            current = row.file;
            if (saved)
                startedAfterSave << row.file;
        });
        // The worker goes on writing rows meanwhile, but cannot go past MovConta.txt's status
        // before this window has handled the event: both saves happen during that file.
        connect(thread, &ExportRunThread::runFileProgress, &form, [&, thread](qint64 rows) {
            if (saved || current != u"MovConta.txt" || rows == 0)
                return;
            saved = true;
            runningAtSave = form.isRunning() && thread->isRunning();
            during = attachmentReads(program);

            QVERIFY(sources.model()->setData(tceCell, QStringLiteral("666"), Qt::EditRole));
            sources.saveButton()->click();
            refusedCommitted = !sources.rows().hasChanges();
            committedAfterRefusal = h.committedCode(QStringLiteral("0100"));

            QVERIFY(sources.model()->setData(tceCell, QStringLiteral("102"), Qt::EditRole));
            sources.saveButton()->click();
            acceptedCommitted = !sources.rows().hasChanges();
            committedAfterSave = h.committedCode(QStringLiteral("0100"));
        });
    };
    const RunOutcome concurrent = runAndWait(form, started);

    // Both saves were made while the run was going on, and the run went on after them.
    QVERIFY(saved);
    QVERIFY(runningAtSave);
    QVERIFY2(startedAfterSave.contains(QStringLiteral("UnidOrca.txt")),
             qPrintable(startedAfterSave.join(u' ')));

    // The run read on an attachment of its own: by MovConta.txt another attachment had read
    // every journal line, the program's next to nothing.
    QVERIFY2(during.attachments >= 2, qPrintable(QString::number(during.attachments)));
    QVERIFY2(during.mostByAnother >= kJournalLines,
             qPrintable(QString::number(during.mostByAnother)));
    QVERIFY2(during.own - before.own < kJournalLines / 10,
             qPrintable(QString::number(during.own - before.own)));

    // The refused save committed nothing and kept the edit; the good one committed.
    QVERIFY(!refusedCommitted);
    QCOMPARE(committedAfterRefusal, QStringLiteral("100"));
    QVERIFY(acceptedCommitted);
    QCOMPARE(committedAfterSave, QStringLiteral("102"));
    QCOMPARE(h.committedCode(QStringLiteral("0100")), QStringLiteral("102"));
    QCOMPARE(h.messages.size(), 3);
    QVERIFY2(h.messages.at(0).text.startsWith(QStringLiteral("Ocorreram Problemas...\r")),
             qPrintable(h.messages.at(0).text));
    QVERIFY(h.messages.at(0).text.contains(QStringLiteral("CHK_FONTE_TCE")));
    QCOMPARE(h.messages.at(1), mapping::fundingSourceSavedMessage());

    // The run ended as the run alone did, with the same files, statuses and error log.
    QCOMPARE(int(concurrent.result), int(RunOutcome::Result::Finished));
    QVERIFY(!concurrent.cancelled);
    QCOMPARE(h.messages.at(2), finalAlone);
    QCOMPARE(statusList(form), statusAlone);
    QCOMPARE(errorLog(form), logAlone);
    const QMap<QString, QByteArray> filesConcurrent = filesIn(secondFolder.path());
    QCOMPARE(filesConcurrent.keys(), filesAlone.keys());
    for (auto it = filesAlone.cbegin(); it != filesAlone.cend(); ++it)
        QVERIFY2(filesConcurrent.value(it.key()) == it.value(), qPrintable(it.key()));

    // Nothing of the run stays attached.
    QCOMPARE(attachmentReads(program).attachments, 1);
}

QTEST_MAIN(TestConcurrentRun)
#include "tst_concurrentrun.moc"
