// The report context of the annex list, the entity and signer lookups and the template copies.

#include "SuiteDatabase.h"
#include "reports/models/AnnexList.h"
#include "reports/models/Model5.h"
#include "reports/models/ReportContext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;
using sigfis::test::SuiteDatabase;

namespace {

// Opening with WriteOnly empties an existing file first, so templateCopies can overwrite both the
// template and the user's copy. A failed open is recorded through QVERIFY and returns only from
// this helper: the calling test keeps running, and its later reads of the file fail in turn.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as an empty array. A comparison against expected contents
// then fails cleanly instead of the test stopping.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Seeds one installation row in CADCLI for year 2011, pointing at entity 1, and two entities.
// Entity 1 has MNOME 'N' and entity 2 has MNOME 'T'. It also adds four signers: three of entity 1
// and one of entity 2. The entity, signer and list tests all read these rows, and each calls it on
// a fresh database.
void addEntitiesAndSigners(SuiteDatabase& db)
{
    // Every statement goes to the suite database in one call, in the listed order. The order
    // matters for the duplicate accountant: codes 1 and 3 share entity, TIPO_RELAT and TIPO_RESP,
    // and the signer test expects code 1.
    db.run(
        {QStringLiteral(u"INSERT INTO CADCLI (MEXER, CLNT1, ENDERE, CID, EMPRESA) VALUES "
                        u"('2011', 'PREFEITURA MUNICIPAL DE TESTE', 'RUA DA MATRIZ, 10', "
                        u"'SÃO JOÃO DA SERRA', 1)"),
         QStringLiteral(u"INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, ENDERECO, CGC) VALUES "
                        u"(1, 'PREFEITURA', 'N', 'ENDEREÇO DA PREFEITURA', '11.111.111/0001-11')"),
         QStringLiteral(u"INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, ENDERECO, CGC) VALUES "
                        u"(2, 'CÂMARA MUNICIPAL', 'T', 'PRAÇA DA CÂMARA, 1', "
                        u"'22.222.222/0001-22')"),
         QStringLiteral(u"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, MATRICULA, CARGO, "
                        u"TIPO_RELAT, TIPO_RESP) VALUES (1, 1, 'ANA CONTADORA', '101', "
                        u"'CONTADORA', 'ELABORADO', 'CONTADOR')"),
         QStringLiteral(u"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, MATRICULA, CARGO, "
                        u"TIPO_RELAT, TIPO_RESP) VALUES (1, 2, 'SÉRGIO SECRETÁRIO', '102', "
                        u"'SECRETÁRIO', 'CONFERIDO', 'SECRETÁRIO DE FINANÇAS')"),
         // A second accountant of the same entity: the first one the database returns wins.
         QStringLiteral(u"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, MATRICULA, CARGO, "
                        u"TIPO_RELAT, TIPO_RESP) VALUES (1, 3, 'OUTRA CONTADORA', '103', "
                        u"'CONTADORA', 'ELABORADO', 'CONTADOR')"),
         QStringLiteral(u"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, MATRICULA, CARGO, "
                        u"TIPO_RELAT, TIPO_RESP) VALUES (2, 4, 'CARLA DA CÂMARA', '201', "
                        u"'CONTADORA DA CÂMARA', 'ELABORADO', 'CONTADOR')")});
}

} // namespace

