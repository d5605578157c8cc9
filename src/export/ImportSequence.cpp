/*
 * Keeps SIGFIS's import order as a fixed table of rows and builds the "Sequência de Importação"
 * listing from it. importSequenceRows builds the table once, in a function-local static, so every
 * caller shares the same list. The folder overload of buildImportSequenceListing turns a
 * case-insensitive view of the folder into an existence test and hands off to the general
 * overload. That overload writes the header lines and a blank line, then only the rows whose file
 * the test reports, each followed by a line of dashes. The listing shows each row unchanged; only
 * the file name is cut from it for the test.
 */
#include "export/ImportSequence.h"

#include "app/CaseInsensitiveFiles.h"

namespace sigfis {

const QStringList& importSequenceRows()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The rows' order is the listing's order. Each name is padded with spaces so that "|"
    // falls at index 19: "Cargo.txt" has 9 characters plus 10 spaces. A new row must keep that
    // padding, because buildImportSequenceListing cuts the name by position, not at the "|".
    static const QStringList rows{
        QStringLiteral(u"Cargo.txt          |Cadastro/Cargos"),
        QStringLiteral(u"ContaCont.txt      |Cadastro/Plano de Contas"),
        QStringLiteral(u"Programappa.txt    |PPA/Programa"),
        QStringLiteral(u"IndProg.txt        |PPA/Programa/Indicadores"),
        QStringLiteral(u"Orgao.txt          |Orçamento/Órgão"),
        QStringLiteral(u"UnidOrca.txt       |Orçamento/Unidade Orçamentária"),
        QStringLiteral(u"Programa.txt       |Orçamento/Programa"),
        QStringLiteral(u"ProjAtv.txt        |Orçamento/Projeto-Atividade"),
        QStringLiteral(u"EspRec.txt         |Orçamento/Itens de Receita"),
        QStringLiteral(u"EspDesp.txt        |Orçamento/Itens de Despesa"),
        QStringLiteral(u"Fonte.txt          |Orçamento/Fonte Recurso"),
        QStringLiteral(u"PrevRec.txt        |Orçamento/Previsão Receita"),
        QStringLiteral(u"Dotacao.txt        |Orçamento/Dotação Orçamentária"),
        QStringLiteral(u"Licitaca.txt       |Informes/Licitações"),
        QStringLiteral(u"ConvLic.txt        |Informes/Licitações/Convidados"),
        QStringLiteral(u"PubLic.txt         |Informes/Licitações/Publicações"),
        QStringLiteral(u"ItemLic.txt        |Informes/Licitações/Itens"),
        QStringLiteral(u"PartLic.txt        |Informes/Licitações/Participantes"),
        QStringLiteral(u"CpartLic.txt       |Informes/Licitações/Participantes/Certidões"),
        QStringLiteral(u"Cotacao.txt        |Informes/Licitações/Cotações"),
        QStringLiteral(u"Dispensa.txt       |Informes/Dispensas-Inexigibilidades"),
        QStringLiteral(u"AltOrc.txt         |Informes/exec. orçamentária/Alteração Orçamentária"),
        QStringLiteral(u"RecLanc.txt        |Informes/exec. orçamentária/Receita Arrecadada"),
        QStringLiteral(u"AprevRec.txt       |Informes/exec. orçamentária/Atualizar Prev. Receita"),
        QStringLiteral(u"MovConta.txt       |Informes/Movimento Contábil"),
        QStringLiteral(u"Concilia.txt       |Informes/Conciliação Bancária"),
        QStringLiteral(u"Empenho.txt        |Informes/exec. orçamentária/Empenhos"),
        QStringLiteral(u"EstorEmp.txt       |Informes/exec. orçamentária/Empenhos/Estornos"),
        QStringLiteral(u"LiqEmp.txt         |Informes/exec. orçamentária/Empenhos/Liquidações"),
        QStringLiteral(u"PagEmp.txt         |Informes/exec. orçamentária/Empenhos/Pagamentos"),
        QStringLiteral(
            u"Retencao.txt       |Informes/exec. orçamentária/Empenhos/Pagamentos/Retenções"),
        QStringLiteral(
            u"NotaFisc.txt       |Informes/exec. orçamentária/Empenhos/Pagamentos/Notas Fiscais"),
        QStringLiteral(
            u"Recibo.txt         |Informes/exec. orçamentária/Empenhos/Pagamentos/Recibos"),
        QStringLiteral(u"FolhaPgt.txt       |Informes/exec. "
                       u"orçamentária/Empenhos/Pagamentos/Folhas Pagamento"),
        QStringLiteral(
            u"Diaria.txt         |Informes/exec. orçamentária/Empenhos/Pagamentos/Diárias"),
        QStringLiteral(
            u"Bilhete.txt        |Informes/exec. orçamentária/Empenhos/Pagamentos/Bilhetes"),
        QStringLiteral(
            u"DocDiver.txt       |Informes/exec. orçamentária/Empenhos/Pagamentos/Diversos"),
        QStringLiteral(u"Contrato.txt       |Informes/Contratos"),
        QStringLiteral(u"MaoObra.txt        |Informes/Mão de Obra"),
        QStringLiteral(u"AdCont.txt         |Informes/Contratos/Aditivos"),
        QStringLiteral(u"DivFunda.txt       |Informes/Inscrição Dívida Fundada"),
        QStringLiteral(u"MovDivid.txt       |Informes/Movimentação Dívida Fundada"),
        QStringLiteral(u"Convenio.txt       |Informes/Convênios"),
        QStringLiteral(u"PartConv.txt       |Informes/Convênios/Participantes"),
        QStringLiteral(u"AdConv.txt         |Informes/Convênios/Aditivos"),
        QStringLiteral(u"Bolsa.txt          |Informes/Bolsa-Estágio"),
        QStringLiteral(u"Concurso.txt       |Informes/Concursos"),
        QStringLiteral(u"Area.txt           |Informes/Concursos/Especialidades"),
        QStringLiteral(u"ResConc.txt        |Informes/Concursos/Especialidades/Resultados"),
        QStringLiteral(u"Pessoal.txt        |Informes/Atos de Pessoal"),
        QStringLiteral(u"BenefPen.txt       |Atos de Pessaol/Beneficiários Pensão"),
        QStringLiteral(u"ProvApo.txt        |Atos de Pessaol/Proventos Aposentadoria"),
        QStringLiteral(u"Fiscal.txt         |Informes/Fiscais de Obra"),
        QStringLiteral(u"Obra.txt           |Informes/Obras"),
        QStringLiteral(u"ObraFis.txt        |Informes/Obras/Fiscais"),
    };
    return rows;
}

