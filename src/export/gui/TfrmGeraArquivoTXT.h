#pragma once

#include "app/SuiteRecords.h"
#include "export/ExportRun.h"
#include "export/gui/FileStatusList.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidgetItem;

namespace sigfis {
class Connection;
}

namespace sigfis::gui {

class ErrorLogGrid;
class ExportRunThread;
class FileProgressBar;
class RunHold;

// Where the export window finds the database and its files.
struct ExportFormContext {
    Connection* connection = nullptr;
    QString parametersFile; // TCERJPARAM.INI in the data folder of the year
    QString refbasFolder;   // folder of kind "RD"
    QString errorLogPath;   // LOG_ERROS.XML
    QString settingsFile;   // vesk.ini (the text editor's path)
};

// The export window: parameters, file choice, the run and its status list, the error log and
// the statements of the last run. The decisions are the core's; this window shows them.
class TfrmGeraArquivoTXT : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGeraArquivoTXT(ExportFormContext context, QWidget* parent = nullptr);
    ~TfrmGeraArquivoTXT() override;

    // The parameters as the controls hold them.
    ExportParameters parameters() const;
    const QString& Mexer() const { return Mexer_; }
    bool isRunning() const { return thread_ != nullptr; }
    const ErrorLog& errorLog() const { return log_; }

    // Controls the tests and the main window reach.
    QComboBox* cbMes;
    QLineEdit* edNome;
    QLineEdit* edCpf;
    QLineEdit* edDataMandato;
    QComboBox* cbTipoAto;
    QLineEdit* edCaminho;
    QLineEdit* edEntidade;
    QLabel* lbNomeEntidade;
    QLineEdit* edUnidade;
    QLineEdit* edDestino;
    QLabel* lbNomeDestino;
    QCheckBox* ChRelaciona;
    QCheckBox* chLicitacao;
    QCheckBox* chContas;
    QCheckBox* chCNPJ;
    QCheckBox* chValidar;
    QCheckBox* chMarcarTodos;
    QListWidget* lstArquivos;
    FileStatusList* lstStatus;
    ErrorLogGrid* gridErros; // the page "Log de Erros"
    QPlainTextEdit* memoSql;
    FileProgressBar* pbArquivo;
    QProgressBar* pbGeral;
    QLabel* lbTitulo;
    QLabel* lbBanda;
    QTabWidget* paginas;
    QPushButton* btGerar;
    QPushButton* btConferir;
    QPushButton* btCancelar;
    QPushButton* btImprimir;
    QPushButton* btSequencia;
    QPushButton* btVerificarUnidade;

public slots:
    void gerarArquivos();    // "Gerar Arquivos"
    void conferirMes();      // "Conferir o Mês": every check and the log, no file written
    void cancelar();         // "Cancelar"
    void marcarTodos();      // "Marcar/Desmarcar Todos."
    void entidadeExit();     // leaving the entity box
    void destinoExit();      // leaving the destination box
    void pesquisaEntidade(); // entity lookup button
    void pesquisaDestino();  // destination lookup button
    void escolherPasta();    // folder button
    void alternarSql();      // Ctrl+F10
    void sequenciaImportacao();
    void verificarUnidade();
    void imprimirErros(); // "Imprimir" of the page "Log de Erros"
    void SALVA_PARAMETROS();

signals:
    // The run has ended (its final message has been shown).
    void runEnded(const sigfis::RunOutcome& outcome);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildParametersPage();
    QWidget* buildLogPage();
    QWidget* buildChoicePage();
    QWidget* buildSqlPage();
    void loadParameters();
    void startRun(bool checkOnly);
    void applyEntity(const EntityRow& row);
    void focusOn(ParameterField field);
    void showMessage(const UserMessage& message);
    void onFileStarted(const FileStatusRow& row);
    void onFileFinished(const FileStatusRow& row);
    void onErrorLogged(const ErrorEntry& entry);
    void onRunFinished();
    // The frame that holds the window (the main window's child frame), or the window itself.
    QWidget* frame();
    void abrirArquivo(QTreeWidgetItem* item);

    ExportFormContext context_;
    QString Mexer_;
    QString PastaSaida_;
    ErrorLog log_;
    ExportRunThread* thread_ = nullptr;
    std::shared_ptr<RunHold> hold_;
    bool closeWhenDone_ = false;
    bool cancelMessageOpen_ = false; // "Cancelar"'s own message is on screen
    bool finishPending_ = false;     // the run ended while it was
    bool inExitHandler_ = false;
};

} // namespace sigfis::gui
