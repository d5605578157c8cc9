// The table of the SIGFIS files: which writers the run calls and in what order, their files,
// titles and SEQ, the file choice list and the layout listing, all from the layouts' own
// identities.

#include "export/ExportWriters.h"
#include "export/LayoutListing.h"

#include <QtTest>

using namespace sigfis;

namespace {

// One expected writer: its name, its file, its title, and the number that sequenceOfTitle must
// read from that title.
struct ExpectedWriter {
    const char* writer;
    const char* file;
    const char* title;
    int seq;
};

// The run's order.
const ExpectedWriter kExpected[] = {
    {"GERA_ADCONT", "AdCont.txt", "1. ADITIVO DE CONTRATO", 1},
    {"GERA_ADCONV", "AdConv.txt", "2. ADITIVO DE CONVENIO", 2},
    {"GERA_ALTORC", "AltOrc.txt", "3. ALTERAÇÃO ORÇAMENTARIA", 3},
    {"GERA_APREVREC", "APrevRec.txt", "5. ATUALIZAÇÃO PREVISTA RECEITA", 5},
    {"GERA_BILHETE", "Bilhete.txt", "7. BILHETE PASSAGEM", 7},
    {"GERA_CONCILIA", "Concilia.txt", "13. CONCILIAÇÃO", 13},
    {"GERA_CONTACONT", "ContaCont.txt", "15. CONTA CONTÁBIL", 15},
    {"GERA_CONTRATO", "Contrato.txt", "16. CONTRATOS", 16},
    {"GERA_CONVENIO", "Convenio.txt", "18. CONVENIOS", 18},
    {"GERA_CONVLICT", "ConvLict.txt", "19. CONVIDADOS LICITAÇÃO", 19},
    {"GERA_COTACAO", "Cotacao.txt", "20. COTAÇÃO - PARTICIPANTES DA LICITAÇÃO", 20},
    {"GERA_DIARIA", "Diaria.txt", "21. DIARIA", 21},
    {"GERA_DOTACAO", "Dotacao.txt", "25. DOTAÇÃO ORÇAMENTÁRIA", 25},
    {"GERA_EMPENHO", "Empenho.txt", "26. EMPENHOS", 26},
    {"GERA_ESPDESP", "EspDesp.txt", "27. ESPECIFICAÇÃO DESPESA", 27},
    {"GERA_ESPREC", "EspRec.txt", "28. ESPECIFICAÇÕES RECEITA", 28},
    {"GERA_FISCAL", "Fiscal.txt", "30. FISCAL DE OBRA", 30},
    {"GERA_ESTOREMP", "EstorEmp.txt", "19. ESTORNO DE EMPENHOS", 19},
    {"GERA_FOLHAPGT", "FolhaPgt.txt", "31. FOLHA DE PAGAMENTO", 31},
    {"GERA_FONTE", "Fonte.txt", "32. FONTE DE RECURSO", 32},
    {"GERA_ITEMLIC", "ItemLic.txt", "33. ITENS LICITAÇÃO", 33},
    {"GERA_LIQEMP", "LiqEmp.txt", "34. LIQUIDAÇÃO DESPESA", 34},
    {"GERA_MOVCONTA", "MovConta.txt", "35. MOVIMENTO CONTABIL MENSAL", 35},
    {"GERA_NOTAFISCAL", "NotaFiscal.txt", "37. NOTA FISCAL", 37},
    {"GERA_ORGAO", "Orgao.txt", "42. ORGÃO", 42},
    {"GERA_PAGEMP", "PagEmp.txt", "43. PAGAMENTO DE EMPENHOS", 43},
    {"GERA_PARTCONV", "PartConv.txt", "44. PARTICIPANTES DE CONVENIO", 44},
    {"GERA_PARTLIC", "PartLic.txt", "45. PARTICIPANTES DE LICITAÇÃO", 45},
    {"GERA_PREVREC", "PrevRec.txt", "47. PREVISÃO DE RECEITA", 47},
    {"GERA_PROCESSO", "Processo.txt", "48. PROCESSO PAGAMENTO", 48},
    {"GERA_LICITACA", "Licitaca.txt", "49. PROCESSO LICITARIO", 49},
    {"GERA_PROGRAMAPPA", "Programappa.txt", "50. PROGRAMAS PPA", 50},
    {"GERA_PROGRAMA", "Programa.txt", "51. PROGRAMA", 51},
    {"GERA_PROJATV", "ProjAtv.txt", "53. PROJETO ATIVIDADE", 53},
    {"GERA_PUBLIC", "PubLic.txt", "55. PUBLICIDADE LICITAÇÃO", 55},
    {"GERA_RECLANC", "RecLanc.txt", "56. RECEITA ARRECADADA", 56},
    {"GERA_REGULARIZA", "Regulariza.txt", "58. REGULARIZAÇÃO", 58},
    {"GERA_RETENCAO", "Retencao.txt", "61. RETENÇÃO EMPENHO", 61},
    {"GERA_UNIDORCA", "UnidOrca.txt", "67. UNIDADE ORÇAMENTARIA", 67},
    {"GERA_RESTOSAP", "Restosap.txt", "68. RESTOS A PAGAR - PAGAMENTOS / CANCELAMENTOS", 68},
};

// The file choice list, vetoed items in their places.
const char* const kChoiceItems[] = {
    "ADCONT.TXT",           "ADCONV.TXT",
    "ALTORC.TXT",           "APREVREC.TXT",
    "BILHETE.TXT",          "CONCILIA.TXT",
    "CONTACONT.TXT",        "CONTRATO.TXT",
    "CONVENIO.TXT",         "CONVLICT.TXT",
    "COTACAO.TXT",          "DIARIA.TXT",
    "DOTACAO.TXT",          "EMPENHO.TXT",
    "ESPDESP.TXT",          "ESPREC.TXT",
    "ESTOREMP.TXT",         "FISCAL.TXT",
    "FOLHAPGT.TXT",         "FONTE.TXT",
    "ITEMLIC.TXT",          "LICITACA.TXT",
    "LIQEMP.TXT",           "MOVCONTA.TXT",
    "NOTAFISCAL.TXT",       "OBRACONTRATO.TXT (VETADO)",
    "OBRAFIS.TXT (VETADO)", "OBRAMED.TXT (VETADO)",
    "OBRA.TXT (VETADO)",    "ORGAO.TXT",
    "PAGEMP.TXT",           "PARTCONV.TXT",
    "PARTLIC.TXT",          "PREVREC.TXT",
    "PROCESSO.TXT",         "PROGRAMAPPA.TXT",
    "PROGRAMA.TXT",         "PROJATV.TXT",
    "PUBLIC.TXT",           "RECLANC.TXT",
    "REGULARIZA.TXT",       "RESTOSAP.TXT",
    "RETENCAO.TXT",         "UNIDORCA.TXT",
};

} // namespace

