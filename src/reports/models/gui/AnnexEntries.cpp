/*
 * Builds the fixed list of annex entries, each pairing a caption and description with what
 * choosing it does. Template entries ("*doc") all share one opener that copies the court's
 * document and opens the copy. Report entries either print Model 2 at once or open a modal options
 * window of a given type, some with the wait window kept behind them. The list is built on the
 * first call, kept in a function-local static and returned by reference, so every caller sees the
 * same entries. openAnnexTemplate shows a preparation message or an opening failure in a dialog
 * rather than throwing.
 */
#include "reports/models/gui/AnnexEntries.h"

#include "frames/ReportPreview.h"
#include "frames/Tfrmaguarde.h"
#include "frames/UserDialogs.h"
#include "reports/models/Model2.h"
#include "reports/models/gui/TFAnexo_IX.h"
#include "reports/models/gui/TFAnexo_Pagamentos.h"
#include "reports/models/gui/TFRelD200_Modelo11.h"
#include "reports/models/gui/TFRelD200_Modelo12.h"
#include "reports/models/gui/TFRelD200_Modelo17.h"
#include "reports/models/gui/TFRelD200_Modelo18.h"
#include "reports/models/gui/TFRelD200_Modelo20.h"
#include "reports/models/gui/TFRelD200_Modelo21.h"
#include "reports/models/gui/TFRelD200_Modelo5.h"
#include "reports/models/gui/TFRelD200_Modelo6.h"
#include "reports/models/gui/TFRelD200_QuadroA.h"

#include <QDir>

