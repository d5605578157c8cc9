#pragma once

#include "app/Paths.h"
#include "printing/ReportDescription.h"
#include "reports/models/ReportContext.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace sigfis {
class Connection;
} // namespace sigfis

namespace sigfis::gui {

// What the annex list hands to the report windows it opens.
struct AnnexWindowContext {
    Connection* connection = nullptr;
    ReportContext report;
    QString refbasFolder; // ends with a separator
    QString dataFolder;   // the year's data folder, ends with a separator
};

// The account search and the link tree the report windows open from their search buttons.
// Until they are installed the buttons stay disabled and the account or link is typed.
struct AccountChoice {
    QString conta;
    QString recur;
    int empresa = 0;
};
struct LinkChoice {
    QString group;
    QString link;
};
using AccountSearch = std::function<std::optional<AccountChoice>(QWidget* parent, int entity)>;
using LinkSearch = std::function<std::optional<LinkChoice>(QWidget* parent)>;
void setAnnexSearches(AccountSearch accounts, LinkSearch links);
const AccountSearch& annexAccountSearch();
const LinkSearch& annexLinkSearch();

// Opens a document with the desktop's default application; tests replace it.
using DocumentOpener = std::function<bool(const QString& path)>;
void setDocumentOpener(DocumentOpener opener);
bool openDocument(const QString& path);

// The frame of the small report windows: caption "TCE - RJ", the title panel, the options
// (`options()`), and the print button with "&Voltar" at the bottom.
class ReportOptionsWindow : public QDialog {
    Q_OBJECT
public:
    ReportOptionsWindow(const QString& title, const QString& printCaption, QWidget* parent);

    QPushButton* btnImprimir = nullptr;
    QPushButton* btnVoltar = nullptr;

protected:
    QVBoxLayout* options() const { return options_; }
    // Builds the report with the wait window shown, then previews it (nothing when the build
    // gives none); an error ends the printing with its message.
    void preview(const std::function<std::optional<ReportDescription>()>& build);

private:
    QVBoxLayout* options_ = nullptr;
};

} // namespace sigfis::gui
