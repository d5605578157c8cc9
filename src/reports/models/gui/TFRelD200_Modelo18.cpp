/*
 * Builds the options window for the Modelo 18 report and prints it. Two radio buttons in one group
 * choose between every item and only the written-off ones. The print button turns that choice into
 * Model18Options, loads the data and the frame through the shared connection and report context,
 * and passes the built report to preview.
 */
#include "reports/models/gui/TFRelD200_Modelo18.h"

#include "reports/models/Model18.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace sigfis::gui {

TFRelD200_Modelo18::TFRelD200_Modelo18(const AnnexWindowContext& context, QWidget* parent)
    : ReportOptionsWindow(
          QStringLiteral(" FICHA INDIVIDUAL DE BENS PATRIMONIAIS - FBP (Modelo 18)"),
          QStringLiteral("&Imprimir"), parent),
      context_(context)
{
    setObjectName(QStringLiteral("FRelD200_Modelo18"));
    auto* box = new QGroupBox(QStringLiteral("  Tipo  "), this);
    auto* layout = new QHBoxLayout(box);
    rbTodos = new QRadioButton(QStringLiteral("Todos o Itens"), box);
    rbBaixados = new QRadioButton(QStringLiteral("Somente os Baixados"), box);
    // Only rbBaixados is read when printing, so this default means a first print covers every
    // item.
    rbTodos->setChecked(true);
    layout->addWidget(rbTodos);
    layout->addWidget(rbBaixados);
    options()->addWidget(box);
    connect(btnImprimir, &QPushButton::clicked, this, &TFRelD200_Modelo18::btnImprimirClick);
}

void TFRelD200_Modelo18::btnImprimirClick()
{
    Model18Options options;
    options.writtenOffOnly = rbBaixados->isChecked();
    preview([&] {
        return buildModel18Report(loadModel18(*context_.connection, context_.report, options),
                                  loadModel18Frame(*context_.connection, context_.report));
    });
}

} // namespace sigfis::gui
