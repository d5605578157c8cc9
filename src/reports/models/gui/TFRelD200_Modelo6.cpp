/*
 * Builds the options window for Modelo 6, the bank reconciliation. It has an account box, a search
 * button, an entity label and an all-accounts check. The search button is enabled only when
 * annexAccountSearch is set. A search fills the account, the label and entity_. OK validates the
 * options and loads the content inside preview. When no account is found, the callback returns
 * nullopt and a message is shown after preview returns.
 */
#include "reports/models/gui/TFRelD200_Modelo6.h"

#include "app/text/TextHelpers.h"
#include "frames/UserDialogs.h"
#include "reports/models/Model6.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace sigfis::gui {

TFRelD200_Modelo6::TFRelD200_Modelo6(const AnnexWindowContext& context, QWidget* parent)
    : ReportOptionsWindow(QStringLiteral(u"CONCILIAÇÃO BANCÁRIA  (Modelo 6)"),
                          QStringLiteral("&OK"), parent),
      context_(context), entity_(context.report.EntidadeRelatorio)
{
    // entity_ was initialized from the list's entity and stays so until a search succeeds.
    setObjectName(QStringLiteral("FRelD200_Modelo6"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Selecione a Conta:"), this));
    edConta = new QLineEdit(this);
    edConta->setObjectName(QStringLiteral("edConta"));
    row->addWidget(edConta);
    btnPesquisa = new QToolButton(this);
    btnPesquisa->setText(QStringLiteral("..."));
    // The account search is what fills the account and its entity.
    btnPesquisa->setEnabled(bool(annexAccountSearch()));
    row->addWidget(btnPesquisa);
    options()->addLayout(row);
    lblEntidade = new QLabel(this);
    lblEntidade->setObjectName(QStringLiteral("lblEntidade"));
    options()->addWidget(lblEntidade);
    chTodas = new QCheckBox(QStringLiteral(u"Imprimir Todas as Contas Bancárias"), this);
    options()->addWidget(chTodas);
    connect(btnPesquisa, &QToolButton::clicked, this, &TFRelD200_Modelo6::btnPesquisaClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TFRelD200_Modelo6::btnOKClick);
}

void TFRelD200_Modelo6::btnPesquisaClick()
{
    // Without a search function there is nothing to call, so the click does nothing.
    if (!annexAccountSearch())
        return;
    const auto choice = annexAccountSearch()(this, context_.report.EntidadeRelatorio);
    // A cancelled search leaves the account, the label and entity_ as they were.
    if (!choice)
        return;
    edConta->setText(choice->conta);
    lblEntidade->setText(QStringLiteral(u"Cód. Entidade: ") + QString::number(choice->empresa));
    // entity_ is taken back from the label text through SO_NUMEROS and toInt, not straight from
    // choice->empresa.
    entity_ = SO_NUMEROS(lblEntidade->text()).toInt();
}

void TFRelD200_Modelo6::btnOKClick()
{
    Model6Options options;
    options.entity = entity_;
    options.account = edConta->text();
    options.entityLabel = lblEntidade->text();
    options.allAccounts = chTodas->isChecked();
    // When the check fails, focus moves to the search button and nothing is previewed.
    if (const auto message = checkModel6Options(options)) {
        UserDialogs::showMessage(this, *message);
        btnPesquisa->setFocus();
        return;
    }
    // The callback sets empty. Returning nullopt hands preview no report, and the message waits
    // until preview has returned. The frame is dated with today's date.
    bool empty = false;
    preview([&]() -> std::optional<ReportDescription> {
        const Model6Content content = loadModel6(*context_.connection, context_.report, options);
        if ((empty = content.accounts.isEmpty()))
            return std::nullopt;
        return buildModel6Report(content, loadModel6Frame(*context_.connection, context_.report,
                                                          entity_, QDate::currentDate()));
    });
    if (empty)
        UserDialogs::showMessage(this, model6NoAccountMessage());
}

} // namespace sigfis::gui
