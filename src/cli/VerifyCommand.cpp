/*
 * Implements the verify command. It checks one folder with verifyFolder, prints each problem as
 * one line through problemText, and ends with a summary. The exit status is Success with no
 * problems, kProblemsFound when any were listed, and BadUsage when the folder does not exist.
 */
#include "CommandLine.h"
#include "Commands.h"

#include "export/FileVerification.h"

#include <QDir>
#include <QFileInfo>

namespace sigfis::cli {

namespace {
// Status 3: problems were listed.
constexpr int kProblemsFound = 3;
} // namespace

int runVerify(const QStringList& arguments)
{
    const QString command = QStringLiteral("verify");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        u"Confere os arquivos do SIGFIS de uma pasta, gerados por qualquer programa, com os "
        u"leiautes: nomes, tamanho de cada registro e fim de linha CR LF, página de código "
        u"1252 (caracteres de controle, texto em UTF-8, BOM), dígitos, datas (ddmmaaaa) e "
        u"valores; aponta também arquivos vazios, arquivos .parcial de uma geração que não "
        u"terminou e uma pasta sem nenhum arquivo do SIGFIS. Lista cada problema com arquivo, "
        u"linha, coluna, campo e valor (até 40 caracteres). Saída: 0 sem problemas, 3 "
        u"problemas listados, 2 pasta inexistente."));
    parser.addPositionalArgument(QStringLiteral("PASTA"), QStringLiteral("A pasta dos arquivos."));
    if (const int status = parseArguments(parser, command, arguments); status >= 0)
        return status;
    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1)
        return usageError(parser, command, QStringLiteral(u"informe uma pasta"));
    const QString folder = folders.first();
    if (!QFileInfo(folder).isDir()) {
        printErr(QStringLiteral(u"Pasta não encontrada: ") + folder + u'\n');
        return BadUsage;
    }
    const QList<FileProblem> problems = verifyFolder(folder);
    for (const FileProblem& problem : problems)
        printOut(problemText(problem) + u'\n');
    // This counts the folder's *.txt files separately from verifyFolder, and the count goes into
    // the summary either way.
    const int files = int(QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files).size());
    if (problems.isEmpty()) {
        printOut(QStringLiteral(u"%1 arquivo(s) conferido(s), nenhum problema encontrado.\n")
                     .arg(files));
        return Success;
    }
    // With problems, the summary goes to standard error while the problems themselves went to
    // standard output. For example, 2 problems among 5 .txt files print "2 problema(s) em 5
    // arquivo(s) conferido(s)." and return 3.
    printErr(QStringLiteral(u"%1 problema(s) em %2 arquivo(s) conferido(s).\n")
                 .arg(problems.size())
                 .arg(files));
    return kProblemsFound;
}

} // namespace sigfis::cli
