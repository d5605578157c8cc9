/*
 * Checks a folder of exported SIGFIS text files against their layouts and gathers every finding as
 * a FileProblem. verifyFolder walks the folder's files by name. It flags staged leftovers, unknown
 * names and wrongly cased names, and hands each known file to verifyFile with its layout.
 * verifyFile reads the file in 64 KiB pieces, deals with a byte order mark and an empty file, and
 * streams the rest through a RecordScanner. The scanner splits records at line ends, reports
 * control bytes, undefined code page 1252 bytes and UTF-8 sequences, then checks each record's
 * length and fields with formProblem. FileCheck caps the problems listed per file, and problemText
 * renders one problem as a single line.
 */
#include "export/FileVerification.h"

#include "app/text/Cp1252.h"
#include "export/ExportWriters.h"
#include "export/Layout.h"
#include "export/RecordFile.h"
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
    // Leading spaces are skipped and the rest must be digits: "  123" gives firstDigit 2 and "123"
    // passes. A field of only spaces leaves an empty slice and also passes.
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
    // Digits run up to the first space and spaces must fill the rest: "12  " passes. "1 2 " fails
    // because " 2 " is not all spaces, and an all-space field passes.
    case FieldKind::Digits: {
        // Left-aligned digits, then spaces.
        const qsizetype end =
            std::find_if(bytes.begin(), bytes.end(), [](char c) { return c == ' '; }) -
            bytes.begin();
        return allOf(bytes.first(end), isDigit) && allOf(bytes.sliced(end), isSpace)
                   ? QString()
                   : QStringLiteral(u"deve ter só dígitos, alinhados à esquerda");
    }
    // An optional leading minus, then at least one digit and nothing else. An empty field, a lone
    // "-" or any space fails, so amounts may not be padded.
    case FieldKind::Amount: {
        const QByteArrayView digits =
            !bytes.isEmpty() && bytes.front() == '-' ? bytes.sliced(1) : bytes;
        return !digits.isEmpty() && allOf(digits, isDigit)
                   ? QString()
                   : QStringLiteral(
                         u"valor deve ser em centavos, só dígitos (e \"-\" se negativo)");
    }
    // An all-space field stands for an empty date and passes. Otherwise it needs exactly 8 digits
    // that QDate accepts as day, month and year, so "31022024" is reported as an invalid date.
    case FieldKind::Date: {
        if (allOf(bytes, isSpace))
            return {};
        if (bytes.size() != 8 || !allOf(bytes, isDigit))
            return QStringLiteral(u"data deve ser ddmmaaaa");
        const QDate date =
            QDate::fromString(QString::fromLatin1(bytes), QStringLiteral("ddMMyyyy"));
        return date.isValid() ? QString() : QStringLiteral(u"data inválida");
    }
    // A Blank field with a value returns at once, so it gets neither the space check nor the
    // literal comparison below.
    case FieldKind::Blank:
        if (field.value)
            return {};
        return allOf(bytes, isSpace) ? QString() : QStringLiteral(u"deve estar em branco");
    // These kinds have no form rule of their own; only a literal, when present, is checked below.
    case FieldKind::Alpha:
    case FieldKind::Text:
    case FieldKind::Line:
    case FieldKind::Const:
        break;
    }
    // The expected bytes come from encodeField at the field's width, encoded to code page 1252,
    // and must match byte for byte; the message quotes them decoded back.
    if (field.literal) {
        const QByteArray expected =
            cp1252::encode(encodeField(field.kind, field.width, *field.literal));
        if (bytes != QByteArrayView(expected))
            return QStringLiteral(u"deve ser \"%1\"").arg(cp1252::decode(expected));
    }
    return {};
}

// How much of a file is read at a time: with the first bytes of one record, all the check
// holds of a file, however long its lines.
constexpr qint64 kReadChunk = 64 * 1024;
// Values are quoted up to this many characters, then "…".
constexpr qsizetype kExcerptLength = 40;

