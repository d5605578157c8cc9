#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

namespace sigfis::gui {

// "Importar XLS": the four worksheets of a workbook (revenue items, expense items, funding
// sources, chart of accounts) into the four "_BA" tables in a folder. The workbook is read on a
// thread of its own, so the window keeps answering while a large one is read.
class TfrmImportaXLS : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportaXLS(QWidget* parent = nullptr);
    ~TfrmImportaXLS() override;

    QLineEdit* workbookBox() const { return edArquivo_; }
    QLineEdit* folderBox() const { return edPasta_; }
    QPushButton* browseButton() const { return btnArquivo_; }
    QPushButton* generateButton() const { return btnGerar_; }
    QPushButton* exitButton() const { return btnSair_; }
    QProgressBar* progressBar() const { return pbProgresso_; }
    QLabel* statusLabel() const { return status_; }
    bool isRunning() const { return worker_ != nullptr; }

    // "Gerar Arquivos XML".
    void gerar();
    // The button beside the workbook box.
    void escolherArquivo();

signals:
    // A run ended (its message has been shown).
    void runEnded();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void finish(const QString& failure);

    QLineEdit* edArquivo_ = nullptr;
    QLineEdit* edPasta_ = nullptr;
    QPushButton* btnArquivo_ = nullptr;
    QPushButton* btnGerar_ = nullptr;
    QPushButton* btnSair_ = nullptr;
    QProgressBar* pbProgresso_ = nullptr;
    QLabel* status_ = nullptr;
    QThread* worker_ = nullptr;
};

} // namespace sigfis::gui