// Each slot that reads the database builds its own SuiteDatabase. Data-driven rows therefore never
// see rows inserted by another slot or another data row.
class ReportContextTest : public QObject {
    Q_OBJECT
private slots:
    // The month may be a bare two-digit number or a list item such as "04 - Abril", whose leading
    // number is what counts. The February rows pin the leap rules: 2012 and 2000 get 29 days,
    // while 1900, a century year not divisible by 400, gets 28. An empty month leaves all three
    // period strings empty.
    void periodValues_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("fimBr");
        QTest::newRow("march") << "2011"
                               << "03"
                               << "01.03.2011"
                               << "31.03.2011"
                               << "31/03/2011";
        QTest::newRow("april, from a list item")
            << "2011" << QString::fromUtf8("04 - Abril") << "01.04.2011"
            << "30.04.2011"
            << "30/04/2011";
        QTest::newRow("february") << "2011"
                                  << "02"
                                  << "01.02.2011"
                                  << "28.02.2011"
                                  << "28/02/2011";
        QTest::newRow("february of a leap year") << "2012"
                                                 << "02"
                                                 << "01.02.2012"
                                                 << "29.02.2012"
                                                 << "29/02/2012";
        QTest::newRow("2000 is a leap year") << "2000"
                                             << "02"
                                             << "01.02.2000"
                                             << "29.02.2000"
                                             << "29/02/2000";
        QTest::newRow("1900 is not") << "1900"
                                     << "02"
                                     << "01.02.1900"
                                     << "28.02.1900"
                                     << "28/02/1900";
        QTest::newRow("december rolls into january") << "2011"
                                                     << "12"
                                                     << "01.12.2011"
                                                     << "31.12.2011"
                                                     << "31/12/2011";
        QTest::newRow("no month") << "2011"
                                  << ""
                                  << ""
                                  << ""
                                  << "";
    }
    // The entity passed to reportContextFor (3 here) must come back unchanged in
    // EntidadeRelatorio. The period end is also expected as DataRef in its slash form, for example
    // "31/03/2011".
    void periodValues()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, ini);
        QFETCH(QString, fim);
        QFETCH(QString, fimBr);
        const ReportContext context = reportContextFor(year, month, 3);
        QCOMPARE(context.AnoATUAL, year);
        QCOMPARE(context.EntidadeRelatorio, 3);
        QCOMPARE(context.PeriodoIni, ini);
        QCOMPARE(context.PeriodoFim, fim);
        QCOMPARE(context.PeriodoFimBr, fimBr);
        QCOMPARE(context.DataRef, fimBr);
        // The copy is needed because replace changes the string in place, and ini is compared
        // again below. For example, "01.03.2011" becomes "01/03/2011", and an empty ini stays
        // empty.
        QCOMPARE(context.PeriodoIniBr, QString(ini).replace(u'.', u'/'));
        // DataJan and DataDez always span the whole year, even in the "no month" row where the
        // period itself is empty.
        QCOMPARE(context.DataJan, QStringLiteral("01.01.") + year);
        QCOMPARE(context.DataDez, QStringLiteral("31.12.") + year);
        // periodStart and periodEnd are checked only when a month was given. With no month there
        // is no date to parse, so those rows stop here.
        if (!ini.isEmpty()) {
            // Both dates are formatted back as "dd.MM.yyyy" so they can be compared with the
            // string columns. This ties the QDate accessors to the same values as PeriodoIni and
            // PeriodoFim.
            QCOMPARE(context.periodEnd().toString(QStringLiteral("dd.MM.yyyy")), fim);
            QCOMPARE(context.periodStart().toString(QStringLiteral("dd.MM.yyyy")), ini);
        }
    }

    // Month items are "NN - Name" with a two-digit, zero-padded number. entityFromListItem reads
    // the leading number of an item, and an empty item counts as entity 0.
    void lists()
    {
        const QStringList months = monthListItems();
        QCOMPARE(months.size(), 12);
        QCOMPARE(months.first(), QStringLiteral("01 - Janeiro"));
        QCOMPARE(months[2], QStringLiteral(u"03 - Março"));
        QCOMPARE(months.last(), QStringLiteral("12 - Dezembro"));
        QCOMPARE(entityFromListItem(QStringLiteral("00 - CONSOLIDADO")), 0);
        QCOMPARE(entityFromListItem(QStringLiteral("07 - FUNDO")), 7);
        QCOMPARE(entityFromListItem(QStringLiteral("12 - CÂMARA")), 12);
        QCOMPARE(entityFromListItem(QString()), 0);

        SuiteDatabase db;
        addEntitiesAndSigners(db);
        // The consolidated item "00" comes first, followed by one item per TABEMPRESA row,
        // numbered with two digits and named by NOME. The installation row's own name (CLNT1) does
        // not appear.
        QCOMPARE(entityListItems(db.connection()),
                 QStringList({QStringLiteral("00 - CONSOLIDADO"), QStringLiteral("01 - PREFEITURA"),
                              QStringLiteral(u"02 - CÂMARA MUNICIPAL")}));
        // The current year is the MEXER of the CADCLI row, returned as text.
        QCOMPARE(currentYear(db.connection()), QStringLiteral("2011"));
    }

    // The city row keeps entity 2 to show that CIDADE ignores MNOME and is always the CADCLI CID.
    // Entities 0 and 99 have no own data, so they fall back to the installation's name. A field
    // name the lookup does not know gives an empty string.
    void entityFields_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("entity");
        QTest::addColumn<QString>("expected");
        // MNOME 'T': the entity's own name, address and CNPJ.
        QTest::newRow("own name") << "NOME" << 2 << QString::fromUtf8("CÂMARA MUNICIPAL");
        QTest::newRow("own address") << "ENDERECO" << 2 << QString::fromUtf8("PRAÇA DA CÂMARA, 1");
        QTest::newRow("own CNPJ") << "CNPJ" << 2 << "22.222.222/0001-22";
        QTest::newRow("city is always the installation's")
            << "CIDADE" << 2 << QString::fromUtf8("SÃO JOÃO DA SERRA");
        // Otherwise the installation's name and address and no CNPJ.
        QTest::newRow("installation's name") << "NOME" << 1 << "PREFEITURA MUNICIPAL DE TESTE";
        QTest::newRow("installation's address") << "ENDERECO" << 1 << "RUA DA MATRIZ, 10";
        QTest::newRow("no CNPJ") << "CNPJ" << 1 << "";
        QTest::newRow("consolidated") << "NOME" << 0 << "PREFEITURA MUNICIPAL DE TESTE";
        QTest::newRow("unknown entity") << "NOME" << 99 << "PREFEITURA MUNICIPAL DE TESTE";
        QTest::newRow("unknown field") << "TELEFONE" << 2 << "";
    }
    // A fresh database per row keeps each lookup independent of every other row.
    void entityFields()
    {
        QFETCH(QString, campo);
        QFETCH(int, entity);
        QFETCH(QString, expected);
        SuiteDatabase db;
        addEntitiesAndSigners(db);
        QCOMPARE(Retorna_Entidade(db.connection(), campo, entity), expected);
    }

    // The lookup key is TIPO_RELAT and TIPO_RESP within an entity, and retorno names the
    // RESPONSAVEIS column returned. Entity 0 resolves to the installation's EMPRESA, 1 here, so it
    // finds Ana. The "no such column" row expects an empty result rather than an error.
    void signers_data()
    {
        QTest::addColumn<QString>("tipoAssina");
        QTest::addColumn<QString>("tipoResp");
        QTest::addColumn<int>("entity");
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name") << "ELABORADO"
                              << "CONTADOR" << 1 << "NOME"
                              << "ANA CONTADORA";
        QTest::newRow("registration") << "ELABORADO"
                                      << "CONTADOR" << 1 << "MATRICULA"
                                      << "101";
        QTest::newRow("position of another entity")
            << "ELABORADO"
            << "CONTADOR" << 2 << "CARGO" << QString::fromUtf8("CONTADORA DA CÂMARA");
        QTest::newRow("0 is the installation's entity") << "ELABORADO"
                                                        << "CONTADOR" << 0 << "NOME"
                                                        << "ANA CONTADORA";
        // Lower-case ASCII letters are put in capitals before matching, so "elaborado" and
        // "contador" find the same row as the upper-case types.
        QTest::newRow("types typed in small letters") << "elaborado"
                                                      << "contador" << 1 << "NOME"
                                                      << "ANA CONTADORA";
        QTest::newRow("accented types")
            << "CONFERIDO" << QString::fromUtf8("SECRETÁRIO DE FINANÇAS") << 1 << "NOME"
            << QString::fromUtf8("SÉRGIO SECRETÁRIO");
        // Only a-z are put in capitals: "á" and "ç" stay small and no longer match.
        QTest::newRow("small accented letters stay small")
            << "CONFERIDO" << QString::fromUtf8("secretário de finanças") << 1 << "NOME"
            << "";
        QTest::newRow("nobody of that pair") << "VISTO"
                                             << "PREFEITO MUNICIPAL" << 1 << "NOME"
                                             << "";
        QTest::newRow("no such column") << "ELABORADO"
                                        << "CONTADOR" << 1 << "APELIDO"
                                        << "";
        // The quote and the text after it stay part of the value being matched. No TIPO_RELAT
        // equals that whole string, so the row expects no signer at all, not the first one in the
        // table.
        QTest::newRow("a quote is only a character") << "ELABORADO' OR '1' = '1"
                                                     << "CONTADOR" << 1 << "NOME"
                                                     << "";
    }
    // Each row gets a fresh database, so the first-returned-wins case for the two accountants
    // always sees the same two inserted rows.
    void signers()
    {
        QFETCH(QString, tipoAssina);
        QFETCH(QString, tipoResp);
        QFETCH(int, entity);
        QFETCH(QString, retorno);
        QFETCH(QString, expected);
        SuiteDatabase db;
        addEntitiesAndSigners(db);
        QCOMPARE(Retorna_Cargo(db.connection(), tipoAssina, tipoResp, entity, retorno), expected);
    }

    // The database is left empty, so there is no CADCLI row to turn entity 0 into a real entity.
    // The lookup must then give an empty string rather than fail.
    void signerWithoutInstallationRecord()
    {
        SuiteDatabase db;
        QCOMPARE(Retorna_Cargo(db.connection(), QStringLiteral("ELABORADO"),
                               QStringLiteral("CONTADOR"), 0, QStringLiteral("NOME")),
                 QString());
    }

    // Templates live under REFBAS/rj and copies go under the year's data folder, also in an rj
    // subfolder. Three calls run against the same folders: one with the template missing, one that
    // copies it, and one that must reuse the existing copy.
    void templateCopies()
    {
        QTemporaryDir root;
        const QString refbas = root.filePath(QStringLiteral("REFBAS")) + QDir::separator();
        const QString data = root.filePath(QStringLiteral("ARQ2011")) + QDir::separator();
        QVERIFY(QDir().mkpath(refbas + QStringLiteral("rj")));
        QVERIFY(QDir().mkpath(data));

        // Missing: the module to update, the file and the folder; nothing copied.
        const TemplateCopy missing = prepareTemplate(refbas, data, QStringLiteral("Modelo.07.doc"));
        QVERIFY(missing.message);
        QCOMPARE(missing.message->title, QStringLiteral(u"ATENÇÃO"));
        QVERIFY(missing.message->text.startsWith(
            QStringLiteral(u"Arquivo Não encontrado, Efetue uma Atualização do Módulo: "
                           u"\"VESK - Auxiliares (Refbas)\"!")));
        QVERIFY(missing.message->text.contains(QStringLiteral("Modelo.07.doc")));
        QVERIFY(missing.message->text.contains(QDir::toNativeSeparators(refbas + "rj")));
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("rj/Modelo.07.doc")));

        // Found whatever the case of its name; copied the first time.
        writeFile(refbas + QStringLiteral("rj/MODELO.01.DOC"), "court's template");
        const TemplateCopy first = prepareTemplate(refbas, data, QStringLiteral("Modelo.01.doc"));
        QVERIFY(!first.message);
        QVERIFY(first.copied);
        QCOMPARE(readFile(first.path), QByteArray("court's template"));
        QVERIFY(first.path.startsWith(data + QStringLiteral("rj")));

        // The second time the user's filled-in copy is opened, never replaced.
        writeFile(first.path, "filled in by the user");
        writeFile(refbas + QStringLiteral("rj/MODELO.01.DOC"), "a newer template");
        const TemplateCopy second = prepareTemplate(refbas, data, QStringLiteral("Modelo.01.doc"));
        QVERIFY(!second.copied);
        QCOMPARE(second.path, first.path);
        QCOMPARE(readFile(second.path), QByteArray("filled in by the user"));
    }

    // Two digits expand to a four-digit year: 08 gives 2008 and 29 gives 2029, while 50 gives
    // 1950, so the century switches somewhere between 29 and 50. Four digits pass unchanged.
    // Letters, three digits and "0000" are kept as typed but fail the check, and an empty year has
    // its own message.
    void model5Year_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("message");
        const QString invalid = QString::fromUtf8("Informe um Ano de Exercicio Válido antes de "
                                                  "Prosseguir!");
        QTest::newRow("four digits") << "2010"
                                     << "2010"
                                     << "";
        QTest::newRow("08 is 2008") << "08"
                                    << "2008"
                                    << "";
        QTest::newRow("29 is 2029") << "29"
                                    << "2029"
                                    << "";
        QTest::newRow("50 is 1950") << "50"
                                    << "1950"
                                    << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "Informe um Ano de Exercicio antes de Prosseguir!";
        QTest::newRow("letters") << "20A1"
                                 << "20A1" << invalid;
        QTest::newRow("three digits") << "201"
                                      << "201" << invalid;
        QTest::newRow("year 0000") << "0000"
                                   << "0000" << invalid;
    }
    // The leave step only normalises the text, and the check then judges the result. A valid year
    // must get no message at all.
    void model5Year()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QFETCH(QString, message);
        const QString year = model5YearOnLeave(typed);
        QCOMPARE(year, left);
        const auto check = checkModel5Year(year);
        // The check's result holds a message only on failure. An absent message is mapped to an
        // empty string so it can be compared with the empty column of the valid rows.
        QCOMPARE(check ? check->text : QString(), message);
    }
};

// This test needs no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(ReportContextTest)
#include "tst_reportcontext.moc"