// The first characters of `bytes` (of `fullLength` in all), as the problems quote them.
QString excerpt(QByteArrayView bytes, qint64 fullLength)
{
    // Only the first 40 bytes are decoded. The ellipsis depends on fullLength, not on
    // bytes.size(), so a long record quoted from its short head still shows it was cut.
    QString text = cp1252::decode(bytes.first(std::min(bytes.size(), kExcerptLength)));
    if (fullLength > kExcerptLength)
        text += u'…';
    return text;
}

QString hex(unsigned char c)
{
    // 0x0A becomes "a", then "A", padded to "0A", giving "0x0A".
    return QStringLiteral("0x") + QString::number(c, 16).toUpper().rightJustified(2, u'0');
}

QString controlName(unsigned char c)
{
    switch (c) {
    case 0x00:
        return QStringLiteral("NUL");
    case 0x09:
        return QStringLiteral("TAB");
    case 0x0B:
        return QStringLiteral("VT");
    case 0x0C:
        return QStringLiteral("FF");
    case 0x0D:
        return QStringLiteral("CR");
    case 0x1A:
        return QStringLiteral("SUB");
    case 0x1B:
        return QStringLiteral("ESC");
    case 0x7F:
        return QStringLiteral("DEL");
    default:
        return {};
    }
}

// What is wrong with one byte of a record, or an empty text: control characters and the five
// bytes the code page leaves undefined.
QString byteProblem(unsigned char c)
{
    // 0x09 gives "caractere de controle 0x09 (TAB)", while 0x01 has no name and gets only its hex
    // code.
    if (c < 0x20 || c == 0x7F) {
        const QString name = controlName(c);
        return QStringLiteral(u"caractere de controle ") + hex(c) +
               (name.isEmpty() ? QString() : QStringLiteral(" (") + name + u')');
    }
    // These are the five byte values code page 1252 leaves undefined; every other byte from 0x80
    // up is a valid character there.
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
        return QStringLiteral(u"byte %1 inválido na página de código 1252").arg(hex(c));
    return {};
}

class FileCheck {
public:
    // first_ marks where this file's problems start in the shared list, so addFirst places a
    // file-wide problem ahead of this file's line problems but after earlier files' problems.
    FileCheck(QString file, int limit, QList<FileProblem>& out)
        : file_(std::move(file)), limit_(limit), out_(out), first_(out.size())
    {
    }
    // The "e mais N problemas" summary is appended only when the FileCheck is destroyed, so it
    // lands after this file's listed problems.
    ~FileCheck()
    {
        if (dropped_ > 0)
            out_ << FileProblem{file_, 0,  0,
                                {},    {}, QStringLiteral(u"e mais %1 problemas").arg(dropped_)};
    }

    void add(qint64 line, qint64 column, const QString& field, const QString& value,
             const QString& problem)
    {
        // Only add counts toward the limit; addFirst entries are never capped or counted.
        if (listed_ >= limit_) {
            ++dropped_;
            return;
        }
        ++listed_;
        out_ << FileProblem{file_, line, column, field, value, problem};
    }
    // A problem of the whole file, listed before those of its lines.
    void addFirst(const QString& problem)
    {
        // Each call inserts at the same index, so a second addFirst would land before the first.
        out_.insert(first_, FileProblem{file_, 0, 0, {}, {}, problem});
    }

private:
    QString file_;
    int limit_;
    QList<FileProblem>& out_;
    qsizetype first_;
    int listed_ = 0;
    qint64 dropped_ = 0;
};

// Reads a file piece by piece and checks each record as its bytes go by: line ends, bytes,
// UTF-8 sequences, then length and fields. Only the first bytes of a record are kept (as many
// as its layout has, and one), so a record of any length costs the same memory.
class RecordScanner {
public:
    RecordScanner(const Layout& layout, FileCheck& check) : layout_(layout), check_(check)
    {
        // head_ never holds more than recordLength + 1 bytes, and the extra byte is enough to tell
        // a long record from an exact one.
        head_.reserve(layout.recordLength + 1);
    }

