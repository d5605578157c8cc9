#include "app/DatabaseErrors.h"

#include "app/Tdm.h"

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

} // namespace

QString TRECHO_ERRO(const QString& text, qsizetype position)
{
    const qsizetype start = qMax<qsizetype>(position - 1, 0);
    if (start >= text.size())
        return QStringLiteral("\n");
    const qsizetype quote = text.indexOf(u'"', start);
    const qsizetype end = quote < 0 ? text.size() : quote + 1;
    return QStringLiteral("\n") + text.mid(start, end - start);
}

LockCheck databaseLockCheck(const PathContext& context)
{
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
                Cursor r =
                    c.query(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
                if (r.next()) {
                    lock.bloqBanco = r.text(0);
                    lock.bloqNome = r.text(1);
                    lock.bloqMsg = r.text(2);
                }
            }
            c.close();
            return lock;
        } catch (...) {
            return std::nullopt;
        }
    };
}

UserMessages TRADUZ_ERRO(const QString& errorText, const LockCheck& lockCheck)
{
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
            m.endsProgram = true;
            m.text = QStringLiteral(
                         u"Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! "
                         u"Se persistir o problema entre em contato com seu representante ou "
                         u"suporte técnico, informando o problema abaixo.\r\rDescrição do "
                         u"problema: \r") +
                     errorText;
            boxes << m;
        }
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
        if (upper.contains(u"OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!") ||
            upper.contains(u"FALHA CATASTRóFICA")) {
            fired = true;
            std::optional<DatabaseLock> lock;
            try {
                if (lockCheck)
                    lock = lockCheck();
            } catch (...) {
                lock.reset();
            }
            if (!lock) {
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
        if (!fired || lockCheckFailed)
            boxes << errorBox(QStringLiteral("Ocorreram Problemas...\r") + errorText);
    } catch (...) {
        // Building texts should not fail; if it does, the user still learns what went wrong.
        boxes << errorBox(QStringLiteral("Ocorreram Problemas...\r") + errorText);
    }
    return boxes;
}

} // namespace sigfis