QStringList buildImportSequenceListing(const QString& folderText,
                                       const std::function<bool(const QString& fileName)>& exists)
{
    // As wide as the line of '=' under the header, so the separators line up with it.
    const QString dashes(98, QLatin1Char('-'));
    QStringList lines;
    lines << QStringLiteral("====================== ARQUIVOS ENCONTRADOS NO DIRETORIO  "
                            "========================================");
    // The folder text is shown as given. An empty folder therefore shows nothing after the prefix,
    // although the folder overload looks in "." for it.
    lines << QStringLiteral("====================== ") + folderText;
    lines << QString(98, QLatin1Char('='));
    lines << QString();
    for (const QString& row : importSequenceRows()) {
        // The first 19 characters are the padded name column. For "Cargo.txt
        // |Cadastro/Cargos" they are "Cargo.txt" followed by 10 spaces, and the loop below trims
        // them to "Cargo.txt".
        QString name = row.left(19);
        // Trailing spaces are dropped, but at least one character is kept, so a row can never hand
        // an empty name to the test.
        while (name.size() > 1 && name.endsWith(QLatin1Char(' ')))
            name.chop(1);
        // The test is called once for each row, in table order. A file that is missing only loses
        // its row; the header lines are written whatever is found.
        if (exists(name)) {
            // The whole row is written, padding and menu path included, with its separator right
            // after it.
            lines << row << dashes;
        }
    }
    return lines;
}

QStringList buildImportSequenceListing(const QString& folder)
{
    // An empty folder means the current directory. The directory is opened once, before the loop,
    // and the lambda captures it by reference, which holds because the listing is finished before
    // this function returns.
    const CaseInsensitiveDirectory directory(folder.isEmpty() ? QStringLiteral(".") : folder);
    return buildImportSequenceListing(
        folder, [&](const QString& name) { return directory.contains(name); });
}

} // namespace sigfis