    void feed(QByteArrayView bytes)
    {
        for (const char byte : bytes) {
            const auto c = static_cast<unsigned char>(byte);
            // LF always closes a record, and a CR held just before it makes the ending CR LF.
            if (c == '\n') {
                const LineEnd end = pendingCr_ ? LineEnd::CrLf : LineEnd::LfOnly;
                pendingCr_ = false;
                endRecord(end);
                continue;
            }
            // A CR not followed by LF is record content and is reported as a control character. In
            // "A\rB\r\n" the first CR is content and the second belongs to the line end.
            if (pendingCr_) {
                pendingCr_ = false;
                contentByte('\r');
            }
            if (c == '\r')
                pendingCr_ = true;
            else
                contentByte(c);
        }
    }

    void finish()
    {
        // A final CR with no LF becomes content. A record is closed only if it has bytes, so a
        // file ending in CR LF adds no empty last record.
        if (pendingCr_) {
            pendingCr_ = false;
            contentByte('\r');
        }
        if (length_ > 0)
            endRecord(LineEnd::None);
    }

    // Some bytes above 0x7F, and every one of them part of a UTF-8 sequence.
    bool wholeFileIsUtf8() const { return utf8Sequences_ > 0 && otherHighBytes_ == 0; }

private:
    enum class LineEnd { CrLf, LfOnly, None };

    void contentByte(unsigned char c)
    {
        // length_ counts every byte and doubles as the 1-based column of the current byte.
        ++length_;
        if (head_.size() <= layout_.recordLength)
            head_.append(char(c));
        if (c >= 0x80) {
            highByte(c, length_);
            return;
        }
        // Any ASCII byte cuts short a pending UTF-8 sequence before it is itself checked.
        breakSequence();
        if (c < 0x20 || c == 0x7F)
            check_.add(line_, length_, {}, {}, byteProblem(c));
    }

    void highByte(unsigned char c, qint64 column)
    {
        if (sequenceNeeds_ > 0) {
            if (continuesSequence(c)) {
                sequence_[sequenceLength_++] = c;
                if (--sequenceNeeds_ == 0)
                    completeSequence();
                return;
            }
            breakSequence();
        }
        // C2–DF lead one more byte, E0–EF two, F0–F4 three. C0, C1, F5–FF and stray 80–BF bytes
        // get 0 and count as plain high bytes.
        const int more = c >= 0xC2 && c <= 0xDF   ? 1
                         : c >= 0xE0 && c <= 0xEF ? 2
                         : c >= 0xF0 && c <= 0xF4 ? 3
                                                  : 0;
        if (more > 0) {
            sequence_[0] = c;
            sequenceLength_ = 1;
            sequenceNeeds_ = more;
            sequenceColumn_ = column;
            return;
        }
        ++otherHighBytes_;
        // A plain high byte is reported only when undefined in code page 1252.
        reportByte(c, column);
    }

    // The byte after a lead byte is narrowed so that only well-formed UTF-8 counts (no
    // overlong forms, no surrogates, nothing beyond U+10FFFF).
    bool continuesSequence(unsigned char c) const
    {
        // Only the second byte is narrowed: E0 needs A0–BF, so E0 80 breaks the sequence. Later
        // bytes just need 80–BF.
        if (sequenceLength_ == 1) {
            switch (sequence_[0]) {
            case 0xE0:
                return c >= 0xA0 && c <= 0xBF;
            case 0xED:
                return c >= 0x80 && c <= 0x9F;
            case 0xF0:
                return c >= 0x90 && c <= 0xBF;
            case 0xF4:
                return c >= 0x80 && c <= 0x8F;
            default:
                break;
            }
        }
        return c >= 0x80 && c <= 0xBF;
    }

    void completeSequence()
    {
        // One problem per complete sequence, at its lead byte's column. C3 A9 is reported as
        // "bytes C3 A9", showing "é" from UTF-8, with the value quoted as its 1252 reading "Ã©".
        ++utf8Sequences_;
        const QByteArrayView bytes(reinterpret_cast<const char*>(sequence_), sequenceLength_);
        QStringList codes;
        for (const char b : bytes)
            codes << hex(static_cast<unsigned char>(b)).mid(2);
        check_.add(line_, sequenceColumn_, {}, cp1252::decode(bytes),
                   QStringLiteral(u"bytes %1: \"%2\" em UTF-8; o SIGFIS espera a página de "
                                  u"código 1252")
                       .arg(codes.join(u' '), QString::fromUtf8(bytes)));
        sequenceLength_ = 0;
    }

