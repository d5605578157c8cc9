/*
 * Model 17, the definitive write-off term. Its free "Tendo em vista" text is kept in a file in the
 * year's data folder. The window reloads that file when it opens, and Salvar writes the box back
 * to it. Print passes the box's current lines, whether saved or not, to the loader, then builds
 * the frame from the content.
 */
#include "reports/models/gui/TFRelD200_Modelo17.h"

#include "frames/UserDialogs.h"
#include "reports/models/Model17.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sigfis::gui {

TFRelD200_Modelo17::TFRelD200_Modelo17(const AnnexWindowContext& context, QWidget* parent)
    : ReportOptionsWindow(
          QStringLiteral(u"BENS PATRIMONIAIS - Termo de Baixa Definitiva (Modelo 17)"),
          QStringLiteral("&Imprimir"), parent),
      context_(context)
{
    setObjectName(QStringLiteral("FRelD200_Modelo17"));
    options()->addWidget(new QLabel(QStringLiteral("Tendo em vista:"), this));
    mmTexto = new QPlainTextEdit(this);
    mmTexto->setObjectName(QStringLiteral("mmTexto"));
    mmTexto->setMinimumSize(520, 160);
    options()->addWidget(mmTexto);
    auto* row = new QHBoxLayout;
    row->addStretch();
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    row->addWidget(btnSalvar);
    options()->addLayout(row);

    // Read once at construction; an empty result leaves the box blank.
    const QStringList saved = loadModel17Text(model17TextPath(context_.dataFolder));
    if (!saved.isEmpty())
        mmTexto->setPlainText(saved.join(QLatin1Char('\n')));
    connect(btnSalvar, &QPushButton::clicked, this, &TFRelD200_Modelo17::btnSalvarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TFRelD200_Modelo17::btnImprimirClick);
}

QStringList TFRelD200_Modelo17::lines() const
{
    // Splits on newlines and keeps empty lines, so an empty box gives a single empty line.
    return mmTexto->toPlainText().split(QLatin1Char('\n'));
}

void TFRelD200_Modelo17::btnSalvarClick()
{
    // The save returns the message to show, whatever its outcome.
    UserDialogs::showMessage(this, saveModel17Text(model17TextPath(context_.dataFolder), lines()));
}

void TFRelD200_Modelo17::btnImprimirClick()
{
    preview([&] {
        // Prints the text as it stands in the box, even if it was never saved.
        const Model17Content content = loadModel17(*context_.connection, context_.report, lines());
        return buildModel17Report(content,
                                  loadModel17Frame(*context_.connection, context_.report, content));
    });
}

} // namespace sigfis::gui
