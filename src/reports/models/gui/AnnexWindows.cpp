/*
 * Keeps the process-wide hooks the report windows use and defines their common frame. The account
 * search, the link search and the document opener each live in a function-local static, start
 * empty and are replaced whole by their setters. The windows read them through the getters.
 * ReportOptionsWindow lays out the title panel, an options column that subclasses fill, and the
 * print and back buttons. preview runs a subclass's build under the wait window and turns an
 * AppError into a message.
 */
#include "reports/models/gui/AnnexWindows.h"

#include "app/AppError.h"
#include "frames/ReportPreview.h"
#include "frames/Tfrmaguarde.h"
#include "frames/UserDialogs.h"
#include "printing/ReportDescription.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace sigfis::gui {

namespace {

// Each hook is built on first use and stays empty until a setter fills it.
AccountSearch& accountSearch()
{
    static AccountSearch search;
    return search;
}
LinkSearch& linkSearch()
{
    static LinkSearch search;
    return search;
}
DocumentOpener& documentOpener()
{
    static DocumentOpener opener;
    return opener;
}

} // namespace

// Both searches are replaced together. Passing an empty function makes the windows that test it
// treat that search as not installed.
void setAnnexSearches(AccountSearch accounts, LinkSearch links)
{
    accountSearch() = std::move(accounts);
    linkSearch() = std::move(links);
}

const AccountSearch& annexAccountSearch()
{
    return accountSearch();
}

const LinkSearch& annexLinkSearch()
{
    return linkSearch();
}

void setDocumentOpener(DocumentOpener opener)
{
    documentOpener() = std::move(opener);
}

bool openDocument(const QString& path)
{
    // An installed opener takes over entirely; the desktop handles the file only when none is set.
    if (documentOpener())
        return documentOpener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

ReportOptionsWindow::ReportOptionsWindow(const QString& title, const QString& printCaption,
                                         QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("TCE - RJ"));
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QLabel(title, this);
    panel->setObjectName(QStringLiteral("titlePanel"));
    panel->setStyleSheet(QStringLiteral("background: #1f3b5a; color: white; font-weight: bold; "
                                        "padding: 8px;"));
    layout->addWidget(panel);
    // The options column sits between the panel and the stretch, so widgets that subclasses add
    // stay above the buttons.
    options_ = new QVBoxLayout;
    layout->addLayout(options_);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnImprimir = new QPushButton(printCaption, this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    buttons->addWidget(btnImprimir);
    buttons->addWidget(btnVoltar);
    layout->addLayout(buttons);
    // Only Voltar is wired here; each subclass connects the print button to its own handler.
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
}

void ReportOptionsWindow::preview(const std::function<std::optional<ReportDescription>()>& build)
{
    std::optional<ReportDescription> report;
    // The wait scope is inside the try, so it closes before the error message or the preview
    // appears.
    try {
        const WaitWindowScope wait(this);
        report = build();
    } catch (const AppError& error) {
        UserDialogs::showMessage(this, attentionMessage(UserMessage::Icon::Error, error.message()));
        return;
    }
    if (report)
        showReportPreview(*report, this);
}

} // namespace sigfis::gui
