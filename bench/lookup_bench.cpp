// What a keystroke in the search box of the court's item window costs on a table of real size,
// measured through the window itself (offscreen): the look at the file, the new filter over
// the rows in memory, the grid's reset and its repaint. Printed beside it: what reading the file
// costs, which a keystroke paid before the tables were kept between keystrokes.
//
//   sigfis_lookup_bench [--rows N] [--rounds N]

#include "data/ReferenceTables.h"
#include "data/Table.h"
#include "frames/GridView.h"
#include "frames/TableModel.h"
#include "frames/UserDialogs.h"
#include "mapping/CourtItems.h"
#include "mapping/CourtTables.h"
#include "mapping/MappingContext.h"
#include "mapping/gui/TFLReceita.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace sigfis;

namespace {

// A specification table of `rows` items: revenue spread over three table years (so the
// window shows a third of them), expense all shown.
void writeItems(const QString& path, int rows, bool revenue)
{
    const auto text = [](const char* name, int width) {
        return Field{QString::fromLatin1(name), FieldType::Text, width, {}};
    };
    Fields fields;
    if (revenue)
        fields << text("ANO", 4);
    fields << text("CODIGO", 20) << text("DESCRICAO", 120) << text("TIPO", 1);
    Table table(fields);
    QRandomGenerator random(20110301);
    const QStringList years{"2007", "2008", "2009"};
    for (int i = 0; i < rows; ++i) {
        // Codes of eight digits spread as the classification spreads them: most start with 1
        // (revenue) or 3 (expense).
        const int head =
            revenue ? (random.bounded(10) < 8 ? 1 : 7) : (random.bounded(10) < 8 ? 3 : 4);
        const QString code = QString::number(head) +
                             QString::number(random.bounded(10000000)).rightJustified(7, u'0');
        QVariantList values;
        if (revenue)
            values << years.at(i % years.size());
        values << code
               << QStringLiteral("ITEM DE ESPECIFICACAO NUMERO %1 DA TABELA DO TRIBUNAL").arg(i)
               << (code.endsWith(QStringLiteral("00")) ? QStringLiteral("0") : QStringLiteral("1"));
        table.append(values);
    }
    table.saveXml(path);
}

struct Stats {
    QList<double> ms;
    void add(double v) { ms << v; }
    double at(double q) const
    {
        QList<double> s = ms;
        std::sort(s.begin(), s.end());
        return s.at(qMin(qsizetype(q * s.size()), s.size() - 1));
    }
    double max() const { return *std::max_element(ms.cbegin(), ms.cend()); }
};

void measure(const MappingContext& context, const mapping::ItemWindowSetup& setup, int rounds,
             const char* name)
{
    gui::TFLReceita window(context, setup);
    window.resize(900, 700);
    window.show();
    QApplication::processEvents();
    const QString path =
        reference::filePath(context.refbasFolder, mapping::itemFileName(setup.kind));

    // Reading the whole file, as each keystroke did before.
    Stats parse;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer clock;
        clock.start();
        Table t;
        t.load(path);
        t.setOrder(QStringLiteral("CODIGO"));
        parse.add(clock.nsecsElapsed() / 1e6);
    }

    const QString prefix =
        setup.kind == mapping::ItemKind::Revenue ? QStringLiteral("1112") : QStringLiteral("3390");
    Stats keystroke;
    int largest = 0;
    for (int round = 0; round < rounds; ++round) {
        // Typing the prefix one key at a time, then erasing it back to the whole list.
        QStringList texts;
        for (int n = 1; n <= prefix.size(); ++n)
            texts << prefix.left(n);
        for (int n = prefix.size() - 1; n >= 0; --n)
            texts << prefix.left(n);
        for (const QString& text : texts) {
            QElapsedTimer clock;
            clock.start();
            window.searchBox()->setText(text);
            window.grid()->viewport()->repaint();
            QApplication::processEvents();
            keystroke.add(clock.nsecsElapsed() / 1e6);
            largest = qMax(largest, window.model()->rowCount());
        }
    }
    std::printf("%-8s file %6d rows  list up to %6d rows  parse %7.1f ms  keystroke: median "
                "%5.2f ms  p90 %5.2f ms  max %5.2f ms  (%lld keystrokes, %d parses)\n",
                name, window.rows() ? window.rows()->rowCount() : 0, largest, parse.at(0.5),
                keystroke.at(0.5), keystroke.at(0.9), keystroke.max(),
                qlonglong(keystroke.ms.size()), context.courtTables->parseCount());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption rowsOption(QStringLiteral("rows"),
                                        QStringLiteral("Rows of each table (default 60000)."),
                                        QStringLiteral("N"), QStringLiteral("60000"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"),
                                          QStringLiteral("Times the prefix is typed and erased "
                                                         "(default 10)."),
                                          QStringLiteral("N"), QStringLiteral("10"));
    parser.addOptions({rowsOption, roundsOption});
    parser.process(app);
    const int rows = qMax(1, parser.value(rowsOption).toInt());
    const int rounds = qMax(1, parser.value(roundsOption).toInt());

    QTemporaryDir refbas;
    const QString folder = refbas.path() + QLatin1Char('/');
    writeItems(reference::filePath(folder, reference::ESP_RECEITA), rows, true);
    writeItems(reference::filePath(folder, reference::ESP_DESPESA), rows, false);
    gui::UserDialogs::setMessageHandler(
        [](QWidget*, const UserMessage& m) { std::fprintf(stderr, "%s\n", qPrintable(m.text)); });

    CourtTableCache cache;
    MappingContext context;
    context.refbasFolder = folder;
    context.courtTables = &cache;
    measure(context, mapping::revenueItemConsult(), rounds, "revenue");
    measure(context, mapping::expenseItemConsult(), rounds, "expense");
    return 0;
}
