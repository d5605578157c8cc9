#pragma once

#include "ExportFixture.h"
#include "app/text/TextHelpers.h"

#include <QFile>
#include <QStringList>

// Small helpers for golden-line tests of the SIGFIS layouts.
namespace sigfis::test {

inline QString pad(const QString& s, int n)
{
    return COMPLETA_ESPACOS(n, s);
}

inline QString spaces(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Rows of queries without ORDER BY come in any order: compare them sorted.
inline QStringList sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

// The statements a run showed on its SQL page.
struct SqlObserver : RecordingObserver {
    QString sql;
    void sqlLogged(const QString& lines) override { sql += lines; }

    // One per file, in the run's order.
    QStringList statements() const
    {
        QStringList result;
        for (const QString& block : sql.split(QStringLiteral("--############ "))) {
            const qsizetype start = block.indexOf(QStringLiteral("\n \n"));
            if (start >= 0)
                result << block.mid(start + 3).section(QLatin1Char('\n'), 0, 0);
        }
        return result;
    }
};

// Every statement proven against the suite's schema (tests/db/program_statements.sql), as
// written there with its sample values.
inline QStringList provenStatements()
{
    QFile file(QStringLiteral(SIGFIS_SOURCE_DIR "/tests/db/program_statements.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList result;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char(';')))
            result << line.chopped(1);
    }
    return result;
}

// A written file: its row has `state`, its record count matches its lines, every line ends with
// CR LF and has the record length.
void checkFile(const ExportFixture& fx, const char* file, int recordLength,
               FileState state = FileState::Generated);

// The statement of a file as a run logged it on its SQL page.
QString loggedStatement(const QString& sql, const QString& file);

// The statement proven against the schema under `label` in tests/db/program_statements.sql.
QString provenStatement(const QString& label);

// White space folded, for comparing statements written over several lines.
QString words(QString s);

// Runs the export of the demo workspace (entity 1, March 2011) with only `files` ticked, each
// given with its record length: each file must be written with data, every line of that length.
void checkDemoRun(const QList<std::pair<QString, int>>& files);

} // namespace sigfis::test
