// The court's item consults of the main menu (revenue and expense), their search box over a
// file read again only when it changed, and the main menu items that open every mapping window
// on a workspace as the program finds it.

#include "WindowHarness.h"
#include "app/IniFile.h"
#include "app/Tdm.h"
#include "app/UserRegistry.h"
#include "frames/GridView.h"
#include "frames/TableModel.h"
#include "mapping/gui/TFFonte.h"
#include "mapping/gui/TFLReceita.h"
#include "mapping/gui/TFM9.h"
#include "mapping/gui/TFSIGFISEntidade.h"
#include "mapping/gui/TFSigfisUnidade.h"
#include "shell/TFrmPrincipalRJ.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

using namespace sigfis;
using namespace sigfis::gui;
using sigfis::test::onModal;
using sigfis::test::WindowHarness;

namespace {

// Reads the display text of column 0 in each row, top to bottom, so the assertions compare the
// codes in the order the grid shows them. A model with no rows gives an empty list.
QStringList codes(const TableModel* model)
{
    QStringList list;
    for (int r = 0; r < model->rowCount(); ++r)
        list << model->index(r, 0).data().toString();
    return list;
}

// A UserRegistry whose read gives a value-initialised RegistryValues, so the main window is built
// without stored user values.
class NoRegistry : public UserRegistry {
public:
    RegistryValues read() const override { return {}; }
};

} // namespace

class TestItemWindows : public QObject {
    Q_OBJECT

private slots:
    void revenueConsult()
    {
        WindowHarness h;
        // Each line is year|code|name|flag. The 2007 row is expected to be missing from the list.
        // The code with an apostrophe checks that a quote inside the data is listed and can be
        // searched for like any other character.
        h.writeItems(reference::ESP_RECEITA,
                     {"2008|11000000|RECEITA TRIBUTARIA|0", "2008|11120200|IPTU|1",
                      "2008|11120800|ITBI|1", "2008|11130500|ISS|1", "2007|11120299|ANTIGO|1",
                      "2008|1112'700|COM APOSTROFO|1"});
        // The same window class serves both consults. Only the description passed here differs,
        // and expenseConsult passes the expense one.
        TFLReceita window(h.context(), mapping::revenueItemConsult());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral(u"SIGFIS - Especificação Receita"));
        QCOMPARE(window.headingLabel()->text(), QStringLiteral("ITENS DE RECEITA TCE - RJ"));
        QCOMPARE(window.searchBox()->toolTip(),
                 QStringLiteral("(Digite o Código para Localizar o Item)"));
        QCOMPARE(window.model()->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral(u"LANÇ."));
        // Five rows, because the 2007 line is dropped. The codes are in text order: "'" sorts
        // before "0", so "1112'700" falls between "11000000" and "11120200".
        QCOMPARE(codes(window.model()),
                 (QStringList{"11000000", "1112'700", "11120200", "11120800", "11130500"}));
        QCOMPARE(window.statusLabel()->text(), QStringLiteral("5 Registro Encontrados"));
        // Row 0 and row 1 are expected to use different colour pairs. Row 0 has teal behind
        // light-yellow text, and row 1 has the even-row colour.
        QCOMPARE(window.model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
                 suiteColour(colours::teal));
        QCOMPARE(window.model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(),
                 suiteColour(colours::lightYellow));
        QCOMPARE(window.model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(),
                 suiteColour(colours::listEven));

        // keyClicks appends to the box, and each keystroke filters on code prefix. "1112" keeps
        // three codes. Adding "'" leaves "1112'" in the box, and only "1112'700" starts with that.
        QTest::keyClicks(window.searchBox(), QStringLiteral("1112"));
        QCOMPARE(codes(window.model()), (QStringList{"1112'700", "11120200", "11120800"}));
        QCOMPARE(window.statusLabel()->text(), QStringLiteral("3 Registro Encontrados"));
        QTest::keyClicks(window.searchBox(), QStringLiteral("'"));
        QCOMPARE(codes(window.model()), QStringList{"1112'700"});
        window.searchBox()->clear();
        // "%" is matched as a literal character, not as a wildcard, so no code matches and the
        // list is empty.
        QTest::keyClicks(window.searchBox(), QStringLiteral("%"));
        QCOMPARE(window.model()->rowCount(), 0);
        // Every keystroke looked at the file; none of them parsed it again.
        QCOMPARE(h.cache.parseCount(), 1);

