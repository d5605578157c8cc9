/*
 * Shared plumbing for the commands: option parsing with a built-in help option, Portuguese
 * rewriting of the parser's help and error text, UTF-8 output, and opening the year's database
 * around a command's work. A command calls parseArguments first and stops on any non-negative
 * status. It then usually hands a lambda to withYearDatabase, which turns a connect failure or a
 * caught AppError or ProgramEndingError into status 1.
 */
#include "CommandLine.h"

#include "app/Tdm.h"

#include "Commands.h"

#include <cstdio>
#include <utility>

namespace sigfis::cli {

namespace {

// Each write is encoded as UTF-8 and flushed at once, so text on stdout and stderr appears in call
// order when both go to one terminal.
void write(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Qt's help text in Portuguese, with the command after the program's name.
QString helpText(const QCommandLineParser& parser, const QString& command)
{
    QString text = parser.helpText();
    text.replace(QStringLiteral("Usage: "), QStringLiteral("Uso: "));
    // Qt's usage line has " [options]" after the program's name; putting the command in front
    // makes it read, for example, "... export [opções]".
    text.replace(QStringLiteral(" [options]"), u' ' + command + QStringLiteral(u" [opções]"));
    text.replace(QStringLiteral("\nOptions:\n"), QStringLiteral(u"\nOpções:\n"));
    text.replace(QStringLiteral("\nArguments:\n"), QStringLiteral("\nArgumentos:\n"));
    return text;
}

QString usageLine(const QCommandLineParser& parser, const QString& command)
{
    const QString help = helpText(parser, command);
    // The usage line is the help text's first line. indexOf gives -1 when there is no line feed,
    // and left(-1) then returns the whole text.
    return help.left(help.indexOf(u'\n'));
}

// QCommandLineParser's own errors, in Portuguese.
QString portugueseError(QString text)
{
    // Each English pattern is split at its %1 into a prefix and a suffix, and the middle of a
    // matching message becomes the value. For example, "Unknown option 'x'." gives prefix "Unknown
    // option '", suffix "'.", value "x", result "opção desconhecida 'x'". A message matching no
    // pattern is returned unchanged.
    static const std::pair<const char*, const char*> kPhrases[] = {
        {"Unknown option '%1'.", "opção desconhecida '%1'"},
        {"Unknown options: %1.", "opções desconhecidas: %1"},
        {"Missing value after '%1'.", "falta o valor depois de '%1'"},
        {"Unexpected value after '%1'.", "valor inesperado depois de '%1'"},
    };
    for (const auto& [english, portuguese] : kPhrases) {
        const QString pattern = QString::fromLatin1(english);
        const qsizetype at = pattern.indexOf(QStringLiteral("%1"));
        const QString before = pattern.left(at);
        const QString after = pattern.mid(at + 2);
        if (text.startsWith(before) && text.endsWith(after)) {
            const QString value =
                text.mid(before.size(), text.size() - before.size() - after.size());
            return QString::fromUtf8(portuguese).arg(value);
        }
    }
    return text;
}

} // namespace

void printOut(const QString& text)
{
    write(stdout, text);
}
void printErr(const QString& text)
{
    write(stderr, text);
}

int usageError(const QCommandLineParser& parser, const QString& command, const QString& message)
{
    printErr(
        QStringLiteral("sigfis %1: %2\n%3\n").arg(command, message, usageLine(parser, command)));
    return BadUsage;
}

int parseArguments(QCommandLineParser& parser, const QString& command, const QStringList& arguments)
{
    // Single-dash words such as -month are read as long options rather than as bundled one-letter
    // flags.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Mostra esta ajuda."));
    parser.addOption(help);
    // QCommandLineParser expects the program name first.
    if (!parser.parse(QStringList{QStringLiteral("sigfis")} + arguments))
        return usageError(parser, command, portugueseError(parser.errorText()));
    if (parser.isSet(help)) {
        printOut(helpText(parser, command));
        return Success;
    }
    // -1 is the only value that tells the caller to go on; every other return is an exit status.
    return -1;
}

QString messageText(const UserMessage& message)
{
    QString text = message.text;
    // CRLF is replaced first so a two-character break becomes one line feed rather than two; any
    // lone CR left is then turned into LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

int withYearDatabase(const QString& settingsFile,
                     const std::function<int(Connection&, const PathContext&)>& work)
{
    PathContext context;
    context.settingsFile = settingsFile;
    // connect() returns a message only when the program must end; a returned message is printed
    // and gives Failure without running work.
    Tdm dm(context);
    try {
        if (auto ending = dm.connect()) {
            printErr(messageText(*ending) + u'\n');
            return Failure;
        }
        // work runs inside the try, so an AppError or ProgramEndingError it throws also becomes
        // status 1. Other exception types are not caught here.
        return work(dm.Conexao(), context);
    } catch (const ProgramEndingError& error) {
        printErr(messageText(error.userMessage()) + u'\n');
        return Failure;
    } catch (const AppError& error) {
        printErr(error.message() + u'\n');
        return Failure;
    }
}

} // namespace sigfis::cli
