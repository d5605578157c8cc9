/*
 * Options window of annex IX: an optional group and link, an account with its resource shown
 * beside it, a date range preset from the context, and the two payment kinds. Account and link
 * come from the installed searches or are typed. Leaving the account box looks its resource up in
 * descon. The event filter turns Return or Enter into a move from the account to the start date
 * and from there to the end date. Print checks the dates, then gathers the options and builds the
 * report under the wait window.
 */
#include "reports/models/gui/TFAnexo_IX.h"

#include "app/db/Connection.h"
#include "frames/UserDialogs.h"
#include "reports/models/AnnexIX.h"
#include "reports/models/gui/TFRelD200_QuadroA.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace sigfis::gui {

TFAnexo_IX::TFAnexo_IX(const AnnexWindowContext& context, QWidget* parent)
    : ReportOptionsWindow(QStringLiteral(u" Relação de Pagamentos Realizados"),
                          QStringLiteral("Imprimir"), parent),
      context_(context)
{
    setObjectName(QStringLiteral("FAnexo_IX"));
    auto* link = new QGroupBox(QStringLiteral(u"Selecione o Vínculo (Opcional)"), this);
    auto* linkLayout = new QHBoxLayout(link);
    edGrupo = new QLineEdit(link);
    edGrupo->setObjectName(QStringLiteral("edGrupo"));
    // Group and link each take at most three characters.
    edGrupo->setMaxLength(3);
    edVinculo = new QLineEdit(link);
    edVinculo->setObjectName(QStringLiteral("edVinculo"));
    edVinculo->setMaxLength(3);
    btnVinculo = new QToolButton(link);
    btnVinculo->setText(QStringLiteral("..."));
    // The link tree fills both boxes; until it is there they are typed.
    btnVinculo->setEnabled(bool(annexLinkSearch()));
    linkLayout->addWidget(edGrupo);
    linkLayout->addWidget(edVinculo);
    linkLayout->addWidget(btnVinculo);
    linkLayout->addStretch();
    options()->addWidget(link);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Selecione a Conta:"), this), 0, 0);
    edConta = new QLineEdit(this);
    edConta->setObjectName(QStringLiteral("edConta"));
    // The filter watches this box for focus loss and for Return.
    edConta->installEventFilter(this);
    grid->addWidget(edConta, 0, 1);
    btnConta = new QToolButton(this);
    btnConta->setText(QStringLiteral("..."));
    // Enabled only if an account search is installed when the window is built; installing one
    // later does not change an open window.
    btnConta->setEnabled(bool(annexAccountSearch()));
    grid->addWidget(btnConta, 0, 2);
    lblRecurso = new QLabel(this);
    lblRecurso->setObjectName(QStringLiteral("lblRecurso"));
    grid->addWidget(lblRecurso, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Data Inicial:"), this), 1, 0);
    // Starts on the context's period start, for example 01/03/2011 for March 2011.
    edDataIni = emptyDateEdit(this, context_.report.periodStart());
    edDataIni->setObjectName(QStringLiteral("edDataIni"));
    // Only the start date is filtered; Return on the end date gets the dialog's usual handling.
    edDataIni->installEventFilter(this);
    grid->addWidget(edDataIni, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 2, 0);
    edDataFim = emptyDateEdit(this, context_.report.periodEnd());
    edDataFim->setObjectName(QStringLiteral("edDataFim"));
    grid->addWidget(edDataFim, 2, 1);
    options()->addLayout(grid);

    chOrcamentaria = new QCheckBox(QStringLiteral(u"ORÇAMENTÁRIA"), this);
    // Budget payments are checked by default, extra-budget ones are not.
    chOrcamentaria->setChecked(true);
    chExtra = new QCheckBox(QStringLiteral(u"EXTRA-ORÇAMENTÁRIA"), this);
    options()->addWidget(chOrcamentaria);
    options()->addWidget(chExtra);

    connect(btnVinculo, &QToolButton::clicked, this, &TFAnexo_IX::btnVinculoClick);
    connect(btnConta, &QToolButton::clicked, this, &TFAnexo_IX::btnContaClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TFAnexo_IX::btnImprimirClick);
}

bool TFAnexo_IX::eventFilter(QObject* watched, QEvent* event)
{
    // Focus loss runs the lookup but is not consumed, so the event still reaches the base filter.
    if (watched == edConta && event->type() == QEvent::FocusOut)
        edContaExit();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true keeps the key from reaching the dialog, so Return in these two boxes only
        // moves the focus on.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edConta) {
                edDataIni->setFocus();
                return true;
            }
            if (watched == edDataIni) {
                edDataFim->setFocus();
                return true;
            }
        }
    }
    // Every other event, and Return on other widgets, goes to the base filter.
    return ReportOptionsWindow::eventFilter(watched, event);
}

void TFAnexo_IX::btnVinculoClick()
{
    // The handler is public and can be called directly, so the missing search is checked here too,
    // not only through the disabled button.
    if (!annexLinkSearch())
        return;
    if (const auto choice = annexLinkSearch()(this)) {
        edGrupo->setText(choice->group);
        edVinculo->setText(choice->link);
    }
}

void TFAnexo_IX::btnContaClick()
{
    if (!annexAccountSearch())
        return;
    // The search is limited to the report's entity, where 0 means every entity.
    if (const auto choice = annexAccountSearch()(this, context_.report.EntidadeRelatorio)) {
        edConta->setText(choice->conta);
        lblRecurso->setText(choice->recur);
    }
}

void TFAnexo_IX::edContaExit()
{
    // A blank or all-space account clears the resource without a query.
    if (edConta->text().trimmed().isEmpty()) {
        lblRecurso->clear();
        return;
    }
    try {
        // The untrimmed text is bound. The second column (recur) goes to the label, and no row
        // clears it.
        Cursor row = context_.connection->query(
            QStringLiteral("select conta, recur from descon where conta = ?"), {edConta->text()});
        lblRecurso->setText(row.next() ? row.text(1) : QString());
    } catch (const AppError& error) {
        UserDialogs::showMessage(this, attentionMessage(UserMessage::Icon::Error, error.message()));
    }
}

void TFAnexo_IX::btnImprimirClick()
{
    AnnexIXOptions options;
    options.start = dateOf(edDataIni);
    options.end = dateOf(edDataFim);
    // A message means the range is refused; focus goes back to the start date.
    if (const auto message = checkPaymentDates(options.start, options.end)) {
        UserDialogs::showMessage(this, *message);
        edDataIni->setFocus();
        return;
    }
    // The texts are passed as typed, empty ones included.
    options.group = edGrupo->text();
    options.link = edVinculo->text();
    options.account = edConta->text();
    options.orcamentaria = chOrcamentaria->isChecked();
    options.extraOrcamentaria = chExtra->isChecked();
    // The lambda captures by reference. This is sound because preview calls it before returning,
    // while options is still alive.
    preview([&] {
        return buildAnnexIXReport(loadAnnexIX(*context_.connection, context_.report, options),
                                  loadAnnexIXFrame(*context_.connection, context_.report),
                                  context_.report);
    });
}

} // namespace sigfis::gui
