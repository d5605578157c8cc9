/*
 * Opens the dialogs of a finished export window one after another and saves whole-screen pictures
 * of them. Each opening call runs a modal loop and returns only after its dialog closes, so a
 * watcher from whenShown is armed first. The watcher polls for the dialog, waits for it to draw,
 * then saves it and closes it. Some watchers arm further watchers: the error preview arms one for
 * its print dialog, and the import sequence arms one for its preview. watchRunForScreenshot
 * instead polls the form during a run and grabs the window once.
 */
#include "shell/screenshots/ExportScreenshots.h"

#include "export/gui/FileProgressBar.h"
#include "export/gui/TfrmGeraArquivoTXT.h"
#include "export/gui/TfrmSequenciaImportacao.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <functional>

namespace sigfis::gui {
namespace {

// Window id 0 asks Qt for the whole desktop. Without a primary screen, nothing is saved.
void saveScreen(const QString& path)
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(path);
}

// Waits (polling, while `open` runs its modal loop) for a window that `find` accepts, lets it
// draw, runs `act` on it (which saves and closes it, or opens another dialog over it).
void whenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> act)
{
    // The timer has no parent and deletes itself once it stops. With 100 tries at 50 ms, it waits
    // about 5 seconds for the window.
    auto* poll = new QTimer;
    poll->setInterval(50);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, find, act] {
        QWidget* window = find();
        if (!window && ++*tries < 100)
            return;
        poll->stop();
        poll->deleteLater();
        if (!window)
            return; // never came: whoever opened it is left to time out on its own
        // The delay of 600 ms lets the window paint. Because the window is the callback's context,
        // the callback is dropped if the window is destroyed first.
        QTimer::singleShot(600, window, [window, act] { act(window); });
    });
    poll->start();
}

// Matches only when the active modal widget has type W, so a different dialog that happens to be
// modal is not taken.
template <typename W> std::function<QWidget*()> modalOf()
{
    return [] { return qobject_cast<W*>(QApplication::activeModalWidget()); };
}

std::function<void(QWidget*)> saveAndClose(const QString& path)
{
    return [path](QWidget* window) {
        saveScreen(path);
        window->close();
    };
}

} // namespace

void takeExportDialogScreenshots(TfrmGeraArquivoTXT& form, const QString& folder)
{
    const QDir out(folder);
    // Shows the first page, where the mandate date's calendar button sits.
    form.paginas->setCurrentIndex(0);

    // The calendar of the mandate date, as its button opens it.
    if (auto* calendar = form.findChild<QAction*>(QStringLiteral("calendarButton"))) {
        whenShown([] { return QApplication::activePopupWidget(); },
                  saveAndClose(out.filePath(QStringLiteral("07-calendar.png"))));
        // If the form has no such action, the calendar picture is skipped.
        calendar->trigger();
    }

    // The folder dialog.
    whenShown([] { return QApplication::activeModalWidget(); },
              saveAndClose(out.filePath(QStringLiteral("07-folder-dialog.png"))));
    form.escolherPasta();

    // The error report's preview with the tool tip of one of its buttons, then its print dialog.
    whenShown(modalOf<QPrintPreviewDialog>(), [out](QWidget* preview) {
        // Finds the button by the text Qt translates for its own preview dialog, so the match
        // holds under whatever translation is loaded. The tool tip is placed at the button's
        // bottom-left corner.
        const QString next = QCoreApplication::translate("QPrintPreviewDialog", "Next page");
        for (QToolBar* bar : preview->findChildren<QToolBar*>()) {
            for (QAction* action : bar->actions()) {
                if (action->text() != next)
                    continue;
                if (QWidget* button = bar->widgetForAction(action))
                    QToolTip::showText(button->mapToGlobal(button->rect().bottomLeft()),
                                       action->toolTip(), button);
            }
        }
        // Waits 400 ms so the tool tip is on screen before the grab.
        QTimer::singleShot(400, preview, [out, preview] {
            saveScreen(out.filePath(QStringLiteral("08-error-report-preview.png")));
            QToolTip::hideText();
            // This watcher is armed before Print is triggered, because the trigger runs the print
            // dialog modally. The preview closes only after that dialog has been saved and closed.
            whenShown(modalOf<QPrintDialog>(),
                      saveAndClose(out.filePath(QStringLiteral("08-print-dialog.png"))));
            const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
            for (QAction* action : preview->findChildren<QAction*>()) {
                if (action->text() == print) {
                    action->trigger();
                    break;
                }
            }
            preview->close();
        });
    });
    form.imprimirErros();

    // The import sequence, and its printed form at its second page.
    whenShown(modalOf<TfrmSequenciaImportacao>(), [out](QWidget* window) {
        // The cast is sound because modalOf has already checked the type.
        auto* listing = static_cast<TfrmSequenciaImportacao*>(window);
        listing->memo->setFocus();
        QTimer::singleShot(200, listing, [out, listing] {
            saveScreen(out.filePath(QStringLiteral("09-import-sequence.png")));
            whenShown(modalOf<QPrintPreviewDialog>(), [out](QWidget* preview) {
                const QString next =
                    QCoreApplication::translate("QPrintPreviewDialog", "Next page");
                for (QAction* action : preview->findChildren<QAction*>()) {
                    // Moves to the next page, so the second picture shows page 2.
                    if (action->text() == next) {
                        action->trigger();
                        break;
                    }
                }
                QTimer::singleShot(300, preview, [out, preview] {
                    saveScreen(out.filePath(QStringLiteral("09-import-sequence-page-2.png")));
                    preview->close();
                });
            });
            // The click returns once the preview has been saved and closed; only then is the
            // listing closed.
            listing->btImprimir->click();
            listing->close();
        });
    });
    form.btSequencia->click();
}

void watchRunForScreenshot(TfrmGeraArquivoTXT& form, QWidget& window, const QString& folder)
{
    // Parented to the form, so the timer goes away with the form even if neither condition is ever
    // met.
    auto* poll = new QTimer(&form);
    poll->setInterval(20);
    const QString path = QDir(folder).filePath(QStringLiteral("03-export-running.png"));
    QObject::connect(poll, &QTimer::timeout, &form, [poll, &form, &window, path] {
        // Grabs once, while a run is writing a file of 2048 rows or more. If the run ends (not
        // running and btGerar enabled) without that happening, the timer is dropped and no picture
        // is saved.
        if (form.isRunning() && form.pbArquivo->isBusy() && form.pbArquivo->rows() >= 2048) {
            window.grab().save(path);
            poll->deleteLater();
        } else if (!form.isRunning() && form.btGerar->isEnabled()) {
            poll->deleteLater();
        }
    });
    poll->start();
}

} // namespace sigfis::gui
