/*
 * Declares the register dialog with public widget pointers and public action methods, so other
 * code can drive it the way a user would and then read the result. CdsResponsavel, listRows and
 * isEditing give read-only access to the open record and the listed rows. setDeleteQuestion
 * replaces the Yes/No confirmation used by excluir. The private members hold the database objects,
 * the sort order, the reserved number and the flags that guard the first show, list loading and
 * the entity search.
 */
#pragma once

#include "app/DatabaseErrors.h"
#include "app/GridRules.h"
#include "app/UserMessage.h"
#include "data/EditableTable.h"
#include "people/CdsResponsavel.h"
#include "people/ResponsiblePersons.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace sigfis {
class Connection;
}

namespace sigfis::gui {

class EditableTableModel;
class GridView;

// "Cadastro de Responsáveis": the persons who sign the reports, per entity. A record tab to
// insert, change and delete one person, a list tab to find them; browse and edit modes.
class TFrmCadResponsaveis : public QDialog {
    Q_OBJECT
public:
    TFrmCadResponsaveis(Connection& connection, const QString& settingsFile, LockCheck lockCheck,
                        QWidget* parent = nullptr);
    ~TFrmCadResponsaveis() override;

    // Prior and Next are counted from the list row that holds the shown record.
    enum class Move { First, Prior, Next, Last };

    // The buttons.
    void inserir();
    void alterar();
    void excluir();
    // True only when the record passed validation and was posted.
    bool ok();
    void cancelar();
    void pesquisar();
    void navigate(Move move);
    // A double click on a row of the list.
    void openListRow(int row);
    // A click on a column title of the list.
    void sortList(int gridColumn);

    // Asks before a deletion; true to delete. The default is a Yes/No box.
    void setDeleteQuestion(std::function<bool(QWidget*, const QString&)> ask)
    {
        askDelete_ = std::move(ask);
    }

    // Read-only views of the open record and the listed rows, for code that checks the dialog's
    // state.
    const people::CdsResponsavel& CdsResponsavel() const { return cds_; }
    const EditableTable& listRows() const { return list_; }
    bool isEditing() const { return cds_.isEditing(); }

    // The widget pointers are null until the constructor builds the pages.
    QTabWidget* pages = nullptr;
    QLineEdit* edCodigo = nullptr;
    QLineEdit* edEmpresa = nullptr;
    QToolButton* btnPesqEmpresa = nullptr;
    QLabel* lbNomeEmpresa = nullptr;
    QLineEdit* edNome = nullptr;
    QLineEdit* edMatricula = nullptr;
    QWidget* pnlTipos = nullptr;
    QComboBox* cboTipoRelat = nullptr;
    QComboBox* cboTipoResp = nullptr;
    QLabel* lbAnexos = nullptr;
    QLineEdit* edCargo = nullptr;
    QLineEdit* edPesquisa = nullptr;
    QRadioButton* rbCodigo = nullptr;
    QRadioButton* rbDescricao = nullptr;
    QPushButton* btnPesquisar = nullptr;
    GridView* grid = nullptr;
    QLabel* lbContagem = nullptr;
    QPushButton* btnInserir = nullptr;
    QPushButton* btnAlterar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnAjuda = nullptr;
    QPushButton* btnPrimeiro = nullptr;
    QPushButton* btnAnterior = nullptr;
    QPushButton* btnProximo = nullptr;
    QPushButton* btnUltimo = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnVoltar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    QWidget* buildRecordPage();
    QWidget* buildListPage();
    void browseMode();
    void editMode();
    // With no arguments it is the load used by FormShow, ok, excluir and navigate.
    void loadList(people::ListSearch search = people::ListSearch::None,
                  const QString& text = QString());
    void showRecord();
    void clearRecord();
    void signatureTypeChanged();
    void responsibilityTypeChanged();
    void entityLeft();
    void searchEntity();
    void showMessages(const UserMessages& messages);
    void showMessage(const UserMessage& message);
    int listRowOfShownRecord() const;

    Connection& connection_;
    QString settingsFile_;
    LockCheck lockCheck_;
    people::CdsResponsavel cds_;
    EditableTable list_;
    EditableTableModel* listModel_ = nullptr;
    // Empty until a column title is clicked; each loadList resets it.
    std::optional<GridOrder> order_;
    // Set by inserir and written as CODIGO by ok only for an insert.
    qint64 newNumber_ = 0;
    // Lets showEvent run FormShow only once.
    bool shown_ = false;
    // Set by the first loadList so navigate can load the list when it was never loaded.
    bool listOpen_ = false;
    // True while searchEntity is running, so entityLeft and searchEntity do not open a second
    // search.
    bool lookingUpEntity_ = false;
    // When empty, excluir asks with a QMessageBox.
    std::function<bool(QWidget*, const QString&)> askDelete_;
};

} // namespace sigfis::gui
