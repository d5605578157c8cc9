/*
 * Builds the frame that the model reports print around their own bands. loadModelFrame gathers the
 * logo, the entity's fields and the signers from the database, and applyModelFrame turns that data
 * into the A4 page header and page footer of a ReportDescription. Signers are looked up role by
 * role through Retorna_Cargo, and signatureBlock lays them out as equal columns beside a label
 * column. Loading and layout share no state, so a caller can change a frame, such as its footer,
 * between the two calls. reportText and brDate are the small helpers the models share for single
 * texts and dates.
 */
#include "reports/models/ModelFrame.h"

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"

namespace sigfis {

namespace {

// 210 mm less the two 6.35 mm side margins set by applyModelFrame gives 197.3. signatureBlock
// splits what the label column leaves of it, so three signers get (197.3 - 20) / 3 = 59.1 mm each.
constexpr double kPageWidthMm = 197.3; // A4 less the margins
constexpr double kLabelWidthMm = 20;

} // namespace

ReportText reportText(const QString& text, double xMm, double widthMm, ReportAlign align,
                      double pointSize, bool bold)
{
    ReportText t;
    t.text = text;
    t.xMm = xMm;
    t.widthMm = widthMm;
    t.align = align;
    t.pointSize = pointSize;
    t.bold = bold;
    return t;
}

QString brDate(const QDate& date)
{
    // A date that isZeroDate reports gives an empty string rather than a printed date, and any
    // other date, such as 31 March 2011, gives "31/03/2011".
    return isZeroDate(date) ? QString() : date.toString(QStringLiteral("dd/MM/yyyy"));
}

QList<SignerRole> signersOfModels2And5()
{
    return {
        {QStringLiteral("Elaborado por"), QStringLiteral("ELABORADO"), QStringLiteral("CONTADOR")},
        {QStringLiteral("Conferido por"), QStringLiteral("CONFERIDO"),
         QStringLiteral(u"SECRETÁRIO DE FINANÇAS")},
        {QStringLiteral("Visto"), QStringLiteral("VISTO"), QStringLiteral("PREFEITO MUNICIPAL")}};
}

QList<SignerRole> signersOfModel6()
{
    return {{QStringLiteral(u"Responsável pela Contabilidade:"), QStringLiteral("ELABORADO"),
             QStringLiteral("CONTADOR")},
            {QStringLiteral(u"Responsável pelos Cheques:"), QStringLiteral("CONFERIDO"),
             QStringLiteral(u"RESPONSÁVEL PELOS CHEQUES")}};
}

QList<Signer> loadSigners(Connection& connection, const QList<SignerRole>& roles, int entity,
                          const QString& date)
{
    QList<Signer> signers;
    for (const SignerRole& role : roles) {
        Signer signer;
        signer.heading = role.heading;
        // Every signer gets the caller's date. loadModelFrame passes DataRef, which is empty when
        // the report month did not parse.
        signer.date = date;
        // Each field is a separate Retorna_Cargo lookup, so one role costs three register queries,
        // and a role with no register row prints with empty name, number and post.
        signer.NOME = Retorna_Cargo(connection, role.TipoAssina, role.TipoResp, entity,
                                    QStringLiteral("NOME"));
        signer.MATRICULA = Retorna_Cargo(connection, role.TipoAssina, role.TipoResp, entity,
                                         QStringLiteral("MATRICULA"));
        signer.CARGO = Retorna_Cargo(connection, role.TipoAssina, role.TipoResp, entity,
                                     QStringLiteral("CARGO"));
        signers.append(signer);
    }
    return signers;
}

QByteArray loadLogo(Connection& connection)
{
    // Only the first row of table logo is read. With no row the result is empty, and
    // applyModelFrame then leaves the picture out.
    Cursor row = connection.query(QStringLiteral("select * from logo"));
    return row.next() ? row.bytes(row.column("LOGO")) : QByteArray();
}

ModelFrame loadModelFrame(Connection& connection, const ReportContext& context, int entity,
                          const QStringList& title, const QString& model,
                          const QList<SignerRole>& roles)
{
    ModelFrame frame;
    frame.logo = loadLogo(connection);
    frame.entityName = Retorna_Entidade(connection, QStringLiteral("NOME"), entity);
    frame.entityAddress = Retorna_Entidade(connection, QStringLiteral("ENDERECO"), entity);
    frame.entityCnpj = Retorna_Entidade(connection, QStringLiteral("CNPJ"), entity);
    frame.year = context.AnoATUAL;
    frame.title = title;
    frame.footer = QStringLiteral(u"Deliberação TCE-RJ Nº 200/96 - Modelo ") + model;
    // Without roles no lookup runs and the signer list stays empty, so signatureBlock adds nothing
    // to the page footer.
    if (!roles.isEmpty())
        frame.signers = loadSigners(connection, roles, entity, context.DataRef);
    return frame;
}

QList<ReportRow> signatureBlock(const QList<Signer>& signers)
{
    QList<ReportRow> rows;
    // With no signers there is no rule and there are no rows, so the footer starts directly with
    // its own rule.
    if (signers.isEmpty())
        return rows;
    const double width = (kPageWidthMm - kLabelWidthMm) / signers.size();
    // Column i starts after the 20 mm label column. With two signers each column is 88.65 mm wide,
    // starting at 20 and at 108.65 mm.
    auto column = [&](int i) { return kLabelWidthMm + i * width; };

    QList<ReportText> headings;
    for (int i = 0; i < signers.size(); ++i)
        headings.append(
            reportText(signers[i].heading, column(i), width, ReportAlign::Center, 8, true));
    rows.append(ReportRow::rule());
    rows.append(ReportRow::line(headings, true));

    auto line = [&](const QString& label, auto value) {
        QList<ReportText> texts{
            reportText(label, 1, kLabelWidthMm - 1, ReportAlign::Left, 7.5, true)};
        for (int i = 0; i < signers.size(); ++i)
            texts.append(
                reportText(value(signers[i]), column(i) + 1, width - 2, ReportAlign::Left, 7.5));
        rows.append(ReportRow::line(texts));
    };
    line(QStringLiteral("Data"), [](const Signer& s) { return s.date; });
    line(QStringLiteral("Nome"), [](const Signer& s) { return s.NOME; });
    line(QStringLiteral(u"Matrícula"), [](const Signer& s) { return s.MATRICULA; });
    line(QStringLiteral("Cargo"), [](const Signer& s) { return s.CARGO; });
    ReportRow signature = ReportRow::line({reportText(
        QStringLiteral("Assinatura"), 1, kLabelWidthMm - 1, ReportAlign::Left, 7.5, true)});
    for (int i = 0; i < signers.size(); ++i)
        signature.texts.append(reportText(QStringLiteral("______________________________"),
                                          column(i) + 1, width - 2, ReportAlign::Center, 7.5));
    signature.heightMm = 9;
    rows.append(signature);
    return rows;
}

void applyModelFrame(ReportDescription& report, const ModelFrame& frame)
{
    report.pageSize = ReportPageSize::A4;
    report.marginLeftMm = 6.35;
    report.marginRightMm = 6.35;
    report.marginTopMm = 8;
    report.marginBottomMm = 8;

    ReportBand header;
    ReportRow top;
    top.heightMm = 20;
    if (!frame.logo.isEmpty()) {
        ReportText logo;
        logo.picture = frame.logo;
        logo.xMm = 0;
        logo.widthMm = 24;
        top.texts.append(logo);
    }
    // With a logo, which is 24 mm wide, the entity texts start at 27 mm and leave a 3 mm gap.
    // Without a logo they start at the left edge.
    const double x = frame.logo.isEmpty() ? 0 : 27;
    ReportText name = reportText(frame.entityName, x, 130, ReportAlign::Left, 9, true);
    // The details begin with a line break, so their first line stays blank under the bold name,
    // which is printed at the same position.
    QString details = u'\n' + frame.entityAddress;
    // The CNPJ line is dropped when the field is blank, as it is whenever Retorna_Entidade fell
    // back to the installation's name.
    if (!frame.entityCnpj.trimmed().isEmpty())
        details += QStringLiteral("\nCNPJ: ") + frame.entityCnpj;
    details += QStringLiteral(u"\nExercício: ") + frame.year;
    ReportText rest = reportText(details, x, 130, ReportAlign::Left, 9);
    rest.grows = true;
    top.texts.append(name);
    top.texts.append(rest);
    top.texts.append(
        reportText(QStringLiteral(u"Página {page} de {pages}"), 150, 0, ReportAlign::Right, 8));
    header.rows.append(top);
    // Each title line becomes its own centred, bold 11-point row, in the order given.
    for (const QString& line : frame.title) {
        ReportText title = reportText(line, 0, 0, ReportAlign::Center, 11, true);
        title.grows = true;
        header.rows.append(ReportRow::line({title}));
    }
    header.rows.append(ReportRow::rule());
    header.rows.append(ReportRow::space(1));
    report.pageHeader = header;

    ReportBand footer;
    // The signature block goes in the page footer, above the rule and the model's deliberation
    // line.
    footer.rows.append(signatureBlock(frame.signers));
    footer.rows.append(ReportRow::rule());
    footer.rows.append(
        ReportRow::line({reportText(frame.footer, 0, 0, ReportAlign::Left, 7.5, true)}));
    report.pageFooter = footer;
}

} // namespace sigfis
