#pragma once

#include "app/GridRules.h"
#include "app/UserMessage.h"
#include "data/EditableTable.h"
#include "data/Table.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace sigfis::gui {

class GridView;
class TableModel;

struct LookupSetup {
    QString caption;
    QString heading;
    QList<ColumnDescription> columns;
    bool searchBox = false;
    QString searchHint;
    bool printButton = false;
};

// The frame of the lookups over the court's tables: a title panel, an optional search box, a
// read-only grid selecting whole rows, "&OK" (closes with OK), "&Voltar" (Cancel, also Escape)
// and a status bar with the row count. The rows shown are the window's own copy of a table
// read from a file: taking the same table again (the file unchanged) only sets a new filter.
class LookupWindow : public QDialog {
    Q_OBJECT
public:
    LookupWindow(const LookupSetup& setup, QWidget* parent = nullptr);
    ~LookupWindow() override;

    GridView* grid() const { return grid_; }
    TableModel* model() const { return model_; }
    QLineEdit* searchBox() const { return search_; }
    QLabel* headingLabel() const { return heading_; }
    QLabel* statusLabel() const { return status_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* printButton() const { return print_; }

    // The rows shown (null before a table was read).
    const Table* rows() const;
    // The table position of the current row, or nothing when there is none.
    std::optional<int> currentPosition() const;
    // The value of a field in the current row, or nothing.
    std::optional<QString> currentValue(QStringView field) const;

    // A click on a column title: ORDENA_GRADE over the rows shown.
    void sortByTitle(int gridColumn);

protected:
    virtual void FormShow() {}
    virtual CellLook cellLook(const Table& table, int position, int row, bool selected) const;
    virtual QString countText(int count) const;
    // Enter in the grid or a double click.
    virtual void chooseFromGrid() { accept(); }

    // Shows `source` (null: no rows) with `filter`; the first row becomes current.
    void showTable(std::shared_ptr<const Table> source, const QString& filter);
    void showMessage(const UserMessage& message);
    void showEvent(QShowEvent* event) override;

private:
    void applyOrder();

    std::shared_ptr<const Table> source_;
    Table shown_;
    bool hasRows_ = false;
    bool columnsFitted_ = false;
    std::optional<GridOrder> order_;
    QString openedOrderedBy_;
    GridView* grid_ = nullptr;
    TableModel* model_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* print_ = nullptr;
    bool shownOnce_ = false;
};

} // namespace sigfis::gui
