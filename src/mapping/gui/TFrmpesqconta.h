#pragma once

#include "mapping/AccountSearch.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace sigfis {
class Connection;
}

namespace sigfis::gui {

class GridView;

// The accounts of a search, as the grid shows them.
class AccountListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit AccountListModel(QObject* parent = nullptr);

    void setRows(QList<mapping::AccountRow> rows);
    const QList<mapping::AccountRow>& rows() const { return rows_; }
    void sortBy(int column);
    void setCurrentRow(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<mapping::AccountColumn> columns_;
    QList<mapping::AccountRow> rows_;
    int current_ = -1;
};

// "Pesquisa de contas": finds a bank account of DESCON by the entity the caller gives, the
// account's number and the bank; OK remembers the account for the next search of the run.
class TFrmpesqconta : public QDialog {
    Q_OBJECT
public:
    // `entityFilter`: the entity whose accounts are listed (a starts-with match on its code);
    // empty for every entity.
    TFrmpesqconta(Connection& connection, const QString& entityFilter, QWidget* parent = nullptr);

    // "&Procurar": the rows of the search, the first current.
    void procurar();
    // A click on a column title: the rows in that column's ascending order, the first current.
    void sortByTitle(int column);
    // The current row, or nothing.
    std::optional<mapping::AccountRow> currentAccount() const;
    int currentRow() const;

    AccountListModel* model() const { return model_; }
    GridView* grid() const { return grid_; }

    QLineEdit* edConta = nullptr;
    QLineEdit* edBanco = nullptr;
    QPushButton* btnProcurar = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancela = nullptr;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void selectRow(int row);

    Connection& connection_;
    QString entityFilter_;
    AccountListModel* model_ = nullptr;
    GridView* grid_ = nullptr;
    bool shown_ = false;
};

// Opens the account search modally over `parent`; the account chosen with OK, or nothing.
std::optional<mapping::AccountRow>
chooseAccount(Connection& connection, const QString& entityFilter, QWidget* parent = nullptr);

} // namespace sigfis::gui
