/*
 * Shows the given lines, joined by newlines, in a read-only text box with a fixed-pitch font, no
 * wrapping and a vertical scroll bar that is always on. Imprimir builds a report from the same
 * stored lines through buildImportSequenceReport and previews it, and Voltar closes the dialog by
 * accepting it.
 */
#include "export/gui/TfrmSequenciaImportacao.h"

#include "export/ExportReports.h"
#include "frames/ReportEngine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sigfis::gui {

TfrmSequenciaImportacao::TfrmSequenciaImportacao(const QStringList& lines, QWidget* parent)
    : QDialog(parent), lines_(lines)
{
    setWindowTitle(QStringLiteral(u"Relação de Arquivos para Importar"));
    auto* layout = new QVBoxLayout(this);
    lbTitulo = new QLabel(QStringLiteral("SEQUENCIA DE ARQUIVOS PARA IMPORTAR NO SIGFIS"), this);
    layout->addWidget(lbTitulo);
    memo = new QPlainTextEdit(this);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Every character takes the same width, so text laid out in columns with spaces stays aligned.
    // The TypeWriter hint lets Qt choose another monospace font when Courier New is not installed.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    memo->setFont(fixed);
    memo->setPlainText(lines_.join(QLatin1Char('\n')));
    layout->addWidget(memo);

    auto* buttons = new QHBoxLayout;
    btImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btVerificar = new QPushButton(QStringLiteral("Verificar Novamente"), this);
    btVoltar = new QPushButton(QStringLiteral("Voltar"), this);
    connect(btImprimir, &QPushButton::clicked, this,
            [this] { previewReport(buildImportSequenceReport(lines_), this); });
    connect(btVoltar, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(btImprimir);
    buttons->addWidget(btVerificar);
    buttons->addStretch();
    buttons->addWidget(btVoltar);
    layout->addLayout(buttons);
    resize(820, 520);
}

} // namespace sigfis::gui
