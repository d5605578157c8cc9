/*
 * Builds the Quadro A options window. Two date boxes start blank, and a month combo is preset to
 * the report month. quadroAPeriod takes both dates, the month text and the current year and
 * returns either a start and end or a message. Printing loads the data and the frame for that
 * span.
 */
#include "reports/models/gui/TFRelD200_QuadroA.h"

#include "frames/UserDialogs.h"
#include "reports/models/QuadroA.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace sigfis::gui {

// The minimum date, 1900-01-01, doubles as the empty marker, because a QDateEdit shows its special
// value text while it holds the minimum. An invalid date passed in therefore shows as blank.
QDateEdit* emptyDateEdit(QWidget* parent, const QDate& date)
{
    auto* edit = new QDateEdit(parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setMinimumDate(QDate(1900, 1, 1));
    edit->setSpecialValueText(QStringLiteral("  /  /    "));
    edit->setDate(date.isValid() ? date : edit->minimumDate());
    return edit;
}

QDate dateOf(const QDateEdit* edit)
{
    // This is the reverse of emptyDateEdit: the minimum reads as an invalid QDate, so 1900-01-01
    // itself can never be entered as a real date.
    return edit->date() == edit->minimumDate() ? QDate() : edit->date();
}

TFRelD200_QuadroA::TFRelD200_QuadroA(const AnnexWindowContext& context, QWidget* parent)
    : ReportOptionsWindow(QStringLiteral(" QUADRO A - CONSOLIDADO"), QStringLiteral("&Imprimir"),
                          parent),
      context_(context)
{
    setObjectName(QStringLiteral("FRelD200_QuadroA"));
    auto* period = new QGroupBox(QStringLiteral(u" Por Período "), this);
    auto* periodLayout = new QFormLayout(period);
    edDataIni = emptyDateEdit(period);
    edDataFim = emptyDateEdit(period);
    periodLayout->addRow(QStringLiteral("Data Inicial:"), edDataIni);
    periodLayout->addRow(QStringLiteral("Data Final:"), edDataFim);
    options()->addWidget(period);
    auto* month = new QGroupBox(QStringLiteral(u" Por Referência "), this);
    auto* monthLayout = new QVBoxLayout(month);
    cboMes = new QComboBox(month);
    cboMes->addItems(monthListItems());
    // MesRef counts from 1 and the combo index from 0. For example, "3" selects the third item.
    cboMes->setCurrentIndex(context_.report.MesRef.toInt() - 1);
    monthLayout->addWidget(cboMes);
    options()->addWidget(month);
    connect(btnImprimir, &QPushButton::clicked, this, &TFRelD200_QuadroA::btnImprimirClick);
}

void TFRelD200_QuadroA::btnImprimirClick()
{
    const QuadroAPeriod period = quadroAPeriod(dateOf(edDataIni), dateOf(edDataFim),
                                               cboMes->currentText(), context_.report.AnoATUAL);
    // When a message is present, the period is unusable: the message is shown and nothing is
    // loaded.
    if (period.message) {
        UserDialogs::showMessage(this, *period.message);
        return;
    }
    preview([&] {
        return buildQuadroAReport(
            loadQuadroA(*context_.connection, period.start, period.end),
            loadQuadroAFrame(*context_.connection, context_.report, period.start, period.end));
    });
}

} // namespace sigfis::gui
