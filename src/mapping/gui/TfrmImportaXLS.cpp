/*
 * Runs a spreadsheet-to-XML import on a worker thread while the window stays responsive. gerar
 * checks the workbook path, disables the buttons and starts the thread. The import's progress
 * callbacks run on that thread and only write into a shared record guarded by a mutex, which a 40
 * ms timer on the window's thread copies into the bar and the status line. When the thread
 * finishes, the window shows the last progress, clears worker_ and reports success or the error
 * text through finish. While worker_ is set, the window refuses to close.
 */
#include "mapping/gui/TfrmImportaXLS.h"

#include "app/AppError.h"
#include "frames/UserDialogs.h"
#include "mapping/SpreadsheetImport.h"
#include "mapping/gui/FileDialogs.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace sigfis::gui {

namespace {

// What the reading thread last told, picked up by the window at its own pace: a large workbook
// reads tens of thousands of rows a second, far more than a progress bar needs to be told.
struct SharedProgress {
    // Guards every other field: the reading thread writes them and the window's timer reads them.
    QMutex mutex;
    // The current sheet's count from sheetStarted, which becomes the bar's maximum.
    int parts = 0;
    // Rows read so far in the current sheet; reset to 0 when a sheet starts.
    int value = 0;
    QString status;
    // Set on every change and cleared by the window once it shows it, so the timer only touches
    // widgets when something new has arrived.
    bool pending = false;
};

} // namespace

