// The account search and the link tree: the text search condition (typed text only as bound
// values), the entity rule of the accounts, the remembered account and the order by title,
// the tree built from rows in any order, its group nodes, PEGA and "&Confirmar".

#include "WindowHarness.h"
#include "frames/GridView.h"
#include "mapping/AccountSearch.h"
#include "mapping/LinkTree.h"
#include "mapping/SearchCondition.h"
#include "mapping/gui/TFrmPesquisaVinculo.h"
#include "mapping/gui/TFrmpesqconta.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace sigfis;
using namespace sigfis::gui;
using namespace sigfis::mapping;
using sigfis::test::WindowHarness;

namespace {

// Every bound value is read as a QString. std::get throws std::bad_variant_access on any other
// alternative, and that fails the test.
QStringList texts(const SqlParams& params)
{
    QStringList all;
    for (const SqlParam& p : params)
        all << std::get<QString>(p.value());
    return all;
}

QStringList accounts(const QList<AccountRow>& rows)
{
    QStringList all;
    for (const AccountRow& r : rows)
        all << r.CONTA;
    return all;
}

// Entity codes 1, 12, 2 and 21 test the starts-with entity rule. The doubled quote in SQL stores
// 10XA'B. '10%A' and 10XA'B check that typed % and ' are searched as themselves. SALDO is given
// only for 1001 and 1002-X, and 1002-X's is negative.
void insertAccounts(WindowHarness& h)
{
    h.db.run({
        QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, RECUR, SALDO) VALUES "
                       "('1001', 1, '001', 'C RECURSO', 1234.5)"),
        QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, RECUR, SALDO) VALUES "
                       "('1002-X', 1, '104', 'A RECURSO', -12)"),
        QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, RECUR) VALUES "
                       "('2001', 12, '001', 'B RECURSO')"),
        QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, RECUR) VALUES "
                       "('3001', 2, '001', 'D RECURSO')"),
        QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, RECUR) VALUES "
                       "('10%A', 21, '001', 'E RECURSO')"),
        QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, RECUR) VALUES "
                       "('10XA''B', 21, '001', 'F RECURSO')"),
    });
}

// VINGRUPO rows are code and name. VINCODIGO rows are group, code and name. Only 001.010 (through
// DESDIS) and 003.010 (through DESCON) are referenced, and these two are the used links that
// searchLinks returns with true.
void insertLinks(WindowHarness& h)
{
    // Inserted out of order; group 002 has no name row of its own.
    h.db.run({
        QStringLiteral("INSERT INTO VINGRUPO VALUES ('003', 'SAUDE')"),
        QStringLiteral("INSERT INTO VINGRUPO VALUES ('001', 'EDUCACAO')"),
        QStringLiteral("INSERT INTO VINCODIGO VALUES ('003', '010', 'SUS FUNDO')"),
        QStringLiteral("INSERT INTO VINCODIGO VALUES ('001', '020', 'FUNDEB 40')"),
        QStringLiteral("INSERT INTO VINCODIGO VALUES ('001', '010', 'FUNDEB 60')"),
        QStringLiteral("INSERT INTO VINCODIGO VALUES ('002', '001', 'SEM GRUPO')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, VINGRUPO, VINCODIGO) VALUES (1, '001', '010')"),
        QStringLiteral(
            "INSERT INTO DESCON (CONTA, VINGRUPO, VINCODIGO) VALUES ('9', '003', '010')"),
    });
}

// A link name as wide as its column (100).
QString longLinkName()
{
    // "FUNDO " repeated 15 times is 90 characters, and "MUNICIPAL." adds 10, giving 100.
    return QStringLiteral("FUNDO ").repeated(15) + QStringLiteral("MUNICIPAL.");
}

} // namespace

