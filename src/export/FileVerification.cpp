#include "export/FileVerification.h"

#include "app/text/Cp1252.h"
#include "export/ExportWriters.h"
#include "export/Layout.h"
#include "export/layouts/Layouts.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace sigfis {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool allOf(QByteArrayView bytes, bool (*test)(char))
{
    return std::all_of(bytes.begin(), bytes.end(), test);
}

bool isSpace(char c)
{
    return c == ' ';
}

// The field's form, or an empty text when it holds.
QString formProblem(const LayoutField& field, QByteArrayView bytes)
{
    switch (field.kind) {
    case FieldKind::Num: {
        // Right-aligned digits after spaces.
        const qsizetype firstDigit =
            std::find_if(bytes.begin(), bytes.end(), [](char c) { return c != ' '; }) -
            bytes.begin();
        return allOf(bytes.sliced(firstDigit), isDigit)
                   ? QString()
                   : QStringLiteral(u"número com caracteres que não são dígitos");
    }
    case FieldKind::Zeros:
        return allOf(bytes, isDigit) ? QString() : QStringLiteral(u"deve ter só dígitos");
    case FieldKind::Digits: {
        // Left-aligned digits, then spaces.
        const qsizetype end =
            std::find_if(bytes.begin(), bytes.end(), [](char c) { return c == ' '; }) -
            bytes.begin();
        return allOf(bytes.first(end), isDigit) && allOf(bytes.sliced(end), isSpace)
                   ? QString()
                   : QStringLiteral(u"deve ter só dígitos, alinhados à esquerda");
    }
    case FieldKind::Amount: {
        const QByteArrayView digits =
            !bytes.isEmpty() && bytes.front() == '-' ? bytes.sliced(1) : bytes;
        return !digits.isEmpty() && allOf(digits, isDigit)
                   ? QString()
                   : QStringLiteral(
                         u"valor deve ser em centavos, só dígitos (e \"-\" se negativo)");
    }
    case FieldKind::Date: {
        if (allOf(bytes, isSpace))
            return {};
        if (bytes.size() != 8 || !allOf(bytes, isDigit))
            return QStringLiteral(u"data deve ser ddmmaaaa");
        const QDate date =
            QDate::fromString(QString::fromLatin1(bytes), QStringLiteral("ddMMyyyy"));
        return date.isValid() ? QString() : QStringLiteral(u"data inválida");
    }
    case FieldKind::Blank:
        if (field.value)
            return {};
        return allOf(bytes, isSpace) ? QString() : QStringLiteral(u"deve estar em branco");
    case FieldKind::Alpha:
    case FieldKind::Text:
    case FieldKind::Line:
    case FieldKind::Const:
        break;
    }
    if (field.literal) {
        const QByteArray expected =
            cp1252::encode(encodeField(field.kind, field.width, *field.literal));
        if (bytes != QByteArrayView(expected))
            return QStringLiteral(u"deve ser \"%1\"").arg(cp1252::decode(expected));
    }
    return {};
}

// Bytes a SIGFIS record may not hold: control characters and the five the code page leaves
// undefined.
bool isBadByte(unsigned char c)
{
    return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

class FileCheck {
public:
    FileCheck(QString file, int limit, QList<FileProblem>& out)
        : file_(std::move(file)), limit_(limit), out_(out)
    {
    }
    ~FileCheck()
    {
        if (dropped_ > 0)
            out_ << FileProblem{file_, 0,  0,
                                {},    {}, QStringLiteral(u"e mais %1 problemas").arg(dropped_)};
    }

    void add(qint64 line, int column, const QString& field, const QString& value,
             const QString& problem)
    {
        if (listed_ >= limit_) {
            ++dropped_;
            return;
        }
        ++listed_;
        out_ << FileProblem{file_, line, column, field, value, problem};
    }

private:
    QString file_;
    int limit_;
    QList<FileProblem>& out_;
    int listed_ = 0;
    qint64 dropped_ = 0;
};

void verifyFile(const QString& path, const QString& name, const Layout& layout, int limit,
                QList<FileProblem>& problems)
{
    FileCheck check(name, limit, problems);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        check.add(0, 0, {}, {}, QStringLiteral(u"não foi possível ler: ") + file.errorString());
        return;
    }
    qint64 number = 0;
    while (!file.atEnd()) {
        const QByteArray raw = file.readLine();
        ++number;
        QByteArrayView line(raw);
        if (line.endsWith("\r\n")) {
            line.chop(2);
        } else if (line.endsWith('\n')) {
            line.chop(1);
            check.add(number, 0, {}, {},
                      QStringLiteral(u"linha termina só com LF (deve ser CR LF)"));
        } else {
            check.add(number, 0, {}, {}, QStringLiteral(u"última linha sem CR LF"));
        }
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line[i]);
            if (isBadByte(c))
                check.add(number, int(i) + 1, {}, {},
                          QStringLiteral(u"byte 0x%1 inválido na página de código 1252")
                              .arg(QString::number(c, 16).toUpper().rightJustified(2, u'0')));
        }
        if (line.size() != layout.recordLength) {
            check.add(number, 0, {}, cp1252::decode(line),
                      QStringLiteral(u"registro de %1 caracteres; o leiaute pede %2")
                          .arg(line.size())
                          .arg(layout.recordLength));
            continue; // the fields would be read at the wrong places
        }
        int start = 0;
        int fieldNumber = 0;
        for (const LayoutField& field : layout.fields) {
            ++fieldNumber;
            const QByteArrayView bytes = line.sliced(start, field.width);
            const QString problem = formProblem(field, bytes);
            if (!problem.isEmpty())
                check.add(
                    number, start + 1,
                    QStringLiteral("%1 (%2)").arg(fieldNumber).arg(QString::fromUtf8(field.label)),
                    cp1252::decode(bytes), problem);
            start += field.width;
        }
    }
}

} // namespace

QList<FileProblem> verifyFolder(const QString& folder, int perFileLimit)
{
    QList<FileProblem> problems;
    const std::vector<Layout> layouts = allLayouts();
    const QDir dir(folder);
    if (!dir.exists()) {
        problems << FileProblem{QDir::toNativeSeparators(folder),       0, 0, {}, {},
                                QStringLiteral(u"pasta não encontrada")};
        return problems;
    }
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const QString name = info.fileName();
        if (!name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
            continue;
        const WriterEntry* entry = findWriter(name);
        if (!entry) {
            problems << FileProblem{
                name, 0,  0,
                {},   {}, QStringLiteral(u"não é um arquivo da sequência de importação do SIGFIS")};
            continue;
        }
        const QString expected = QString::fromLatin1(entry->file);
        if (name != expected)
            problems << FileProblem{name, 0,  0,
                                    {},   {}, QStringLiteral(u"o nome deve ser %1").arg(expected)};
        const auto layout = std::find_if(layouts.begin(), layouts.end(), [&](const Layout& l) {
            return qstrcmp(l.writer, entry->writer) == 0;
        });
        if (layout != layouts.end())
            verifyFile(info.filePath(), name, *layout, perFileLimit, problems);
    }
    return problems;
}

QString problemText(const FileProblem& p)
{
    QString text = p.file;
    if (p.line > 0)
        text += u':' + QString::number(p.line);
    if (p.column > 0)
        text += u':' + QString::number(p.column);
    text += QStringLiteral(": ");
    if (!p.field.isEmpty())
        text += QStringLiteral("campo ") + p.field + u' ';
    if (!p.value.isEmpty() || !p.field.isEmpty())
        text += u'"' + p.value + QStringLiteral("\": ");
    return text + p.problem;
}

} // namespace sigfis
