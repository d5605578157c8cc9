/*
 * Builds the options window for Modelo 5, the list of restos a pagar. Radio buttons choose
 * processed or not. A year box is prefilled with the current year and is editable only while the
 * filter check is on. The year is normalized through model5YearOnLeave whenever the box loses
 * focus and again on OK. OK then validates the year with checkModel5Year, builds Model5Options and
 * previews the report.
 */
#include "reports/models/gui/TFRelD200_Modelo5.h"

#include "frames/UserDialogs.h"
#include "reports/models/Model5.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sigfis::gui {

TFRelD200_Modelo5::TFRelD200_Modelo5(const AnnexWindowContext& context, QWidget* parent)
    : ReportOptionsWindow(QStringLiteral(u" RELAÇÃO DE RESTOS A PAGAR  (Modelo 5)"),
                          QStringLiteral("&OK"), parent),
      context_(context)
{
    setObjectName(QStringLiteral("FRelD200_Modelo5"));
    auto* kind = new QGroupBox(QStringLiteral("  ..:: Processados ::..  "), this);
    auto* kindLayout = new QHBoxLayout(kind);
    rbSim = new QRadioButton(QStringLiteral("SIM"), kind);
    rbNao = new QRadioButton(QStringLiteral(u"NÃO"), kind);
    rbSim->setChecked(true);
    kindLayout->addWidget(rbSim);
    kindLayout->addWidget(rbNao);
    options()->addWidget(kind);

    auto* form = new QFormLayout;
    edAno = new QLineEdit(context_.report.AnoATUAL, this);
    edAno->setObjectName(QStringLiteral("edAno"));
    edAno->setMaxLength(4);
    edAno->setEnabled(false);
    // The window filters the box's own events so that leaving it triggers edAnoExit.
    edAno->installEventFilter(this);
    form->addRow(QStringLiteral("Exercicio a ser Impresso: "), edAno);
    options()->addLayout(form);
    chFiltro = new QCheckBox(QStringLiteral("Fazer Filtro por Exercicio"), this);
    options()->addWidget(chFiltro);

    connect(chFiltro, &QCheckBox::toggled, this, &TFRelD200_Modelo5::chFiltroClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TFRelD200_Modelo5::btnOKClick);
}

// Only FocusOut on edAno is acted on. Every event, including that one, still goes to the base
// filter, so none is consumed here.
bool TFRelD200_Modelo5::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edAno && event->type() == QEvent::FocusOut)
        edAnoExit();
    return ReportOptionsWindow::eventFilter(watched, event);
}

void TFRelD200_Modelo5::edAnoExit()
{
    edAno->setText(model5YearOnLeave(edAno->text()));
}

// Unchecking the filter resets the year to AnoATUAL, so the disabled box never holds another year.
void TFRelD200_Modelo5::chFiltroClick()
{
    edAno->setEnabled(chFiltro->isChecked());
    if (!chFiltro->isChecked())
        edAno->setText(context_.report.AnoATUAL);
}

void TFRelD200_Modelo5::btnOKClick()
{
    // The year is normalized once more here, so the value that is checked and used is normalized
    // even if the box never lost focus.
    edAnoExit();
    if (const auto message = checkModel5Year(edAno->text())) {
        UserDialogs::showMessage(this, *message);
        return;
    }
    Model5Options options;
    options.processados = rbSim->isChecked();
    // The trimmed year is sent even with the filter off, in which case it is AnoATUAL.
    options.year = edAno->text().trimmed();
    options.filterByYear = chFiltro->isChecked();
    preview([&] {
        return buildModel5Report(loadModel5(*context_.connection, context_.report, options),
                                 loadModel5Frame(*context_.connection, context_.report));
    });
}

} // namespace sigfis::gui
