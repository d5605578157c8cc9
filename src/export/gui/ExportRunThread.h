#pragma once

#include "app/db/Connection.h"
#include "export/ExportRun.h"

#include <QThread>
#include <atomic>
#include <memory>

namespace sigfis::gui {

// Runs the export engine away from the window so that it never freezes. What the engine tells
// its observer reaches the window as queued signals, in the engine's order. Where the engine
// lets the window process its events, the worker waits until the window has handled everything
// sent so far and then applies a pending "Cancelar": a click takes effect at exactly those
// points, as it did when the run shared the window's thread. Messages wait for the user.
class ExportRunThread : public QThread, private ExportObserver {
    Q_OBJECT
public:
    ExportRunThread(Connection& connection, ExportParameters parameters, RunSettings settings,
                    QObject* parent = nullptr);
    ~ExportRunThread() override;

    // "Cancelar": recorded now, applied where the run lets events through.
    void requestCancel() { cancelRequested_ = true; }

    // Valid once the thread has finished.
    const RunOutcome& outcome() const { return outcome_; }
    const ExportRun* engine() const { return engine_.get(); }

signals:
    void runTitleChanged(const QString& title);
    void runFileStarted(const sigfis::FileStatusRow& row);
    void runFileFinished(const sigfis::FileStatusRow& row);
    void runFileProgress(qint64 rowsWritten);
    void runOverallProgress(int done, int total);
    void runErrorLogged(const sigfis::ErrorEntry& entry);
    void runSqlLogged(const QString& lines);
    void runMessage(const sigfis::UserMessage& message); // the worker waits for the user
    void runSynchronise();                               // the worker waits for the window

protected:
    void run() override;

private:
    void titleChanged(const QString& title) override { emit runTitleChanged(title); }
    void fileStarted(const FileStatusRow& row) override { emit runFileStarted(row); }
    void fileFinished(const FileStatusRow& row) override { emit runFileFinished(row); }
    void fileProgress(qint64 rows) override { emit runFileProgress(rows); }
    void overallProgress(int done, int total) override { emit runOverallProgress(done, total); }
    void errorLogged(const ErrorEntry& entry) override { emit runErrorLogged(entry); }
    void sqlLogged(const QString& lines) override { emit runSqlLogged(lines); }
    void processEvents() override;
    void message(const UserMessage& message) override { emit runMessage(message); }

    Connection& connection_;   // the window's: the run attaches again from it
    Connection runConnection_; // the run's own, used only on the worker thread
    ExportParameters parameters_;
    RunSettings settings_;
    std::unique_ptr<ExportRun> engine_;
    RunOutcome outcome_;
    std::atomic<bool> cancelRequested_{false};
};

} // namespace sigfis::gui
