#include "CommandLine.h"

#include "app/Tdm.h"

#include "Commands.h"

#include <cstdio>

namespace sigfis::cli {

namespace {

void write(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QString usageLine(const QCommandLineParser& parser, const QString& command)
{
    // The first line of Qt's help text is "Usage: <program> [options] ..."; say the command too.
    QString help = parser.helpText();
    QString first = help.left(help.indexOf(u'\n'));
    first.replace(QStringLiteral(" [options]"), u' ' + command + QStringLiteral(" [options]"));
    return first;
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
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    parser.addOption(help);
    // QCommandLineParser expects the program name first.
    if (!parser.parse(QStringList{QStringLiteral("sigfis")} + arguments))
        return usageError(parser, command, parser.errorText());
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text.replace(QStringLiteral(" [options]"), u' ' + command + QStringLiteral(" [options]"));
        printOut(text);
        return Success;
    }
    return -1;
}

QString messageText(const UserMessage& message)
{
    QString text = message.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

int withYearDatabase(const QString& settingsFile,
                     const std::function<int(Connection&, const PathContext&)>& work)
{
    PathContext context;
    context.settingsFile = settingsFile;
    Tdm dm(context);
    try {
        if (auto ending = dm.connect()) {
            printErr(messageText(*ending) + u'\n');
            return Failure;
        }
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
