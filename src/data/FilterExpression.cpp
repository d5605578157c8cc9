/*
 * Compiles a small filter language over a row's fields into a tree and tests rows against it. The
 * language is conditions joined by AND; each compares a field, optionally inside UPPER, with = to
 * a string or number literal, or with LIKE to a pattern. The parser reads one token ahead and
 * resolves field names to indexes while parsing, so evaluate() works only with positions in a Row.
 * A string literal ending in * becomes a prefix test. An empty or blank text gives an expression
 * with no tree, which matches every row.
 */
#include "data/FilterExpression.h"

#include "app/AppError.h"

namespace sigfis {

// One node of the parsed tree. Nodes are built once by the parser and then held as shared_ptr to
// const.
struct FilterExpression::Node {
    enum class Kind { And, Equals, Prefix, Like };
    Kind kind = Kind::Equals;
    QList<std::shared_ptr<const Node>> parts; // And: every part must hold
    int field = -1;
    bool upper = false; // UPPER(field)
    FieldType type = FieldType::Text;
    QString text;      // literal of a text comparison, prefix or pattern
    qint64 number = 0; // literal of an integer equality
};

namespace {

struct Token {
    enum class Kind { Name, String, Number, Equals, Open, Close, End };
    Kind kind = Kind::End;
    QString text;
};

class Parser {
public:
    Parser(const QString& text, const Fields& fields) : text_(text), fields_(fields) {}

    // A single condition is returned bare; more than one go under a single And node. Anything left
    // over that is not AND followed by a condition throws, so "A = 1 OR B = 2" is rejected at OR.
    std::shared_ptr<const FilterExpression::Node> parse()
    {
        advance();
        auto first = condition();
        if (current_.kind == Token::Kind::End)
            return first;
        auto joined = std::make_shared<FilterExpression::Node>();
        joined->kind = FilterExpression::Node::Kind::And;
        joined->parts.append(first);
        while (isKeyword(u"AND")) {
            advance();
            joined->parts.append(condition());
        }
        if (current_.kind != Token::Kind::End)
            fail();
        return joined;
    }

private:
    using Node = FilterExpression::Node;

    [[noreturn]] void fail() const
    {
        throw AppError(QStringLiteral(u"Expressão de filtro inválida: %1").arg(text_));
    }

    bool isKeyword(QStringView word) const
    {
        return current_.kind == Token::Kind::Name &&
               current_.text.compare(word, Qt::CaseInsensitive) == 0;
    }

    void expect(Token::Kind kind)
    {
        if (current_.kind != kind)
            fail();
        advance();
    }

    // A field name, matched case-insensitively and optionally wrapped as UPPER(name), followed by
    // either LIKE 'pattern' or = literal. The node takes the field's type, which decides how the
    // literal is read.
    std::shared_ptr<const Node> condition()
    {
        auto node = std::make_shared<Node>();
        if (current_.kind != Token::Kind::Name)
            fail();
        if (isKeyword(u"UPPER")) {
            advance();
            expect(Token::Kind::Open);
            if (current_.kind != Token::Kind::Name)
                fail();
            node->field = fieldIndex(current_.text);
            advance();
            expect(Token::Kind::Close);
            node->upper = true;
        } else {
            node->field = fieldIndex(current_.text);
            advance();
        }
        node->type = fields_.at(node->field).type;

        if (isKeyword(u"LIKE")) {
            advance();
            if (current_.kind != Token::Kind::String)
                fail();
            node->kind = Node::Kind::Like;
            node->text = current_.text;
            advance();
            return node;
        }

        expect(Token::Kind::Equals);
        const Token literal = current_;
        if (literal.kind != Token::Kind::String && literal.kind != Token::Kind::Number)
            fail();
        advance();

        // A * counts only as the last character of a string literal, and it is dropped: NOME =
        // 'SIL*' tests that the value starts with "SIL". A number literal never becomes a prefix.
        if (literal.kind == Token::Kind::String && literal.text.endsWith(u'*')) {
            node->kind = Node::Kind::Prefix;
            node->text = literal.text.chopped(1);
        } else if (node->type == FieldType::Integer && !node->upper) {
            node->kind = Node::Kind::Equals;
            bool ok = false;
            node->number = literal.text.trimmed().toLongLong(&ok);
            if (!ok)
                fail();
        } else {
            node->kind = Node::Kind::Equals;
            node->text = literal.text;
        }
        return node;
    }

