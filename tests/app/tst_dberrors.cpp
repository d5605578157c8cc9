/*
 * Exercises the translation of Firebird errors into Portuguese message boxes, using both status
 * codes built by hand and errors that a real test database raises. initTestCase creates one
 * database that every slot shares, with tables, a blocking trigger, seed rows and a settings file;
 * later slots rely on those rows to provoke duplicate-key, foreign-key and lock errors. Expected
 * results are assembled from the fixed prefixes and the box helper below, so any wording change in
 * the translation must be mirrored here. Lock checks are passed in as callables, so a test can
 * count calls, make the check throw, or really query the database.
 */
#include "TestDatabase.h"
#include "app/DatabaseErrors.h"
#include "app/Tdm.h"

#include <QFile>
#include <QtTest>
#include <ibase.h>
#include <memory>

using namespace sigfis;
using sigfis::test::TestDatabase;

namespace {

// Expected opening of the general box; TRADUZ_ERRO's fallback output is this prefix followed by
// the message it could not match.
const QString kGeneric = QStringLiteral("Ocorreram Problemas...\r");
// Prefix of the foreign-key box; the tests append the snippet TRECHO_ERRO cuts out, starting at
// the constraint name.
const QString kFk = QString::fromUtf8(
    "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou "
    "excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:");
// Prefix shared by primary-key and unique-index violations; the whole engine text follows it in
// upper case.
const QString kPk = QString::fromUtf8("Atenção!!! \r\rViolação de Chave Primária! Registro já "
                                      "Existe...\r\rA Operação será cancelada.\r");
// Prefix for an unknown column, likewise followed by the upper-cased engine text.
const QString kColumn = QString::fromUtf8(
    "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do "
    "REFBAS...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não "
    "Encontrado:");

// Every expected box has the title "Erro" and the error icon, with both trailing flags false,
// unlike the program-ending warning built in craftedTexts.
UserMessage box(const QString& text)
{
    return UserMessage{QStringLiteral("Erro"), UserMessage::Icon::Error, text, false, false};
}

// Raises only ASCII a to z and leaves accented letters alone, so "ação" becomes "AçãO"; the
// expectations below assume the translation upper-cases the same way.
QString upper(QString s)
{
    for (QChar& c : s) {
        if (c >= u'a' && c <= u'z')
            c = c.toUpper();
    }
    return s;
}

} // namespace

class TestDatabaseErrors : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db_;
    // Points databaseLockCheck at the settings file written in initTestCase; blockedDatabase
    // copies it to aim at a file that does not exist.
    PathContext context_;

    // The error text Firebird gives for `sql`.
    QString errorOf(const QString& sql)
    {
        try {
            db_->connection().execute(sql);
        } catch (const DbError& e) {
            return e.message();
        }
        // A statement that succeeds means the setup is broken, so the whole run stops; qFatal does
        // not return, so no return value is needed after it.
        qFatal("no error for %s", qPrintable(sql));
    }

