/*
 * Wraps the Firebird OO API to open or create attachments, run transactions and prepare
 * statements. Connection and Transaction hold shared pointers to detail data, and each transaction
 * and statement keeps its attachment alive through att; calls on one attachment share its
 * fb::Status. Every open attachment is listed in a process-wide set so that interruptAllStatements
 * can cancel what runs on it. The query and execute overloads that take no transaction start their
 * own: execute commits it, and query hands it to the returned Cursor. prepare describes the input
 * and output metadata and builds a case-insensitive index from column name to column.
 */
#include "app/db/Connection.h"

#include "app/db/DbInternal.h"

#include <QFile>
#include <QRegularExpression>
#include <ibase.h>

#include <cstring>
#include <mutex>
#include <set>

using namespace Firebird;

namespace sigfis {
namespace detail {

namespace {

// Every open attachment of the process, so that a request to stop can interrupt what runs on
// each. An attachment leaves the list before it detaches, under the same lock as a cancel.
std::mutex attachmentsMutex;
// Holds raw pointers; the shared pointers own the objects, and each destructor or detach removes
// its entry first.
std::set<AttachmentData*> openAttachments;

void listAttachment(AttachmentData* d)
{
    std::lock_guard lock(attachmentsMutex);
    openAttachments.insert(d);
}

void unlistAttachment(AttachmentData* d)
{
    std::lock_guard lock(attachmentsMutex);
    openAttachments.erase(d);
}

} // namespace

AttachmentData::~AttachmentData()
{
    // The handle is null when open failed or detach already ran; open lists an attachment only
    // after success, so an object with a null handle is never in the set.
    if (!attachment)
        return;
    unlistAttachment(this);
    // Unlike detach(), this never checks the status and cannot throw.
    attachment->detach(&status);
    if (status.failed()) {
        // A detach refused (open transactions) must not leak the handle; a dead server has
        // nothing left to release.
        attachment->release();
    }
    attachment = nullptr;
}

void AttachmentData::detach()
{
    if (!attachment)
        return;
    unlistAttachment(this);
    attachment->detach(&status);
    // On failure check throws before the pointer is cleared, which leaves the destructor to try
    // the detach again and release the handle.
    status.check();
    attachment = nullptr; // detach released it
}

TransactionData::~TransactionData()
{
    if (!transaction)
        return;
    // An uncommitted transaction is rolled back when its last owner goes; it uses the attachment's
    // status, which att keeps alive.
    transaction->rollback(&att->status);
    if (att->status.failed())
        transaction->release();
    transaction = nullptr;
}

void TransactionData::commit()
{
    if (!transaction)
        throw AppError(QStringLiteral("Transaction is not active"));
    transaction->commit(&att->status);
    att->status.check();
    // The handle is cleared only after success; a failed commit throws with the handle still set,
    // so the destructor rolls back later.
    transaction = nullptr;
}

void TransactionData::rollback()
{
    if (!transaction)
        throw AppError(QStringLiteral("Transaction is not active"));
    transaction->rollback(&att->status);
    att->status.check();
    transaction = nullptr;
}

std::shared_ptr<TransactionData> startTransaction(const std::shared_ptr<AttachmentData>& att,
                                                  bool readOnly)
{
    if (!att || !att->attachment)
        throw AppError(QStringLiteral("The database connection is not open"));
    // Read committed with record versions, waiting on lock conflicts; readOnly only chooses
    // between isc_tpb_read and isc_tpb_write.
    const unsigned char tpb[] = {
        isc_tpb_version3, static_cast<unsigned char>(readOnly ? isc_tpb_read : isc_tpb_write),
        isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
    auto t = std::make_shared<TransactionData>();
    t->att = att;
    t->transaction = att->attachment->startTransaction(&att->status, sizeof tpb, tpb);
    if (att->status.failed()) {
        // Cleared so the discarded TransactionData's destructor does nothing, then raise throws
        // the failure.
        t->transaction = nullptr;
        att->status.raise();
    }
    return t;
}

} // namespace detail

// --- Transaction -------------------------------------------------------------------------

Transaction::Transaction() = default;
Transaction::~Transaction() = default;
Transaction::Transaction(Transaction&&) noexcept = default;
Transaction& Transaction::operator=(Transaction&&) noexcept = default;
Transaction::Transaction(std::shared_ptr<detail::TransactionData> data) : d_(std::move(data)) {}

bool Transaction::isActive() const
{
    // False for a default-constructed Transaction and after commit or rollback, since both clear
    // the handle.
    return d_ && d_->transaction;
}

void Transaction::commit()
{
    if (!d_)
        throw AppError(QStringLiteral("Transaction is not active"));
    d_->commit();
}

void Transaction::rollback()
{
    if (!d_)
        throw AppError(QStringLiteral("Transaction is not active"));
    d_->rollback();
}

// --- Connection --------------------------------------------------------------------------

bool isLocalDatabase(const QString& database)
{
    // A server's name ("host" or "host/port") ends at the first ':'; a one-letter name there is
    // a drive.
    static const QRegularExpression server(QStringLiteral("^[^/\\\\]{2,}(/[^/\\\\]+)?$"));
    // Examples: in "server:C:\db.fdb" the part before the colon is "server", which matches, so it
    // is remote; in "C:\db.fdb" the one-letter "C" does not match, so it is local; "host/3050:/db"
    // is remote; "/data/db.fdb" has no colon and is local.
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    return colon < 0 || !server.match(database.left(colon)).hasMatch();
}

// Gives 0 when the file cannot be opened, is shorter than 18 bytes, is not a header page, or holds
// a size that is not a power of two of at least 1024.
int databasePageSize(const QString& path)
{
    // The header page starts with the page's own header (type 1 for a database header, 16
    // bytes), then the page size as a 16-bit number in the machine's order.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray start = file.read(18);
    if (start.size() < 18 || start.at(0) != 1)
        return 0;
    quint16 size = 0;
    // memcpy reads the two bytes without an unaligned access; for example the bytes of 8192 give
    // 8192.
    std::memcpy(&size, start.constData() + 16, sizeof size);
    const bool powerOfTwo = size >= 1024 && (size & (size - 1)) == 0;
    return powerOfTwo ? int(size) : 0;
}

namespace {

QByteArray buildDpb(fb::Status& status, const ConnectionOptions& options,
                    const CreateOptions* create)
{
    IXpbBuilder* dpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    status.check();
    // User and role names are plain ASCII in practice; the connection character set decides
    // how the server reads them otherwise.
    const charsets::CodePage page = charsets::codePageOfName(options.characterSet);
    // Insert failures gather in the status, which is checked only after dispose so that the
    // builder is freed even when an insert failed.
    auto put = [&](unsigned char tag, const QString& value) {
        const QByteArray bytes = charsets::encode(value, page);
        dpb->insertBytes(&status, tag, bytes.constData(), unsigned(bytes.size()));
    };
    put(isc_dpb_user_name, options.user);
    // An empty password or role is left out, while the user name is always sent, even when empty.
    if (!options.password.isEmpty())
        put(isc_dpb_password, options.password);
    put(isc_dpb_lc_ctype, options.characterSet);
    if (!options.role.isEmpty())
        put(isc_dpb_sql_role_name, options.role);
    // Dialect 3 matches the dialect that prepare passes.
    dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
    // The database's path is a file-system name (UTF-8 here), whatever the data's character
    // set: said so, the client passes it on as it is.
    dpb->insertTag(&status, isc_dpb_utf8_filename);
    // In-process, the engine takes the cache size of the database it opens from here, in
    // pages of that database.
    if (options.cacheMegabytes > 0 && !create && isLocalDatabase(options.database)) {
        if (const int pageSize = databasePageSize(options.database); pageSize > 0) {
            // Worked example: 64 MB over 8192-byte pages gives 64 * 1048576 / 8192 = 8192 pages;
            // qint64 keeps large sizes such as 4096 MB from overflowing int.
            const qint64 pages = qint64(options.cacheMegabytes) * 1024 * 1024 / pageSize;
            const QByteArray config = "DefaultDbCachePages=" + QByteArray::number(pages);
            dpb->insertBytes(&status, isc_dpb_config, config.constData(), unsigned(config.size()));
        }
    }
    if (create) {
        if (!create->defaultCharacterSet.isEmpty())
            put(isc_dpb_set_db_charset, create->defaultCharacterSet);
        if (create->pageSize > 0)
            dpb->insertInt(&status, isc_dpb_page_size, create->pageSize);
        // Forced writes are always stated when creating: 1 or 0.
        dpb->insertInt(&status, isc_dpb_force_write, create->forcedWrites ? 1 : 0);
    }
    QByteArray bytes;
    // The buffer is read only when every insert succeeded.
    if (!status.failed())
        bytes = QByteArray(reinterpret_cast<const char*>(dpb->getBuffer(&status)),
                           qsizetype(dpb->getBufferLength(&status)));
    dpb->dispose();
    status.check();
    return bytes;
}

std::shared_ptr<detail::AttachmentData> open(const ConnectionOptions& options,
                                             const CreateOptions* create)
{
    auto d = std::make_shared<detail::AttachmentData>();
    d->database = options.database;
    d->options = options;
    d->sqlPage = charsets::codePageOfName(options.characterSet);
    const QByteArray dpb = buildDpb(d->status, options, create);
    // Sent as UTF-8, which isc_dpb_utf8_filename declared.
    const QByteArray path = options.database.toUtf8();
    const auto* dpbBytes = reinterpret_cast<const unsigned char*>(dpb.constData());
    if (create)
        d->attachment = fb::provider()->createDatabase(&d->status, path.constData(),
                                                       unsigned(dpb.size()), dpbBytes);
    else
        d->attachment = fb::provider()->attachDatabase(&d->status, path.constData(),
                                                       unsigned(dpb.size()), dpbBytes);
    if (d->status.failed()) {
        // The null handle keeps d's destructor from detaching or unlisting, then raise throws.
        d->attachment = nullptr;
        d->status.raise();
    }
    // Reached only after a successful attach or create.
    detail::listAttachment(d.get());
    return d;
}

} // namespace

Connection::Connection() = default;
Connection::~Connection() = default;
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;

Connection Connection::attach(const ConnectionOptions& options)
{
    Connection c;
    c.d_ = open(options, nullptr);
    return c;
}

Connection Connection::create(const ConnectionOptions& options, const CreateOptions& create)
{
    Connection c;
    c.d_ = open(options, &create);
    return c;
}

Connection Connection::attachAnother() const
{
    if (!d_)
        throw AppError(QStringLiteral("The database connection is not open"));
    // A new, independent attachment with the same options, including role and cache size.
    return attach(d_->options);
}

void Connection::cancelOperation() const
{
    if (!d_ || !d_->attachment)
        return;
    // A status of its own: the attachment's belongs to the thread that runs the statement.
    fb::Status status;
    // The result is ignored, as is any failure reported in the local status.
    d_->attachment->cancelOperation(&status, fb_cancel_raise);
    // Nothing running is not a failure worth reporting.
}

void interruptAllStatements()
{
    std::lock_guard lock(detail::attachmentsMutex);
    // Each cancel gets its own status, so one failing cancel neither stops the loop nor touches an
    // attachment's shared status.
    for (detail::AttachmentData* d : detail::openAttachments) {
        fb::Status status;
        d->attachment->cancelOperation(&status, fb_cancel_raise);
    }
}

bool Connection::isOpen() const
{
    return d_ && d_->attachment;
}

void Connection::close()
{
    // If detach throws, the reset below is skipped and this Connection keeps its data.
    if (d_)
        d_->detach();
    // Drops only this reference; statements and cursors still holding att keep the data alive,
    // with a null handle.
    d_.reset();
}

QString Connection::database() const
{
    return d_ ? d_->database : QString();
}

charsets::CodePage Connection::codePage() const
{
    // A closed connection reports code page 1252, the fallback.
    return d_ ? d_->sqlPage : charsets::CodePage::Cp1252;
}

Transaction Connection::begin(Transaction::Access access)
{
    if (!isOpen())
        throw AppError(QStringLiteral("The database connection is not open"));
    return Transaction(detail::startTransaction(d_, access == Transaction::Access::ReadOnly));
}

quint64 Connection::execute(const QString& sql, const SqlParams& params)
{
    // If anything throws before the commit, the transaction is rolled back when its last owner
    // goes.
    Transaction transaction = begin();
    Statement s = prepare(transaction, sql);
    s.bindAll(params);
    const quint64 affected = s.execute(transaction);
    transaction.commit();
    return affected;
}

Cursor Connection::query(const QString& sql, const SqlParams& params)
{
    Transaction transaction = begin();
    Statement s = prepare(transaction, sql);
    s.bindAll(params);
    Cursor c = s.open(transaction);
    // The transaction begun here must outlive this function, so the cursor is made its owner.
    c.ownTransaction();
    return c;
}

Cursor Connection::query(Transaction& transaction, const QString& sql, const SqlParams& params)
{
    Statement s = prepare(transaction, sql);
    s.bindAll(params);
    // The caller's transaction is used and is not handed to the cursor, so the caller must keep it
    // active while reading.
    return s.open(transaction);
}

} // namespace sigfis

namespace sigfis {

Statement Connection::prepare(const QString& sql)
{
    // Firebird looks the statement's objects up inside a transaction.
    Transaction transaction = begin(Transaction::Access::ReadOnly);
    // The read-only transaction is committed as soon as the statement is prepared.
    Statement s = prepare(transaction, sql);
    transaction.commit();
    return s;
}

Statement Connection::prepare(Transaction& transaction, const QString& sql)
{
    if (!isOpen())
        throw AppError(QStringLiteral("The database connection is not open"));
    if (!transaction.isActive())
        throw AppError(QStringLiteral("Transaction is not active"));
    auto s = std::make_shared<detail::StatementData>();
    s->att = d_;
    fb::Status& status = d_->status;
    // The SQL text, literals included, is encoded in the connection's code page.
    const QByteArray text = charsets::encode(sql, d_->sqlPage);
    s->statement =
        d_->attachment->prepare(&status, transaction.d_->transaction, unsigned(text.size()),
                                text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    if (status.failed()) {
        s->statement = nullptr;
        status.raise();
    }
    s->type = s->statement->getType(&status);
    s->hasCursor = (s->statement->getFlags(&status) & IStatement::FLAG_HAS_CURSOR) != 0;
    status.check();

    IMessageMetadata* in = s->statement->getInputMetadata(&status);
    status.check();
    const unsigned inCount = in->getCount(&status);
    // The loop stops at the first failed describe; the status is checked only after release so
    // that the metadata is released either way.
    for (unsigned i = 0; i < inCount && !status.failed(); ++i)
        s->params.push_back(detail::describe(status, in, i));
    in->release();
    status.check();
    // One value slot per parameter, in parameter order.
    s->values.resize(s->params.size());

    s->outMeta = s->statement->getOutputMetadata(&status);
    status.check();
    const unsigned outCount = s->outMeta->getCount(&status);
    s->outLength = s->outMeta->getMessageLength(&status);
    for (unsigned i = 0; i < outCount; ++i) {
        s->columns.push_back(detail::describe(status, s->outMeta, i));
        const char* alias = s->outMeta->getAlias(&status, i);
        status.check();
        // Aliases are decoded as UTF-8 whatever the connection's code page.
        const QString name =
            charsets::decode(alias, qsizetype(std::strlen(alias)), charsets::CodePage::Utf8);
        s->names << name;
    }
    // The first column of a repeated name wins, as a lookup by name expects.
    s->byName.clear();
    // Walking backwards means earlier columns overwrite later ones: with "COD" at 0 and "cod" at
    // 3, the key "COD" maps to 0.
    for (int i = int(s->names.size()) - 1; i >= 0; --i)
        s->byName.insert(s->names[i].toUpper(), i);
    return Statement(std::move(s));
}

} // namespace sigfis
