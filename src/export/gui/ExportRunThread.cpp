#include "export/gui/ExportRunThread.h"

#include "app/AppError.h"

namespace sigfis::gui {

ExportRunThread::ExportRunThread(Connection& connection, ExportParameters parameters,
                                 RunSettings settings, QObject* parent)
    : QThread(parent), connection_(connection), parameters_(std::move(parameters)),
      settings_(std::move(settings))
{
    // A no-op in the window's thread: returning from it means the window has handled every
    // signal sent before it.
    connect(
        this, &ExportRunThread::runSynchronise, this, [] {}, Qt::BlockingQueuedConnection);
}

ExportRunThread::~ExportRunThread()
{
    requestCancel();
    wait();
}

void ExportRunThread::run()
{
    try {
        // An attachment of the run's own: the window's connection stays free for the other
        // windows while the run goes on, and nothing of it is touched from two threads.
        runConnection_ = connection_.attachAnother();
        engine_ = std::make_unique<ExportRun>(runConnection_, static_cast<ExportObserver&>(*this));
        outcome_ = engine_->run(parameters_, settings_);
        runConnection_.close();
    } catch (const AppError& error) {
        outcome_ = RunOutcome{};
        outcome_.result = RunOutcome::Result::Failed;
        outcome_.finalMessage.title = QStringLiteral("Erro");
        outcome_.finalMessage.icon = UserMessage::Icon::Error;
        outcome_.finalMessage.text = error.message();
    }
}

void ExportRunThread::processEvents()
{
    emit runSynchronise();
    if (cancelRequested_)
        engine_->cancel();
}

} // namespace sigfis::gui
