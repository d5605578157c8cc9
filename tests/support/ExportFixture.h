#pragma once

#include "SuiteDatabase.h"
#include "export/ExportRun.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

namespace sigfis::test {

// Records what a run shows, as the export form would.
struct RecordingObserver : ExportObserver {
    QList<FileStatusRow> started;
    QList<FileStatusRow> finished;
    QList<UserMessage> messages;
    QList<ErrorEntry> errors;
    std::function<void()> onProcessEvents;

    void fileStarted(const FileStatusRow& row) override { started << row; }
    void fileFinished(const FileStatusRow& row) override { finished << row; }
    void message(const UserMessage& m) override { messages << m; }
    void errorLogged(const ErrorEntry& e) override { errors << e; }
    void processEvents() override
    {
        if (onProcessEvents)
            onProcessEvents();
    }
    const FileStatusRow* finishedRow(const QString& file) const;
};

// A suite database, a REFBAS folder with the four court tables and an output folder: all a run
// needs. Tests add their rows and reference codes, then call run().
class ExportFixture {
public:
    ExportFixture();

    SuiteDatabase& db() { return db_; }
    QString outputFolder() const { return out_.path() + QLatin1Char('/'); }
    QString refbasFolder() const { return refbas_.path() + QLatin1Char('/'); }

    // Rows of the court tables: "CODIGO|TIPO" (expense, revenue), "CODIGO" (sources),
    // "CONTA|TIPO|SEQ" (accounts). Written when run() starts.
    QStringList expenseItems;
    QStringList revenueItems;
    QStringList sources;
    QStringList accounts;
    void writeReferenceTables() const;

    // Parameters of a valid run of entity 2, March 2011, every file ticked.
    ExportParameters parameters;
    // Ticks only these files (names in any case).
    void tickOnly(const QStringList& files);

    RunOutcome run(ExportObserver& observer);
    RunOutcome run(); // with a RecordingObserver kept in `observer`
    RecordingObserver observer;
    const ErrorLog* log = nullptr;

    // The lines of an output file (without CR LF), and whether every line ended with CR LF.
    QStringList lines(const QString& file, bool* crlfEverywhere = nullptr) const;
    bool exists(const QString& file) const;

private:
    SuiteDatabase db_;
    QTemporaryDir out_;
    QTemporaryDir refbas_;
    QTemporaryDir work_;
    std::unique_ptr<ExportRun> run_;
};

} // namespace sigfis::test
