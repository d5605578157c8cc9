#include "app/db/FirebirdApi.h"

#include "app/text/Cp1252.h"

#include <QStringDecoder>

#include <ibase.h>

namespace sigfis::fb {

Firebird::IMaster* master()
{
    static Firebird::IMaster* const instance = Firebird::fb_get_master_interface();
    return instance;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* const instance = master()->getUtilInterface();
    return instance;
}

Firebird::IProvider* provider()
{
    // The dispatcher routes a local path to the embedded engine and host:path to the remote
    // provider, following the client's configuration.
    static Firebird::IProvider* const instance = master()->getDispatcher();
    return instance;
}

Status::Status() : status_(master()->getStatus()), wrapper_(status_) {}

Status::~Status()
{
    status_->dispose();
}

void Status::raise()
{
    DbError e = error();
    wrapper_.init();
    throw e;
}

DbError Status::error() const
{
    return errorFromStatus(status_);
}

namespace {

// Engine messages are ASCII; texts that come from the database (exception messages) arrive in
// the connection's character set, which is NONE by default: read them as UTF-8 when they are
// well-formed UTF-8 (metadata text), otherwise as code page 1252.
QString decodeMessage(const char* text, int length)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(QByteArrayView(text, length));
    if (!utf8.hasError())
        return s;
    return cp1252::decode(QByteArrayView(text, length));
}

} // namespace

DbError errorFromStatus(const Firebird::IStatus* status)
{
    const ISC_STATUS* vector = reinterpret_cast<const ISC_STATUS*>(status->getErrors());
    QStringList lines;
    QList<qint64> codes;
    for (const ISC_STATUS* p = vector; p && *p != isc_arg_end;) {
        const ISC_STATUS kind = p[0];
        if (kind == isc_arg_gds)
            codes << qint64(p[1]);
        if (kind == isc_arg_cstring)
            p += 3;
        else
            p += 2;
    }
    char buffer[1024];
    const ISC_STATUS* cursor = vector;
    for (;;) {
        const ISC_LONG n = fb_interpret(buffer, sizeof buffer, &cursor);
        if (n <= 0)
            break;
        lines << decodeMessage(buffer, n);
    }
    char state[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(state, vector);
    const int sqlCode = vector ? int(isc_sqlcode(vector)) : 0;
    if (lines.isEmpty())
        lines << QStringLiteral("Unknown database error");
    return DbError(lines.join(QLatin1Char('\n')), sqlCode, codes, QString::fromLatin1(state));
}

} // namespace sigfis::fb
