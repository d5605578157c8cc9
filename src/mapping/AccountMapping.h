#pragma once

#include "app/GridRules.h"
#include "app/UserMessage.h"
#include "data/Field.h"
#include "data/Table.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace sigfis {

class Connection;

// The chart-of-accounts mapping (window TFPlanoContas): the court's account code and sequence
// number of each account of the suite's charts, edited in a working table kept in the REFBAS
// folder, written to the database account by account, and exchanged with other installations
// through an XML file.
namespace mapping {

// One account of the working table. `entity` 0 is an account of the general chart (CONPLA).
struct ChartAccount {
    QString BALCO;
    QString TITCO;
    QString CODIGO_TCE;
    QString SEQ_TCE;
    qint64 EMPRESA = 0;

    bool operator==(const ChartAccount&) const = default;
};

// The accounts the window lists: the entity accounts with postings and the general chart's
// headings, by account code.
QString accountListSelect();
QList<ChartAccount> listAccounts(Connection& connection);

// CONFIG_PLANO_CONTAS_RJ.XML: BALCO, TITCO, CODIGO_TCE, SEQ_TCE, EMPRESA.
Fields workingFileFields();
// The exchange file: BALCO, SIGFIS, SEQTCE.
Fields exchangeFileFields();
// The court chart's fields the window reads.
QStringList courtChartFields();

// A row of the court's chart as the lookup hands it back; every value empty when the lookup's
// list was empty.
struct CourtAccountChoice {
    QString CONTA;
    QString TIPO;
    QString SEQ;
};

// The filter of the court's chart in its lookup. After a change of the search text:
// "CONTA = 'p*' AND UPPER(DESCRICAO) LIKE '%TEXT%' " with the box ticked, the LIKE part alone
// with it clear, the prefix alone with no text. After the box "Usar Filtro (Conta)" is ticked or
// cleared (`fromBox`) the same, but with DESCRICAO as it is. No text and no box: no filter.
QString courtAccountFilter(const QString& prefix, const QString& searchText, bool useFilter,
                           bool fromBox);

// What one save wrote: how many accounts, and which ones the database refused (each left as it
// was) with the database's reason.
struct AccountSaveSummary {
    struct Refusal {
        QString BALCO;
        qint64 EMPRESA = 0;
        QString reason;
    };
    int saved = 0;
    QList<Refusal> refused;

    UserMessage message() const;
};

// The messages of the window.
UserMessage accountNotFoundMessage();   // a code the court's chart lacks
UserMessage postingRefusedMessage();    // a heading account ("N") chosen
UserMessage missingCourtChartMessage(); // PLANO_CONTAS_RJ.XML is missing
UserMessage saveBeforeFilterQuestion(); // "Mostrar Itens sem Relacionamento"
UserMessage exchangeSavedMessage(const QString& path);
UserMessage exchangeReadMessage();
QString accountCountText(int count); // "N Registro Encontrados..."

// The working table and what the window does with it. Rows are seen through a view: every row
// in BALCO order, or only the rows without a court sequence ("Mostrar Itens sem
// Relacionamento"); a row that an edit takes out of that filter leaves the view at once, as it
// leaves a filtered list.
class AccountMapping {
public:
    // `refbasFolder` ends with a separator.
    explicit AccountMapping(QString refbasFolder);

    QString workingFilePath() const;
    QString courtChartPath() const;

    // Opening: the listed accounts replace the working table (its file's old rows are
    // discarded), which is saved and read back. With no account listed the file is read as it
    // is (and the table is empty when there is none). Throws AppError when a file cannot be
    // read or written. The values listed are kept as the database's, against which a save
    // tells which accounts changed.
    void open(Connection& connection);
    void open(const QList<ChartAccount>& listed);

    // The window's own filling phase; outside it a new row is refused (false).
    bool isFilling() const { return filling_; }
    bool appendAccount(const ChartAccount& account);

    // The court's chart (null when its file is missing), ordered by CONTA.
    void setCourtChart(std::shared_ptr<const Table> chart);
    const Table* courtChart() const { return court_.get(); }
    // The court account with this exact code, or nothing.
    std::optional<int> findCourtAccount(const QString& code) const;

    // The view.
    int rowCount() const { return int(view_.size()); }
    const ChartAccount& account(int row) const { return rows_.at(view_.at(row)); }
    int storedCount() const { return int(rows_.size()); }
    const ChartAccount& storedAccount(int index) const { return rows_.at(index); }
    bool onlyUnrelated() const { return onlyUnrelated_; }

    // CODIGO_TCE typed, chosen or imported: cut to the field's width, then, when the court's
    // chart is there (read, not empty, its file present): an empty code empties SEQ_TCE, a
    // code of the chart takes its SEQ, any other code stays with the sequence it had and the
    // user is told. The row stays in the view until settleView().
    UserMessages setCode(int row, const QString& code);
    // F2's choice: a heading account is refused; otherwise the code (with the rule above) and
    // the sequence are taken and the working file is saved at once.
    UserMessages choose(int row, const CourtAccountChoice& choice);
    // Rows that edits took out of the filter leave the view. True when any did.
    bool settleView();

    // "Mostrar Itens sem Relacionamento": the working table read again from its file (edits not
    // saved there are dropped) and shown filtered or whole.
    void showOnlyUnrelated(bool only);
    void reload();
    void saveWorkingFile() const;

    // "&Salvar": the working file first, then each account of the view that has a sequence and
    // differs from the database's values is updated by its key (only the columns that differ),
    // all with bound values in one transaction. An account the database refuses is left as it
    // was (the statement is undone on its own) and the walk goes on. `progress` is told each
    // row number. Throws AppError when the file cannot be written or the transaction fails as a
    // whole.
    AccountSaveSummary save(Connection& connection,
                            const std::function<void(int row, int total)>& progress = {});

    // "Exportar Relacionamento": the view's accounts with a code, written whole to `path` in
    // the XML form. Returns how many. Throws AppError.
    int exportExchange(const QString& path) const;
    // "Importar Relacionamento": for each row of the file, in order, the first account of the
    // view with its BALCO (whatever its entity) takes its code (with the code rule) and its
    // sequence; rows of accounts the view lacks are skipped. Throws AppError when the file
    // cannot be read.
    struct ImportOutcome {
        int applied = 0;
        UserMessages messages;
    };
    ImportOutcome importExchange(const QString& path);

    // Painting and the description panel.
    CellLook cellLook(int row, QStringView field, bool selected) const;
    // 17 blanks, the code, two blanks and the court's description; empty when the chart is not
    // read or lacks the code.
    QString description(int row) const;

private:
    struct Key {
        QString BALCO;
        qint64 EMPRESA;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed)
    {
        return qHashMulti(seed, key.BALCO, key.EMPRESA);
    }
    struct StoredValues {
        QString CODIGO_TCE;
        QString SEQ_TCE;
    };

    bool codeRuleApplies() const;
    bool inFilter(const ChartAccount& account) const;
    void rebuildView();
    void readWorkingFile();

    QString refbas_;
    QList<ChartAccount> rows_;
    QList<int> view_;
    QHash<Key, StoredValues> stored_; // as the database had them when the window opened
    std::shared_ptr<const Table> court_;
    bool filling_ = false;
    bool onlyUnrelated_ = false;
};

} // namespace mapping
} // namespace sigfis
