#pragma once

#include "app/AppError.h"
#include "app/Paths.h"
#include "app/UserMessage.h"
#include "app/db/Connection.h"

#include <optional>

namespace sigfis {

// What the database connection reads from section "VESK" of the settings file.
struct DatabaseSettings {
    QString ano;          // "ANO": the fiscal year, part of the database file name
    QString dll;          // "DLL": the Firebird client library (see Tdm::clientLibrary)
    QString user;         // "Usuario_BD", default ORBUSER8
    QString password;     // "Senha_BD", default the suite's password; never shown or logged
    QString characterSet; // "CharSet_BD", default NONE (the suite's programs connect so)
    // "Cache_BD": the page cache, in megabytes, of a database opened in-process (see
    // ConnectionOptions::cacheMegabytes); 0 leaves the engine's default.
    int cacheMegabytes = kDefaultCacheMegabytes;
    static constexpr int kDefaultCacheMegabytes = 0;

    static DatabaseSettings load(const QString& settingsFile);
    // Connection options for a database string, with the user, password and character set.
    ConnectionOptions options(const QString& database) const;
};

// "VESK" + year + ".FDB".
QString yearDatabaseFileName(const QString& ano);

// The trial: opens a fresh, separate connection and closes it at once. True when it opened.
bool trialConnection(const ConnectionOptions& options);

// The trial on DEVOLVE_CAMINHO of `tipo` (its first "D" read as "B") followed by `fileName`.
// Any error (no such file, server unreachable, login refused, bad settings) gives false.
bool TESTA_CONEXAO(const QString& fileName, const QString& tipo, const PathContext& context);
// The same trial, with why it failed: nothing when the database opened.
std::optional<DbError> trialFailure(const QString& fileName, const QString& tipo,
                                    const PathContext& context);

// What the program says, before it ends, when the year's database cannot be reached.
UserMessage databaseNotFoundMessage();
// ... and when the database is there but another program holds it (the embedded engine opens a
// file for one process at a time): which database, and the engine's text for support.
UserMessage databaseInUseMessage(const QString& database, const QString& engineText);

// Raised by Tdm::Conexao() when the trial connection failed: the caller shows the message and
// ends the program (the desktop quits; the command line prints it and exits with status 1).
class ProgramEndingError : public AppError {
public:
    explicit ProgramEndingError(UserMessage message)
        : AppError(message.text), userMessage_(std::move(message))
    {
    }
    const UserMessage& userMessage() const { return userMessage_; }

private:
    UserMessage userMessage_;
};

// The data module: owner of the one shared connection to the year's database, opened on first
// use after the trial connection has found the database.
class Tdm {
public:
    explicit Tdm(PathContext context);
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    // Works out the database string and runs the trial. Returns the message that ends the
    // program when the trial fails; the connection is then left closed.
    std::optional<UserMessage> ConexaoBeforeConnect();
    // Opens the connection unless it is open: ConexaoBeforeConnect, then attach. The message
    // when the trial failed; a DbError when the attach itself fails after a good trial.
    std::optional<UserMessage> connect();
    // The shared connection, opened on first use; throws ProgramEndingError when it cannot be.
    Connection& Conexao();

    bool isConnected() const { return conexao_.isOpen(); }
    void close();

    const PathContext& pathContext() const { return context_; }
    // Set by ConexaoBeforeConnect.
    QString databaseString() const { return options_.database; }
    // The "DLL" setting, or "gds32.DLL" when empty. Recorded only: this program links the
    // Firebird client library of the system, which opens a local path with the embedded engine
    // and "host:path" through the server, so there is no library to choose at run time.
    QString clientLibrary() const { return clientLibrary_; }

private:
    PathContext context_;
    ConnectionOptions options_;
    QString clientLibrary_;
    Connection conexao_;
};

} // namespace sigfis
