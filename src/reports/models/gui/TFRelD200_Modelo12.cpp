/*
 * Model 12 options window: an analytic report by unit or sector, or a synthetic one by chart of
 * accounts, plus a page break per organ or unit. Print loads the content, then the frame built
 * from it, under the wait window.
 */
#include "reports/models/gui/TFRelD200_Modelo12.h"

#include "reports/models/Model12.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sigfis::gui {

TFRelD200_Modelo12::TFRelD200_Modelo12(const AnnexWindowContext& context, QWidget* parent)
    : ReportOptionsWindow(
          QStringLiteral(u"BENS PATRIMONIAS - Demonstrativo de Movimentação (Modelo 12)"),
          QStringLiteral("&Imprimir"), parent),
      context_(context)
{
    setObjectName(QStringLiteral("FRelD200_Modelo12"));
    auto* box = new QGroupBox(QStringLiteral(u" Opções de Impressão "), this);
    auto* layout = new QVBoxLayout(box);
    rbAnalitico = new QRadioButton(
        QStringLiteral(u"Imprimir Relatório Analitico por Unidade/Setor Agrupado por Plano de "
                       u"Contas"),
        box);
    rbSintetico = new QRadioButton(
        QStringLiteral(u"Imprimir Relatório Sintético Agrupado por Plano de Contas"), box);
    rbAnalitico->setChecked(true);
    layout->addWidget(rbAnalitico);
    layout->addWidget(rbSintetico);
    options()->addWidget(box);
    chNovaPagina = new QCheckBox(QStringLiteral(u"Iniciar Nova Página por Órgão/Unidade"), this);
    chNovaPagina->setChecked(true);
    options()->addWidget(chNovaPagina);
    // The page-break box is enabled only while analytic is chosen. Analytic starts checked, so the
    // box starts enabled.
    connect(rbAnalitico, &QRadioButton::toggled, chNovaPagina, &QCheckBox::setEnabled);
    connect(btnImprimir, &QPushButton::clicked, this, &TFRelD200_Modelo12::btnImprimirClick);
}

void TFRelD200_Modelo12::btnImprimirClick()
{
    Model12Options options;
    options.analytic = rbAnalitico->isChecked();
    // The box's checked state is passed even while it is disabled for the synthetic report.
    options.newPagePerUnit = chNovaPagina->isChecked();
    preview([&] {
        // Same order as Model 11: content first, then the frame that depends on it.
        const Model12Content content = loadModel12(*context_.connection, context_.report, options);
        return buildModel12Report(content,
                                  loadModel12Frame(*context_.connection, context_.report, content));
    });
}

} // namespace sigfis::gui
