// The windows of the term of write-off (model 17) and of the store's monthly statement
// (model 21): the text and the row they keep in the year's data folder, the sums the panel
// shows, and their messages.

#include "ReadOnlyFolder.h"
#include "SuiteDatabase.h"
#include "data/Table.h"
#include "frames/ReportPreview.h"
#include "frames/UserDialogs.h"
#include "reports/models/Model17.h"
#include "reports/models/gui/TFRelD200_Modelo17.h"
#include "reports/models/gui/TFRelD200_Modelo21.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QValidator>
#include <QtTest>

using namespace sigfis;
using sigfis::test::ReadOnlyFolder;
using namespace sigfis::gui;
using sigfis::test::SuiteDatabase;

namespace {

// Holds the database and the temporary data folder for one test, and sends every message and
// preview to lists instead of the screen.
struct Harness {
    SuiteDatabase db;
    QTemporaryDir data;
    AnnexWindowContext context;
    UserMessages messages;
    QStringList previews;

    // Movements are E in and S out. February's 200,00 is March's opening balance, and March adds
    // 100,00 and takes 160,00, so the stock is 200 + 100 - 160 = 140,00.
    Harness()
    {
        // Paper: 200,00 in February, 100,00 in and 160,00 out in March.
        db.run({QStringLiteral("INSERT INTO CADCLI (MEXER, CLNT1, EMPRESA, ESTOQUE_SETOR) VALUES "
                               "('2011', 'PREFEITURA DE TESTE', 1, '0')"),
                QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"),
                QStringLiteral("INSERT INTO CADEST VALUES ('P001', 'PAPEL A4', 'RESMA', '3390')"),
                QStringLiteral("INSERT INTO MOVESTOQUE VALUES (1, 'P001', 1, '01', '2011-02-10', "
                               "'E', 10, 200.00)"),
                QStringLiteral("INSERT INTO MOVESTOQUE VALUES (2, 'P001', 1, '01', '2011-03-05', "
                               "'E', 5, 100.00)"),
                QStringLiteral("INSERT INTO MOVESTOQUE VALUES (3, 'P001', 1, '01', '2011-03-20', "
                               "'S', 8, 160.00)")});
        context.connection = &db.connection();
        context.report = reportContextFor(QStringLiteral("2011"), QStringLiteral("03"), 0);
        // The trailing slash is needed because file() joins names by plain concatenation.
        context.dataFolder = data.path() + u'/';
        // Both handlers capture this, so the harness must outlive every window that can show a
        // message or a preview.
        UserDialogs::setMessageHandler([this](QWidget*, const UserMessage& m) { messages << m; });
        setReportPreviewHandler(
            [this](const ReportDescription& report, QWidget*) { previews << report.title; });
    }
    // The handlers are cleared here so that no later message reaches a lambda pointing at a
    // destroyed harness.
    ~Harness()
    {
        UserDialogs::setMessageHandler({});
        setReportPreviewHandler({});
    }
    QString file(const QString& name) const { return context.dataFolder + name; }
};

// setText does not emit textEdited, so the signal is emitted by hand to run whatever the window
// connected to user typing.
void type(QLineEdit* box, const QString& text)
{
    box->setText(text);
    emit box->textEdited(text);
}

} // namespace

class InventoryWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // The first window lives in its own block so it is gone before the second one opens. The
    // second one can then only show the text by reading the saved file.
    void model17KeepsItsText()
    {
        Harness h;
        {
            TFRelD200_Modelo17 window(h.context);
            QVERIFY(window.mmTexto->toPlainText().isEmpty());
            window.mmTexto->setPlainText(QStringLiteral(u"a portaria nº 12,\nde 2011"));
            window.btnSalvar->click();
            QCOMPARE(h.messages.size(), 1);
            QCOMPARE(h.messages[0].text, QStringLiteral("Arquivo Salvo Com Sucesso!"));
            QCOMPARE(h.messages[0].title, QStringLiteral(u"ATENÇÃO"));
            window.btnImprimir->click();
            QCOMPARE(h.previews, QStringList{QStringLiteral("TERMO DE BAIXA DEFINITIVA")});
        }
        QVERIFY(QFile::exists(h.file(QStringLiteral("TCERJMODELO17.txt"))));
        // Opened again, the window shows what was saved.
        TFRelD200_Modelo17 again(h.context);
        QCOMPARE(again.mmTexto->toPlainText(), QStringLiteral(u"a portaria nº 12,\nde 2011"));

        // The folder is made unwritable for the rest of the test. If the machine does not stop the
        // write, the failure path cannot be checked and the test is skipped.
        ReadOnlyFolder readOnly(h.data.path());
        if (!readOnly.ok)
            QSKIP("nothing here stops a write to a folder");
        again.mmTexto->setPlainText(QStringLiteral("outro texto"));
        again.btnSalvar->click();
        QCOMPARE(h.messages.last().text,
                 QStringLiteral(u"Ocorreu um erro na gravação. Tente Novamente!"));
        QCOMPARE(h.messages.last().icon, UserMessage::Icon::Error);
        // The failed save leaves the file with the two lines saved first, split at the newline.
        QCOMPARE(loadModel17Text(h.file(QStringLiteral("TCERJMODELO17.txt"))),
                 (QStringList{QStringLiteral(u"a portaria nº 12,"), QStringLiteral("de 2011")}));
    }

    // With no type chosen, both print and save refuse with the same message, nothing is previewed
    // and no file is made.
    void model21WithoutType()
    {
        Harness h;
        TFRelD200_Modelo21 window(h.context);
        QVERIFY(!window.rbConsumo->isChecked() && !window.rbPermanente->isChecked() &&
                !window.rbAmbos->isChecked());
        // The amount boxes stay disabled until a type is chosen.
        QVERIFY(!window.edCompras->isEnabled());
        window.btnImprimir->click();
        window.btnSalvar->click();
        QCOMPARE(h.messages.size(), 2);
        QCOMPARE(h.messages[0].text, QStringLiteral("Escolha um Tipo antes de Prosseguir!"));
        QVERIFY(h.previews.isEmpty());
        QVERIFY(!QFile::exists(h.file(QStringLiteral("MODELO21_RJ.XML"))));
    }

    void model21TypeAmountsAndSave()
    {
        Harness h;
        TFRelD200_Modelo21 window(h.context);
        window.rbConsumo->click();
        QCOMPARE(window.type(), Model21Type::Consumo);
        // Choosing the type writes the row at once.
        Table stored;
        stored.load(h.file(QStringLiteral("MODELO21_RJ.XML")));
        // The file keeps amounts with a decimal point and no grouping, while the window shows them
        // in the Brazilian form. Entries are 200 + 100 = 300 and stock is 300 - 160 = 140.
        QCOMPARE(stored.text(0, u"SALDO_ANTERIOR"), QStringLiteral("200.00"));
        QCOMPARE(stored.text(0, u"VALORES_ESTOQUE"), QStringLiteral("140.00"));
        QCOMPARE(window.edSaldoAnterior->text(), QStringLiteral("200,00"));
        QCOMPARE(window.edCompras->text(), QStringLiteral("100,00"));
        QCOMPARE(window.edRequisicao->text(), QStringLiteral("160,00"));
        QCOMPARE(window.lblEntradas->text(), QStringLiteral("300,00"));
        QCOMPARE(window.lblEstoque->text(), QStringLiteral("140,00"));

        // An amount box takes up to 999.999.999.999,99, which (five of them added up) stays
        // within what the declaration writes in words.
        for (const auto& [text, state] :
             {std::pair{QStringLiteral("999.999.999.999,99"), QValidator::Acceptable},
              std::pair{QStringLiteral("999999999999,99"), QValidator::Acceptable},
              std::pair{QStringLiteral("1.000.000.000.000,00"), QValidator::Invalid},
              std::pair{QStringLiteral("1000000000000"), QValidator::Invalid}}) {
            // validate takes the text and the cursor position by reference, so each case is copied
            // into variables first.
            QString input = text;
            int position = 0;
            // Twelve integer digits are accepted with or without thousand separators, and a
            // thirteenth digit is rejected in either form.
            QCOMPARE(window.edCompras->validator()->validate(input, position), state);
        }

        // The user's amounts change the panel's sums at once.
        type(window.edDoacoes, QStringLiteral("1.000,50"));
        type(window.edBaixas, QStringLiteral("0,50"));
        QCOMPARE(window.lblEntradas->text(), QStringLiteral("1.300,50"));
        QCOMPARE(window.lblSaidas->text(), QStringLiteral("160,50"));
        QCOMPARE(window.lblEstoque->text(), QStringLiteral("1.140,00"));
        window.btnSalvar->click();
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages[0].text, QStringLiteral("Arquivo Gravado com Sucesso!"));
        stored.load(h.file(QStringLiteral("MODELO21_RJ.XML")));
        QCOMPARE(stored.text(0, u"DOACOES"), QStringLiteral("1000.50"));
        QCOMPARE(stored.text(0, u"SOMA_ENTRADAS"), QStringLiteral("1300.50"));
        QCOMPARE(stored.text(0, u"VALORES_ESTOQUE"), QStringLiteral("1140.00"));
        // The date is the last day of the chosen month, 03 of 2011, and the amount is written in
        // words.
        QCOMPARE(stored.text(0, u"VALOREXTENSO"),
                 QStringLiteral(u"Declaro que o estoque em 31/03/2011 de Material de Consumo, "
                                u"importa em R$ 1.140,00 ( UM MIL, CENTO E QUARENTA REAIS )"));
        window.btnImprimir->click();
        QCOMPARE(h.previews, QStringList{QStringLiteral(
                                 u"BENS EM ALMOXARIFADO - DEMONSTRATIVO MENSAL DAS OPERAÇÕES")});

        // A save that cannot be written leaves the row saved before.
        ReadOnlyFolder readOnly(h.data.path());
        if (!readOnly.ok)
            QSKIP("nothing here stops a write to a folder");
        // This amount is typed but cannot be saved, so the stored purchases stay at 100.00.
        type(window.edCompras, QStringLiteral("5,00"));
        window.btnSalvar->click();
        QCOMPARE(h.messages.last().text,
                 QStringLiteral(u"Ocorreu um erro na gravação. Tente Novamente!"));
        // This window's error title is in mixed case, unlike model 17's all-capital saved-message
        // title.
        QCOMPARE(h.messages.last().title, QStringLiteral(u"Atenção"));
        stored.load(h.file(QStringLiteral("MODELO21_RJ.XML")));
        QCOMPARE(stored.text(0, u"COMPRAS"), QStringLiteral("100.00"));
        // Choosing a type again cannot replace it either, and says so.
        window.rbAmbos->click();
        QCOMPARE(h.messages.last().text,
                 QStringLiteral(u"Ocorreu um erro na gravação. Tente Novamente!"));
        stored.load(h.file(QStringLiteral("MODELO21_RJ.XML")));
        QCOMPARE(stored.text(0, u"DOACOES"), QStringLiteral("1000.50"));
    }
};

QTEST_MAIN(InventoryWindowsTest)
#include "tst_inventorywindows.moc"