namespace sigfis::gui {

namespace {

// Template entry: the file name is captured by value in the opener, so each entry opens its own
// file. Caption and description come from UTF-16 literals, the file name from a Latin-1 one.
AnnexEntry doc(const char16_t* caption, const char16_t* description, const char* file)
{
    const QString fileName = QString::fromLatin1(file);
    return AnnexEntry{QString::fromUtf16(caption), QString::fromUtf16(description),
                      kAnnexPictureTemplate, fileName,
                      [fileName](const AnnexWindowContext& context, QWidget* parent) {
                          openAnnexTemplate(context, parent, fileName);
                      }};
}

// Report entry: no template file, and the given opener is moved in as it is.
AnnexEntry report(const char16_t* caption, const char16_t* description, AnnexOpener open)
{
    return AnnexEntry{QString::fromUtf16(caption), QString::fromUtf16(description),
                      kAnnexPictureReport, QString(), std::move(open)};
}

// The options window of a report, modal.
template <class Window> AnnexOpener modal()
{
    // Each opening builds a fresh window on the stack, so nothing typed in an earlier opening
    // survives. exec blocks until the window closes, and the window is destroyed on return.
    return [](const AnnexWindowContext& context, QWidget* parent) {
        Window form(context, parent);
        form.exec();
    };
}

// The same, for the windows that read their data while opening: the wait window stays behind
// them until they close.
template <class Window> AnnexOpener modalBehindWait()
{
    return [](const AnnexWindowContext& context, QWidget* parent) {
        // The wait scope is declared before the window, so it is destroyed after it: it covers the
        // window's construction, its whole exec and its destruction.
        const WaitWindowScope wait(parent);
        Window form(context, parent);
        form.exec();
    };
}

// Model 2 has no options: it is printed at once.
void printModel2(const AnnexWindowContext& context, QWidget* parent)
{
    // The build sits in its own block so the wait window is gone before the preview shows. An
    // AppError thrown while loading leaves this function and goes to its caller.
    std::optional<ReportDescription> report;
    {
        const WaitWindowScope wait(parent);
        report = buildModel2Report(loadModel2(*context.connection, context.report),
                                   loadModel2Frame(*context.connection, context.report));
    }
    // Reaching this line means the build returned, so the optional holds a report.
    showReportPreview(*report, parent);
}

} // namespace

const QList<AnnexEntry>& annexEntries()
{
    // Built once on the first call and kept for the program's life. Models 6, 18, 20 and 21 open
    // behind the wait window, Model 2 prints without options, and the other reports are plain
    // modal windows.
    static const QList<AnnexEntry> entries = {
        doc(u"MODELO 1", u"Relação dos Responsáveis - *doc", "Modelo.01.doc"),
        report(u"MODELO 2", u"Demonstrativos dos Adiantamentos Concedidos", printModel2),
        report(u"MODELO 5", u"Relação de Restos a Pagar", modal<TFRelD200_Modelo5>()),
        report(u"MODELO 6", u"Conciliação Bancária", modalBehindWait<TFRelD200_Modelo6>()),
        doc(u"MODELO 7", u"Termo de Verificação dos Valores Existentes na Tesouraria - *doc",
            "Modelo.07.doc"),
        doc(u"MODELO 8", u"Relatório do Responsável pelo Setor Contábil - *doc", "Modelo.08.doc"),
        doc(u"MODELO 9", u"Termo de Transferência de Responsabilidade - *doc", "Modelo.09.doc"),
        doc(u"MODELO 10", u"Termo de Entrega de Bens e Valores - *doc", "Modelo.10.doc"),
        report(u"MODELO 11", u"Bens Patrimoniais (Arrolamento das Existências)",
               modal<TFRelD200_Modelo11>()),
        report(u"MODELO 12", u"Bens Patrimoniais (Demonstrativo da Movimentação)",
               modal<TFRelD200_Modelo12>()),
        doc(u"MODELO 13", u"Termo de Conferência Anual - *doc", "Modelo.13.doc"),
        doc(u"MODELO 14", u"Pronunciamento do Diregente - *doc", "Modelo.14.doc"),
        doc(u"MODELO 15", u"Declaração do Responsável pelo Setor Contábil - *doc", "Modelo.15.doc"),
        doc(u"MODELO 16", u"Termo de Transferência de Responsabilidade - *doc", "Modelo.16.doc"),
        report(u"MODELO 17", u"Bens Patrimoniais (Termo de Baixa Definitiva)",
               modal<TFRelD200_Modelo17>()),
        report(u"MODELO 18", u"Ficha Individual de Bens Patrimoniais - FBP",
               modalBehindWait<TFRelD200_Modelo18>()),
        doc(u"MODELO 19", u"Termo de Entrega de Bens e Valores - *doc", "Modelo.19.doc"),
        report(u"MODELO 20", u"Bens em Almoxarifado (Arrolamento das Existências)",
               modalBehindWait<TFRelD200_Modelo20>()),
        report(u"MODELO 21", u"Bens em Almoxarifado - Demonstrativo Mensal das Operações",
               modalBehindWait<TFRelD200_Modelo21>()),
        doc(u"MODELO 22", u"Bens em Almoxarifado - Termo de Verficação - *doc", "Modelo.22.doc"),
        doc(u"MODELO 23", u"Bens em Almoxarifado - Pronunciamento do Dirigente - *doc",
            "Modelo.23.doc"),
        doc(u"MODELO 24",
            u"Bens em Almoxarifado - Declaração do Responsável Pelo Setor Contábil - *doc",
            "Modelo.24.doc"),
        doc(u"MODELO 25",
            u"Bens em Almoxarifado - Termo de Transferência de Responsabilidade - *doc",
            "Modelo.25.doc"),
        doc(u"MODELO 26", u"Bens em Almoxarifado - Termo de Entrega de Bens e Valores - *doc",
            "Modelo.26.doc"),
        report(u"ANEXO IX", u"Relação de Pagamentos Realizados", modal<TFAnexo_IX>()),
        report(u"Quadro", u"Relação de Pagamentos Realizados da Educação",
               modal<TFAnexo_Pagamentos>()),
        report(u"Quadro A", u"Consolidado", modal<TFRelD200_QuadroA>()),
    };
    return entries;
}

void openAnnexTemplate(const AnnexWindowContext& context, QWidget* parent, const QString& fileName)
{
    // prepareTemplate gives either a message, which is shown and ends the opening, or the path of
    // the copy to open.
    const TemplateCopy copy = prepareTemplate(context.refbasFolder, context.dataFolder, fileName);
    if (copy.message) {
        UserDialogs::showMessage(parent, *copy.message);
        return;
    }
    // openDocument uses the installed opener if there is one. On failure the message shows the
    // path with the platform's separators.
    if (!openDocument(copy.path))
        UserDialogs::showMessage(
            parent, attentionMessage(UserMessage::Icon::Error,
                                     QStringLiteral(u"Não foi possível abrir o arquivo ") +
                                         QDir::toNativeSeparators(copy.path)));
}

} // namespace sigfis::gui