class FileTableTest : public QObject {
    Q_OBJECT
private slots:
    // One data row per writer, named after its file and carrying its index in kExpected.
    void writersInRunOrder_data()
    {
        QTest::addColumn<int>("position");
        for (int i = 0; i < int(std::size(kExpected)); ++i)
            QTest::newRow(kExpected[i].file) << i;
    }
    // Each position checks that the writer table, the lookups and the layout listing all agree on
    // the same entry.
    void writersInRunOrder()
    {
        QFETCH(int, position);
        const ExpectedWriter& expected = kExpected[position];
        const auto writers = exportWriters();
        QCOMPARE(writers.size(), std::size(kExpected));
        // The entry is taken by reference, because the lookups below must return this exact
        // address.
        const WriterEntry& entry = writers[position];
        QCOMPARE(QByteArray(entry.writer), QByteArray(expected.writer));
        QCOMPARE(QByteArray(entry.file), QByteArray(expected.file));
        QCOMPARE(QString::fromUtf8(entry.title), QString::fromUtf8(expected.title));
        QCOMPARE(sequenceOfTitle(entry.title), expected.seq);
        // Found by its file name whatever the case, and by its writer's name.
        QCOMPARE(findWriter(QString::fromLatin1(expected.file).toUpper()), &entry);
        QCOMPARE(findWriter(QString::fromLatin1(expected.file).toLower()), &entry);
        QCOMPARE(writerNamed(expected.writer), &entry);
        // The listing shows the same file and title in the same place.
        const QList<LayoutListing> listings = layoutListings();
        QCOMPARE(listings.size(), qsizetype(std::size(kExpected)));
        QCOMPARE(listings[position].file, QString::fromLatin1(expected.file));
        QCOMPARE(listings[position].title, QString::fromUtf8(expected.title));
    }

    // A vetoed file's name, a file name without its extension and an unknown writer name all give
    // nullptr, so lookup needs the whole file name of a writer that exists.
    void unknownNames()
    {
        QCOMPARE(findWriter(u"Obra.txt"), nullptr);
        QCOMPARE(findWriter(u"AdCont"), nullptr);
        QCOMPARE(writerNamed("GERA_OBRA"), nullptr);
    }

    void choiceList()
    {
        QStringList expected;
        for (const char* item : kChoiceItems)
            expected << QString::fromLatin1(item);
        // The list is compared in full, including its order and the vetoed markers.
        QCOMPARE(fileChoiceItems(), expected);
        // Every item that is not vetoed names a writer's file, and every writer has its item.
        for (const QString& item : fileChoiceItems())
            QCOMPARE(findWriter(item) == nullptr, isVetoedItem(item));
        // After the four vetoed items are taken away, the number of items equals the number of
        // writers, one for each.
        QCOMPARE(fileChoiceItems().size() - 4, qsizetype(std::size(kExpected)));
    }
};

QTEST_MAIN(FileTableTest)
#include "tst_filetable.moc"
