/*
 * Tests how Table reads and writes data packets, in an XML form and a binary form, and how the
 * reference-table helpers report missing files. Bytes go through readDataPacket or Table::load
 * into a Table, and come back out through toXmlDataPacket, saveXml, toBinaryDataPacket or
 * saveBinary. The tests then check the written bytes or reload them and compare. Fixture files
 * come from the source tree, and everything written goes into a temporary folder. Failures are
 * expected as AppError exceptions whose message names the file and the cause, and a failed load
 * must leave the table unchanged.
 */
#include "app/AppError.h"
#include "data/DataPacket.h"
#include "data/ReferenceTables.h"
#include "data/Table.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;

namespace {

// Path to a file in the source tree's fixtures folder, taken from a build-time macro so tests work
// from any build folder.
QString fixture(const char* name)
{
    return QStringLiteral(SIGFIS_SOURCE_DIR "/tests/data/fixtures/") + QLatin1String(name);
}

// Returns an empty array when the file cannot be opened, the same as for an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Checks that every byte was written, so a short write fails the test instead of producing a
// misleading fixture.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A table with every kind of field and the awkward values a save must keep.
Table awkwardTable()
{
    // The rows below cover XML special characters and accents; CR, LF and tab inside a memo; a
    // null text next to an empty one; a negative and a 64-bit integer; spaces at both ends;
    // characters outside Latin-1; and a row of only nulls.
    Table table({{QStringLiteral("BALCO"), FieldType::Text, 30, {}},
                 {QStringLiteral("TITCO"), FieldType::Text, 120, {}},
                 {QStringLiteral("EMPRESA"), FieldType::Integer, 0, {}},
                 {QStringLiteral("NOTA"), FieldType::Memo, 0, {}}});
    table.append({QStringLiteral("1.1.1"),
                  QString::fromUtf8("Caixa & \"Bancos\" <Aplicações> 'já'"), 0,
                  QStringLiteral("linha 1\r\nlinha 2\tcoluna\rfim\n")});
    table.append({QStringLiteral("2"), QString(), -42, QVariant()});
    table.append({QStringLiteral(" 3 "), QString::fromUtf8("€ œ – “aspas” ©"), 1234567890123LL,
                  QString::fromUtf8("  espaços  ")});
    table.append({QVariant(), QVariant(), QVariant(), QVariant()});
    return table;
}

// Compares null-ness and text form of each value instead of whole QVariants. A value read back
// with a different variant type but the same text still matches, while null against empty text
// does not.
void compareTables(const Table& actual, const Table& expected)
{
    QCOMPARE(actual.fields(), expected.fields());
    QCOMPARE(actual.rowCount(), expected.rowCount());
    for (int r = 0; r < expected.rowCount(); ++r) {
        for (int f = 0; f < expected.fieldCount(); ++f) {
            const QVariant a = actual.storedRow(r).at(f);
            const QVariant e = expected.storedRow(r).at(f);
            QCOMPARE(a.isNull(), e.isNull());
            QCOMPARE(a.toString(), e.toString());
        }
    }
}

// The XML declaration at the start is exactly 21 bytes, so mid(21) in the encoding tests strips it
// and each row can put its own declaration in front.
const QString kXmlHead = QStringLiteral("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\">"
                                        "<METADATA><FIELDS><FIELD attrname=\"CODIGO\" "
                                        "fieldtype=\"string\" WIDTH=\"20\"/><FIELD "
                                        "attrname=\"DESCRICAO\" fieldtype=\"string\" "
                                        "WIDTH=\"80\"/></FIELDS><PARAMS/></METADATA><ROWDATA>");

} // namespace