    // A sequence cut short: its bytes are code page 1252 bytes after all.
    void breakSequence()
    {
        if (sequenceLength_ == 0)
            return;
        // The bytes of a broken sequence count as other high bytes, so wholeFileIsUtf8 turns
        // false, and each byte is reported only if undefined in 1252.
        otherHighBytes_ += sequenceLength_;
        for (int i = 0; i < sequenceLength_; ++i)
            reportByte(sequence_[i], sequenceColumn_ + i);
        sequenceLength_ = 0;
        sequenceNeeds_ = 0;
    }

    void reportByte(unsigned char c, qint64 column)
    {
        if (const QString problem = byteProblem(c); !problem.isEmpty())
            check_.add(line_, column, {}, {}, problem);
    }

    void endRecord(LineEnd end)
    {
        // A UTF-8 sequence never spans records: any unfinished one is broken at the line end.
        breakSequence();
        if (end == LineEnd::LfOnly)
            check_.add(line_, 0, {}, {},
                       QStringLiteral(u"linha termina só com LF (deve ser CR LF)"));
        else if (end == LineEnd::None)
            check_.add(line_, 0, {}, {}, QStringLiteral(u"última linha sem CR LF"));
        // A record of the wrong length gets one length problem quoting its start and no field
        // checks. With the right length, head_ holds exactly the whole record.
        if (length_ != layout_.recordLength) {
            check_.add(line_, 0, {}, excerpt(head_, length_),
                       QStringLiteral(u"registro de %1 caracteres; o leiaute pede %2")
                           .arg(length_)
                           .arg(layout_.recordLength));
        } else {
            checkFields();
        }
        ++line_;
        length_ = 0;
        head_.resize(0);
    }

    void checkFields()
    {
        const QByteArrayView line(head_);
        int start = 0;
        int fieldNumber = 0;
        for (const LayoutField& field : layout_.fields) {
            ++fieldNumber;
            // Fields lie end to end from column 1, and a problem's column is start + 1 with the
            // field named as "number (label)".
            const QByteArrayView bytes = line.sliced(start, field.width);
            const QString problem = formProblem(field, bytes);
            if (!problem.isEmpty())
                check_.add(
                    line_, start + 1,
                    QStringLiteral("%1 (%2)").arg(fieldNumber).arg(QString::fromUtf8(field.label)),
                    excerpt(bytes, bytes.size()), problem);
            start += field.width;
        }
    }