        // A newer file is used at the next keystroke.
        h.writeItems(reference::ESP_RECEITA, {"2008|11120200|IPTU NOVO|1"});
        // The rewritten file is dated 60 seconds ahead. That way its modification time surely
        // differs from the one read at the first parse, even when both writes fall inside the file
        // system's time resolution.
        QFile file(h.refbasFile(reference::ESP_RECEITA));
        // QFileDevice::setFileTime needs an open file, which is why the file is opened only to
        // change its date.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
        file.close();
        // Clearing the box counts as the next keystroke. The newer file's single row replaces the
        // list, and the parse count rises from 1 to 2.
        window.searchBox()->clear();
        QCOMPARE(codes(window.model()), QStringList{"11120200"});
        QCOMPARE(window.model()->index(0, 1).data().toString(), QStringLiteral("IPTU NOVO"));
        QCOMPARE(h.cache.parseCount(), 2);

        // Not a lookup: Enter does not close the consult; "&OK" does.
        QTest::keyClick(window.grid(), Qt::Key_Return);
        QVERIFY(window.isVisible());
        window.okButton()->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void expenseConsult()
    {
        WindowHarness h;
        // Expense lines have no year field: code|name|flag. The revenue file gets a 33000000 row
        // so that a consult reading the wrong file would show an extra code.
        h.writeItems(reference::ESP_DESPESA,
                     {"33903000|MATERIAL DE CONSUMO|1", "31900000|APLICACOES DIRETAS|0",
                      "33903900|SERVICOS DE TERCEIROS|1"});
        h.writeItems(reference::ESP_RECEITA, {"2007|33000000|NAO E DESPESA|1"});
        TFLReceita window(h.context(), mapping::expenseItemConsult());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral(u"SIGFIS - Especificação Despesa"));
        QCOMPARE(window.headingLabel()->text(), QStringLiteral("ITENS DE DESPESA TCE - RJ"));
        // The codes come in ascending order. 31900000 is still listed even though its last field
        // is 0.
        QCOMPARE(codes(window.model()), (QStringList{"31900000", "33903000", "33903900"}));
        QTest::keyClicks(window.searchBox(), QStringLiteral("339039"));
        QCOMPARE(codes(window.model()), QStringList{"33903900"});

