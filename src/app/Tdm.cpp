/*
 * Reads the database settings from section "VESK" and builds the year database's path with
 * DEVOLVE_CAMINHO. A throwaway trial attach runs before the shared connection is opened.
 * Tdm::ConexaoBeforeConnect stores options_ and clientLibrary_ only after a successful trial.
 * connect attaches conexao_ from those options, and Conexao turns a failed trial into a
 * ProgramEndingError. Failures become UserMessage values that end the program; isDatabaseInUse
 * separates a database held by another program from one that cannot be found.
 */
#include "app/Tdm.h"

#include "app/DatabaseErrors.h"
#include "app/IniFile.h"

namespace sigfis {

namespace {

const QString kSection = QStringLiteral("VESK");

// A missing key and an empty value both give the fallback; the value is not trimmed, so one made
// only of spaces is kept.
QString valueOr(const IniFile& ini, const QString& key, const QString& fallback)
{
    const QString v = ini.value(kSection, key);
    return v.isEmpty() ? fallback : v;
}

} // namespace

DatabaseSettings DatabaseSettings::load(const QString& settingsFile)
{
    const IniFile ini = IniFile::load(settingsFile);
    DatabaseSettings s;
    // ANO and DLL have no default; an empty ANO makes the file name "VESK.FDB".
    s.ano = ini.value(kSection, u"ANO");
    s.dll = ini.value(kSection, u"DLL");
    s.user = valueOr(ini, QStringLiteral("Usuario_BD"), QStringLiteral("ORBUSER8"));
    s.password = valueOr(ini, QStringLiteral("Senha_BD"), QStringLiteral("mogz"));
    s.characterSet = valueOr(ini, QStringLiteral("CharSet_BD"), QStringLiteral("NONE"));
    bool number = false;
    // A blank, non-numeric or negative Cache_BD keeps the default of 0; "64" gives 64.
    const int cache = ini.value(kSection, u"Cache_BD").trimmed().toInt(&number);
    if (number && cache >= 0)
        s.cacheMegabytes = cache;
    return s;
}

ConnectionOptions DatabaseSettings::options(const QString& database) const
{
    ConnectionOptions o;
    o.database = database;
    o.user = user;
    o.password = password;
    o.characterSet = characterSet;
    o.cacheMegabytes = cacheMegabytes;
    return o;
}

QString yearDatabaseFileName(const QString& ano)
{
    // For example, ano "7" gives "VESK7.FDB".
    return QStringLiteral("VESK") + ano + QStringLiteral(".FDB");
}

bool trialConnection(const ConnectionOptions& options)
{
    try {
        Connection trial = Connection::attach(options);
        trial.close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<DbError> trialFailure(const QString& fileName, const QString& tipo,
                                    const PathContext& context)
{
    try {
        QString kind = tipo;
        // Only the first upper-case 'D' is replaced, so "D" becomes "B", "RD" becomes "RB" and
        // "DA2" becomes "BA2"; a lower-case "d" is left as it is.
        const qsizetype d = kind.indexOf(u'D');
        if (d >= 0)
            kind[d] = u'B';
        // The settings are read again on every trial, so a change to the file is seen on the next
        // call.
        const DatabaseSettings settings = DatabaseSettings::load(context.settingsFile);
        // The trial's client library would be "DLL" or "fbclient.dll"; see Tdm::clientLibrary.
        Connection trial =
            Connection::attach(settings.options(DEVOLVE_CAMINHO(kind, context) + fileName));
        trial.close();
        return std::nullopt;
    } catch (const DbError& error) {
        return error;
    } catch (const std::exception& error) {
        return DbError(QString::fromUtf8(error.what()));
    }
}

bool TESTA_CONEXAO(const QString& fileName, const QString& tipo, const PathContext& context)
{
    return !trialFailure(fileName, tipo, context).has_value();
}

UserMessage databaseNotFoundMessage()
{
    UserMessage m;
    m.title = QStringLiteral("Erro na Base de Dados");
    m.icon = UserMessage::Icon::Error;
    m.text = QStringLiteral(u"Base de Dados do sistema não encontrada !!! O Sistema será "
                            u"finalizado.");
    m.endsProgram = true;
    return m;
}

UserMessage databaseInUseMessage(const QString& database, const QString& engineText)
{
    // Keeps the title, icon and endsProgram of the not-found message and replaces only the text.
    UserMessage m = databaseNotFoundMessage();
    m.text = QStringLiteral(u"A base de dados %1 está em uso por outro programa (outra cópia do "
                            u"TCE-RJ ou um programa do VESK aberto neste computador). Feche-o e "
                            u"tente de novo.\r\rMensagem do banco de dados: %2")
                 .arg(database, engineText);
    return m;
}

Tdm::Tdm(PathContext context) : context_(std::move(context)) {}

Tdm::~Tdm()
{
    // A destructor must not throw, so a failing detach is swallowed here.
    try {
        close();
    } catch (const std::exception&) {
        // The program is ending; the database has nothing more to say.
    }
}

std::optional<UserMessage> Tdm::ConexaoBeforeConnect()
{
    const DatabaseSettings settings = DatabaseSettings::load(context_.settingsFile);
    const QString fileName = yearDatabaseFileName(settings.ano);
    // The trial uses kind "D", which trialFailure reads as "B", so it probes the same folder the
    // shared connection is built from.
    if (const std::optional<DbError> failure =
            trialFailure(fileName, QStringLiteral("D"), context_)) {
        if (isDatabaseInUse(*failure)) {
            return databaseInUseMessage(DEVOLVE_CAMINHO(QStringLiteral("B"), context_) + fileName,
                                        failure->message());
        }
        return databaseNotFoundMessage();
    }
    // Both members change only after a successful trial; after a failure they keep their earlier
    // values.
    clientLibrary_ = settings.dll.isEmpty() ? QStringLiteral("gds32.DLL") : settings.dll;
    options_ = settings.options(DEVOLVE_CAMINHO(QStringLiteral("B"), context_) + fileName);
    return std::nullopt;
}

std::optional<UserMessage> Tdm::connect()
{
    // An open connection returns at once, without reading the settings or running the trial again.
    if (conexao_.isOpen())
        return std::nullopt;
    if (std::optional<UserMessage> failed = ConexaoBeforeConnect())
        return failed;
    // A failing attach propagates as an exception, not as a UserMessage.
    conexao_ = Connection::attach(options_);
    return std::nullopt;
}

Connection& Tdm::Conexao()
{
    // Every call goes through connect; once the connection is open this is only the isOpen check.
    if (std::optional<UserMessage> failed = connect())
        throw ProgramEndingError(*failed);
    return conexao_;
}

void Tdm::close()
{
    conexao_.close();
}

} // namespace sigfis
