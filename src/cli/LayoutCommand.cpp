/*
 * Implements the layout command. It reads an optional file name and a --format choice, takes every
 * listing from layoutListings, narrows them to one file when a name is given, and prints the table
 * in the chosen form. A status of zero or more from parseArguments ends the command with that
 * status before any listing is built.
 */
#include "CommandLine.h"
#include "Commands.h"

#include "export/ExportWriters.h"
#include "export/LayoutListing.h"

namespace sigfis::cli {

int runLayout(const QStringList& arguments)
{
    const QString command = QStringLiteral("layout");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        u"Lista o leiaute de cada arquivo do SIGFIS (ou só o de ARQUIVO) como tabela: campo, "
        u"início, tamanho, tipo, origem e descrição, gerado das mesmas descrições que os "
        u"geradores usam."));
    parser.addPositionalArgument(QStringLiteral("ARQUIVO"),
                                 QStringLiteral(u"Por exemplo Empenho.txt."),
                                 QStringLiteral("[ARQUIVO]"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("text, csv ou markdown (padrão: text)."),
                                    QStringLiteral("FORMATO"), QStringLiteral("text"));
    parser.addOption(format);
    if (const int status = parseArguments(parser, command, arguments); status >= 0)
        return status;

    // The value is lowered first, so --format CSV or Markdown are accepted too. Text stays the
    // default when the option is absent.
    const QString formatName = parser.value(format).toLower();
    ListingFormat chosen = ListingFormat::Text;
    if (formatName == u"csv")
        chosen = ListingFormat::Csv;
    else if (formatName == u"markdown")
        chosen = ListingFormat::Markdown;
    else if (formatName != u"text")
        return usageError(parser, command,
                          QStringLiteral(u"--format deve ser text, csv ou markdown"));

    QList<LayoutListing> listings = layoutListings();
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(parser, command, QStringLiteral(u"informe no máximo um arquivo"));
    if (!files.isEmpty()) {
        // The name is resolved through findWriter and the filter compares against entry->file, so
        // only the listing of that writer's file remains. With no name, every listing is printed.
        const WriterEntry* entry = findWriter(files.first());
        if (!entry)
            return usageError(parser, command,
                              QStringLiteral(u"arquivo desconhecido: %1").arg(files.first()));
        listings.removeIf(
            [&](const LayoutListing& l) { return l.file != QLatin1String(entry->file); });
    }
    printOut(formatListings(listings, chosen));
    return Success;
}

} // namespace sigfis::cli
