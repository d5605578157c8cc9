/*
 * Builds the options window for the Modelo 20 report and prints it. Two radio buttons choose per
 * unit or sector, or general consolidation, and a red note points to where these options are set.
 * Printing loads the content first, then a frame that is built from that content, and hands both
 * to preview.
 */
#include "reports/models/gui/TFRelD200_Modelo20.h"

#include "reports/models/Model20.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sigfis::gui {

TFRelD200_Modelo20::TFRelD200_Modelo20(const AnnexWindowContext& context, QWidget* parent)
    : ReportOptionsWindow(
          QStringLiteral(u" BENS EM ALMOXARIFADO - Arrolamento das Existências  (Modelo 20)"),
          QStringLiteral("&Imprimir"), parent),
      context_(context)
{
    setObjectName(QStringLiteral("FRelD200_Modelo20"));
    auto* box = new QGroupBox(QStringLiteral(u"  Imprimir Arrolamento das Existências  "), this);
    auto* layout = new QVBoxLayout(box);
    rbUnidade = new QRadioButton(QStringLiteral("Por Unidade / Setor"), box);
    rbGeral = new QRadioButton(QStringLiteral("Geral (Consolida todas as Unidades/Setores)"), box);
    // The two buttons share one group, so they exclude each other, and only rbGeral is read later.
    // Leaving this default prints per unit.
    rbUnidade->setChecked(true);
    layout->addWidget(rbUnidade);
    layout->addWidget(rbGeral);
    options()->addWidget(box);
    auto* note = new QLabel(
        QStringLiteral(u"Obs.: Opções acima estão parametrizadas no Sistema de Compras - "
                       u"Parametros - Geral"),
        this);
    note->setStyleSheet(QStringLiteral("color: #8a1c1c;"));
    options()->addWidget(note);
    connect(btnImprimir, &QPushButton::clicked, this, &TFRelD200_Modelo20::btnImprimirClick);
}

void TFRelD200_Modelo20::btnImprimirClick()
{
    Model20Options options;
    options.general = rbGeral->isChecked();
    preview([&] {
        // The content must exist before the frame, because loadModel20Frame takes it as input.
        // Both loads run inside the preview callback.
        const Model20Content content = loadModel20(*context_.connection, context_.report, options);
        return buildModel20Report(content,
                                  loadModel20Frame(*context_.connection, context_.report, content));
    });
}

} // namespace sigfis::gui