private Q_SLOTS:
    void initTestCase()
    {
        db_ = std::make_unique<TestDatabase>(QStringLiteral("WIN1252"),
                                             QStringLiteral("ARQ2011/VESK2011.FDB"));
        // NUMEROS has an INTEGER and a VARCHAR(3) to overflow, and FILHO's foreign key to PAI and
        // its unique index on NOME produce the constraint errors. The trigger raises E_BLOQUEIO on
        // any write to PAI while some CADCLI row has BLOQBANCO = 'S'.
        db_->run({
            QStringLiteral("CREATE TABLE CADCLI (MEXER INTEGER, BLOQBANCO CHAR(1), "
                           "BLOQNOME VARCHAR(60), BLOQMSG VARCHAR(255))"),
            QStringLiteral("CREATE TABLE PAI (ID INTEGER NOT NULL, CONSTRAINT PK_PAI PRIMARY KEY "
                           "(ID))"),
            QStringLiteral("CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER, "
                           "NOME VARCHAR(20) NOT NULL, CONSTRAINT FK_FILHO_PAI FOREIGN KEY (PAI) "
                           "REFERENCES PAI (ID))"),
            QStringLiteral("CREATE UNIQUE INDEX UQ_FILHO_NOME ON FILHO (NOME)"),
            QStringLiteral("CREATE TABLE NUMEROS (N INTEGER, T VARCHAR(3))"),
            QString::fromUtf8("CREATE EXCEPTION E_BLOQUEIO "
                              "'Operação não permitida, banco de dados bloqueado!'"),
            QStringLiteral("CREATE TRIGGER PAI_BLOQUEIO FOR PAI BEFORE INSERT OR UPDATE OR DELETE "
                           "AS BEGIN IF (EXISTS (SELECT 1 FROM CADCLI WHERE BLOQBANCO = 'S')) "
                           "THEN EXCEPTION E_BLOQUEIO; END"),
        });
        // Starts unblocked ('N'); the name and message are bound as parameters, and the blocked
        // box in blockedDatabase must show them unchanged, accents included.
        db_->connection().execute(QStringLiteral("INSERT INTO CADCLI VALUES (2011, 'N', ?, ?)"),
                                  {QString::fromUtf8("Joana Araújo"),
                                   QString::fromUtf8("Fechamento do mês; volto às 14h")});
        // realConstraintErrors inserts PAI 1 and NOME 'A' again to hit the primary key and the
        // unique index.
        db_->run({QStringLiteral("INSERT INTO PAI VALUES (1)"),
                  QStringLiteral("INSERT INTO FILHO VALUES (1, 1, 'A')")});

        const QString ini = db_->folder() + QStringLiteral("/vesk.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // CRLF line endings and a trailing slash on the folder; Ano=2011 matches the 2011 in the
        // database path created above.
        f.write(QStringLiteral("[VESK]\r\nAno=2011\r\nCaminho_Base_Dados=%1/\r\n")
                    .arg(db_->folder())
                    .toUtf8());
        f.close();
        context_.settingsFile = ini;
        context_.localSeparator = u'/';
    }

    void trechoErro_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("expected");
        // Positions are 1-based: character 13 here is the F of FK_A. The result is a newline
        // followed by the text from that character up to and including the next double quote.
        QTest::newRow("to the closing quote")
            << "constraint \"FK_A\" on table \"B\"" << 13 << "\nFK_A\"";
        // With no later quote, the slice runs to the end of the text; a position past the end
        // leaves only the newline.
        QTest::newRow("no quote after") << "abc FK_X end" << 5 << "\nFK_X end";
        QTest::newRow("from the first character") << "x\"y" << 1 << "\nx\"";
        QTest::newRow("past the end") << "abc" << 9 << "\n";
    }
    void trechoErro()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(QString, expected);
        QCOMPARE(TRECHO_ERRO(text, position), expected);
    }

    // The engine's common errors in the clerk's words, by the codes of the status.
    void engineTexts_data()
    {
        // Each row holds the status codes one error carries; an empty text means engineErrorText
        // has no wording of its own for them.
        QTest::addColumn<QList<qint64>>("codes");
        QTest::addColumn<QString>("text");
        const QString number =
            QString::fromUtf8("Um número é grande demais para o campo em que seria gravado.");
        const QString lost = QString::fromUtf8(
            "A conexão com a base de dados foi perdida. Feche a janela e abra-a de novo; se o "
            "problema continuar, verifique a rede e o servidor da base de dados.");
        const QString conflict =
            QString::fromUtf8("O registro está sendo alterado por outro usuário neste momento. "
                              "Tente de novo em instantes.");
        QTest::newRow("numeric value out of range")
            << QList<qint64>{isc_arith_except, isc_numeric_out_of_range} << number;
        QTest::newRow("string right truncation")
            << QList<qint64>{isc_arith_except, isc_string_truncation}
            << QString::fromUtf8("Um texto é maior do que o campo em que seria gravado.");
        // The arithmetic code alone gets a broader text than the rows that pair it with a more
        // specific second code, so the whole list is looked at.
        QTest::newRow("arithmetic exception alone")
            << QList<qint64>{isc_arith_except}
            << QString::fromUtf8("Erro de cálculo: um número ficou fora do limite do campo ou "
                                 "houve uma divisão por zero.");
        QTest::newRow("conversion error")
            << QList<qint64>{isc_convert_error}
            << QString::fromUtf8("Um valor não pôde ser convertido para o tipo do campo (por "
                                 "exemplo, letras em um campo numérico ou uma data que não "
                                 "existe).");
        // Different codes can share one text: both connection losses give lost, and both conflict
        // rows give conflict.
        QTest::newRow("error reading data from the connection")
            << QList<qint64>{isc_network_error, isc_net_read_err} << lost;
        QTest::newRow("connection shut down") << QList<qint64>{isc_att_shutdown} << lost;
        QTest::newRow("update conflict")
            << QList<qint64>{isc_deadlock, isc_update_conflict} << conflict;
        QTest::newRow("lock conflict") << QList<qint64>{isc_lock_conflict} << conflict;
        QTest::newRow("database file in use")
            << QList<qint64>{isc_io_error, isc_already_opened}
            << QString::fromUtf8(
                   "A base de dados está em uso por outro programa. Feche-o e tente de novo.");
        QTest::newRow("database file not found")
            << QList<qint64>{isc_io_error, isc_io_open_err}
            << QString::fromUtf8(
                   "O arquivo da base de dados não foi encontrado ou não pôde ser aberto.");
        // Only the code, with no constraint wording in the message, so engineTexts expects the raw
        // message inside the general box.
        QTest::newRow("a constraint: the suite's own texts handle it")
            << QList<qint64>{isc_foreign_key} << QString();
    }
    void engineTexts()
    {
        QFETCH(QList<qint64>, codes);
        QFETCH(QString, text);
        QCOMPARE(engineErrorText(codes), text);
        const DbError error(QStringLiteral("engine text"), -1, codes);
        // For example, the lock conflict row must show conflict + "\r\rMensagem do banco de dados:
        // engine text"; without its own wording, only the raw message remains.
        const QString shown =
            text.isEmpty() ? QStringLiteral("engine text")
                           : text + QStringLiteral("\r\rMensagem do banco de dados: engine text");
        QCOMPARE(userErrorText(error), shown);
        // With an empty lock check, every row ends in a single general box.
        QCOMPARE(TRADUZ_ERRO(error, {}), UserMessages{box(kGeneric + shown)});
        // Only the row carrying isc_already_opened counts as the database being in use.
        QCOMPARE(isDatabaseInUse(error), codes.contains(isc_already_opened));
    }

    // The same errors raised by the database: a number too large for an INTEGER column, a text
    // too long for its column, and an attachment the database shut down.
    void realEngineErrors()
    {
        // Returns the DbError itself, so its message and codes can both go to TRADUZ_ERRO; a
        // statement that succeeds stops the run, as in errorOf.
        const auto refusal = [this](const QString& sql) {
            try {
                db_->connection().execute(sql);
            } catch (const DbError& e) {
                return e;
            }
            qFatal("no error for %s", qPrintable(sql));
        };
        const auto translated = [](const DbError& e, const char* portuguese) {
            return UserMessages{box(kGeneric + QString::fromUtf8(portuguese) +
                                    QStringLiteral("\r\rMensagem do banco de dados: ") +
                                    e.message())};
        };
        // 88888888888 is beyond the 32-bit range of the INTEGER column N.
        const DbError number =
            refusal(QStringLiteral("INSERT INTO NUMEROS (N) VALUES (88888888888)"));
        QVERIFY2(number.message().contains(QStringLiteral("numeric value is out of range")),
                 qPrintable(number.message()));
        QCOMPARE(TRADUZ_ERRO(number, {}),
                 translated(number, "Um número é grande demais para o campo em que seria "
                                    "gravado."));

        // Four characters into the VARCHAR(3) column T.
        const DbError text = refusal(QStringLiteral("INSERT INTO NUMEROS (T) VALUES ('ABCD')"));
        QVERIFY2(text.message().contains(QStringLiteral("string right truncation")),
                 qPrintable(text.message()));
        QCOMPARE(TRADUZ_ERRO(text, {}),
                 translated(text, "Um texto é maior do que o campo em que seria gravado."));

        // A second attachment with the same options, so removing it leaves db_'s own connection
        // working.
        Connection victim = Connection::attach(db_->options());
        qint64 id = 0;
        {
            // The cursor lives in its own block so it is released before its attachment is
            // removed.
            Cursor c = victim.query(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
            QVERIFY(c.next());
            id = c.integer(0);
        }
        // Deleting a row from Firebird's MON$ATTACHMENTS shuts that attachment down, so the next
        // statement on victim must fail with a lost-connection error.
        db_->connection().execute(
            QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
        try {
            victim.execute(QStringLiteral("INSERT INTO NUMEROS (N) VALUES (1)"));
            QFAIL("the shut attachment still ran a statement");
        } catch (const DbError& lost) {
            QCOMPARE(TRADUZ_ERRO(lost, {}),
                     translated(lost, "A conexão com a base de dados foi perdida. Feche a janela "
                                      "e abra-a de novo; se o problema continuar, verifique a rede "
                                      "e o servidor da base de dados."));
        }
    }

    // Errors the database itself raises.
    void realConstraintErrors()
    {
        // Returns no lock, so these expectations come from the constraint rules alone.
        const LockCheck noCheck = [] { return std::optional<DatabaseLock>(); };

        const QString fk = errorOf(QStringLiteral("INSERT INTO FILHO VALUES (2, 9, 'B')"));
        QVERIFY2(fk.contains(QStringLiteral("FK_FILHO_PAI")), qPrintable(fk));
        // Only the constraint name and its closing quote are kept, as cut by TRECHO_ERRO.
        QCOMPARE(TRADUZ_ERRO(fk, noCheck),
                 UserMessages{box(kFk + QStringLiteral("\nFK_FILHO_PAI\""))});

        const QString pk = errorOf(QStringLiteral("INSERT INTO PAI VALUES (1)"));
        QVERIFY2(pk.contains(QStringLiteral("PK_PAI")), qPrintable(pk));
        // The whole engine message is appended, upper-cased in ASCII only.
        QCOMPARE(TRADUZ_ERRO(pk, noCheck), UserMessages{box(kPk + upper(pk))});

        const QString unique = errorOf(QStringLiteral("INSERT INTO FILHO VALUES (3, 1, 'A')"));
        QVERIFY2(unique.contains(QStringLiteral("unique index \"UQ_FILHO_NOME\"")),
                 qPrintable(unique));
        // A unique-index violation gets the same box as a primary-key violation.
        QCOMPARE(TRADUZ_ERRO(unique, noCheck), UserMessages{box(kPk + upper(unique))});

        // Firebird 3 reports a missing value as a validation error; "must have a value" is the
        // in-memory copy's own text. The database's text gets the general box.
        const QString notNull = errorOf(QStringLiteral("INSERT INTO FILHO VALUES (4, 1, NULL)"));
        QVERIFY2(notNull.contains(QStringLiteral("\"FILHO\".\"NOME\"")), qPrintable(notNull));
        QCOMPARE(TRADUZ_ERRO(notNull, noCheck), UserMessages{box(kGeneric + notNull)});

        const QString column = errorOf(QStringLiteral("UPDATE FILHO SET CODAUDESP = 1"));
        QVERIFY2(column.contains(QStringLiteral("Column unknown")), qPrintable(column));
        // A missing column gets its own box, followed by the upper-cased engine text.
        QCOMPARE(TRADUZ_ERRO(column, noCheck), UserMessages{box(kColumn + upper(column))});
    }

    void craftedTexts()
    {
        int checks = 0;
        // Counts calls, so the end of the slot can show that none of these texts consults the lock
        // check.
        const LockCheck counting = [&checks] {
            ++checks;
            return std::optional<DatabaseLock>();
        };

        const QString deadlock = QStringLiteral("deadlock\nupdate conflicts with concurrent update"
                                                "\nconcurrent transaction number is 42");
        // The deadlock text is the case that ends the program: a warning icon, the title
        // "Atenção", both flags true, and the raw text after the description header.
        UserMessage end;
        end.title = QString::fromUtf8("Atenção");
        end.icon = UserMessage::Icon::Warning;
        end.endsProgram = true;
        end.ownedByApplication = true;
        end.text = QString::fromUtf8(
                       "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se "
                       "persistir o problema entre em contato com seu representante ou suporte "
                       "técnico, informando o problema abaixo.\r\rDescrição do problema: \r") +
                   deadlock;
        QCOMPARE(TRADUZ_ERRO(deadlock, counting), UserMessages{end});

        const QString check = QStringLiteral(
            "Operation violates CHECK constraint VALOR_MENOR_ANULADO\" on view or table \"EMP\"");
        // This text has no opening quote before the name, yet the snippet still starts at the name
        // and ends at the quote after it.
        QCOMPARE(TRADUZ_ERRO(check, counting),
                 UserMessages{
                     box(QString::fromUtf8("Atenção!!! \r\rErro de checagem! Com essa alteração o "
                                           "valor poderá ficar negativo devido já existir uma "
                                           "anulação! \rA Operação será cancelada.\r\r Checagem:") +
                         QStringLiteral("\nVALOR_MENOR_ANULADO\""))});

        // The required-field box leaves out the engine text entirely.
        QCOMPARE(TRADUZ_ERRO(QStringLiteral("Field 'NOME' must have a value"), counting),
                 UserMessages{box(QString::fromUtf8("Atenção!!! \r\rCampo de Preencimento "
                                                    "Obrigatório!!!\r\rFavor Informar um Valor"))});

        // Independent tests, in order: a foreign key that also names a "pk_" in lower case.
        const QString both =
            QStringLiteral("violation of FOREIGN KEY constraint \"FK_ITEM_NOTA\" on table "
                           "\"ITEM\" references \"pk_nota\"");
        // Both rules fire for one text, giving two boxes with the foreign key first; the second
        // box carries the whole text upper-cased.
        QCOMPARE(
            TRADUZ_ERRO(both, counting),
            (UserMessages{box(kFk + QStringLiteral("\nFK_ITEM_NOTA\"")), box(kPk + upper(both))}));

        QCOMPARE(TRADUZ_ERRO(QStringLiteral("something else"), counting),
                 UserMessages{box(kGeneric + QStringLiteral("something else"))});

        // Upper-case Ó is not the text the lock check looks for.
        const QString catastrophic = QString::fromUtf8("FALHA CATASTRÓFICA");
        QCOMPARE(TRADUZ_ERRO(catastrophic, counting), UserMessages{box(kGeneric + catastrophic)});
        // Zero calls: none of the texts above made TRADUZ_ERRO run the lock check.
        QCOMPARE(checks, 0);
    }

    // The lock raised by a trigger while CADCLI says the database is blocked, and the lock check
    // reading CADCLI over its own connection.
    void blockedDatabase()
    {
        Connection& c = db_->connection();
        // Unlike the lambdas elsewhere, this check reads CADCLI in the database named by the
        // settings file.
        const LockCheck check = databaseLockCheck(context_);

        // Qt Test runs slots in declaration order, so realConstraintErrors has already written to
        // PAI with the flag at 'N'; with 'S', its insert would meet the trigger instead of the
        // primary key.
        c.execute(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S'"));
        const QString locked = errorOf(QStringLiteral("UPDATE PAI SET ID = ID"));
        QVERIFY2(
            locked.contains(QString::fromUtf8("Operação não permitida, banco de dados bloqueado!")),
            qPrintable(locked));
        // The box names the user and message stored in CADCLI by initTestCase and ends with the
        // raw trigger text.
        QCOMPARE(TRADUZ_ERRO(locked, check),
                 UserMessages{box(
                     QString::fromUtf8(
                         "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                         "manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo "
                         "bloqueio: Joana Araújo\rMensagem do usuário: Fechamento do mês; volto "
                         "às 14h\r\rErro:") +
                     locked)});

        // Lower-case ó: the lock check runs; with the flag off it shows the text as it came.
        c.execute(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'N'"));
        const QString catastrophic = QString::fromUtf8("Falha catastrófica");
        QCOMPARE(TRADUZ_ERRO(catastrophic, check), UserMessages{box(catastrophic)});
        // With the flag off, the trigger text is also shown unchanged, with no general prefix,
        // unlike below where the check itself fails.
        QCOMPARE(TRADUZ_ERRO(locked, check), UserMessages{box(locked)});

        // A check that cannot be made (no such database) ends in the general box.
        PathContext elsewhere = context_;
        // With a settings file that does not exist, the check cannot reach a database, and that
        // failure ends in the general box rather than an exception.
        elsewhere.settingsFile = db_->folder() + QStringLiteral("/absent.ini");
        QCOMPARE(TRADUZ_ERRO(locked, databaseLockCheck(elsewhere)),
                 UserMessages{box(kGeneric + locked)});
        // An exception thrown by the check also ends in the general box.
        const LockCheck throwing = []() -> std::optional<DatabaseLock> {
            throw std::runtime_error("boom");
        };
        QCOMPARE(TRADUZ_ERRO(catastrophic, throwing), UserMessages{box(kGeneric + catastrophic)});
    }
};

QTEST_GUILESS_MAIN(TestDatabaseErrors)
#include "tst_dberrors.moc"
