#pragma once

#include "app/SuiteRecords.h"
#include "app/UserMessage.h"

#include <QDialog>
#include <QStringList>

class QTableWidget;
class QLabel;

namespace sigfis::gui {

// The look the suite's lookups share: a band with the heading, a grid whose rows alternate
// between two light colours, the chosen cell in light orange, "&Ok" and "&Voltar".
class TFrmPesquisa : public QDialog {
    Q_OBJECT
public:
    TFrmPesquisa(const QString& title, const QString& heading, const QStringList& columns,
                 QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }
    // The chosen row, -1 when none.
    int chosenRow() const;

protected:
    void setRows(const QList<QStringList>& rows);

private:
    QTableWidget* grid_;
};

class TFrmPesquisaEmpresa : public TFrmPesquisa {
    Q_OBJECT
public:
    explicit TFrmPesquisaEmpresa(const QList<EntityRow>& entities, QWidget* parent = nullptr);
    std::optional<EntityRow> chosen() const;

private:
    QList<EntityRow> entities_;
};

class TFrmPesquisaDestino : public TFrmPesquisa {
    Q_OBJECT
public:
    TFrmPesquisaDestino(const QString& CodEntidade, const QList<DestinationRow>& destinations,
                        QWidget* parent = nullptr);
    std::optional<DestinationRow> chosen() const;
    // "Entidade não contêm Unidade Destino cadastrada. ..."
    static UserMessage noDestinationsMessage();

private:
    QList<DestinationRow> destinations_;
};

} // namespace sigfis::gui
