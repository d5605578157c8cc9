#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace sigfis::gui {

// The listing of a folder's files in the order SIGFIS imports them, with its printed report.
class TfrmSequenciaImportacao : public QDialog {
    Q_OBJECT
public:
    TfrmSequenciaImportacao(const QStringList& lines, QWidget* parent = nullptr);

    QLabel* lbTitulo = nullptr;
    QPlainTextEdit* memo = nullptr;
    QPushButton* btImprimir = nullptr;
    QPushButton* btVerificar = nullptr; // does nothing, as it always did
    QPushButton* btVoltar = nullptr;

private:
    QStringList lines_;
};

} // namespace sigfis::gui
