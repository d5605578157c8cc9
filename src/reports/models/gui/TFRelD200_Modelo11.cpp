/*
 * Model 11 options window: the position date, the previous year or the current one, and a page
 * break per organ or unit. Print loads the content first, then the frame, which is built from that
 * content, and previews the result.
 */
#include "reports/models/gui/TFRelD200_Modelo11.h"

#include "reports/models/Model11.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sigfis::gui {

TFRelD200_Modelo11::TFRelD200_Modelo11(const AnnexWindowContext& context, QWidget* parent)
    : ReportOptionsWindow(
          QStringLiteral(u" BENS PATRIMONIAIS - Arrolamento das Existências (Modelo 11)"),
          QStringLiteral("&Imprimir"), parent),
      context_(context)
{
    setObjectName(QStringLiteral("FRelD200_Modelo11"));
    // For example "2011" gives the options 2010 and 2011; a year that is not a number reads as 0.
    const int year = context_.report.AnoATUAL.toInt();
    auto* box = new QGroupBox(this);
    auto* layout = new QVBoxLayout(box);
    rbAnterior = new QRadioButton(model11OptionText(QString::number(year - 1)), box);
    rbAtual = new QRadioButton(model11OptionText(QString::number(year)), box);
    // The previous year is preselected.
    rbAnterior->setChecked(true);
    layout->addWidget(rbAnterior);
    layout->addWidget(rbAtual);
    options()->addWidget(box);
    chNovaPagina = new QCheckBox(QStringLiteral(u"Iniciar Nova Página por Órgão/Unidade"), this);
    chNovaPagina->setChecked(true);
    options()->addWidget(chNovaPagina);
    connect(btnImprimir, &QPushButton::clicked, this, &TFRelD200_Modelo11::btnImprimirClick);
}

void TFRelD200_Modelo11::btnImprimirClick()
{
    Model11Options options;
    options.previousYear = rbAnterior->isChecked();
    options.newPagePerUnit = chNovaPagina->isChecked();
    preview([&] {
        // The frame is loaded after the content because it takes the content as input.
        const Model11Content content = loadModel11(*context_.connection, context_.report, options);
        return buildModel11Report(content,
                                  loadModel11Frame(*context_.connection, context_.report, content));
    });
}

} // namespace sigfis::gui
