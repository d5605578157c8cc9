#pragma once

#include "app/DatabaseErrors.h"
#include "app/GridRules.h"
#include "app/UserMessage.h"
#include "app/db/SqlParam.h"
#include "data/EditableTable.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

namespace sigfis {
class AppError;
class Connection;
} // namespace sigfis

namespace sigfis::gui {

class EditableTableModel;
class GridView;

// The texts and parts of an editing window.
struct EditWindowSetup {
    QString caption;
    QString heading; // the title panel
    QString saveText = QStringLiteral("&OK");
    QString closeText = QStringLiteral("&Voltar");
    QStringList hints;             // the bottom bar, left of the buttons
    bool descriptionPanel = false; // "TCE-RJ: " and the current code's description
    bool statusBar = false;        // the row count
};

// The frame every editing window shares: a title panel, a grid over an editable copy of rows,
// an optional description panel, a bottom bar with hints and the save and close buttons, an
// optional status bar. Edits stay in the copy until the save button; the close button (and
// Escape) drops them. A window is a table description, its texts and a few hooks: how a cell
// is painted, what the description panel says, what F2 does, the message of a good save.
class EditGridWindow : public QDialog {
    Q_OBJECT
public:
    EditGridWindow(const EditWindowSetup& setup, TableDescription description,
                   Connection* connection, LockCheck lockCheck, QWidget* parent = nullptr);
    ~EditGridWindow() override;

    EditableTable& rows() { return rows_; }
    const EditableTable& rows() const { return rows_; }
    EditableTableModel* model() const { return model_; }
    GridView* grid() const { return grid_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* closeButton() const { return close_; }
    QLabel* headingLabel() const { return heading_; }
    QLabel* descriptionLabel() const { return description_; }
    QLabel* statusLabel() const { return status_; }

    int currentRow() const;
    void selectRow(int row, int gridColumn = -1);

    // The save button: the cell being edited is posted, the changes are applied in one
    // transaction and committed; the user sees the window's message, or the translated
    // database message when a change is refused (the edits then stay pending).
    bool save();
    // The cell being edited takes what was typed.
    void postPendingEdit();

    // A click on a column title: the rows sorted by ORDENA_GRADE, the first row current.
    void sortByTitle(int gridColumn);

protected:
    // Runs once, when the window is first shown.
    virtual void FormShow() {}
    virtual CellLook cellLook(int row, int column, bool selected) const;
    virtual QString descriptionText(int row) const;
    virtual UserMessage savedMessage() const = 0;
    virtual void functionKey(int key);
    // The rows were loaded, sorted or saved: the status bar shows their count.
    virtual QString countText(int count) const;

    // Loads the rows of the select; the first row becomes current. A database error is shown
    // and leaves the grid empty; returns false then.
    bool loadRows(const QString& sql, const SqlParams& params = {});
    bool loadRows(const std::function<void(EditableTable&)>& load);
    Connection& connection() const { return *connection_; }
    void showMessages(const UserMessages& messages);
    void showError(const AppError& error);
    // A part between the title panel and the grid.
    void setTopWidget(QWidget* widget);
    // A part between the grid and the bottom bar (or the description panel).
    void setWidgetBelowGrid(QWidget* widget);
    void refreshDescription();
    void refreshStatus();

    void showEvent(QShowEvent* event) override;

private:
    EditableTable rows_;
    Connection* connection_;
    LockCheck lockCheck_;
    EditableTableModel* model_ = nullptr;
    GridView* grid_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* description_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
    std::optional<GridOrder> order_;
    bool shown_ = false;
};

// The look the suite's windows share: the title panel's colours, the teal description panel.
QLabel* makeTitlePanel(const QString& text, QWidget* parent);
QWidget* makeDescriptionPanel(QLabel*& description, QWidget* parent);

} // namespace sigfis::gui
