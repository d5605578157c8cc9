/*
 * Options window for the education payments: a date range preset from the context and four filter
 * boxes. Print checks the dates the same way annex IX does, then builds the report under the wait
 * window. There are no searches and no key handling.
 */
#include "reports/models/gui/TFAnexo_Pagamentos.h"

#include "frames/UserDialogs.h"
#include "reports/models/AnnexIX.h"
#include "reports/models/EducationPayments.h"
#include "reports/models/gui/TFRelD200_QuadroA.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace sigfis::gui {

TFAnexo_Pagamentos::TFAnexo_Pagamentos(const AnnexWindowContext& context, QWidget* parent)
    : ReportOptionsWindow(QStringLiteral(u" Relação de Pagamentos Realizados da Educação"),
                          QStringLiteral("Imprimir"), parent),
      context_(context)
{
    setObjectName(QStringLiteral("FAnexo_Pagamentos"));
    auto* form = new QFormLayout;
    edDataIni = emptyDateEdit(this, context_.report.periodStart());
    edDataFim = emptyDateEdit(this, context_.report.periodEnd());
    form->addRow(QStringLiteral("Data Inicial:"), edDataIni);
    form->addRow(QStringLiteral("Data Final:"), edDataFim);
    options()->addLayout(form);
    chEducacao = new QCheckBox(QStringLiteral(u"FUNÇÃO 12 - EDUCAÇÃO"), this);
    // Function 12 and budget payments start checked; FUNDEB-only and extra-budget start unchecked.
    chEducacao->setChecked(true);
    chFundeb = new QCheckBox(QStringLiteral("SOMENTE FUNDEB"), this);
    chOrcamentaria = new QCheckBox(QStringLiteral(u"ORÇAMENTÁRIA"), this);
    chOrcamentaria->setChecked(true);
    chExtra = new QCheckBox(QStringLiteral(u"EXTRA-ORÇAMENTÁRIA"), this);
    // The boxes appear in this order under the dates.
    for (QCheckBox* box : {chEducacao, chFundeb, chOrcamentaria, chExtra})
        options()->addWidget(box);
    connect(btnImprimir, &QPushButton::clicked, this, &TFAnexo_Pagamentos::btnImprimirClick);
}

void TFAnexo_Pagamentos::btnImprimirClick()
{
    EducationOptions options;
    options.start = dateOf(edDataIni);
    options.end = dateOf(edDataFim);
    // A refused range shows its message and puts focus back on the start date.
    if (const auto message = checkPaymentDates(options.start, options.end)) {
        UserDialogs::showMessage(this, *message);
        edDataIni->setFocus();
        return;
    }
    options.educationOnly = chEducacao->isChecked();
    options.fundebOnly = chFundeb->isChecked();
    options.orcamentaria = chOrcamentaria->isChecked();
    options.extraOrcamentaria = chExtra->isChecked();
    // The lambda captures by reference and runs before preview returns.
    preview([&] {
        return buildEducationReport(
            loadEducationPayments(*context_.connection, context_.report, options),
            loadEducationFrame(*context_.connection, context_.report));
    });
}

} // namespace sigfis::gui
