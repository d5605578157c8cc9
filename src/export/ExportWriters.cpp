#include "export/ExportWriters.h"

#include <array>

namespace sigfis {
namespace {

constexpr std::array<WriterEntry, 40> kWriters{{
    {"GERA_ADCONT", "AdCont.txt", "1. ADITIVO DE CONTRATO"},
    {"GERA_ADCONV", "AdConv.txt", "2. ADITIVO DE CONVENIO"},
    {"GERA_ALTORC", "AltOrc.txt", "3. ALTERAÇÃO ORÇAMENTARIA"},
    {"GERA_APREVREC", "APrevRec.txt", "5. ATUALIZAÇÃO PREVISTA RECEITA"},
    {"GERA_BILHETE", "Bilhete.txt", "7. BILHETE PASSAGEM"},
    {"GERA_CONCILIA", "Concilia.txt", "13. CONCILIAÇÃO"},
    {"GERA_CONTACONT", "ContaCont.txt", "15. CONTA CONTÁBIL"},
    {"GERA_CONTRATO", "Contrato.txt", "16. CONTRATOS"},
    {"GERA_CONVENIO", "Convenio.txt", "18. CONVENIOS"},
    {"GERA_CONVLICT", "ConvLict.txt", "19. CONVIDADOS LICITAÇÃO"},
    {"GERA_COTACAO", "Cotacao.txt", "20. COTAÇÃO - PARTICIPANTES DA LICITAÇÃO"},
    {"GERA_DIARIA", "Diaria.txt", "21. DIARIA"},
    {"GERA_DOTACAO", "Dotacao.txt", "25. DOTAÇÃO ORÇAMENTÁRIA"},
    {"GERA_EMPENHO", "Empenho.txt", "26. EMPENHOS"},
    {"GERA_ESPDESP", "EspDesp.txt", "27. ESPECIFICAÇÃO DESPESA"},
    {"GERA_ESPREC", "EspRec.txt", "28. ESPECIFICAÇÕES RECEITA"},
    {"GERA_FISCAL", "Fiscal.txt", "30. FISCAL DE OBRA"},
    {"GERA_ESTOREMP", "EstorEmp.txt", "19. ESTORNO DE EMPENHOS"},
    {"GERA_FOLHAPGT", "FolhaPgt.txt", "31. FOLHA DE PAGAMENTO"},
    {"GERA_FONTE", "Fonte.txt", "32. FONTE DE RECURSO"},
    {"GERA_ITEMLIC", "ItemLic.txt", "33. ITENS LICITAÇÃO"},
    {"GERA_LIQEMP", "LiqEmp.txt", "34. LIQUIDAÇÃO DESPESA"},
    {"GERA_MOVCONTA", "MovConta.txt", "35. MOVIMENTO CONTABIL MENSAL"},
    {"GERA_NOTAFISCAL", "NotaFiscal.txt", "37. NOTA FISCAL"},
    {"GERA_ORGAO", "Orgao.txt", "42. ORGÃO"},
    {"GERA_PAGEMP", "PagEmp.txt", "43. PAGAMENTO DE EMPENHOS"},
    {"GERA_PARTCONV", "PartConv.txt", "44. PARTICIPANTES DE CONVENIO"},
    {"GERA_PARTLIC", "PartLic.txt", "45. PARTICIPANTES DE LICITAÇÃO"},
    {"GERA_PREVREC", "PrevRec.txt", "47. PREVISÃO DE RECEITA"},
    {"GERA_PROCESSO", "Processo.txt", "48. PROCESSO PAGAMENTO"},
    {"GERA_LICITACA", "Licitaca.txt", "49. PROCESSO LICITARIO"},
    {"GERA_PROGRAMAPPA", "Programappa.txt", "50. PROGRAMAS PPA"},
    {"GERA_PROGRAMA", "Programa.txt", "51. PROGRAMA"},
    {"GERA_PROJATV", "ProjAtv.txt", "53. PROJETO ATIVIDADE"},
    {"GERA_PUBLIC", "PubLic.txt", "55. PUBLICIDADE LICITAÇÃO"},
    {"GERA_RECLANC", "RecLanc.txt", "56. RECEITA ARRECADADA"},
    {"GERA_REGULARIZA", "Regulariza.txt", "58. REGULARIZAÇÃO"},
    {"GERA_RETENCAO", "Retencao.txt", "61. RETENÇÃO EMPENHO"},
    {"GERA_UNIDORCA", "UnidOrca.txt", "67. UNIDADE ORÇAMENTARIA"},
    {"GERA_RESTOSAP", "Restosap.txt", "68. RESTOS A PAGAR - PAGAMENTOS / CANCELAMENTOS"},
}};

} // namespace

std::span<const WriterEntry> exportWriters()
{
    return kWriters;
}

const WriterEntry* findWriter(QStringView fileName)
{
    for (const WriterEntry& entry : kWriters) {
        if (fileName.compare(QLatin1String(entry.file), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

const WriterEntry* writerNamed(const char* writer)
{
    for (const WriterEntry& entry : kWriters) {
        if (qstrcmp(entry.writer, writer) == 0)
            return &entry;
    }
    return nullptr;
}

int sequenceOfTitle(const char* title)
{
    int value = 0;
    for (const char* p = title; *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + (*p - '0');
    return value;
}

const QStringList& fileChoiceItems()
{
    static const QStringList items{
        QStringLiteral("ADCONT.TXT"),           QStringLiteral("ADCONV.TXT"),
        QStringLiteral("ALTORC.TXT"),           QStringLiteral("APREVREC.TXT"),
        QStringLiteral("BILHETE.TXT"),          QStringLiteral("CONCILIA.TXT"),
        QStringLiteral("CONTACONT.TXT"),        QStringLiteral("CONTRATO.TXT"),
        QStringLiteral("CONVENIO.TXT"),         QStringLiteral("CONVLICT.TXT"),
        QStringLiteral("COTACAO.TXT"),          QStringLiteral("DIARIA.TXT"),
        QStringLiteral("DOTACAO.TXT"),          QStringLiteral("EMPENHO.TXT"),
        QStringLiteral("ESPDESP.TXT"),          QStringLiteral("ESPREC.TXT"),
        QStringLiteral("ESTOREMP.TXT"),         QStringLiteral("FISCAL.TXT"),
        QStringLiteral("FOLHAPGT.TXT"),         QStringLiteral("FONTE.TXT"),
        QStringLiteral("ITEMLIC.TXT"),          QStringLiteral("LICITACA.TXT"),
        QStringLiteral("LIQEMP.TXT"),           QStringLiteral("MOVCONTA.TXT"),
        QStringLiteral("NOTAFISCAL.TXT"),       QStringLiteral("OBRACONTRATO.TXT (VETADO)"),
        QStringLiteral("OBRAFIS.TXT (VETADO)"), QStringLiteral("OBRAMED.TXT (VETADO)"),
        QStringLiteral("OBRA.TXT (VETADO)"),    QStringLiteral("ORGAO.TXT"),
        QStringLiteral("PAGEMP.TXT"),           QStringLiteral("PARTCONV.TXT"),
        QStringLiteral("PARTLIC.TXT"),          QStringLiteral("PREVREC.TXT"),
        QStringLiteral("PROCESSO.TXT"),         QStringLiteral("PROGRAMAPPA.TXT"),
        QStringLiteral("PROGRAMA.TXT"),         QStringLiteral("PROJATV.TXT"),
        QStringLiteral("PUBLIC.TXT"),           QStringLiteral("RECLANC.TXT"),
        QStringLiteral("REGULARIZA.TXT"),       QStringLiteral("RESTOSAP.TXT"),
        QStringLiteral("RETENCAO.TXT"),         QStringLiteral("UNIDORCA.TXT"),
    };
    return items;
}

bool isVetoedItem(const QString& item)
{
    return item.right(8).toUpper() == QLatin1String("(VETADO)");
}

} // namespace sigfis
