#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace sigfis {

class Table;

// One entry of the error log: a record the user must correct in the suite.
struct ErrorEntry {
    int SEQ = 0;
    QString STATUS;  // always "E"
    QString TIPO;    // at most 60 characters
    QString ID;      // at most 60
    QString ERRO;    // at most 256
    QString SOLUCAO; // any length

    // What the grid shows of SOLUCAO.
    QString CORRIGIR() const { return SOLUCAO.left(250); }
};

// The run's error log (CdsXML_Erros): one entry per TIPO and ID, compared without regard to
// case; the first report of a key wins.
class ErrorLog {
public:
    // Adds an entry unless one with the same TIPO and ID exists; returns whether it was added.
    bool ESCREVE_ERRO(int SEQ, const QString& TIPO, const QString& ID, const QString& Erro,
                      const QString& Solucao);

    const QList<ErrorEntry>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.isEmpty(); }
    void clear();

    // Saves the log as an XML data packet. Throws AppError naming the file.
    void save(const QString& path) const;

    Table toTable() const;

private:
    QList<ErrorEntry> entries_;
    QHash<QString, int> keys_;
};

} // namespace sigfis