class TestSearches : public QObject {
    Q_OBJECT

private slots:
    void searchCondition_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("values");
        // Each pattern is cast to its own length.
        auto piece = [](int width) {
            return QStringLiteral(" (Upper(F) like CAST(? AS VARCHAR(%1)) escape '\\')").arg(width);
        };
        QTest::newRow("one term") << "casa" << piece(5) << QStringList{"CASA%"};
        // The first term is a starts-with pattern. Later terms are wrapped in % on both sides and
        // keep their spaces: " rio " becomes "% RIO %", 7 characters.
        QTest::newRow("two terms") << "casa; rio " << piece(5) + " AND " + piece(7)
                                   << QStringList{"CASA%", "% RIO %"}; // the last term as typed
        QTest::newRow("trailing semicolon")
            << " casa ;" << piece(5) + " AND " + piece(2) << QStringList{"CASA%", "%%"};
        QTest::newRow("quote") << "d'agua" << piece(7) << QStringList{"D'AGUA%"};
        QTest::newRow("wildcards typed") << "10%_a\\" << piece(10) << QStringList{"10\\%\\_A\\\\%"};
        // Upper-casing is expected to change only "o" here. "ção" becomes "çãO%" of width 4.
        QTest::newRow("accents keep their case")
            << "ção" << piece(4) << QStringList{QStringLiteral(u"çãO%")};
    }

    void searchCondition()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sql);
        QFETCH(QStringList, values);
        const BoundCondition c = textSearchCondition(QStringLiteral("F"), typed);
        QCOMPARE(c.sql, sql);
        QCOMPARE(texts(c.params), values);
        // The typed text never appears in the SQL, because it is passed only as bound values.
        QVERIFY(!c.sql.contains(typed.trimmed()));
    }

    void accountStatement()
    {
        // Empty input gives the bare select with its trailing space and no WHERE.
        QCOMPARE(accountSearchStatement({}).sql, QStringLiteral("SELECT * FROM DESCON "));
        const BoundCondition all = accountSearchStatement(
            {QStringLiteral("1"), QStringLiteral("10;x"), QStringLiteral("001")});
        QCOMPARE(all.sql,
                 QStringLiteral("SELECT * FROM DESCON  WHERE  (Upper(DESCON.EMPRESA) like "
                                "CAST(? AS VARCHAR(2)) escape '\\') AND  (Upper(DESCON.CONTA) "
                                "like CAST(? AS VARCHAR(3)) escape '\\') AND  (Upper(DESCON.CONTA) "
                                "like CAST(? AS VARCHAR(3)) escape '\\') AND DESCON.BANCO = "
                                "CAST(? AS VARCHAR(3))"));
        // Entity "1" becomes "1%". Account "10;x" splits into "10%" and "%X%". The bank is bound
        // unchanged for an equality test.
        QCOMPARE(texts(all.params), (QStringList{"1%", "10%", "%X%", "001"}));
    }

    void accountSearchEntityRuleAndTerms()
    {
        WindowHarness h;
        insertAccounts(h);
        Connection& c = h.db.connection();
        // Entity 1 also finds entity 12 (a starts-with match on the code), ordered by RECUR.
        QCOMPARE(accounts(searchAccounts(c, {QStringLiteral("1"), {}, {}})),
                 (QStringList{"1002-X", "2001", "1001"}));
        // Entity "2%" matches 2 and 21, which gives RECUR D, E, F.
        QCOMPARE(accounts(searchAccounts(c, {QStringLiteral("2"), {}, {}})),
                 (QStringList{"3001", "10%A", "10XA'B"}));
        // "100%" and "%X%" must both hold. 10XA'B fails the first, and 1001 fails the second.
        QCOMPARE(accounts(searchAccounts(c, {{}, QStringLiteral("100;x"), {}})),
                 QStringList{"1002-X"});
        // The bank filter removes 1002-X, whose bank is 104.
        QCOMPARE(accounts(searchAccounts(c, {QStringLiteral("1"), {}, QStringLiteral("001")})),
                 (QStringList{"2001", "1001"}));
        // What the user types is searched for as itself.
        QCOMPARE(accounts(searchAccounts(c, {{}, QStringLiteral("10%"), {}})), QStringList{"10%A"});
        QCOMPARE(accounts(searchAccounts(c, {{}, QStringLiteral("10xa'"), {}})),
                 QStringList{"10XA'B"});
        // An injection-shaped text is only a value, so it matches nothing. Empty input returns all
        // six accounts.
        QVERIFY(searchAccounts(c, {{}, QStringLiteral("' OR 1=1 --"), {}}).isEmpty());
        QCOMPARE(searchAccounts(c, {}).size(), 6);
    }

    // Whatever its length against the column's, a typed text gives the matching rows or none,
    // never an engine error.
    void searchTextOfAnyLength_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // The row names imply widths of 12 for the account and 3 for the bank, and longLinkName
        // gives 100 for the link name.
        const QString account = QStringLiteral("123456789012");
        const QString link = longLinkName();
        // The accented text is cut to 200 characters, longer than every column here. It must give
        // no rows and no engine error.
        const QString accented = QString::fromUtf8("Ação São João çÇãÃõÕéÉ ").repeated(9).left(200);
        QTest::newRow("account of the column's width")
            << "account" << account << QStringList{account};
        QTest::newRow("account one longer") << "account" << account + "3" << QStringList{};
        QTest::newRow("account, 200 accented") << "account" << accented << QStringList{};
        // "1;" plus the account gives a second term "%123456789012%". It is 14 characters, wider
        // than the column, yet still matches.
        QTest::newRow("second term of the column's width")
            << "account"
            << "1;" + account << QStringList{account};
        QTest::newRow("bank of the column's width") << "bank"
                                                    << "237" << QStringList{account};
        QTest::newRow("bank of four characters") << "bank"
                                                 << "2370" << QStringList{};
        QTest::newRow("bank, 200 accented") << "bank" << accented << QStringList{};
        QTest::newRow("link of the column's width") << "link" << link << QStringList{"004.001"};
        QTest::newRow("link one longer") << "link" << link + "S" << QStringList{};
        QTest::newRow("link, 200 accented") << "link" << accented << QStringList{};
        // "f;" plus a 99-character tail gives a second term of 101 characters with its % signs,
        // and it still finds 004.001.
        QTest::newRow("link, second term of 99") << "link"
                                                 << "f;" + link.mid(1) << QStringList{"004.001"};
    }
    void searchTextOfAnyLength()
    {
        QFETCH(QString, search);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        WindowHarness h;
        insertAccounts(h);
        insertLinks(h);
        h.db.run({QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, RECUR) VALUES "
                                 "('123456789012', 3, '237', 'G RECURSO')"),
                  QStringLiteral("INSERT INTO VINGRUPO VALUES ('004', 'FUNDOS')"),
                  QStringLiteral("INSERT INTO VINCODIGO VALUES ('004', '001', '") + longLinkName() +
                      QStringLiteral("')")});
        Connection& c = h.db.connection();
        QStringList rows;
        if (search == u"link") {
            for (const LinkRow& r : searchLinks(c, typed, false))
                rows << r.VINGRUPO + u'.' + r.VINCODIGO;
        } else {
            // The bank is the third input field and the account text the second. Every row that is
            // not a link search goes through searchAccounts.
            const AccountSearchInput input = search == u"bank" ? AccountSearchInput{{}, {}, typed}
                                                               : AccountSearchInput{{}, typed, {}};
            rows = accounts(searchAccounts(c, input));
        }
        QCOMPARE(rows, found);
    }

    void accountWindow()
    {
        WindowHarness h;
        insertAccounts(h);
        // rememberedAccount is shared by every account window. It is reset before and after so no
        // other test sees a leftover account.
        rememberedAccount().reset();
        {
            TFrmpesqconta window(h.db.connection(), QStringLiteral("1"));
            window.show();
            QCOMPARE(window.windowTitle(), QStringLiteral("Pesquisa de contas"));
            // Entity "1" gives three rows in RECUR order: 1002-X, 2001, 1001.
            QCOMPARE(window.model()->rowCount(), 3);
            QCOMPARE(window.currentRow(), 0);
            // The balance is formatted with "." for thousands and "," for decimals. 2001 has no
            // SALDO, so it shows 0,00.
            QCOMPARE(window.model()->index(1, 6).data().toString(), QStringLiteral("0,00"));
            QCOMPARE(window.model()->index(2, 6).data().toString(), QStringLiteral("1.234,50"));
            QCOMPARE(window.model()->index(0, 6).data().toString(), QStringLiteral("-12,00"));
            QCOMPARE(window.model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
                     suiteColour(colours::lightYellow));
            QCOMPARE(window.model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(),
                     suiteColour(colours::listEven));
            // A title click orders by that column, ascending, first row current.
            window.grid()->setCurrentIndex(window.model()->index(2, 0));
            // Unlike the item consult, each click sorts ascending and makes row 0 current. That is
            // why clicking column 1 twice leaves the same order.
            window.sortByTitle(1);
            QCOMPARE(accounts(window.model()->rows()), (QStringList{"1001", "1002-X", "2001"}));
            QCOMPARE(window.currentRow(), 0);
            window.sortByTitle(1);
            QCOMPARE(accounts(window.model()->rows()), (QStringList{"1001", "1002-X", "2001"}));
            window.edBanco->setText(QStringLiteral("104"));
            window.btnProcurar->click();
            QCOMPARE(accounts(window.model()->rows()), QStringList{"1002-X"});
            window.edBanco->clear();
            // Searching again with an empty bank restores RECUR order, so row 1 is 2001. OK then
            // remembers 2001.
            window.btnProcurar->click();
            window.grid()->setCurrentIndex(window.model()->index(1, 0));
            window.btnOk->click();
            QCOMPARE(window.result(), int(QDialog::Accepted));
            QVERIFY(rememberedAccount() == std::optional<QString>(QStringLiteral("2001")));
        }
        // The next opening finds the remembered account.
        TFrmpesqconta again(h.db.connection(), QStringLiteral("1"));
        again.show();
        // The new window opens on the remembered account instead of row 0.
        QCOMPARE(again.currentAccount()->CONTA, QStringLiteral("2001"));
        again.btnCancela->click();
        QCOMPARE(again.result(), int(QDialog::Rejected));
        rememberedAccount().reset();
    }

    void chooseAccountFromAnotherWindow()
    {
        WindowHarness h;
        insertAccounts(h);
        rememberedAccount().reset();
        // chooseAccount shows the window modally. The handler selects row 2, which is 1001 in
        // RECUR order, and emits enterPressed, which is expected to accept it.
        test::onModal<TFrmpesqconta>([](TFrmpesqconta* w) {
            w->grid()->setCurrentIndex(w->model()->index(2, 0));
            emit w->grid()->enterPressed();
        });
        const auto chosen = chooseAccount(h.db.connection(), QStringLiteral("1"));
        QVERIFY(chosen);
        QCOMPARE(chosen->CONTA, QStringLiteral("1001"));
        // The returned row carries the full account, including the balance 1234.5 inserted for
        // 1001.
        QCOMPARE(chosen->SALDO, 1234.5);
        rememberedAccount().reset();
    }

    void treeFromRowsInAnyOrder()
    {
        const QList<LinkRow> shuffled = {
            {"003", "010", "SUS FUNDO", "SAUDE"},
            {"001", "020", "FUNDEB 40", "EDUCACAO"},
            {"002", "001", "SEM GRUPO", ""},
            {"001", "010", "FUNDEB 60", "EDUCACAO"},
        };
        QList<LinkRow> rows = shuffled;
        // After sorting, the order is 001.010, 001.020, 002.001, 003.010 whatever the input order.
        // The tree groups those rows.
        sortLinks(rows);
        const QList<LinkGroupNode> tree = buildLinkTree(rows);
        QCOMPARE(tree.size(), 3);
        QCOMPARE(tree[0].text, QStringLiteral("001   EDUCACAO"));
        QCOMPARE(tree[0].links, (QStringList{"001 010   FUNDEB 60", "001 020   FUNDEB 40"}));
        // Group 002 has an empty name, so its text is the code followed by three spaces.
        QCOMPARE(tree[1].text, QStringLiteral("002   "));
        QCOMPARE(tree[2].links, QStringList{"003 010   SUS FUNDO"});
        // rows holds indexes into the sorted list. The second link of group 001 is index 1, FUNDEB
        // 40.
        QCOMPARE(rows.at(tree[0].rows[1]).VINCODIGONOME, QStringLiteral("FUNDEB 40"));
        QVERIFY(buildLinkTree({}).isEmpty());

        // The group and link codes are expected to come from the leading codes of the two texts.
        // The name "X" does not have to match the rows.
        const auto choice = PEGA(QStringLiteral("001   EDUCACAO"), QStringLiteral("001 020   X"));
        QVERIFY(choice);
        QCOMPARE(choice->VINGRUPO, QStringLiteral("001"));
        QCOMPARE(choice->VINCODIGO, QStringLiteral("020"));
        QCOMPARE(locateLink(rows, *choice), 1);
    }

    void linkStatements()
    {
        WindowHarness h;
        insertLinks(h);
        auto codes = [](const QList<LinkRow>& rows) {
            QStringList all;
            for (const LinkRow& r : rows)
                all << r.VINGRUPO + u'.' + r.VINCODIGO;
            return all;
        };
        Connection& c = h.db.connection();
        // With true, only links referenced by DESDIS or DESCON are returned.
        QCOMPARE(codes(searchLinks(c, {}, true)), (QStringList{"001.010", "003.010"}));
        QCOMPARE(codes(searchLinks(c, {}, false)),
                 (QStringList{"001.010", "001.020", "002.001", "003.010"}));
        // The statement orders by names; the rows come in code order all the same.
        QCOMPARE(codes(searchLinks(c, QStringLiteral("fundeb"), true)),
                 (QStringList{"001.010", "001.020"}));
        // "F%" and "%40%" must both match, which leaves only FUNDEB 40.
        QCOMPARE(codes(searchLinks(c, QStringLiteral("f;40"), false)), QStringList{"001.020"});
        // "%" is searched as a literal character, so nothing matches.
        QVERIFY(searchLinks(c, QStringLiteral("%"), false).isEmpty());
    }

    void linkWindow()
    {
        WindowHarness h;
        insertLinks(h);
        TFrmPesquisaVinculo window(h.db.connection());
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral(u"Pesquisa de Vínculos"));
        // The box starts checked, so only groups 001 and 003, which hold used links, appear.
        QVERIFY(window.chkSomenteUsados->isChecked());
        QCOMPARE(window.tree->topLevelItemCount(), 2);
        QTreeWidgetItem* education = window.tree->topLevelItem(0);
        QCOMPARE(education->text(0), QStringLiteral("001   EDUCACAO"));
        QVERIFY(education->isExpanded());
        QVERIFY(education->data(0, TFrmPesquisaVinculo::GroupRole).toBool());

        window.chkSomenteUsados->setChecked(false);
        QCOMPARE(window.tree->topLevelItemCount(), 3);
        education = window.tree->topLevelItem(0);
        QCOMPARE(education->childCount(), 2);

        // A click on a group selects its first link, which PEGA locates.
        const QRect groupRect = window.tree->visualItemRect(education);
        // Clicking a group moves the current item to its first link, so currentLink always names a
        // link and not a group.
        QTest::mouseClick(window.tree->viewport(), Qt::LeftButton, {}, groupRect.center());
        QCOMPARE(window.tree->currentItem(), education->child(0));
        QVERIFY(window.currentLink());
        QCOMPARE(window.currentLink()->VINCODIGO, QStringLiteral("010"));
        window.tree->setCurrentItem(education->child(1));
        QCOMPARE(window.currentLink()->VINCODIGONOME, QStringLiteral("FUNDEB 40"));

        // A search with no match leaves the tree empty; "&Confirmar" asks for a choice.
        window.edPesquisa->setText(QStringLiteral("nada disso"));
        window.btnPesquisar->click();
        QCOMPARE(window.tree->topLevelItemCount(), 0);
        h.messages.clear();
        // With no link chosen, Confirmar shows one warning and keeps the window open.
        window.btnConfirmar->click();
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages.first().title, QStringLiteral(u"Atenção"));
        QCOMPARE(h.messages.first().text,
                 QStringLiteral(u"Clique duas vezes sobre o grupo e escolha o vínculo!"));
        QVERIFY(window.isVisible());

        window.edPesquisa->setText(QStringLiteral("sus"));
        // Return in the search box runs the search just as the button does.
        QTest::keyClick(window.edPesquisa, Qt::Key_Return);
        QCOMPARE(window.tree->topLevelItemCount(), 1);
        window.tree->setCurrentItem(window.tree->topLevelItem(0)->child(0));
        window.btnConfirmar->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(window.currentLink()->VINGRUPO, QStringLiteral("003"));
    }
};

QTEST_MAIN(TestSearches)
#include "tst_searches.moc"
