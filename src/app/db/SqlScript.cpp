/*
 * Splits a script written for isql into statements and runs them on one connection. split walks
 * the text once, one character at a time, keeping comments, quoted text and the current terminator
 * apart, and records the line where each statement begins. run then takes the statements in order:
 * it handles isql's own commands itself and sends the rest to the server in one transaction at a
 * time, replacing it after each COMMIT, ROLLBACK or auto-committed DDL. runFile only reads the
 * file and hands its text to run.
 */
#include "app/db/SqlScript.h"

#include <QFile>
#include <QRegularExpression>
#include <ibase.h>

namespace sigfis {
namespace {

// Compares whole whitespace-separated words, ignoring case, so "set  term ^" starts with {"SET",
// "TERM"} but "SETTERM ^" does not; a text with fewer words than asked never matches.
bool startsWithWords(const QString& text, const QStringList& words)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = text.split(blanks, Qt::SkipEmptyParts);
    if (parts.size() < words.size())
        return false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (parts[i].compare(words[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// isql commands that the server does not know; they change nothing here.
bool isIgnoredSetCommand(const QString& text)
{
    static const QStringList ignored = {
        QStringLiteral("SQL"),   QStringLiteral("NAMES"),      QStringLiteral("AUTODDL"),
        QStringLiteral("ECHO"),  QStringLiteral("BAIL"),       QStringLiteral("WARNINGS"),
        QStringLiteral("LIST"),  QStringLiteral("STATS"),      QStringLiteral("PLAN"),
        QStringLiteral("COUNT"), QStringLiteral("HEADING"),    QStringLiteral("BLOB"),
        QStringLiteral("TIME"),  QStringLiteral("ROWCOUNT"),   QStringLiteral("PLANONLY"),
        QStringLiteral("WNG"),   QStringLiteral("BLOBDISPLAY")};
    for (const QString& word : ignored) {
        if (startsWithWords(text, {QStringLiteral("SET"), word}))
            return true;
    }
    return false;
}

} // namespace

QList<SqlScript::Statement> SqlScript::split(const QString& script)
{
    QList<Statement> out;
    QString terminator = QStringLiteral(";");
    QString current;
    // line is the 1-based line of the character at i; startLine is set at the first non-blank
    // character of each statement.
    int line = 1;
    int startLine = 0;
    const qsizetype n = script.size();
    qsizetype i = 0;
    // A blank statement is dropped. SET TERM changes the terminator from the next character on and
    // is never emitted. A SET TERM that doesn't match the pattern (e.g. "SET TERM ^ x") is dropped
    // without changing the terminator.
    auto finish = [&]() {
        const QString text = current.trimmed();
        current.clear();
        if (text.isEmpty())
            return;
        if (startsWithWords(text, {QStringLiteral("SET"), QStringLiteral("TERM")})) {
            static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                                    QRegularExpression::CaseInsensitiveOption);
            const auto m = setTerm.match(text);
            if (m.hasMatch())
                terminator = m.captured(1);
            return;
        }
        out.append({text, startLine});
    };
    while (i < n) {
        const QChar c = script[i];
        // Comments between statements are dropped; inside a statement they are kept.
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            // The comment stops before its newline, so the main loop still counts that newline.
            const qsizetype end = script.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            if (!current.trimmed().isEmpty())
                current += script.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            // An unclosed block comment runs to the end of the script; its newlines are counted
            // here because its characters skip the main loop.
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            const QString comment = script.mid(i, stop - i);
            line += int(comment.count(u'\n'));
            if (!current.trimmed().isEmpty())
                current += comment;
            i = stop;
            continue;
        }
        // A terminator inside quotes never ends a statement, e.g. 'it''s; ok' is kept whole. An
        // unclosed quote runs to the end of the script.
        if (c == u'\'' || c == u'"') {
            // A quoted text or name runs to its closing quote; a doubled quote is one quote.
            qsizetype j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With no closing quote j equals n, so stop stays n.
            const qsizetype stop = qMin(j + 1, n);
            const QString quoted = script.mid(i, stop - i);
            if (current.trimmed().isEmpty())
                startLine = line;
            line += int(quoted.count(u'\n'));
            current += quoted;
            i = stop;
            continue;
        }
        // Checked only after comments and quotes, and matched whole, so a terminator such as "^^"
        // is never split.
        if (QStringView(script).mid(i).startsWith(terminator)) {
            finish();
            i += terminator.size();
            continue;
        }
        if (!c.isSpace() && current.trimmed().isEmpty())
            startLine = line;
        if (c == u'\n')
            ++line;
        current += c;
        ++i;
    }
    // The last statement needs no terminator.
    finish();
    return out;
}

void SqlScript::run(Connection& connection, const QString& script)
{
    const QList<Statement> statements = split(script);
    Transaction transaction = connection.begin();
    bool autoDdl = true;
    for (const Statement& s : statements) {
        // Must come before isIgnoredSetCommand, which also lists AUTODDL and would swallow it. Any
        // "OFF" in the text turns it off; anything else turns it on.
        if (startsWithWords(s.text, {QStringLiteral("SET"), QStringLiteral("AUTODDL")})) {
            autoDdl = !s.text.contains(QStringLiteral("OFF"), Qt::CaseInsensitive);
            continue;
        }
        if (isIgnoredSetCommand(s.text))
            continue;
        // The current transaction ends here and a new one begins at once, so the statements after
        // it always have an active transaction.
        if (startsWithWords(s.text, {QStringLiteral("COMMIT")})) {
            transaction.commit();
            transaction = connection.begin();
            continue;
        }
        if (startsWithWords(s.text, {QStringLiteral("ROLLBACK")})) {
            transaction.rollback();
            transaction = connection.begin();
            continue;
        }
        // On failure the transaction is left active, so its destructor rolls back the work since
        // the last commit; the new error keeps Firebird's codes and adds the script line and up to
        // 60 characters of the statement.
        try {
            sigfis::Statement statement = connection.prepare(transaction, s.text);
            statement.execute(transaction);
            if (autoDdl && statement.isDdl()) {
                transaction.commit();
                transaction = connection.begin();
            }
        } catch (const DbError& e) {
            throw DbError(e.message() + QStringLiteral("\n(script line %1: %2)")
                                            .arg(s.line)
                                            .arg(s.text.left(60).simplified()),
                          e.sqlCode(), e.gdsCodes(), e.sqlState());
        }
    }
    // The statements after the last COMMIT are committed only when every one of them succeeded.
    transaction.commit();
}

void SqlScript::runFile(Connection& connection, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    run(connection, QString::fromUtf8(file.readAll()));
}

} // namespace sigfis