class TestDataPacket : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsPublishedForm()
    {
        Table table;
        // CONTA and SEQ are required fields, and load throws if either is absent from the file.
        table.load(fixture("plano_contas.xml"), {QStringLiteral("CONTA"), QStringLiteral("SEQ")});

        const Fields expected{{QStringLiteral("CONTA"), FieldType::Text, 20, {}},
                              {QStringLiteral("DESCRICAO"), FieldType::Text, 80, {}},
                              {QStringLiteral("TIPO"), FieldType::Text, 1, {}},
                              {QStringLiteral("SEQ"), FieldType::Text, 10, {}},
                              {QStringLiteral("NIVEL"), FieldType::Integer, 0, {}},
                              {QStringLiteral("OBS"), FieldType::Memo, 1, {}}};
        QCOMPARE(table.fields(), expected);
        QCOMPARE(table.recordCount(), 6);
        // RowState attributes on rows are bookkeeping and do not become a field.
        QCOMPARE(table.fieldIndex(u"RowState"), -1);

        // File order is kept until the caller orders the table.
        QCOMPARE(table.text(0, u"CONTA"), QStringLiteral("21"));
        QCOMPARE(table.text(1, u"OBS"), QStringLiteral("linha 1\r\nlinha\t2"));
        QCOMPARE(table.text(2, u"DESCRICAO"), QString::fromUtf8("CAIXA & BANCOS <MÉDIO>"));
        QCOMPARE(table.text(3, u"DESCRICAO"),
                 QString::fromUtf8("ATIVO CIRCULANTE \"LÍQUIDO\" d'água"));
        QCOMPARE(table.value(5, u"NIVEL").toLongLong(), -2);
        // Absent attributes are absent values.
        QVERIFY(table.value(0, u"OBS").isNull());
        QVERIFY(table.value(5, u"DESCRICAO").isNull());
        QCOMPARE(table.text(5, u"DESCRICAO"), QString());
    }

    void decodesByDeclarationOrContent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QByteArray row = "<ROW CODIGO=\"1\" DESCRICAO=\"";
        const QByteArray tail = "\"/></ROWDATA></DATAPACKET>";
        // Header without its declaration, followed by the start of the single row up to the
        // opening quote of DESCRICAO.
        const QByteArray body = kXmlHead.toUtf8().mid(21) + row;
        const QString accents = QString::fromUtf8("Educação é básica");
        const QByteArray utf8 = accents.toUtf8();
        const QByteArray latin1 = accents.toLatin1();

        QTest::newRow("no declaration, UTF-8")
            << "<?xml version=\"1.0\"?>" + body + utf8 + tail << accents;
        // The bytes are not valid UTF-8 and no encoding is declared, so they are read as
        // windows-1252. That is why 0x80 becomes € in the expected text.
        QTest::newRow("no declaration, 8-bit")
            << "<?xml version=\"1.0\" standalone=\"yes\"?>" + body + latin1 + "\x80" + tail
            << accents + QString::fromUtf8("€");
        // mid(0) is a plain copy, so this row has no declaration at all.
        QTest::newRow("no XML declaration at all") << body.mid(0) + utf8 + tail << accents;
        QTest::newRow("declared UTF-8")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body + utf8 + tail << accents;
        QTest::newRow("UTF-8 with byte order mark")
            << "\xEF\xBB\xBF<?xml version=\"1.0\"?>" + body + utf8 + tail << accents;
        QTest::newRow("declared ISO-8859-1")
            << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body + latin1 + tail << accents;
        // windows-1252 must be honoured even where it differs from Latin-1: 0x93 and 0x94 become
        // curly quotes.
        QTest::newRow("declared windows-1252")
            << "<?xml version='1.0' encoding='windows-1252'?>" + body + latin1 + "\x93\x94" + tail
            << accents + QString::fromUtf8("“”");
        // A declaration of UTF-8 over bytes that are not valid UTF-8 is not trusted; the content
        // is decoded as 8-bit.
        QTest::newRow("declared UTF-8 but 8-bit bytes")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body + latin1 + tail << accents;
    }
    void decodesByDeclarationOrContent()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const Table table = readDataPacket(bytes, QStringLiteral("x.xml"));
        QCOMPARE(table.recordCount(), 1);
        QCOMPARE(table.text(0, u"DESCRICAO"), expected);
    }

    void readsOtherFieldTypes()
    {
        // i2 and i8 both become Integer, and r8 and date are kept as Text with their original
        // text. The width of string.uni is halved: WIDTH 40 gives 20 characters.
        const QByteArray bytes =
            "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA LCID=\"1046\"><FIELDS>"
            "<FIELD attrname=\"A\" fieldtype=\"i2\"/><FIELD attrname=\"B\" fieldtype=\"i8\"/>"
            "<FIELD attrname=\"C\" fieldtype=\"r8\"/><FIELD attrname=\"D\" "
            "fieldtype=\"string.uni\" WIDTH=\"40\"/><FIELD attrname=\"E\" fieldtype=\"date\"/>"
            "</FIELDS><PARAMS DEFAULT_ORDER=\"1\"/></METADATA><ROWDATA>"
            "<ROW RowState=\"4\" A=\"7\" B=\"9000000000\" C=\"1.5\" D=\"x\" E=\"20080131\"/>"
            "</ROWDATA></DATAPACKET>";
        const Table table = readDataPacket(bytes, QStringLiteral("x.xml"));
        QCOMPARE(table.fields().at(0).type, FieldType::Integer);
        QCOMPARE(table.fields().at(1).type, FieldType::Integer);
        QCOMPARE(table.fields().at(2).type, FieldType::Text);
        QCOMPARE(table.fields().at(3).width, 20);
        QCOMPARE(table.value(0, u"B").toLongLong(), 9000000000LL);
        QCOMPARE(table.text(0, u"C"), QStringLiteral("1.5"));
        QCOMPARE(table.text(0, u"E"), QStringLiteral("20080131"));

        // Saved and read again, each field keeps the type it was read with.
        const Table again = readDataPacket(toXmlDataPacket(table), QStringLiteral("y.xml"));
        compareTables(again, table);
        QVERIFY(toXmlDataPacket(table).contains("attrname=\"D\" fieldtype=\"string.uni\" "
                                                "WIDTH=\"40\""));
    }

    void xmlRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LOG_ERROS.XML"));
        const Table table = awkwardTable();
        table.saveXml(path);

        const QByteArray bytes = readAll(path);
        QVERIFY(bytes.startsWith(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><DATAPACKET "
            "Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"BALCO\" fieldtype=\"string\" "
            "WIDTH=\"30\"/>"));
        // Integer fields are written as i4, and memos as bin.hex with SUBTYPE Text.
        QVERIFY(bytes.contains("<FIELD attrname=\"EMPRESA\" fieldtype=\"i4\"/>"));
        QVERIFY(
            bytes.contains("<FIELD attrname=\"NOTA\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"));
        // CR, LF and tab are written as character references because XML attribute normalization
        // would turn literal ones into spaces on reading.
        QVERIFY(bytes.contains("NOTA=\"linha 1&#13;&#10;linha 2&#9;coluna&#13;fim&#10;\""));
        QVERIFY(bytes.contains("&amp; &quot;Bancos&quot; &lt;Aplica"));
        // Non-ASCII text is written as raw UTF-8, not as character references.
        QVERIFY(bytes.contains(QString::fromUtf8("Aplicações").toUtf8()));
        // A null value writes no attribute at all.
        QVERIFY(bytes.contains("<ROW BALCO=\"2\" TITCO=\"\" EMPRESA=\"-42\"/>"));
        // The row of only nulls becomes an empty ROW element.
        QVERIFY(bytes.contains("<ROW/>"));

        Table loaded;
        loaded.load(path);
        compareTables(loaded, table);
    }

    void binaryRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("CONFIG_PLANO_CONTAS_RJ.XML"));
        Table table = awkwardTable();
        table.saveBinary(path);
        // The written bytes must be recognized as the binary form, and load has to detect that
        // form by content, since the file name ends in .XML.
        QVERIFY(isBinaryDataPacket(readAll(path)));

        Table loaded;
        loaded.load(path);
        compareTables(loaded, table);

        // A save writes the rows in the table's order.
        table.setOrder(QStringLiteral("EMPRESA"));
        table.saveBinary(path);
        loaded.load(path);
        QCOMPARE(loaded.text(0, u"BALCO"), QString());
        QCOMPARE(loaded.text(1, u"BALCO"), QStringLiteral("2"));
        QCOMPARE(loaded.text(3, u"BALCO"), QStringLiteral(" 3 "));

        // A value that starts with U+FEFF keeps it: it is text, not a byte-order mark.
        Table marks({{QStringLiteral("T"), FieldType::Text, 10, {}},
                     {QStringLiteral("M"), FieldType::Memo, 0, {}}});
        marks.append({QStringLiteral(u"\uFEFFabc"), QStringLiteral(u"\uFEFF")});
        marks.saveBinary(path);
        loaded.load(path);
        compareTables(loaded, marks);
    }

    // Characters XML 1.0 cannot hold are written in a visible form and read back as they were,
    // in a text field and in a memo.
    void controlCharactersAreKeptVisibly_data()
    {
        // text is what the fields hold. written is the exact form expected inside the XML
        // attribute.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("start of heading")
            << QStringLiteral(u"FORNECEDOR\u0001 LTDA") << QStringLiteral(u"FORNECEDOR\u2401 LTDA");
        QTest::newRow("nul and unit separator")
            << QStringLiteral(u"A") + QChar(0) + QStringLiteral(u"B\u001FC")
            << QStringLiteral(u"A\u2400B\u241FC");
        QTest::newRow("escape") << QStringLiteral(u"\u001B[0m") << QStringLiteral(u"\u241B[0m");
        // U+FFFE and U+FFFF have no control picture, so they are written as U+2426, then "U" and
        // their hex code.
        QTest::newRow("not a character")
            << QStringLiteral(u"x\uFFFEy\uFFFF") << QStringLiteral(u"x\u2426UFFFEy\u2426UFFFF");
        // Pictures already present get a U+2426 in front, so reading back can tell them from
        // converted control characters.
        QTest::newRow("a picture already in the text")
            << QStringLiteral(u"\u2401 \u2426U0041 \u2426")
            << QStringLiteral(u"\u2426\u2401 \u2426\u2426U0041 \u2426\u2426");
        QTest::newRow("tab and line ends stay as they are")
            << QStringLiteral("a\tb\r\nc") << QStringLiteral("a&#9;b&#13;&#10;c");
    }
    void controlCharactersAreKeptVisibly()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        Table table({{QStringLiteral("NOME"), FieldType::Text, 60, {}},
                     {QStringLiteral("SOLUCAO"), FieldType::Memo, 0, {}}});
        table.append({text, text});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LOG_ERROS.XML"));
        table.saveXml(path);
        const QByteArray bytes = readAll(path);
        // Both the text field and the memo must use the same visible form.
        QVERIFY2(bytes.contains("NOME=\"" + written.toUtf8() + "\" SOLUCAO=\"" + written.toUtf8() +
                                "\""),
                 bytes.constData());
        Table loaded;
        loaded.load(path);
        compareTables(loaded, table);
    }

    void refusesBadInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("detail");
        const QByteArray good = readAll(fixture("plano_contas.xml"));
        // A valid binary packet, cut or altered below to produce broken binary input.
        const QByteArray binary = toBinaryDataPacket(awkwardTable());

        QTest::newRow("empty file") << QByteArray() << QString::fromUtf8("arquivo vazio");
        QTest::newRow("not XML") << QByteArray("CONTA;DESCRICAO\n1;ATIVO\n")
                                 << QString::fromUtf8("XML malformado");
        QTest::newRow("truncated XML")
            << good.left(good.size() / 2) << QString::fromUtf8("XML malformado");
        QTest::newRow("cut just before the end")
            << good.left(good.lastIndexOf("</DATAPACKET>")) << QString::fromUtf8("XML malformado");
        QTest::newRow("trailing garbage")
            << good + "<DATAPACKET/>" << QString::fromUtf8("XML malformado");
        QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?><TABELA/>")
                                    << QString::fromUtf8("DATAPACKET ausente");
        QTest::newRow("no METADATA")
            << QByteArray("<DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>")
            << QString::fromUtf8("ROWDATA antes de METADATA");
        QTest::newRow("empty DATAPACKET")
            << QByteArray("<DATAPACKET Version=\"2.0\"/>") << QString::fromUtf8("METADATA ausente");
        QTest::newRow("integer that is not")
            << QByteArray(good).replace("NIVEL=\"3\"", "NIVEL=\"três\"")
            << QString::fromUtf8("não é um valor inteiro");
        // Renaming SEQ to lower-case conta clashes with CONTA, so duplicate field names are found
        // regardless of case.
        QTest::newRow("same field twice")
            << QByteArray(good).replace("attrname=\"SEQ\"", "attrname=\"conta\"")
            << QString::fromUtf8("repetido");
        // The XML is still well-formed apart from &#1;, a character reference that XML 1.0
        // forbids.
        QTest::newRow("forbidden character reference")
            << QByteArray(good).replace("&#9;", "&#1;") << QString::fromUtf8("XML malformado");
        QTest::newRow("unknown encoding")
            << QByteArray(good).replace("version=\"1.0\"", "version=\"1.0\" encoding=\"x-none\"")
            << QString::fromUtf8("codificação");
        QTest::newRow("binary cut short")
            << binary.left(binary.size() - 3) << QString::fromUtf8("arquivo truncado");
        QTest::newRow("binary header only")
            << binary.left(9) << QString::fromUtf8("arquivo truncado");
        QTest::newRow("binary with more") << binary + "x" << QString::fromUtf8("dados além do fim");
        QByteArray version = binary;
        // The byte at offset 8 is the one reported as the version in the error message.
        version[8] = 9;
        QTest::newRow("binary of another version") << version << QString::fromUtf8("versão 9");
        QByteArray huge = binary;
        huge[17] = char(0x7F); // the first field name's length, now far past the end
        QTest::newRow("binary length past the end")
            << huge << QString::fromUtf8("arquivo truncado");
    }
    void refusesBadInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, detail);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PLANO_CONTAS_RJ.XML"));
        writeAll(path, bytes);

        // The table starts with content so the test can check that a failed load does not clear or
        // change it.
        Table table = awkwardTable();
        try {
            table.load(path);
            QFAIL("load accepted a bad file");
        } catch (const AppError& error) {
            // The message must quote the full path of the file being loaded.
            QVERIFY2(error.message().contains(u'"' + path + u'"'), qPrintable(error.message()));
            QVERIFY2(error.message().contains(detail), qPrintable(error.message()));
        }
        // A failed load leaves the table as it was.
        compareTables(table, awkwardTable());
    }

    void missingFileAndMissingField()
    {
        QTemporaryDir dir;
        const QString absent = dir.filePath(QStringLiteral("ESP_DESPESA_RJ.XML"));
        Table table;
        // The throwing load is repeated because QVERIFY_THROWS_EXCEPTION does not give access to
        // the exception to check its message.
        QVERIFY_THROWS_EXCEPTION(AppError, table.load(absent));
        try {
            table.load(absent);
        } catch (const AppError& error) {
            QVERIFY(error.message().contains(absent));
        }

        const QString path = fixture("plano_contas.xml");
        try {
            table.load(path, {QStringLiteral("CONTA"), QStringLiteral("CODIGO")});
            QFAIL("a required field was not asked for");
        } catch (const AppError& error) {
            // The required list is checked against the file's fields, and the first missing name
            // is reported in this exact sentence.
            QCOMPARE(
                error.message(),
                QStringLiteral(u"Campo \"CODIGO\" não encontrado no arquivo \"%1\".").arg(path));
        }
        // The table was empty before the failed load and must still have no fields.
        QCOMPARE(table.fieldCount(), 0);
    }

    void referenceTablesInOrder_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("name");
        const QString fonte = reference::FONTE_RECURSO;
        const QString despesa = reference::ESP_DESPESA;
        const QString receita = reference::ESP_RECEITA;
        const QString plano = reference::PLANO_CONTAS;
        // The four tables are checked in the order FONTE_RECURSO, ESP_DESPESA, ESP_RECEITA,
        // PLANO_CONTAS, and only the first missing one is named. With the revenue and the chart
        // both missing, the revenue is reported.
        QTest::newRow("all missing") << QStringList() << QStringLiteral("FONTE DE RECURSO");
        QTest::newRow("only the chart missing") << QStringList{fonte, despesa, receita}
                                                << QString::fromUtf8("ELENCO DE CONTA CONTÁBIL");
        QTest::newRow("revenue and chart missing")
            << QStringList{fonte, despesa} << QString::fromUtf8("ESPECIFICAÇÃO DA RECEITA");
        QTest::newRow("only expense missing")
            << QStringList{fonte, receita, plano} << QString::fromUtf8("ESPECIFICAÇÃO DA DESPESA");
        QTest::newRow("names are exact: lower case does not count")
            << QStringList{fonte.toLower(), despesa, receita, plano}
            << QStringLiteral("FONTE DE RECURSO");
        QTest::newRow("all present") << QStringList{fonte, despesa, receita, plano} << QString();
    }
    void referenceTablesInOrder()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, name);
        QTemporaryDir dir;
        // Only the presence of each file counts, not its content, so one byte is enough.
        for (const QString& file : present)
            writeAll(dir.filePath(file), "x");
        // A folder with the table's name is not the table.
        if (!present.contains(reference::PLANO_CONTAS))
            QVERIFY(QDir(dir.path()).mkdir(reference::PLANO_CONTAS));

        // The folder is given with a trailing slash, and the file names are appended to it.
        const auto message = reference::missingPublishedTable(dir.path() + u'/');
        // An empty expected name means all four tables are present and no message is produced.
        if (name.isEmpty()) {
            QVERIFY(!message);
            return;
        }
        QVERIFY(message.has_value());
        QCOMPARE(message->title, QString::fromUtf8("Atenção"));
        QCOMPARE(message->icon, UserMessage::Icon::Information);
        QCOMPARE(message->endsProgram, false);
        // The message separates its two sentences with a lone CR.
        QCOMPARE(message->text,
                 QString::fromUtf8("Não Foi Localizado o Arquivo de Parâmetros \"") + name +
                     QString::fromUtf8("\"!\rFaça uma Atualização do Módulo \"Arquivos "
                                       "Auxiliares - Refbas\", antes de Continuar!"));
    }

    void referencePathIsFolderThenName()
    {
        // The folder is joined to the name as given, with no separator added or converted.
        QCOMPARE(reference::filePath(QStringLiteral("C:\\VESK\\REFBAS\\"), reference::ESP_RECEITA),
                 QStringLiteral("C:\\VESK\\REFBAS\\ESP_RECEITA_RJ.XML"));
    }
};

QTEST_GUILESS_MAIN(TestDataPacket)
#include "tst_datapacket.moc"
