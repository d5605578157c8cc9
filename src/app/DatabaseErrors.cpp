/*
 * Turns database errors into the texts and message boxes the user sees. engineErrorText maps
 * engine status codes to Portuguese texts through an ordered table, and userErrorText puts that
 * text above the engine's own message. TRADUZ_ERRO scans an error text for known patterns and adds
 * one box for each pattern found, with a general box when none matches. databaseLockCheck builds a
 * callback that opens the year's database and reads the lock fields of CADCLI; translate calls it
 * only for a locked-database or catastrophic-failure text.
 */
#include "app/DatabaseErrors.h"

#include "app/Tdm.h"
#include "app/db/DbError.h"

#include <ibase.h>

namespace sigfis {

namespace {

// Only a to z: accented letters keep their case, as the texts below are written.
QString upperAscii(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return out;
}

UserMessage errorBox(const QString& text)
{
    UserMessage m;
    m.title = QStringLiteral("Erro");
    m.icon = UserMessage::Icon::Error;
    m.text = text;
    return m;
}

// The engine's text, below the Portuguese one, for whoever gives support.
QString withEngineText(const QString& portuguese, const QString& engineText)
{
    return portuguese + QStringLiteral("\r\rMensagem do banco de dados: ") + engineText;
}

struct EngineError {
    QList<qint64> codes;
    // Points at a static UTF-16 literal, turned into a QString only when the entry is chosen.
    const char16_t* text;
};

// In order: the first entry with a code of the status gives the text (a status names the
// general error first and the precise one after it, e.g. arithmetic exception, then numeric
// value out of range).
const QList<EngineError>& engineErrors()
{
    // Built once, on the first call, and shared by every later lookup.
    static const QList<EngineError> table = {
        {{isc_already_opened},
         u"A base de dados está em uso por outro programa. Feche-o e tente de novo."},
        {{isc_net_read_err, isc_net_write_err, isc_network_error, isc_conn_lost,
          isc_lost_db_connection, isc_att_shutdown},
         u"A conexão com a base de dados foi perdida. Feche a janela e abra-a de novo; se o "
         u"problema continuar, verifique a rede e o servidor da base de dados."},
        {{isc_shutdown},
         u"A base de dados está desligada para manutenção. Tente de novo mais tarde."},
        {{isc_deadlock, isc_update_conflict, isc_lock_conflict, isc_lock_timeout},
         u"O registro está sendo alterado por outro usuário neste momento. Tente de novo em "
         u"instantes."},
        {{isc_numeric_out_of_range},
         u"Um número é grande demais para o campo em que seria gravado."},
        {{isc_string_truncation}, u"Um texto é maior do que o campo em que seria gravado."},
        {{isc_convert_error},
         u"Um valor não pôde ser convertido para o tipo do campo (por exemplo, letras em um "
         u"campo numérico ou uma data que não existe)."},
        {{isc_transliteration_failed, isc_malformed_string},
         u"Um texto tem caracteres que a base de dados não aceita."},
        {{isc_arith_except},
         u"Erro de cálculo: um número ficou fora do limite do campo ou houve uma divisão por "
         u"zero."},
        {{isc_io_error, isc_io_open_err},
         u"O arquivo da base de dados não foi encontrado ou não pôde ser aberto."},
    };
    return table;
}

} // namespace

QString engineErrorText(const QList<qint64>& gdsCodes)
{
    // The table's order decides, not the status's order. For the codes {isc_arith_except,
    // isc_numeric_out_of_range}, the numeric entry comes earlier in the table, so its text wins.
    for (const EngineError& entry : engineErrors()) {
        for (qint64 code : entry.codes) {
            if (gdsCodes.contains(code))
                return QString::fromUtf16(entry.text);
        }
    }
    // An empty result means no Portuguese text, and callers then fall back to the engine's message
    // alone.
    return QString();
}

QString userErrorText(const AppError& error)
{
    // Only a DbError carries engine codes; any other AppError gives back its own message
    // unchanged.
    const auto* db = dynamic_cast<const DbError*>(&error);
    const QString portuguese = db ? engineErrorText(db->gdsCodes()) : QString();
    // For example, a DbError with isc_lock_conflict gives the "registro está sendo alterado" text,
    // then "\r\rMensagem do banco de dados: " and the engine's message.
    return portuguese.isEmpty() ? error.message() : withEngineText(portuguese, error.message());
}

bool isDatabaseInUse(const AppError& error)
{
    const auto* db = dynamic_cast<const DbError*>(&error);
    // Windows says so in the text of an open error, not with a code of its own.
    return (db && db->gdsCodes().contains(isc_already_opened)) ||
           error.message().contains(QStringLiteral("being used by another process"),
                                    Qt::CaseInsensitive);
}

// The position is 1-based (callers pass index + 1). The result is a newline and then the text from
// there through the next double quote, or to the end. For "x FK_A\" y" and position 3: start 2,
// quote at 6, end 7, so it returns "\nFK_A\"".
QString TRECHO_ERRO(const QString& text, qsizetype position)
{
    const qsizetype start = qMax<qsizetype>(position - 1, 0);
    // A position past the end gives only the newline, and a position of 0 or below starts at index
    // 0.
    if (start >= text.size())
        return QStringLiteral("\n");
    const qsizetype quote = text.indexOf(u'"', start);
    const qsizetype end = quote < 0 ? text.size() : quote + 1;
    return QStringLiteral("\n") + text.mid(start, end - start);
}

LockCheck databaseLockCheck(const PathContext& context)
{
    // The context is copied into the lambda, so the check can run after the caller's context is
    // gone.
    return [context]() -> std::optional<DatabaseLock> {
        try {
            const DatabaseSettings settings = DatabaseSettings::load(context.settingsFile);
            // The "DLL" and "Servidor" keys: the client library is the system's (see
            // Tdm::clientLibrary), and the server is part of the "B" folder.
            Connection c =
                Connection::attach(settings.options(DEVOLVE_CAMINHO(QStringLiteral("B"), context) +
                                                    yearDatabaseFileName(settings.ano)));
            DatabaseLock lock;
            {
                // The cursor lives in its own block so it is destroyed before the connection is
                // closed below.
                Cursor r =
                    c.query(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
                // With no row in CADCLI, the lock's fields are left as they start, and translate
                // shows the raw error unless BLOQBANCO reads "S".
                if (r.next()) {
                    lock.bloqBanco = r.text(0);
                    lock.bloqNome = r.text(1);
                    lock.bloqMsg = r.text(2);
                }
            }
            c.close();
            return lock;
        } catch (...) {
            // Any failure (loading the settings, attaching or querying) becomes nullopt, which
            // translate counts as a failed check.
            return std::nullopt;
        }
    };
}

namespace {

// The tests read `errorText`; the general box shows `generalText`.
UserMessages translate(const QString& errorText, const QString& generalText,
                       const LockCheck& lockCheck)
{
    // Each pattern below adds its own box independently, so one text can yield several boxes,
    // always in this order.
    UserMessages boxes;
    try {
        const QString upper = upperAscii(errorText);
        bool fired = false;
        bool lockCheckFailed = false;

        if (upper.contains(u"DEADLOCK")) {
            fired = true;
            UserMessage m;
            m.title = QStringLiteral(u"Atenção");
            m.icon = UserMessage::Icon::Warning;
            m.ownedByApplication = true;
            // The deadlock box is the only one marked to end the program.
            m.endsProgram = true;
            m.text = QStringLiteral(
                         u"Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! "
                         u"Se persistir o problema entre em contato com seu representante ou "
                         u"suporte técnico, informando o problema abaixo.\r\rDescrição do "
                         u"problema: \r") +
                     errorText;
            boxes << m;
        }
        // Only ASCII letters change case, so upper has the same length as errorText, and at + 1
        // points to the same place in the original text.
        if (const qsizetype at = upper.indexOf(u"VALOR_MENOR_ANULADO"); at >= 0) {
            fired = true;
            boxes << errorBox(
                QStringLiteral(u"Atenção!!! \r\rErro de checagem! Com essa alteração o valor "
                               u"poderá ficar negativo devido já existir uma anulação! \rA "
                               u"Operação será cancelada.\r\r Checagem:") +
                TRECHO_ERRO(errorText, at + 1));
        }
        if (const qsizetype at = upper.indexOf(u"FK_"); at >= 0) {
            fired = true;
            boxes << errorBox(
                QStringLiteral(u"Atenção!!! \r\rExistem Registros que dependem do Registro que "
                               u"você está tentando alterar ou excluir...\rA Operação será "
                               u"cancelada.\r\r Erro de chave estrangeira:") +
                TRECHO_ERRO(errorText, at + 1));
        }
        if (upper.contains(u"UNIQUE INDEX") || upper.contains(u"PK_")) {
            fired = true;
            boxes << errorBox(
                QStringLiteral(u"Atenção!!! \r\rViolação de Chave Primária! Registro já "
                               u"Existe...\r\rA Operação será cancelada.\r") +
                upper);
        }
        if (upper.contains(u"MUST HAVE A VALUE")) {
            fired = true;
            boxes << errorBox(QStringLiteral(u"Atenção!!! \r\rCampo de Preencimento "
                                             u"Obrigatório!!!\r\rFavor Informar um Valor"));
        }
        if (upper.contains(u"COLUMN UNKNOWN")) {
            fired = true;
            boxes << errorBox(
                QStringLiteral(u"Atenção!!! \r\rCampo não encontrado na Tabela do Banco de "
                               u"Dados...\rEfetuar Atualização do REFBAS...\r\rPode ser "
                               u"Necessário Atualizar o Banco do Exercicio Anterior\r\rErro "
                               u"Campo Não Encontrado:") +
                upper);
        }
        // The accented letters are written in lower case because upperAscii leaves them as they
        // are.
        if (upper.contains(u"OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!") ||
            upper.contains(u"FALHA CATASTRóFICA")) {
            fired = true;
            std::optional<DatabaseLock> lock;
            // An exception from the callback is caught here so that translate still returns boxes.
            try {
                if (lockCheck)
                    lock = lockCheck();
            } catch (...) {
                lock.reset();
            }
            if (!lock) {
                // With no lock read, no specific box is added; the flag makes the general box
                // appear at the end instead.
                lockCheckFailed = true;
            } else if (lock->bloqBanco != u"S") {
                boxes << errorBox(errorText);
            } else {
                boxes << errorBox(
                    QStringLiteral(u"Atenção!!! \r\rOperação não permitida, banco de dados "
                                   u"bloqueado para manutenção!\r\rA Operação será "
                                   u"cancelada.\r\rUsuário responsável pelo bloqueio: ") +
                    lock->bloqNome + u'\r' + QStringLiteral(u"Mensagem do usuário: ") +
                    lock->bloqMsg + u'\r' + u'\r' + QStringLiteral(u"Erro:") + errorText);
            }
        }
        // A text that matches no pattern, or a lock check that failed, gives the general box,
        // which shows generalText.
        if (!fired || lockCheckFailed)
            boxes << errorBox(QStringLiteral("Ocorreram Problemas...\r") + generalText);
    } catch (...) {
        // Building texts should not fail; if it does, the user still learns what went wrong.
        boxes << errorBox(QStringLiteral("Ocorreram Problemas...\r") + generalText);
    }
    return boxes;
}

} // namespace

UserMessages TRADUZ_ERRO(const QString& errorText, const LockCheck& lockCheck)
{
    // This overload passes the raw text for both, so the general box repeats it.
    return translate(errorText, errorText, lockCheck);
}

UserMessages TRADUZ_ERRO(const AppError& error, const LockCheck& lockCheck)
{
    // The patterns are searched in the raw message, while the general box gets the Portuguese
    // engine text when the codes match one.
    return translate(error.message(), userErrorText(error), lockCheck);
}

} // namespace sigfis