    int fieldIndex(const QString& name) const
    {
        for (int i = 0; i < fields_.size(); ++i) {
            if (fields_.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        throw AppError(QStringLiteral(u"Campo \"%1\" não encontrado na expressão de filtro: %2")
                           .arg(name, text_));
    }

    // Skips whitespace and reads one token into current_, leaving End once the text is used up.
    // Inside a string literal, two quotes stand for one, the same escape quoted() writes.
    void advance()
    {
        while (pos_ < text_.size() && text_.at(pos_).isSpace())
            ++pos_;
        current_ = Token{};
        if (pos_ >= text_.size())
            return;
        const QChar c = text_.at(pos_);
        if (c == u'=') {
            current_.kind = Token::Kind::Equals;
            ++pos_;
        } else if (c == u'(') {
            current_.kind = Token::Kind::Open;
            ++pos_;
        } else if (c == u')') {
            current_.kind = Token::Kind::Close;
            ++pos_;
        } else if (c == u'\'') {
            current_.kind = Token::Kind::String;
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size())
                    fail(); // unterminated literal
                const QChar d = text_.at(pos_++);
                if (d == u'\'') {
                    if (pos_ < text_.size() && text_.at(pos_) == u'\'') {
                        current_.text += u'\'';
                        ++pos_;
                        continue;
                    }
                    break;
                }
                current_.text += d;
            }
        } else if (c.isDigit() || c == u'-') {
            current_.kind = Token::Kind::Number;
            const qsizetype start = pos_++;
            while (pos_ < text_.size() && text_.at(pos_).isDigit())
                ++pos_;
            current_.text = text_.mid(start, pos_ - start);
        } else if (c.isLetter() || c == u'_') {
            current_.kind = Token::Kind::Name;
            const qsizetype start = pos_;
            while (pos_ < text_.size() &&
                   (text_.at(pos_).isLetterOrNumber() || text_.at(pos_) == u'_'))
                ++pos_;
            current_.text = text_.mid(start, pos_ - start);
        } else {
            fail();
        }
    }

    const QString& text_;
    const Fields& fields_;
    qsizetype pos_ = 0;
    Token current_;
};

// The text of a value: a view of a text value as stored (the usual case, read for every row of a
// large table on each new filter, so no copy is made), else its conversion into `buffer`.
QStringView valueText(const QVariant& value, bool upper, QString& buffer)
{
    // The returned view points into the QVariant's own string, so it is valid only while `value`
    // lives. Other types, or UPPER, go through the caller's buffer instead.
    if (!upper && value.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(value.constData());
    buffer = value.toString();
    if (upper)
        buffer = buffer.toUpper();
    return buffer;
}

bool evaluate(const FilterExpression::Node& node, const Row& row)
{
    using Kind = FilterExpression::Node::Kind;
    // And stops at the first part that fails.
    if (node.kind == Kind::And) {
        for (const auto& part : node.parts) {
            if (!evaluate(*part, row))
                return false;
        }
        return true;
    }

    const QVariant& value = row.at(node.field);
    // A null cell fails every condition, so no filter ever matches a null.
    if (value.isNull())
        return false;
    QString buffer;
    switch (node.kind) {
    case Kind::Equals:
        // The number is compared only in the case where the parser stored a number, so node.number
        // and node.text are never mixed up.
        if (node.type == FieldType::Integer && !node.upper)
            return value.toLongLong() == node.number;
        return valueText(value, node.upper, buffer) == node.text;
    case Kind::Prefix:
        return valueText(value, node.upper, buffer).startsWith(node.text);
    case Kind::Like:
        return likeMatches(valueText(value, node.upper, buffer), node.text);
    case Kind::And:
        break;
    }
    return false;
}

} // namespace

FilterExpression FilterExpression::parse(const QString& text, const Fields& fields)
{
    FilterExpression expression;
    if (text.trimmed().isEmpty())
        return expression;
    expression.root_ = Parser(text, fields).parse();
    return expression;
}

bool FilterExpression::matches(const Row& row) const
{
    return !root_ || evaluate(*root_, row);
}

// Doubles each quote and wraps the result, so a'b becomes 'a''b', which the tokenizer reads back
// as a'b.
QString FilterExpression::quoted(const QString& value)
{
    QString result = value;
    result.replace(u'\'', QStringLiteral("''"));
    return u'\'' + result + u'\'';
}

bool likeMatches(QStringView text, QStringView pattern)
{
    // Greedy match with one backtrack point: linear in practice, at worst text × pattern.
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starPattern = -1;
    qsizetype starText = 0;
    // % matches any run of characters, including none, and _ matches exactly one; other characters
    // match only themselves, case-sensitively. After a mismatch the last % absorbs one more
    // character and matching resumes after it. For "ABC" against "A%C", % first takes nothing, B
    // then fails against C, so % takes B and C matches.
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'%') {
            starPattern = p++;
            starText = t;
        } else if (p < pattern.size() && (pattern[p] == u'_' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starPattern >= 0) {
            p = starPattern + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Trailing % signs can match the empty rest; any other pattern left over means no match.
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

} // namespace sigfis
