// The annex list window: its entries, the report context it sets, the templates it opens and
// the report windows it opens, on a small database.

#include "SuiteDatabase.h"
#include "app/IniFile.h"
#include "app/Paths.h"
#include "frames/ReportPreview.h"
#include "frames/UserDialogs.h"
#include "reports/models/AnnexList.h"
#include "reports/models/gui/AnnexEntries.h"
#include "reports/models/gui/AnnexWindows.h"
#include "reports/models/gui/TFAnexo_IX.h"
#include "reports/models/gui/TFRelD200_Modelo5.h"
#include "reports/models/gui/TfrmRJ_ANEXOS.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace sigfis;
using namespace sigfis::gui;
using sigfis::test::SuiteDatabase;

namespace {

// Finds the next modal dialog of type D while a blocking call runs it, by polling every 10 ms from
// the dialog's own event loop. It then hands the dialog to `answer`, so the checks run before that
// call returns. Afterwards it rejects the dialog if it is still open, so the call returns even
// when a failed QCOMPARE ended the answer early.
template <typename D> void answerNextDialog(std::function<void(D*)> answer)
{
    // The timer has no parent. It is freed only after it has found a dialog, through deleteLater
    // at the first match.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        // qobject_cast gives null when no modal widget is active or when the active one is of
        // another type, so polling simply goes on until a D is on top.
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            // The timer is stopped before answering: `answer` may open further modal windows whose
            // event loops would fire this timer again for the same dialog.
            poll->stop();
            // deleteLater rather than delete, because this lambda is running inside the timer's
            // own timeout signal.
            poll->deleteLater();
            answer(dialog);
            // A dialog that the answer already closed (for example by a print button) is left
            // alone; only one still on screen is rejected.
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    poll->start();
}

// A 2012 settings file, a small database, and global handlers that record messages, opened
// documents and report previews in these lists, so tests read them instead of seeing windows.
struct Harness {
    // The suite database that the forms under test query through db.connection().
    SuiteDatabase db;
    QTemporaryDir root;
    // The settings file path is filled in by the constructor; the forms resolve their folders from
    // it through DEVOLVE_CAMINHO.
    PathContext paths;
    // Each message the forms show, in order, recorded by the message handler.
    UserMessages messages;
    // Each path handed to the document opener, in the order opened.
    QStringList opened;
    // The title of each report sent to the preview handler, in order.
    QStringList previews;

    Harness()
    {
        // Year 2012 and a database path inside the temporary root, ending in a slash, are written
        // to the settings file before any form reads it.
        IniFile ini;
        ini.setValue(u"VESK", u"Ano", QStringLiteral("2012"));
        ini.setValue(u"VESK", u"Servidor", QString());
        ini.setValue(u"VESK", u"Caminho_Base_Dados",
                     root.filePath(QStringLiteral("VESK_8")) + u'/');
        // The path must be set before saving, and before any form is built, because
        // DEVOLVE_CAMINHO reads the folders from this file.
        paths.settingsFile = root.filePath(QStringLiteral("vesk.ini"));
        ini.save(paths.settingsFile);
        // Creates the rj folder under the "RD" path, so refbasTemplate paths can be written by
        // tests without creating folders first.
        QDir().mkpath(DEVOLVE_CAMINHO(QStringLiteral("RD"), paths) + QStringLiteral("rj"));
        // One client row for 2012 and two entities. The opening test expects three items in the
        // entity box, starting with "00 - CONSOLIDADO".
        db.run({QStringLiteral("INSERT INTO CADCLI (MEXER, CLNT1, EMPRESA) VALUES ('2012', "
                               "'PREFEITURA DE TESTE', 1)"),
                QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"),
                QStringLiteral(u"INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA')")});
        // The handlers capture `this`, so a Harness must outlive every form that uses them; the
        // destructor clears all three.
        UserDialogs::setMessageHandler([this](QWidget*, const UserMessage& m) { messages << m; });
        // Returning true tells the form the document opened; the path is only recorded, and no
        // program is started.
        setDocumentOpener([this](const QString& path) {
            opened << path;
            return true;
        });
        setReportPreviewHandler(
            [this](const ReportDescription& report, QWidget*) { previews << report.title; });
    }
    // Clears the three process-wide handlers, so a later test never writes into a destroyed
    // Harness.
    ~Harness()
    {
        UserDialogs::setMessageHandler({});
        setDocumentOpener({});
        setReportPreviewHandler({});
    }
    // Where a test drops a template file for an entry to find, e.g. RD path + "rj/Modelo.01.doc".
    QString refbasTemplate(const QString& name) const
    {
        return DEVOLVE_CAMINHO(QStringLiteral("RD"), paths) + QStringLiteral("rj/") + name;
    }
};

} // namespace

