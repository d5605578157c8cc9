#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace sigfis::gui {

// Chooses the program with which the export window opens a generated file.
class TFrmEditorTexto : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEditorTexto(const QString& settingsFile, QWidget* parent = nullptr);

    QLineEdit* edCaminho = nullptr;
    QPushButton* btProcurar = nullptr;
    QPushButton* btSalvar = nullptr;

    // Replaces the file dialog of the browse button (tests); returns the chosen file or empty.
    using FileChooser = std::function<QString(QWidget*)>;
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void procurar();
    void salvar();

    QString settingsFile_;
    FileChooser chooser_;
};

} // namespace sigfis::gui
