/*
 * Keeps the working table of the chart-of-accounts mapping and moves it between the database, a
 * working file in the REFBAS folder, an XML exchange file and the window. open lists the accounts,
 * keeps their code and sequence in stored_, rewrites the working file and reads it back. The
 * window then reaches rows through view_, a list of indexes into rows_ filtered by onlyUnrelated_.
 * setCode, choose and importExchange apply the court chart's code rule, save updates changed
 * accounts in one transaction, and exportExchange writes the view to XML. The same file also
 * builds the SQL, the lookup filters and the window's messages.
 */
#include "mapping/AccountMapping.h"

#include "app/AppError.h"
#include "app/db/Connection.h"
#include "data/FilterExpression.h"
#include "data/ReferenceTables.h"

#include <QFileInfo>

#include <map>

namespace sigfis::mapping {

namespace {

// These are the column widths of the working file, shared by its field definitions and by cut, so
// a kept value always fits its field.
constexpr int kBalcoWidth = 30;
constexpr int kTitcoWidth = 120;
constexpr int kCodeWidth = 255;
constexpr int kSeqWidth = 10;

Field text(const char* name, int width)
{
    return Field{QString::fromLatin1(name), FieldType::Text, width, {}};
}

// What a text field of the given width keeps of a value.
QString cut(const QString& value, int width)
{
    // Longer text is truncated on the right; a 35-character BALCO keeps its first 30 characters.
    return value.size() > width ? value.left(width) : value;
}

bool isHeading(const QString& BALCO)
{
    // A heading has "00" as its fifth and sixth characters, the same test as the SQL's
    // SUBSTRING(BALCO FROM 5 FOR 2). "1110000" is a heading and "1110100" is not. A BALCO shorter
    // than six characters never is.
    return BALCO.mid(4, 2) == u"00";
}

UserMessage information(const QString& title, const QString& text)
{
    UserMessage m;
    m.title = title;
    m.icon = UserMessage::Icon::Information;
    m.text = text;
    return m;
}

} // namespace

QString accountListSelect()
{
    // Written with EXISTS rather than as a DISTINCT over the join with the journal: the same
    // rows, without sorting every posting line of the year first (on a journal of 1.4 million
    // lines, a quarter of a second against six and a half).
    return QStringLiteral(
        "SELECT CONPLA_VESK.BALCO, CONPLA_VESK.TITCO, CONPLA_VESK.CODIGO_TCE, "
        "CONPLA_VESK.SEQ_TCE, CONPLA_VESK.EMPRESA FROM CONPLA_VESK "
        "WHERE (NOT CONPLA_VESK.EMPRESA IS NULL) AND EXISTS (SELECT 1 FROM CONDIA "
        "WHERE CONDIA.BALCO = CONPLA_VESK.BALCO AND CONDIA.EMPRESA = CONPLA_VESK.EMPRESA) "
        "UNION SELECT CONPLA.BALCO, CONPLA.TITCO, CONPLA.CODIGO_TCE, CONPLA.SEQ_TCE, "
        "CAST(0 AS INTEGER) AS \"EMPRESA\" FROM CONPLA "
        "WHERE SUBSTRING(CONPLA.BALCO FROM 5 FOR 2) = '00' ORDER BY 1");
}

QList<ChartAccount> listAccounts(Connection& connection)
{
    QList<ChartAccount> accounts;
    Cursor c = connection.query(accountListSelect());
    while (c.next()) {
        // Columns are read by position, in the order of the SELECT: BALCO, TITCO, CODIGO_TCE,
        // SEQ_TCE, EMPRESA.
        accounts.append(ChartAccount{c.text(0), c.text(1), c.text(2), c.text(3), c.integer(4)});
    }
    return accounts;
}

Fields workingFileFields()
{
    return {text("BALCO", kBalcoWidth), text("TITCO", kTitcoWidth), text("CODIGO_TCE", kCodeWidth),
            text("SEQ_TCE", kSeqWidth),
            Field{QStringLiteral("EMPRESA"), FieldType::Integer, 0, {}}};
}

Fields exchangeFileFields()
{
    // exportExchange cuts BALCO to 20 and the code to 30 to fit these widths.
    return {text("BALCO", 20), text("SIGFIS", 30), text("SEQTCE", 10)};
}

QStringList courtChartFields()
{
    return {QStringLiteral("CONTA"), QStringLiteral("DESCRICAO"), QStringLiteral("TIPO"),
            QStringLiteral("SEQ")};
}

QString courtAccountFilter(const QString& prefix, const QString& searchText, bool useFilter,
                           bool fromBox)
{
    // The prefix always gets a trailing '*'; prefix "11" gives a CONTA test against the quoted
    // text 11*.
    const QString account = QStringLiteral("CONTA = ") + FilterExpression::quoted(prefix + u'*');
    if (searchText.isEmpty())
        return useFilter ? account + (fromBox ? QStringLiteral(" ") : QString()) : QString();
    // From the search text, DESCRICAO and the text are both upper-cased so the match ignores case;
    // from the box, both are used as they are. Every LIKE part ends with a blank.
    const QString like =
        (fromBox ? QStringLiteral("DESCRICAO LIKE ") : QStringLiteral("UPPER(DESCRICAO) LIKE ")) +
        FilterExpression::quoted(u'%' + (fromBox ? searchText : searchText.toUpper()) + u'%') +
        u' ';
    if (!useFilter)
        return fromBox ? like : u' ' + like;
    return account + QStringLiteral(" AND ") + like;
}

UserMessage AccountSaveSummary::message() const
{
    // Lines are broken with bare CR, which showMessage turns into LF before showing the box.
    QString text = QStringLiteral(u"Alteração Salva Com Sucesso!\r\r") +
                   QStringLiteral(u"Contas gravadas: %1").arg(saved);
    // With nothing refused the box reports success and the count, for example "Contas gravadas:
    // 5".
    if (refused.isEmpty())
        return information(QStringLiteral(u"Atenção"), text);
    // Each refused account is named; a long list is cut so the box still fits the screen.
    constexpr int kListed = 20;
    // Otherwise the text is rebuilt with both counts. For 3 saved and 25 refused, it lists the
    // first 20 refusals and ends with "... e mais 5".
    text = QStringLiteral(u"Contas gravadas: %1\rContas recusadas pelo banco de dados "
                          u"(mantidas como estavam): %2\r")
               .arg(saved)
               .arg(refused.size());
    for (int i = 0; i < refused.size() && i < kListed; ++i) {
        const Refusal& r = refused.at(i);
        QString reason = r.reason;
        // Line breaks in the database's reason become blanks, so each refusal stays on one line of
        // the box.
        reason.replace(u'\n', u' ').replace(u'\r', u' ');
        text += QStringLiteral(u"\r%1 (Entidade %2): %3").arg(r.BALCO).arg(r.EMPRESA).arg(reason);
    }
    if (refused.size() > kListed)
        text += QStringLiteral(u"\r... e mais %1").arg(refused.size() - kListed);
    UserMessage m = information(QStringLiteral(u"Atenção"), text);
    // Any refusal turns the box into a warning under the same title.
    m.icon = UserMessage::Icon::Warning;
    return m;
}

UserMessage accountNotFoundMessage()
{
    return information(QStringLiteral(u"Atenção"),
                       QStringLiteral(u"Conta Não Encontrada no Elenco do TCE-RJ!"));
}

UserMessage postingRefusedMessage()
{
    return information(QStringLiteral(u"Atenção"),
                       QStringLiteral(u"CONTAS do Tipo \"N\" não podem Receber Lançamento.!"));
}

UserMessage missingCourtChartMessage()
{
    // Only the icon and the text are set; the title is left as UserMessage has it by default.
    UserMessage m;
    m.icon = UserMessage::Icon::None;
    m.text = QStringLiteral(u"Refbas está desatualizado! Atualize o Modulo \"Definição das "
                            u"Tabelas\"!\rO seguinte erro ocorreu: Arquivo XML não Encontrado");
    return m;
}

UserMessage saveBeforeFilterQuestion()
{
    UserMessage m;
    m.title = QStringLiteral(u"Atenção");
    m.icon = UserMessage::Icon::Warning;
    m.text = QStringLiteral(u"Deseja Salvar Alterações da Lista Antes de Alterar a Exibição?");
    return m;
}

UserMessage exchangeSavedMessage(const QString& path)
{
    return information(QStringLiteral(u"Informação"),
                       QStringLiteral("Arquivo:\r\n\r\n") + path +
                           QStringLiteral("\r\n\r\nSalvo com Sucesso!"));
}

UserMessage exchangeReadMessage()
{
    return information(QStringLiteral(u"Informação"),
                       QStringLiteral(u"Operação Concluída com Sucesso!"));
}

QString accountCountText(int count)
{
    // For example, 12 gives "12 Registro Encontrados...".
    return QString::number(count) + QStringLiteral(" Registro Encontrados...");
}

// ---------------------------------------------------------------------------------------------

AccountMapping::AccountMapping(QString refbasFolder) : refbas_(std::move(refbasFolder)) {}

QString AccountMapping::workingFilePath() const
{
    // Both paths join the REFBAS folder given to the constructor with a reference table's name.
    return reference::filePath(refbas_, reference::CONFIG_PLANO_CONTAS);
}

QString AccountMapping::courtChartPath() const
{
    return reference::filePath(refbas_, reference::PLANO_CONTAS);
}

void AccountMapping::open(Connection& connection)
{
    open(listAccounts(connection));
}

void AccountMapping::open(const QList<ChartAccount>& listed)
{
    // stored_ is rebuilt from the listed accounts even when there are none. With an empty list,
    // stored_ stays empty, so every account with a sequence counts as changed at the next save.
    stored_.clear();
    for (const ChartAccount& a : listed)
        stored_.insert(Key{a.BALCO, a.EMPRESA}, StoredValues{a.CODIGO_TCE, a.SEQ_TCE});

    if (!listed.isEmpty()) {
        // The file's old rows are replaced whole: the database says better what they held.
        rows_.clear();
        view_.clear();
        // appendAccount accepts rows only while filling_ is set, so the flag is raised around the
        // loop and lowered before the file is saved.
        filling_ = true;
        QHash<Key, int> placed;
        placed.reserve(listed.size());
        for (const ChartAccount& a : listed) {
            const Key key{a.BALCO, a.EMPRESA};
            const auto at = placed.constFind(key);
            // A later account with the same BALCO and entity replaces the earlier row at its
            // place, so each key keeps one row at its first position.
            if (at != placed.constEnd()) {
                rows_[*at] = a;
            } else {
                placed.insert(key, int(rows_.size()));
                appendAccount(a);
            }
        }
        filling_ = false;
        // The rebuilt rows are written and then read back by readWorkingFile, so rows_ ends up as
        // the file holds them.
        saveWorkingFile();
    }
    // With an empty list only this step runs, and the window shows whatever working file is
    // already there.
    readWorkingFile();
}

bool AccountMapping::appendAccount(const ChartAccount& account)
{
    if (!filling_)
        return false;
    ChartAccount a = account;
    a.BALCO = cut(a.BALCO, kBalcoWidth);
    a.TITCO = cut(a.TITCO, kTitcoWidth);
    a.CODIGO_TCE = cut(a.CODIGO_TCE, kCodeWidth);
    a.SEQ_TCE = cut(a.SEQ_TCE, kSeqWidth);
    rows_.append(a);
    return true;
}

void AccountMapping::readWorkingFile()
{
    // When no working file exists, rows_ stays empty and the view is rebuilt empty.
    rows_.clear();
    if (QFileInfo::exists(workingFilePath())) {
        Table file;
        file.load(workingFilePath(),
                  {QStringLiteral("BALCO"), QStringLiteral("TITCO"), QStringLiteral("CODIGO_TCE"),
                   QStringLiteral("SEQ_TCE"), QStringLiteral("EMPRESA")});
        // The order is set before the records are read, so rows_ follows the order that setOrder
        // gives the table.
        file.setOrder(QStringLiteral("BALCO"));
        // Field indexes are looked up once by name, so the loop does not depend on the file's
        // column order.
        const int balco = file.fieldIndex(u"BALCO");
        const int titco = file.fieldIndex(u"TITCO");
        const int code = file.fieldIndex(u"CODIGO_TCE");
        const int seq = file.fieldIndex(u"SEQ_TCE");
        const int entity = file.fieldIndex(u"EMPRESA");
        rows_.reserve(file.recordCount());
        for (int i = 0; i < file.recordCount(); ++i) {
            const Row& r = file.record(i);
            rows_.append(ChartAccount{r.at(balco).toString(), r.at(titco).toString(),
                                      r.at(code).toString(), r.at(seq).toString(),
                                      r.at(entity).toLongLong()});
        }
    }
    rebuildView();
}

void AccountMapping::saveWorkingFile() const
{
    // Empty texts are kept as absent values, as the table keeps them.
    const auto value = [](const QString& text) {
        return text.isEmpty() ? QVariant() : QVariant(text);
    };
    Table file(workingFileFields());
    for (const ChartAccount& a : rows_) {
        file.appendLoaded(Row{value(a.BALCO), value(a.TITCO), value(a.CODIGO_TCE), value(a.SEQ_TCE),
                              QVariant::fromValue(a.EMPRESA)});
    }
    // Loading is finished only after every row is appended and before the table is written.
    file.finishLoading();
    file.saveBinary(workingFilePath());
}

void AccountMapping::setCourtChart(std::shared_ptr<const Table> chart)
{
    court_ = std::move(chart);
}

std::optional<int> AccountMapping::findCourtAccount(const QString& code) const
{
    // A missing chart or an empty code finds nothing, without a lookup.
    if (!court_ || code.isEmpty())
        return std::nullopt;
    return court_->findKey(code);
}

bool AccountMapping::codeRuleApplies() const
{
    // The rule needs all three conditions: a chart set, at least one record in it, and its file
    // still on disk.
    return court_ && court_->recordCount() > 0 && QFileInfo::exists(courtChartPath());
}

bool AccountMapping::inFilter(const ChartAccount& account) const
{
    // With the filter off every row is in; with it on, only rows whose SEQ_TCE is empty are in.
    return !onlyUnrelated_ || account.SEQ_TCE.isEmpty();
}

void AccountMapping::rebuildView()
{
    view_.clear();
    // view_ holds indexes into rows_ in rows_ order. The row numbers the window passes are
    // positions in view_.
    view_.reserve(rows_.size());
    for (int i = 0; i < rows_.size(); ++i) {
        if (inFilter(rows_.at(i)))
            view_.append(i);
    }
}

bool AccountMapping::settleView()
{
    const auto before = view_.size();
    // This only removes entries, so a row that an edit brought into the filter stays out until the
    // next rebuildView.
    view_.removeIf([this](int index) { return !inFilter(rows_.at(index)); });
    return view_.size() != before;
}

UserMessages AccountMapping::setCode(int row, const QString& code)
{
    UserMessages messages;
    // row is a position in the view, so it reaches rows_ through view_.
    ChartAccount& a = rows_[view_.at(row)];
    a.CODIGO_TCE = cut(code, kCodeWidth);
    if (codeRuleApplies()) {
        if (a.CODIGO_TCE.isEmpty()) {
            a.SEQ_TCE.clear();
        } else if (const auto found = court_->findKey(a.CODIGO_TCE)) {
            // The sequence comes from the chart's SEQ column, cut to 10 characters.
            a.SEQ_TCE = cut(court_->text(*found, u"SEQ"), kSeqWidth);
        } else {
            // An unknown code is kept and SEQ_TCE keeps its previous value; the message is
            // returned to the window.
            messages << accountNotFoundMessage();
        }
    }
    return messages;
}

UserMessages AccountMapping::choose(int row, const CourtAccountChoice& choice)
{
    if (choice.TIPO == u"N")
        return {postingRefusedMessage()};
    UserMessages messages = setCode(row, choice.CONTA);
    // The chosen SEQ then overrides whatever setCode derived. The file is saved so the choice
    // survives a reload.
    rows_[view_.at(row)].SEQ_TCE = cut(choice.SEQ, kSeqWidth);
    saveWorkingFile();
    return messages;
}

void AccountMapping::showOnlyUnrelated(bool only)
{
    onlyUnrelated_ = only;
    // Reading the file drops edits in rows_ that were not saved, and readWorkingFile rebuilds the
    // view with the new flag.
    reload();
}

void AccountMapping::reload()
{
    readWorkingFile();
}

AccountSaveSummary AccountMapping::save(Connection& connection,
                                        const std::function<void(int row, int total)>& progress)
{
    // The working file is written even when the view is empty and nothing reaches the database.
    saveWorkingFile();
    AccountSaveSummary summary;
    if (view_.isEmpty())
        return summary;

    struct Written {
        Key key;
        StoredValues values;
    };
    QList<Written> written;
    std::map<QString, Statement> prepared;
    Transaction transaction = connection.begin();
    // Only rows in the view are walked, so rows hidden by the filter are never written to the
    // database.
    const int total = int(view_.size());
    for (int row = 0; row < total; ++row) {
        // progress counts from 1; the third of ten rows reports (3, 10).
        if (progress)
            progress(row + 1, total);
        const ChartAccount& a = rows_.at(view_.at(row));
        // Taking a relationship away here never clears it in the database.
        if (a.SEQ_TCE.trimmed().isEmpty() || a.EMPRESA < 0)
            continue;
        const Key key{a.BALCO, a.EMPRESA};
        const auto stored = stored_.constFind(key);
        // An account missing from stored_ counts as changed in both columns.
        const bool codeChanged = stored == stored_.constEnd() || stored->CODIGO_TCE != a.CODIGO_TCE;
        const bool seqChanged = stored == stored_.constEnd() || stored->SEQ_TCE != a.SEQ_TCE;
        if (!codeChanged && !seqChanged)
            continue;

        QStringList sets;
        SqlParams params;
        if (codeChanged) {
            sets << QStringLiteral("CODIGO_TCE = ?");
            // An empty code is bound as a null parameter.
            params << (a.CODIGO_TCE.isEmpty() ? SqlParam() : SqlParam(a.CODIGO_TCE));
        }
        if (seqChanged) {
            sets << QStringLiteral("SEQ_TCE = ?");
            params << SqlParam(a.SEQ_TCE);
        }
        QString sql;
        // An entity above 0 updates CONPLA_VESK by entity and BALCO, and entity 0 updates CONPLA
        // by BALCO alone. Parameters follow the placeholders: the SET values first, then the WHERE
        // values.
        if (a.EMPRESA > 0) {
            sql = QStringLiteral("UPDATE CONPLA_VESK SET ") + sets.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE EMPRESA = ? AND BALCO = ?");
            params << SqlParam(a.EMPRESA) << SqlParam(a.BALCO);
        } else {
            sql = QStringLiteral("UPDATE CONPLA SET ") + sets.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE BALCO = ?");
            params << SqlParam(a.BALCO);
        }
        try {
            // Statements are cached by their SQL text. Three column combinations on two tables
            // give at most six distinct statements.
            auto at = prepared.find(sql);
            if (at == prepared.end())
                at = prepared.emplace(sql, connection.prepare(transaction, sql)).first;
            at->second.bindAll(params);
            // A refused update is undone by the database on its own; the transaction goes on.
            const quint64 affected = at->second.execute(transaction);
            // Zero affected rows means no account has that key. The account is reported as refused
            // and not counted.
            if (affected == 0) {
                summary.refused.append({a.BALCO, a.EMPRESA,
                                        QStringLiteral(u"conta não encontrada no banco de dados")});
                continue;
            }
            ++summary.saved;
            // Written values wait here and reach stored_ only after the commit, so an exception
            // from the commit leaves stored_ as it was.
            written.append(Written{key, StoredValues{a.CODIGO_TCE, a.SEQ_TCE}});
        } catch (const AppError& error) {
            // After an error the cached statement is dropped, so the next account with the same
            // SQL is prepared anew.
            prepared.erase(sql);
            summary.refused.append({a.BALCO, a.EMPRESA, error.message()});
        }
    }
    prepared.clear();
    transaction.commit();
    for (const Written& w : written)
        stored_.insert(w.key, w.values);
    return summary;
}

int AccountMapping::exportExchange(const QString& path) const
{
    Table exchange(exchangeFileFields());
    for (int index : view_) {
        const ChartAccount& a = rows_.at(index);
        // Accounts whose code is empty or only blanks are left out of the file.
        if (a.CODIGO_TCE.trimmed().isEmpty())
            continue;
        exchange.appendLoaded(Row{cut(a.BALCO, 20), cut(a.CODIGO_TCE, 30),
                                  a.SEQ_TCE.isEmpty() ? QVariant() : QVariant(a.SEQ_TCE)});
    }
    exchange.finishLoading();
    exchange.saveXml(path);
    // Returns the rows written: 40 view rows, 5 of them without a code, give 35.
    return exchange.rowCount();
}

AccountMapping::ImportOutcome AccountMapping::importExchange(const QString& path)
{
    Table file;
    file.load(path, {QStringLiteral("BALCO"), QStringLiteral("SIGFIS"), QStringLiteral("SEQTCE")});
    ImportOutcome outcome;
    // An empty view or an empty file returns 0 applied and no messages, and nothing changes.
    if (view_.isEmpty() || file.rowCount() == 0)
        return outcome;

    // The rows of the view by account code, each list in BALCO order: the first one is the
    // one a search from the top finds. A row that an edit takes out of the view is dropped.
    QHash<QString, QList<int>> byCode;
    byCode.reserve(view_.size());
    for (int index : std::as_const(view_))
        byCode[rows_.at(index).BALCO].append(index);

    const bool rule = codeRuleApplies();
    const int balco = file.fieldIndex(u"BALCO");
    const int sigfis = file.fieldIndex(u"SIGFIS");
    const int seqtce = file.fieldIndex(u"SEQTCE");
    bool viewChanged = false;
    for (int i = 0; i < file.rowCount(); ++i) {
        const Row& r = file.storedRow(i);
        auto at = byCode.find(r.at(balco).toString());
        if (at == byCode.end() || at->isEmpty())
            continue;
        // Each file row goes to the first account still in its list. Two file rows with the same
        // BALCO both reach the same account unless the first one took it out of the filter.
        ChartAccount& a = rows_[at->first()];
        a.CODIGO_TCE = cut(r.at(sigfis).toString(), kCodeWidth);
        if (rule) {
            if (a.CODIGO_TCE.isEmpty()) {
                a.SEQ_TCE.clear();
            } else if (const auto found = court_->findKey(a.CODIGO_TCE)) {
                a.SEQ_TCE = cut(court_->text(*found, u"SEQ"), kSeqWidth);
            } else {
                outcome.messages << accountNotFoundMessage();
            }
        }
        // The file's SEQTCE is assigned after the rule, so the row ends with the file's sequence,
        // cut to 10 characters. A missing SEQTCE leaves it empty.
        a.SEQ_TCE = cut(r.at(seqtce).toString(), kSeqWidth);
        ++outcome.applied;
        if (!inFilter(a)) {
            // The account leaves its list, so a later file row with the same BALCO goes to the
            // next account.
            at->removeFirst();
            viewChanged = true;
        }
    }
    if (viewChanged)
        rebuildView();
    return outcome;
}

CellLook AccountMapping::cellLook(int row, QStringView field, bool selected) const
{
    const ChartAccount& a = account(row);
    CellLook look;
    if (isHeading(a.BALCO))
        look = CellLook{colours::teal, colours::lightYellow};
    else
        look = listCellLook(ListStyle::List, row, selected);
    // In the CODIGO_TCE column, an empty code or one the loaded chart lacks is painted light red
    // over any other look. Without a chart, only an empty code is.
    if (field == u"CODIGO_TCE" &&
        (a.CODIGO_TCE.isEmpty() || (court_ && !court_->findKey(a.CODIGO_TCE))))
        look = CellLook{colours::lightRed, colours::black};
    return look;
}

QString AccountMapping::description(int row) const
{
    const QString& code = account(row).CODIGO_TCE;
    const std::optional<int> found = findCourtAccount(code);
    if (!found)
        return QString();
    // For example, code "1.1" described as "Caixa" gives 17 blanks, then "1.1", two blanks and
    // "Caixa".
    return QString(17, u' ') + code + QStringLiteral("  ") + court_->text(*found, u"DESCRICAO");
}

} // namespace sigfis::mapping
