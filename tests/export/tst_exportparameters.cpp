/*
 * Tests the checks on the export form and the reporting period built from a month item and a year.
 * valid() fills every field so that checkParameters finds nothing wrong. Each row of
 * checksInFormOrder breaks one field of that set and expects a set message, icon and focus field;
 * the "all" row breaks them all to show which check comes first. The period tests trace month
 * items and years to quoted first and last days, leap February included, and bad items to an
 * AppError.
 */
#include "app/AppError.h"
#include "export/ExportParameters.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;

// Needed so that ParameterField can serve as a QTest data column; without it addColumn and QFETCH
// of that type do not compile.
Q_DECLARE_METATYPE(sigfis::ParameterField)

class TestExportParameters : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The baseline that passes every check: the output folder is the existing temporary dir with a
    // trailing slash, and entity 2 comes with a destination unit.
    ExportParameters valid() const
    {
        ExportParameters p;
        p.monthItem = QStringLiteral(u"03 - Março");
        p.responsibleName = QStringLiteral("JOAO");
        p.cpf = QStringLiteral("12345678909");
        p.outputFolder = dir_.path() + QLatin1Char('/');
        p.entity = QStringLiteral("2");
        p.destination = QStringLiteral("01");
        p.managingUnit = QStringLiteral("1234");
        return p;
    }

private Q_SLOTS:
    void checksInFormOrder_data()
    {
        QTest::addColumn<QString>("breakWhat");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ParameterField>("focus");
        QTest::addColumn<int>("icon");
        // The icons are kept as ints so that rows can be compared with int(result->message.icon).
        const int info = int(UserMessage::Icon::Information);
        const int warn = int(UserMessage::Icon::Warning);
        QTest::newRow("month") << "month" << QStringLiteral(u"Escolha o Mês de Referência!")
                               << ParameterField::Month << info;
        QTest::newRow("name") << "name"
                              << QStringLiteral(
                                     u"O Campo Nome do Responsável não pode Ficar em Branco!")
                              << ParameterField::ResponsibleName << info;
        QTest::newRow("cpf") << "cpf"
                             << QStringLiteral(
                                    u"O Campo CPF do Responsável não pode Ficar em Branco!")
                             << ParameterField::Cpf << info;
        // The folder and the managing unit are the two checks that warn; the rest only inform.
        QTest::newRow("folder") << "folder"
                                << QStringLiteral(u"Local onde o Arquivo será gerado Inexistente!")
                                << ParameterField::OutputFolder << warn;
        QTest::newRow("entity") << "entity" << QStringLiteral(u"Escolha uma Entidade Contábil!")
                                << ParameterField::Entity << info;
        // An entity with text after the number, here "2 OR 1=1", fails even though it is not
        // empty.
        QTest::newRow("entity not a number")
            << "entity-text" << QStringLiteral(u"A Entidade Contábil deve ser um número inteiro!")
            << ParameterField::Entity << info;
        QTest::newRow("destination")
            << "destination" << QStringLiteral(u"Escolha uma Unidade de Destino!")
            << ParameterField::Destination << info;
        QTest::newRow("unit") << "unit" << managingUnitWarning().text
                              << ParameterField::ManagingUnit << warn;
        // Several faults at once: the first in the form's order wins.
        QTest::newRow("all") << "all" << QStringLiteral(u"Escolha o Mês de Referência!")
                             << ParameterField::Month << info;
    }
    void checksInFormOrder()
    {
        QFETCH(QString, breakWhat);
        QFETCH(QString, text);
        QFETCH(ParameterField, focus);
        QFETCH(int, icon);
        ExportParameters p = valid();
        // "all" breaks every field except the entity-text case, which would only overwrite the
        // entity already cleared.
        const bool all = breakWhat == QLatin1String("all");
        if (all || breakWhat == QLatin1String("month"))
            p.monthItem.clear();
        if (all || breakWhat == QLatin1String("name"))
            p.responsibleName.clear();
        if (all || breakWhat == QLatin1String("cpf"))
            p.cpf.clear();
        // A subfolder of the temporary dir that is never created, so the folder check fails while
        // the path stays well formed.
        if (all || breakWhat == QLatin1String("folder"))
            p.outputFolder = dir_.path() + "/missing/";
        if (all || breakWhat == QLatin1String("entity"))
            p.entity.clear();
        if (breakWhat == QLatin1String("entity-text"))
            p.entity = QStringLiteral("2 OR 1=1");
        if (all || breakWhat == QLatin1String("destination"))
            p.destination.clear();
        if (all || breakWhat == QLatin1String("unit"))
            p.managingUnit.clear();

        // An empty optional means that no check failed; a value carries the message, the focus
        // field and whether the folder dialog opens.
        const auto result = checkParameters(p);
        QVERIFY(result.has_value());
        QCOMPARE(result->message.text, text);
        QCOMPARE(result->message.title, QStringLiteral(u"Atenção"));
        QCOMPARE(int(result->message.icon), icon);
        QCOMPARE(result->focus, focus);
        // Only a problem with the output folder opens the folder dialog.
        QCOMPARE(result->opensFolderDialog, focus == ParameterField::OutputFolder);
    }

    void validParametersPass()
    {
        QVERIFY(!checkParameters(valid()).has_value());
        // A value of spaces is not empty; entity 1 needs no destination.
        ExportParameters p = valid();
        // Two spaces still count as a name.
        p.responsibleName = QStringLiteral("  ");
        p.entity = QStringLiteral("1");
        p.destination.clear();
        QVERIFY(!checkParameters(p).has_value());
    }

    void period_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("fim");
        // Both ends are quoted and written dd.MM.yyyy, so March 2011 runs from '01.03.2011' to
        // '31.03.2011'.
        QTest::newRow("march") << QStringLiteral(u"03 - Março") << "2011"
                               << "'01.03.2011'"
                               << "'31.03.2011'";
        // 2012 is a leap year, so its February ends on the 29th, against the 28th for 2011 in the
        // next row.
        QTest::newRow("leap february") << "02 - Fevereiro"
                                       << "2012"
                                       << "'01.02.2012'"
                                       << "'29.02.2012'";
        QTest::newRow("february") << "02 - Fevereiro"
                                  << "2011"
                                  << "'01.02.2011'"
                                  << "'28.02.2011'";
        QTest::newRow("december") << "12 - Dezembro"
                                  << "2011"
                                  << "'01.12.2011'"
                                  << "'31.12.2011'";
    }
    void period()
    {
        QFETCH(QString, item);
        QFETCH(QString, year);
        QFETCH(QString, ini);
        QFETCH(QString, fim);
        const Period p = periodOf(item, year);
        QCOMPARE(p.SDtIni, ini);
        QCOMPARE(p.SDtFim, fim);
        QCOMPARE(p.SDtFim.mid(7, 4), year); // characters 8 to 11 are the year
        // fim.mid(1, 10) drops the quotes, so "'31.03.2011'" becomes "31.03.2011" and matches the
        // QDate in p.last.
        QCOMPARE(p.last.toString(QStringLiteral("dd.MM.yyyy")), fim.mid(1, 10));
    }

    void periodRefusesBadMonth()
    {
        // Month 13 and an item with no number at all are both refused by a throw, not by a default
        // period.
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 periodOf(QStringLiteral("13 - ?"), QStringLiteral("2011")));
        QVERIFY_THROWS_EXCEPTION(AppError, periodOf(QStringLiteral("xx"), QStringLiteral("2011")));
    }
};

QTEST_GUILESS_MAIN(TestExportParameters)
#include "tst_exportparameters.moc"
