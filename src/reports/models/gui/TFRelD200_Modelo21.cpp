/*
 * Edits the single Model21Row behind the Modelo 21 report. Choosing a type computes the row from
 * the database, saves it to the file given by model21Path, enables the seven amount boxes and
 * fills them. Any edit re-reads every box into row_ and refreshes the three sum labels. Saving and
 * printing both refuse while checkModel21Type rejects type_, and both apply the sums with the
 * period's end date. Printing uses a copy of the row, so unsaved edits print but are not stored.
 */
#include "reports/models/gui/TFRelD200_Modelo21.h"

#include "app/AppError.h"
#include "frames/UserDialogs.h"
#include "printing/DisplayFormat.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace sigfis::gui {

// The pattern "#,0.00;-#,0.00" gives a thousands separator and two decimals, with a separate
// section that puts a minus sign before negatives.
QString model21AmountText(const Decimal& amount)
{
    return formatNumber(amount, u"#,0.00;-#,0.00");
}

// Trims the text and strips every '.', leaving the ',' decimal part for Decimal::parse. For
// example, " 1.234,56 " becomes "1234,56". Empty text, a lone "-" or any other text the parse
// rejects returns a default-constructed Decimal.
Decimal model21AmountValue(const QString& text)
{
    QString plain = text.trimmed();
    plain.remove(QLatin1Char('.'));
    const auto value = Decimal::parse(plain);
    return value ? *value : Decimal();
}

TFRelD200_Modelo21::TFRelD200_Modelo21(const AnnexWindowContext& context, QWidget* parent)
    : ReportOptionsWindow(
          QStringLiteral(u"BENS EM ALMOXARIFADO - Demonst. Mensal das Operações  (Modelo 21)"),
          QStringLiteral("&Imprimir"), parent),
      context_(context)
{
    setObjectName(QStringLiteral("FRelD200_Modelo21"));
    // No type starts checked, which matches type_ starting at None, so saving and printing are
    // refused until a type is clicked.
    auto* types = new QGroupBox(QStringLiteral("Tipo:"), this);
    auto* typeLayout = new QHBoxLayout(types);
    rbConsumo = new QRadioButton(QStringLiteral("Material de Consumo"), types);
    rbPermanente = new QRadioButton(QStringLiteral("Material Permanente"), types);
    rbAmbos = new QRadioButton(QStringLiteral("Ambos (Consumo e Permanente)"), types);
    typeLayout->addWidget(rbConsumo);
    typeLayout->addWidget(rbPermanente);
    typeLayout->addWidget(rbAmbos);
    options()->addWidget(types);

    // Up to 999.999.999.999,99: the amounts and their sums stay within what is written in words.
    const QRegularExpression amount(
        QStringLiteral("-?([0-9]{0,12}|[0-9]{1,3}(\\.[0-9]{3}){0,3})(,[0-9]{0,2})?"));
    auto* panel = new QGroupBox(this);
    auto* form = new QFormLayout(panel);
    // Each amount box is right-aligned and validated against the pattern. The pattern accepts
    // "1.234.567,89" or "1234567,89" but not "1234.567". Boxes stay disabled until a type has been
    // computed. The connection uses textEdited, which fires only on user edits, not on setText.
    auto edit = [&](const QString& name) {
        auto* box = new QLineEdit(panel);
        box->setObjectName(name);
        box->setAlignment(Qt::AlignRight);
        box->setValidator(new QRegularExpressionValidator(amount, box));
        box->setEnabled(false);
        connect(box, &QLineEdit::textEdited, this, &TFRelD200_Modelo21::amountChanged);
        return box;
    };
    // Sum labels are bold and read-only, and only amountChanged writes them.
    auto sum = [&](const QString& name) {
        auto* label = new QLabel(panel);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        return label;
    };
    edSaldoAnterior = edit(QStringLiteral("edSaldoAnterior"));
    edCompras = edit(QStringLiteral("edCompras"));
    edDoacoes = edit(QStringLiteral("edDoacoes"));
    edTransferencias = edit(QStringLiteral("edTransferencias"));
    edDevolucoes = edit(QStringLiteral("edDevolucoes"));
    edRequisicao = edit(QStringLiteral("edRequisicao"));
    edBaixas = edit(QStringLiteral("edBaixas"));
    lblEntradas = sum(QStringLiteral("lblEntradas"));
    lblSaidas = sum(QStringLiteral("lblSaidas"));
    lblEstoque = sum(QStringLiteral("lblEstoque"));
    form->addRow(QStringLiteral(u"Saldo do Mês Anterior"), edSaldoAnterior);
    form->addRow(QStringLiteral("Compras"), edCompras);
    form->addRow(QStringLiteral(u"Doações"), edDoacoes);
    form->addRow(QStringLiteral(u"Transferências"), edTransferencias);
    form->addRow(QStringLiteral(u"Devoluções"), edDevolucoes);
    form->addRow(QStringLiteral("Saldo das Entradas"), lblEntradas);
    form->addRow(QStringLiteral(u"Requisições para Uso"), edRequisicao);
    form->addRow(QStringLiteral("Baixas"), edBaixas);
    form->addRow(QStringLiteral(u"Saldo das Saídas"), lblSaidas);
    form->addRow(QStringLiteral("VALORES EM ESTOQUE"), lblEstoque);
    options()->addWidget(panel);

    auto* row = new QHBoxLayout;
    row->addStretch();
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    row->addWidget(btnSalvar);
    options()->addLayout(row);

    // The connection uses clicked, so only a user click computes a row. Each lambda passes its
    // fixed type to tipoClick.
    connect(rbConsumo, &QRadioButton::clicked, this, [this] { tipoClick(Model21Type::Consumo); });
    connect(rbPermanente, &QRadioButton::clicked, this,
            [this] { tipoClick(Model21Type::Permanente); });
    connect(rbAmbos, &QRadioButton::clicked, this, [this] { tipoClick(Model21Type::Ambos); });
    connect(btnSalvar, &QPushButton::clicked, this, &TFRelD200_Modelo21::btnSalvarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TFRelD200_Modelo21::btnImprimirClick);
    // Fills the boxes and sums from the default row before any type is chosen.
    showRow();
}

