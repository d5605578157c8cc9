#pragma once

#include <QList>
#include <QString>

// Checks SIGFIS files, whoever wrote them, against the layouts the writers use: names, record
// lengths and line ends, the code page, and each field's form.

namespace sigfis {

struct FileProblem {
    QString file;
    qint64 line = 0;   // 1, 2, …; 0 for the file as a whole
    qint64 column = 0; // first column of the field or byte, counted from 1; 0 for the line
    QString field;     // "3 Organ" (number and label), when the problem is a field's
    QString value;     // the field's or line's text as found: its first 40 characters, then "…"
    QString problem;
};

// Every problem of the SIGFIS files (*.txt) found in `folder`, of files a run left staged, and
// a folder without any SIGFIS file. At most `perFileLimit` problems are listed for one file; a
// last one then says how many more there were. A file is read a piece at a time: memory does
// not grow with its size or the length of its lines.
QList<FileProblem> verifyFolder(const QString& folder, int perFileLimit = 200);

// "Empenho.txt:12:31: campo 5 (Date) \"31022011\": data inválida".
QString problemText(const FileProblem& problem);

} // namespace sigfis