    const Layout& layout_;
    FileCheck& check_;
    QByteArray head_;   // the record's first bytes, up to its layout's length and one
    qint64 length_ = 0; // the record's bytes so far
    qint64 line_ = 1;
    bool pendingCr_ = false; // a CR was read: a line end if LF follows
    unsigned char sequence_[4] = {};
    int sequenceLength_ = 0;
    int sequenceNeeds_ = 0;
    qint64 sequenceColumn_ = 0;
    qint64 utf8Sequences_ = 0;
    qint64 otherHighBytes_ = 0;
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
    // The first piece is read on its own so its start can be tested for a byte order mark before
    // scanning.
    QByteArray buffer(kReadChunk, Qt::Uninitialized);
    qint64 read = file.read(buffer.data(), buffer.size());
    if (read < 0) {
        check.add(0, 0, {}, {}, QStringLiteral(u"não foi possível ler: ") + file.errorString());
        return;
    }
    QByteArrayView piece(buffer.constData(), read);
    // A UTF-8 mark is reported and skipped so the rest is still scanned, whereas a UTF-16 mark
    // ends the check.
    if (piece.startsWith("\xEF\xBB\xBF")) {
        check.add(1, 1, {}, {},
                  QStringLiteral(u"marca de ordem de bytes (BOM) do UTF-8 no início do "
                                 u"arquivo: o SIGFIS espera a página de código 1252, sem BOM"));
        piece = piece.sliced(3);
    } else if (piece.startsWith("\xFF\xFE") || piece.startsWith("\xFE\xFF")) {
        // Every other byte of such a file would be a problem of its own.
        check.add(
            1, 1, {}, {},
            QStringLiteral(u"marca de ordem de bytes (BOM) do UTF-16 %1 no início do "
                           u"arquivo: o arquivo está em UTF-16; o SIGFIS espera a página "
                           u"de código 1252")
                .arg(piece.startsWith("\xFF\xFE") ? QStringLiteral("LE") : QStringLiteral("BE")));
        return;
    }
    // A file holding only a UTF-8 mark also lands here, and its "arquivo vazio" goes ahead of the
    // mark problem.
    if (piece.isEmpty()) { // a short read is the end of the file
        check.addFirst(QStringLiteral(
            u"arquivo vazio: o SIGFIS espera ao menos um registro (a geração não deixa "
            u"arquivo quando não há dados)"));
        return;
    }
    RecordScanner scanner(layout, check);
    // A read of 0 ends the loop normally. A negative read stops it, reports the error and skips
    // finish, so the last record is not closed.
    while (read > 0) {
        scanner.feed(piece);
        read = file.read(buffer.data(), buffer.size());
        // The size is clamped at 0 so a failed read never makes a view of negative length.
        piece = QByteArrayView(buffer.constData(), std::max<qint64>(read, 0));
    }
    if (read < 0) {
        check.add(0, 0, {}, {}, QStringLiteral(u"não foi possível ler: ") + file.errorString());
        return;
    }
    scanner.finish();
    // Put first because it explains the many UTF-8 line problems that follow it.
    if (scanner.wholeFileIsUtf8())
        check.addFirst(QStringLiteral(
            u"arquivo em UTF-8 (todo byte acima de 0x7F faz parte de uma sequência UTF-8): o "
            u"SIGFIS espera a página de código 1252"));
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
    int sigfisFiles = 0;
    // Only plain files, sorted by name ignoring case, so a folder's problems come in that order.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const QString name = info.fileName();
        // Staged files are flagged before the ".txt" filter and are never checked as records.
        if (name.endsWith(kStagedFileSuffix, Qt::CaseInsensitive)) {
            problems << FileProblem{
                name,
                0,
                0,
                {},
                {},
                QStringLiteral(u"arquivo parcial de uma geração que não terminou: os "
                               u"arquivos desta pasta podem não formar o mês inteiro")};
            continue;
        }
        if (!name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
            continue;
        // findWriter ignores case, so "conta.txt" for a known file is still counted and checked,
        // with a separate problem asking for the exact name.
        const WriterEntry* entry = findWriter(name);
        if (!entry) {
            problems << FileProblem{
                name, 0,  0,
                {},   {}, QStringLiteral(u"não é um arquivo da sequência de importação do SIGFIS")};
            continue;
        }
        ++sigfisFiles;
        const QString expected = QString::fromLatin1(entry->file);
        if (name != expected)
            problems << FileProblem{name, 0,  0,
                                    {},   {}, QStringLiteral(u"o nome deve ser %1").arg(expected)};
        // The layout is found by writer name; a known file whose writer has no layout is counted
        // but its records are not checked.
        const auto layout = std::find_if(layouts.begin(), layouts.end(), [&](const Layout& l) {
            return qstrcmp(l.writer, entry->writer) == 0;
        });
        if (layout != layouts.end())
            verifyFile(info.filePath(), name, *layout, perFileLimit, problems);
    }
    // Prepended so the folder-wide finding heads the list, before any staged or unknown file
    // problems.
    if (sigfisFiles == 0)
        problems.prepend(FileProblem{QDir::toNativeSeparators(folder),
                                     0,
                                     0,
                                     {},
                                     {},
                                     QStringLiteral(u"nenhum arquivo do SIGFIS nesta pasta")});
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