// Each test builds its own Harness and TfrmRJ_ANEXOS, then drives entries with
// lvAnexosClick(index). Results are read from the recorded messages, opened paths and previews,
// and from entryState.
class AnnexWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Checks the form as built: 27 entries, the header, the month and entity defaults, and the
    // report context derived from them.
    void opening()
    {
        Harness h;
        TfrmRJ_ANEXOS form(h.db.connection(), h.paths);
        QCOMPARE(form.lvAnexos->topLevelItemCount(), 27);
        QCOMPARE(form.lvAnexos->topLevelItem(26)->text(0), QStringLiteral("Quadro A"));
        QCOMPARE(form.lvAnexos->topLevelItem(2)->text(1),
                 QStringLiteral(u"Relação de Restos a Pagar"));
        QVERIFY(form.lvAnexos->isHeaderHidden());
        QCOMPARE(form.lvAnexos->columnWidth(0), 120);
        // cboMes is zero-based: in the current month m, the index is m - 1, e.g. index 0 in
        // January.
        QCOMPARE(form.cboMes->currentIndex(), QDate::currentDate().month() - 1);
        QCOMPARE(form.cboEntidade->count(), 3);
        QCOMPARE(form.cboEntidade->currentText(), QStringLiteral("00 - CONSOLIDADO"));
        QCOMPARE(form.context().AnoATUAL, QStringLiteral("2012"));
        // With "00 - CONSOLIDADO" chosen, the context carries entity 0.
        QCOMPARE(form.context().EntidadeRelatorio, 0);
        // Choosing index 2 makes EntidadeRelatorio 2, so the context follows the entity box as it
        // changes.
        form.cboEntidade->setCurrentIndex(2);
        QCOMPARE(form.context().EntidadeRelatorio, 2);
        // Each entry starts in state 1; a handled click moves it to 2, as later tests show.
        for (int i = 0; i < 27; ++i)
            QCOMPARE(form.entryState(i), 1);
    }

    // Reads the static entry table directly; no database or form is needed.
    void entryTable()
    {
        const QList<AnnexEntry>& entries = sigfis::gui::annexEntries();
        QCOMPARE(entries.size(), 27);
        QCOMPARE(entries[0].caption, QStringLiteral("MODELO 1"));
        QCOMPARE(entries[0].templateFile, QStringLiteral("Modelo.01.doc"));
        QCOMPARE(entries[0].picture, 3);
        QCOMPARE(entries[1].caption, QStringLiteral("MODELO 2"));
        QCOMPARE(entries[1].picture, 0);
        QCOMPARE(entries[11].description, QStringLiteral("Pronunciamento do Diregente - *doc"));
        QCOMPARE(entries[19].description,
                 QStringLiteral(u"Bens em Almoxarifado - Termo de Verficação - *doc"));
        QCOMPARE(entries[24].caption, QStringLiteral("ANEXO IX"));
        QCOMPARE(entries[25].description,
                 QStringLiteral(u"Relação de Pagamentos Realizados da Educação"));
        QCOMPARE(entries[26].caption, QStringLiteral("Quadro A"));
        QCOMPARE(entries[26].description, QStringLiteral("Consolidado"));
        int templates = 0;
        // The table keeps one rule for all 27 entries: an entry has a template file exactly when
        // its description ends in "*doc", and then its picture is 3, otherwise 0.
        for (const AnnexEntry& entry : entries) {
            const bool isTemplate = !entry.templateFile.isEmpty();
            templates += isTemplate;
            QCOMPARE(entry.description.endsWith(QStringLiteral("*doc")), isTemplate);
            QCOMPARE(entry.picture, isTemplate ? 3 : 0);
            QVERIFY(entry.open);
        }
        // 15 of the 27 entries open a template; the other 12 open a window or a preview.
        QCOMPARE(templates, 15);
    }

    // A click with no month chosen is refused before anything else happens.
    void noMonth()
    {
        Harness h;
        TfrmRJ_ANEXOS form(h.db.connection(), h.paths);
        // Index -1 leaves the month box empty, which is the case the form checks for.
        form.cboMes->setCurrentIndex(-1);
        form.lvAnexosClick(0);
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages[0].text, QStringLiteral(u"Escolha o Mês de Referência !"));
        QCOMPARE(h.messages[0].title, QStringLiteral(u"Atenção"));
        // The refused entry stays in state 1, and nothing is opened.
        QCOMPARE(form.entryState(0), 1);
        QVERIFY(h.opened.isEmpty());
    }

    // A template entry: the reference date comes from the chosen month, and the document opened is
    // a path under the "D" folder.
    void templates()
    {
        Harness h;
        // Only Modelo.01.doc is written; entry 4's template is left absent for the second half of
        // the test.
        QFile court(h.refbasTemplate(QStringLiteral("Modelo.01.doc")));
        QVERIFY(court.open(QIODevice::WriteOnly));
        court.write("{\\rtf1 modelo 1}");
        court.close();
        TfrmRJ_ANEXOS form(h.db.connection(), h.paths);
        // Index 1 is February. In 2012 the last day is the 29th, which both date formats of the
        // context must show.
        form.cboMes->setCurrentIndex(1); // February of a leap year
        form.lvAnexosClick(0);
        QCOMPARE(form.context().PeriodoFim, QStringLiteral("29.02.2012"));
        QCOMPARE(form.context().DataRef, QStringLiteral("29/02/2012"));
        // The opened path is checked under the "D" folder, while the template was written under
        // "RD" (see refbasTemplate).
        QCOMPARE(h.opened.size(), 1);
        const QString data = DEVOLVE_CAMINHO(QStringLiteral("D"), h.paths);
        QCOMPARE(h.opened[0], data + QStringLiteral("rj/Modelo.01.doc"));
        // The run also leaves an XLS folder under the "D" path.
        QVERIFY(QFileInfo(data + QStringLiteral("XLS")).isDir());
        QCOMPARE(form.entryState(0), 2);

        // A missing template: the message names the file; the entry still counts as opened.
        form.lvAnexosClick(4);
        // Still one path: the missing Modelo.07.doc opened nothing.
        QCOMPARE(h.opened.size(), 1);
        // One message, because the first click produced none.
        QCOMPARE(h.messages.size(), 1);
        QVERIFY(h.messages[0].text.contains(QStringLiteral("Modelo.07.doc")));
        QCOMPARE(h.messages[0].title, QStringLiteral(u"ATENÇÃO"));
    }

    // Entry 1 has no template and opens no window: one click sends the report straight to the
    // preview with the month left at its default.
    void model2PrintsAtOnce()
    {
        Harness h;
        TfrmRJ_ANEXOS form(h.db.connection(), h.paths);
        form.lvAnexosClick(1);
        QCOMPARE(h.previews,
                 QStringList{QStringLiteral("DEMONSTRATIVO DOS ADIANTAMENTOS CONCEDIDOS")});
        QCOMPARE(form.entryState(1), 2);
        QVERIFY(h.messages.isEmpty());
    }

    // Entry 24 opens a TFAnexo_IX window whose dates come from the chosen month. A print with a
    // cleared start date is refused, then one with a date is previewed.
    void annexIXWindow()
    {
        Harness h;
        TfrmRJ_ANEXOS form(h.db.connection(), h.paths);
        // Index 2 is March, so the window should open on 1 and 31 March 2012.
        form.cboMes->setCurrentIndex(2);
        QDate start;
        QDate end;
        // The answer records the dates before changing them, then presses print twice.
        answerNextDialog<TFAnexo_IX>([&](TFAnexo_IX* window) {
            QCOMPARE(window->windowTitle(), QStringLiteral("TCE - RJ"));
            start = window->edDataIni->date();
            end = window->edDataFim->date();
            window->edDataIni->setDate(window->edDataIni->minimumDate()); // cleared
            window->btnImprimir->click();
            window->edDataIni->setDate(QDate(2012, 3, 1));
            window->btnImprimir->click();
        });
        // The click returns only after the window closes, so by then the answer has run and filled
        // start, end, the messages and the previews.
        form.lvAnexosClick(24);
        QCOMPARE(start, QDate(2012, 3, 1));
        QCOMPARE(end, QDate(2012, 3, 31));
        // A single message from the refused first print; the second print went through.
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages[0].text,
                 QStringLiteral("A Data Inicial e Final, devem ser devidamente preenchidas..."));
        QCOMPARE(h.previews, QStringList{QStringLiteral(u"RELAÇÃO DE PAGAMENTOS REALIZADOS")});
        QCOMPARE(form.entryState(24), 2);
    }

    // Entry 2 opens a TFRelD200_Modelo5 window. Its year box is locked to the context year until
    // the filter is ticked; a blank year is refused, and unticking restores 2012.
    void model5Window()
    {
        Harness h;
        TfrmRJ_ANEXOS form(h.db.connection(), h.paths);
        answerNextDialog<TFRelD200_Modelo5>([&](TFRelD200_Modelo5* window) {
            QVERIFY(!window->edAno->isEnabled());
            QCOMPARE(window->edAno->text(), QStringLiteral("2012"));
            window->chFiltro->setChecked(true);
            QVERIFY(window->edAno->isEnabled());
            // "08" becomes "2008" when edAnoExit runs, so a two-digit year is widened on leaving
            // the box.
            window->edAno->setText(QStringLiteral("08"));
            window->edAnoExit();
            QCOMPARE(window->edAno->text(), QStringLiteral("2008"));
            // The year is cleared with the filter still on, so the first print must be refused.
            window->edAno->setText(QString());
            window->btnImprimir->click();
            // Unticking the filter puts the context year back, and the second print is previewed.
            window->chFiltro->setChecked(false);
            QCOMPARE(window->edAno->text(), QStringLiteral("2012"));
            window->btnImprimir->click();
        });
        form.lvAnexosClick(2);
        // Only the blank-year print produced a message.
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages[0].text,
                 QStringLiteral("Informe um Ano de Exercicio antes de Prosseguir!"));
        QCOMPARE(h.previews, QStringList{QStringLiteral(u"RELAÇÃO DE RESTOS A PAGAR")});
    }

    // Each row pairs an entry index with the objectName of the window that its click must open.
    void inventoryEntriesOpenTheirWindows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("window");
        QTest::newRow("model 6") << 3 << "FRelD200_Modelo6";
        QTest::newRow("model 11") << 8 << "FRelD200_Modelo11";
        QTest::newRow("model 12") << 9 << "FRelD200_Modelo12";
        QTest::newRow("model 17") << 14 << "FRelD200_Modelo17";
        QTest::newRow("model 18") << 15 << "FRelD200_Modelo18";
        QTest::newRow("model 20") << 17 << "FRelD200_Modelo20";
        QTest::newRow("model 21") << 18 << "FRelD200_Modelo21";
        QTest::newRow("education payments") << 25 << "FAnexo_Pagamentos";
        QTest::newRow("quadro A") << 26 << "FRelD200_QuadroA";
    }
    // Each entry opens its window with no message and moves to state 2. A click one past the last
    // entry reports that nothing is available.
    void inventoryEntriesOpenTheirWindows()
    {
        QFETCH(int, index);
        QFETCH(QString, window);
        Harness h;
        TfrmRJ_ANEXOS form(h.db.connection(), h.paths);
        // March is chosen, so no month check stands in the way.
        form.cboMes->setCurrentIndex(2);
        QString seen;
        // Typed as QDialog because each row's window has its own class; the objectName tells them
        // apart.
        answerNextDialog<QDialog>([&](QDialog* dialog) { seen = dialog->objectName(); });
        form.lvAnexosClick(index);
        QCOMPARE(seen, window);
        QVERIFY(h.messages.isEmpty());
        QCOMPARE(form.entryState(index), 2);
        // Past the end of the list there is nothing to open.
        form.lvAnexosClick(int(annexEntries().size()));
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages[0].text, QStringLiteral(u"Relátorio Não Disponível!"));
    }
};

QTEST_MAIN(AnnexWindowTest)
#include "tst_annexwindow.moc"