// All three checks are set explicitly so the radios match the type passed in. type_ is stored
// before the computation. If computeModel21 throws, the error is shown, row_, the file and the
// boxes keep their previous state, and the boxes stay disabled if no type had succeeded before.
void TFRelD200_Modelo21::tipoClick(Model21Type type)
{
    type_ = type;
    rbConsumo->setChecked(type == Model21Type::Consumo);
    rbPermanente->setChecked(type == Model21Type::Permanente);
    rbAmbos->setChecked(type == Model21Type::Ambos);
    try {
        row_ = computeModel21(*context_.connection, context_.report, type);
    } catch (const AppError& error) {
        UserDialogs::showMessage(this, attentionMessage(UserMessage::Icon::Error, error.message()));
        return;
    }
    // The file holds the row of the type chosen last; it is replaced whole, never deleted first.
    const UserMessage saved = saveModel21(model21Path(context_.dataFolder), row_);
    // A failed save is reported here. A successful one stays silent, unlike btnSalvarClick, which
    // always shows the result.
    if (saved.icon == UserMessage::Icon::Error)
        UserDialogs::showMessage(this, saved);
    for (QLineEdit* box : {edSaldoAnterior, edCompras, edDoacoes, edTransferencias, edDevolucoes,
                           edRequisicao, edBaixas})
        box->setEnabled(true);
    showRow();
}

// filling_ keeps amountChanged from reacting while the boxes are written. The final call then
// reads the boxes back, so row_ holds the values as formatted with two decimals, and the sum
// labels refresh.
void TFRelD200_Modelo21::showRow()
{
    filling_ = true;
    edSaldoAnterior->setText(model21AmountText(row_.SALDO_ANTERIOR));
    edCompras->setText(model21AmountText(row_.COMPRAS));
    edDoacoes->setText(model21AmountText(row_.DOACOES));
    edTransferencias->setText(model21AmountText(row_.TRANSFERENCIAS));
    edDevolucoes->setText(model21AmountText(row_.DEVOLUCOES));
    edRequisicao->setText(model21AmountText(row_.REQUISICAO_USO));
    edBaixas->setText(model21AmountText(row_.BAIXAS));
    filling_ = false;
    amountChanged();
}

// All seven boxes are re-read on each edit, so row_ always mirrors the whole panel. Entries, exits
// and stock come from the Model21Row methods.
void TFRelD200_Modelo21::amountChanged()
{
    if (filling_)
        return;
    row_.SALDO_ANTERIOR = model21AmountValue(edSaldoAnterior->text());
    row_.COMPRAS = model21AmountValue(edCompras->text());
    row_.DOACOES = model21AmountValue(edDoacoes->text());
    row_.TRANSFERENCIAS = model21AmountValue(edTransferencias->text());
    row_.DEVOLUCOES = model21AmountValue(edDevolucoes->text());
    row_.REQUISICAO_USO = model21AmountValue(edRequisicao->text());
    row_.BAIXAS = model21AmountValue(edBaixas->text());
    lblEntradas->setText(model21AmountText(row_.entries()));
    lblSaidas->setText(model21AmountText(row_.exits()));
    lblEstoque->setText(model21AmountText(row_.stock()));
}

// The sums are applied with the period's end date before saving. The save result is shown whether
// it succeeded or failed.
void TFRelD200_Modelo21::btnSalvarClick()
{
    if (const auto message = checkModel21Type(type_)) {
        UserDialogs::showMessage(this, *message);
        return;
    }
    row_.applySums(context_.report.PeriodoFimBr);
    UserDialogs::showMessage(this, saveModel21(model21Path(context_.dataFolder), row_));
}

void TFRelD200_Modelo21::btnImprimirClick()
{
    if (const auto message = checkModel21Type(type_)) {
        UserDialogs::showMessage(this, *message);
        return;
    }
    // What the panel shows is what prints, saved or not.
    Model21Row printed = row_;
    // Applying the sums to the copy leaves row_ untouched, so printing never changes what a later
    // save writes.
    printed.applySums(context_.report.PeriodoFimBr);
    preview([&] {
        return buildModel21Report(printed, type_, context_.report,
                                  loadModel21Frame(*context_.connection, context_.report));
    });
}

} // namespace sigfis::gui