TfrmImportaXLS::TfrmImportaXLS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImportaXLS"));
    setWindowTitle(QStringLiteral("Importar XLS"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(12, 12, 12, 8);
    grid->addWidget(new QLabel(QStringLiteral("Selecione o Arquivo XLS"), body), 0, 0, 1, 2);
    edArquivo_ = new QLineEdit(body);
    edArquivo_->setObjectName(QStringLiteral("edArquivo"));
    grid->addWidget(edArquivo_, 1, 0);
    btnArquivo_ = new QPushButton(QStringLiteral("..."), body);
    btnArquivo_->setObjectName(QStringLiteral("btnArquivo"));
    btnArquivo_->setAutoDefault(false);
    btnArquivo_->setFixedWidth(32);
    grid->addWidget(btnArquivo_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Salvar Arquivo em:"), body), 2, 0, 1, 2);
    edPasta_ = new QLineEdit(body);
    edPasta_->setObjectName(QStringLiteral("edPasta"));
    grid->addWidget(edPasta_, 3, 0, 1, 2);
    pbProgresso_ = new QProgressBar(body);
    pbProgresso_->setObjectName(QStringLiteral("pbProgresso"));
    // A range of 0..1 with value 0 shows an empty bar before the first run rather than the busy
    // indicator that Qt draws for a range of 0..0.
    pbProgresso_->setRange(0, 1);
    pbProgresso_->setValue(0);
    grid->addWidget(pbProgresso_, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnGerar_ = new QPushButton(QStringLiteral("Gerar Arquivos XML"), body);
    btnGerar_->setObjectName(QStringLiteral("btnGerar"));
    btnSair_ = new QPushButton(QStringLiteral("Sai&r"), body);
    btnSair_->setObjectName(QStringLiteral("btnSair"));
    for (QPushButton* button : {btnGerar_, btnSair_}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(110);
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, 5, 0, 1, 2);
    layout->addWidget(body);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("statusBar"));
    status_->setContentsMargins(8, 3, 8, 3);
    status_->setStyleSheet(QStringLiteral("border-top: 1px solid #b0b0b0;"));
    // Keeps a long row description from raising the label's minimum width inside the fixed-size
    // window.
    status_->setMinimumWidth(1);
    layout->addWidget(status_);

    connect(btnArquivo_, &QPushButton::clicked, this, &TfrmImportaXLS::escolherArquivo);
    connect(btnGerar_, &QPushButton::clicked, this, &TfrmImportaXLS::gerar);
    connect(btnSair_, &QPushButton::clicked, this, &TfrmImportaXLS::reject);
    // The width is fixed at 520, and the height is whatever the layout needs.
    setFixedSize(520, sizeHint().height());
}

TfrmImportaXLS::~TfrmImportaXLS()
{
    // Waits for a run still in progress before deleting the thread.
    if (worker_) {
        worker_->wait();
        delete worker_;
    }
}

void TfrmImportaXLS::escolherArquivo()
{
    FileDialogs::FileChoice choice;
    choice.title = QStringLiteral("Abrir");
    choice.filter = QStringLiteral("Arquivos do Execel (*.xls)");
    const QString path = FileDialogs::chooseFile(this, choice);
    // A cancelled dialog returns an empty path and leaves the previous text in place.
    if (!path.isEmpty())
        edArquivo_->setText(path);
}

void TfrmImportaXLS::gerar()
{
    // A second click during a run is ignored.
    if (worker_)
        return;
    const QString workbook = edArquivo_->text();
    // Only the workbook is checked here; the folder text goes to the import as typed.
    if (!QFileInfo(workbook).isFile()) {
        UserDialogs::showMessage(this, mapping::workbookNotFoundMessage());
        return;
    }
    const QString folder = edPasta_->text();
    btnGerar_->setEnabled(false);
    btnSair_->setEnabled(false);
    btnArquivo_->setEnabled(false);

    auto shared = std::make_shared<SharedProgress>();
    auto failure = std::make_shared<QString>();
    // The window looks at what the thread told every few tens of milliseconds.
    auto* poll = new QTimer(this);
    // At 40 ms the bar updates at most 25 times a second. A sheet read at 30,000 rows a second
    // would otherwise ask for 30,000 updates.
    poll->setInterval(40);
    const auto show = [this, shared] {
        QMutexLocker lock(&shared->mutex);
        if (!shared->pending)
            return;
        shared->pending = false;
        // qMax keeps the range at least 0..1, so a sheet that reports 0 parts doesn't turn the bar
        // into a busy indicator.
        pbProgresso_->setRange(0, qMax(1, shared->parts));
        pbProgresso_->setValue(shared->value);
        status_->setText(shared->status);
    };
    connect(poll, &QTimer::timeout, this, show);

    mapping::SpreadsheetProgress progress;
    // These callbacks run on the reading thread, so they touch only the shared record and never a
    // widget.
    progress.sheetStarted = [shared](int, int parts) {
        QMutexLocker lock(&shared->mutex);
        shared->parts = parts;
        shared->value = 0;
        shared->pending = true;
    };
    progress.rowRead = [shared](int, int, const QString& description) {
        QMutexLocker lock(&shared->mutex);
        ++shared->value;
        shared->status = description;
        shared->pending = true;
    };
    progress.sheetEnded = [shared](int) {
        QMutexLocker lock(&shared->mutex);
        shared->status.clear();
        shared->pending = true;
    };
    // The thread's lambda holds its own copies of workbook, folder and the callbacks. failure is
    // shared so the window can read what the thread wrote: an AppError gives its message, and any
    // other std::exception gives its what() text.
    worker_ = QThread::create([workbook, folder, progress, failure] {
        try {
            mapping::importSpreadsheet(workbook, folder, progress);
        } catch (const AppError& error) {
            *failure = error.message();
        } catch (const std::exception& error) {
            *failure = QString::fromLocal8Bit(error.what());
        }
    });
    // With this as the context object, the handler runs on the window's thread after the thread
    // has finished, so failure is read only after its last write.
    connect(worker_, &QThread::finished, this, [this, poll, show, failure] {
        poll->stop();
        poll->deleteLater();
        // One last call shows progress that arrived after the final timer tick.
        show();
        worker_->deleteLater();
        // Cleared before finish, so the buttons, closing and a new run all work again.
        worker_ = nullptr;
        finish(*failure);
    });
    poll->start();
    worker_->start();
}

void TfrmImportaXLS::finish(const QString& failure)
{
    btnGerar_->setEnabled(true);
    btnSair_->setEnabled(true);
    btnArquivo_->setEnabled(true);
    // An empty failure text means the run succeeded.
    if (failure.isEmpty())
        UserDialogs::showMessage(this, mapping::filesGeneratedMessage());
    else
        UserDialogs::showMessage(this, attentionMessage(UserMessage::Icon::Error, failure));
    emit runEnded();
}

void TfrmImportaXLS::reject()
{
    // Not while a workbook is being read: the files would be left to a thread nobody waits for.
    if (!worker_)
        QDialog::reject();
}

void TfrmImportaXLS::closeEvent(QCloseEvent* event)
{
    // The title-bar close is refused during a run, just as reject refuses Sair and Escape.
    if (worker_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace sigfis::gui