        // A title click sorts by that column; on the code, which the list came ordered by,
        // the first click sorts descending.
        window.searchBox()->clear();
        // Column 0 already holds ascending codes, so the first click reverses it. Column 1 then
        // sorts by name: APLICACOES, MATERIAL, SERVICOS.
        window.sortByTitle(0);
        QCOMPARE(codes(window.model()), (QStringList{"33903900", "33903000", "31900000"}));
        window.sortByTitle(1);
        QCOMPARE(codes(window.model()), (QStringList{"31900000", "33903000", "33903900"}));
        // The filter on "3390" keeps the name order chosen by the last title click.
        QTest::keyClicks(window.searchBox(), QStringLiteral("3390"));
        QCOMPARE(codes(window.model()), (QStringList{"33903000", "33903900"}));
    }

    void menuItemsOpenTheirWindows()
    {
        // A workspace as the program finds it: the settings file, the year's database in its
        // folder, the REFBAS folder beside it.
        QTemporaryDir workspace;
        // The trailing slash matters because this string is saved as Caminho_Base_Dados. The year
        // folder ARQ2011 and REFBAS are created inside it.
        const QString base = workspace.filePath(QStringLiteral("VESK_8")) + QLatin1Char('/');
        QVERIFY(QDir().mkpath(base + QStringLiteral("ARQ2011")));
        QVERIFY(QDir().mkpath(base + QStringLiteral("REFBAS")));
        const QString database = base + QStringLiteral("ARQ2011/VESK2011.FDB");
        // The database is a copy of the suite template, given owner read and write permission so
        // the inserts below can be made.
        QVERIFY(QFile::copy(test::suiteTemplatePath(), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        {
            ConnectionOptions options;
            options.database = database;
            Connection c = Connection::attach(options);
            // The year '2011' here matches the Ano written to the settings file. The block closes
            // the connection before the main window's data module opens the same file.
            c.execute(QStringLiteral("INSERT INTO CADCLI (MEXER, CLNT1) VALUES ('2011', 'X')"));
            c.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'P')"));
            c.close();
        }
        IniFile ini;
        ini.setValue(u"VESK", u"Ano", QStringLiteral("2011"));
        ini.setValue(u"VESK", u"Caminho_Base_Dados", base);
        const QString settings = workspace.filePath(QStringLiteral("vesk.ini"));
        ini.save(settings);

        UserMessages messages;
        // Messages are collected instead of shown. The handler is cleared at the end so later code
        // gets the default behaviour back.
        UserDialogs::setMessageHandler([&](QWidget*, const UserMessage& m) { messages << m; });
        PathContext context;
        context.settingsFile = settings;
        Tdm dm(context);
        NoRegistry registry;
        TFrmPrincipalRJ main(dm, registry);
        main.show();

        struct Item {
            const char16_t* menu;
            const char16_t* caption;
            const char16_t* opens;
        };
        // The menu titles keep their trailing spaces because they are compared exactly. Both TCE
        // consults are expected to open TFLReceita.
        const QList<Item> items{
            {u"Relacionamento das Tabelas     ",
             u"Relacionamento das Entidades Contábeis (VESK - SIGFIS)", u"TFSIGFISEntidade"},
            {u"Relacionamento das Tabelas     ",
             u"Relacionamento das Unidades Orçamentárias (VESK - SIGFIS)", u"TFSigfisUnidade"},
            {u"Relacionamento das Tabelas     ",
             u"Relacionamento das Fontes de Recurso (VESK - SIGFIS)", u"TFFonte"},
            {u"Relacionamento das Tabelas     ", u"Relacionamento da Receita Orçamentária",
             u"TFM9"},
            {u"Tabelas do TCE     ", u"Consulta Tabela de Itens de Receita", u"TFLReceita"},
            {u"Tabelas do TCE     ", u"Consulta Tabela de Itens de Despesa", u"TFLReceita"},
        };
        for (const Item& item : items) {
            QAction* action = nullptr;
            // Each top-level menu whose text matches exactly and which has a submenu is searched
            // for the caption. A later match would replace an earlier one.
            for (QAction* menu : main.menuBar()->actions()) {
                if (menu->text() != QString::fromUtf16(item.menu) || !menu->menu())
                    continue;
                for (QAction* a : menu->menu()->actions()) {
                    if (a->text() == QString::fromUtf16(item.caption))
                        action = a;
                }
            }
            // A missing action fails with the caption named in the message.
            QVERIFY2(action, qPrintable(QString::fromUtf16(item.caption)));
            QString opened;
            // The handler must be installed before trigger, because the dialog runs modally. It
            // records the class name and rejects the dialog so trigger can return.
            onModal<QDialog>([&](QDialog* window) {
                opened = QString::fromLatin1(window->metaObject()->className());
                window->reject();
            });
            action->trigger();
            // className includes the namespace, so the expected name is prefixed with
            // "sigfis::gui::".
            QCOMPARE(opened, QStringLiteral("sigfis::gui::") + QString::fromUtf16(item.opens));
        }
        UserDialogs::setMessageHandler({});
    }
};

QTEST_MAIN(TestItemWindows)
#include "tst_itemwindows.moc"
