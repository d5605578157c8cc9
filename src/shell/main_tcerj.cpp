/*
 * Starts the export program. It parses its options, connects the data module and then takes one of
 * four paths. --reports-pdf writes the annex and inventory PDFs and quits without a window.
 * --screenshot drives an export run and photographs it. A --NAME-screenshot option hands the
 * window to one picture routine. With none of these, the main window is shown for the user. Some
 * steps must come in order: stop signals are installed before any thread starts, the Qt platform
 * is chosen before QApplication exists, and the database is connected before the window is built.
 */
#include "app/AppError.h"
#include "app/DatabaseErrors.h"
#include "app/Tdm.h"
#include "app/UserRegistry.h"
#include "export/gui/TfrmGeraArquivoTXT.h"
#include "frames/Portuguese.h"
#include "frames/StopRequests.h"
#include "frames/UserDialogs.h"
#include "reports/models/ReportContext.h"
#include "shell/TFrmPrincipalRJ.h"
#include "shell/screenshots/AccountScreenshots.h"
#include "shell/screenshots/AnnexScreenshots.h"
#include "shell/screenshots/ExportScreenshots.h"
#include "shell/screenshots/InventoryScreenshots.h"
#include "shell/screenshots/MappingScreenshots.h"
#include "shell/screenshots/RegisterScreenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <vector>

using namespace sigfis;

namespace {

// --screenshot DIR: saves pictures of the main window, of the export form after a run, of
// its error page and of a dialog over its backdrop, then quits. For looking at the program without
// a desktop.
void takeScreenshots(gui::TFrmPrincipalRJ& window, const QString& folder, const QString& month,
                     const QString& entity, const QString& out)
{
    // The pictures follow a fixed sequence. The main window is saved first, then the export form
    // is opened and given the chosen month, entity and output folder, and then a run is started.
    // The rest of the pictures are taken when runEnded fires.
    QDir().mkpath(folder);
    auto save = [folder](QWidget* w, const QString& name) {
        w->grab().save(QDir(folder).filePath(name));
    };
    // Each processEvents lets pending layout and paint events finish, so the grab captures the new
    // state and not the previous one.
    QApplication::processEvents();
    save(&window, QStringLiteral("01-main-window.png"));
    window.gerarArquivos();
    QApplication::processEvents();
    gui::TfrmGeraArquivoTXT* form = window.exportForm();
    // Exit status 1 means the export form never appeared in the MDI area.
    if (!form) {
        QApplication::exit(1);
        return;
    }
    save(&window, QStringLiteral("02-export-form.png"));
    if (!month.isEmpty())
        form->cbMes->setCurrentIndex(form->cbMes->findText(month, Qt::MatchStartsWith));
    if (!entity.isEmpty()) {
        form->edEntidade->setText(entity);
        // The text is set in code, so the handler that runs when the user leaves the box is called
        // directly to process the entity.
        form->entidadeExit();
    }
    if (!out.isEmpty())
        form->edCaminho->setText(QDir(out).absolutePath() + QLatin1Char('/'));
    QObject::connect(
        form, &gui::TfrmGeraArquivoTXT::runEnded, &window, [&window, form, save, folder] {
            form->paginas->setCurrentIndex(0);
            QApplication::processEvents();
            save(&window, QStringLiteral("03-export-after-run.png"));
            form->paginas->setTabVisible(1, true);
            form->paginas->setCurrentIndex(1);
            QApplication::processEvents();
            save(&window, QStringLiteral("04-error-log.png"));
            // alternarSql is called twice, so the form is back on its normal view after the SQL
            // picture is taken.
            form->alternarSql();
            QApplication::processEvents();
            save(&window, QStringLiteral("05-sql.png"));
            form->alternarSql();
            gui::takeExportDialogScreenshots(*form, folder);
            // A dialog over its dimmed backdrop, as the whole screen shows it.
            QTimer::singleShot(600, &window, [&window, folder] {
                if (QScreen* screen = window.screen())
                    screen->grabWindow(0).save(
                        QDir(folder).filePath(QStringLiteral("06-dialog-over-backdrop.png")));
                if (QWidget* dialog = QApplication::activeModalWidget())
                    dialog->close();
            });
            window.caminhoEditor();
            QApplication::quit();
        });
    gui::watchRunForScreenshot(*form, window, folder);
    // Exit status 2 means gerarArquivos did not leave a run in progress, so runEnded would never
    // come.
    form->gerarArquivos();
    if (!form->isRunning())
        QApplication::exit(2);
}

// No screen to show windows on: no platform asked for and, on X11 or Wayland, no display.
bool noDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // A platform named in QT_QPA_PLATFORM counts as a display even when the other two variables
    // are empty.
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
           qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

// Nobody is there to close a message box: each message goes to stderr instead, and a folder
// choice is cancelled.
void answerDialogsOnStderr()
{
    // Line endings are normalised with CRLF first, so "a\r\nb\rc" becomes "a\nb\nc". Handling the
    // lone CR first would turn each CRLF into two newlines.
    gui::UserDialogs::setMessageHandler([](QWidget*, const UserMessage& message) {
        QString text = message.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        const QByteArray line = (message.title + QStringLiteral(": ") + text + u'\n').toUtf8();
        fwrite(line.constData(), 1, size_t(line.size()), stderr);
        fflush(stderr);
    });
    // An empty folder name stands for a cancelled choice.
    gui::UserDialogs::setFolderHandler(
        [](QWidget*, const QString&, const QString&) { return QString(); });
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread starts: SIGINT and SIGTERM interrupt a running export, then quit.
    gui::quitOnStopSignals();
    // Without a display the runs that write files and quit still work, on the offscreen
    // platform; the desktop itself cannot (checked once the options are known).
    const bool headless = noDisplay();
    // The platform has to be chosen before QApplication is constructed, because QApplication reads
    // QT_QPA_PLATFORM when it starts.
    if (headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gui::installPortuguese(app);
    QApplication::setApplicationName(QStringLiteral(u"TCE-RJ [versão 2011]"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("The suite's settings file (default: vesk.ini beside tcerj)."),
        QStringLiteral("FILE"));
    const QCommandLineOption registryFile(
        QStringLiteral("registry"),
        QStringLiteral("The file that stands for the user's registry key."),
        QStringLiteral("FILE"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save screenshots into DIR and quit."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption month(
        QStringLiteral("month"), QStringLiteral("Month chosen before the screenshot run (01-12)."),
        QStringLiteral("MM"));
    const QCommandLineOption entity(QStringLiteral("entity"),
                                    QStringLiteral("Entity chosen before the screenshot run."),
                                    QStringLiteral("N"));
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("Output folder of the screenshot run."),
                                 QStringLiteral("DIR"));
    const QCommandLineOption reportsPdf(
        QStringLiteral("reports-pdf"),
        QStringLiteral(
            "Write the PDF of every annex report (--month, --entity) into DIR and quit."),
        QStringLiteral("DIR"));
    parser.addOptions({settings, registryFile, screenshot, month, entity, out, reportsPdf});
    // Picture runs of one group of windows each: --NAME-screenshot DIR saves the pictures into
    // DIR and quits. For looking at the program without a desktop.
    struct PictureRun {
        QCommandLineOption option;
        std::function<void(gui::TFrmPrincipalRJ&, Tdm&, const QString& folder)> take;
    };
    // Builds an option named "NAME-screenshot" with its help text. "mapping" gives
    // --mapping-screenshot, described as "Save screenshots of the mapping windows into DIR and
    // quit."
    auto pictureRun = [](const char* name, const char* what, auto take) {
        return PictureRun{
            QCommandLineOption(QString::fromLatin1(name) + QStringLiteral("-screenshot"),
                               QStringLiteral("Save screenshots of ") + QString::fromLatin1(what) +
                                   QStringLiteral(" into DIR and quit."),
                               QStringLiteral("DIR")),
            take};
    };
    const std::vector<PictureRun> pictureRuns = {
        pictureRun("mapping", "the mapping windows",
                   [](gui::TFrmPrincipalRJ& w, Tdm&, const QString& folder) {
                       gui::takeMappingScreenshots(w, folder);
                   }),
        pictureRun("accounts", "the chart mapping and the spreadsheet tool",
                   [](gui::TFrmPrincipalRJ& w, Tdm&, const QString& folder) {
                       gui::takeAccountScreenshots(w, folder);
                   }),
        pictureRun("annex", "the annex list and its reports",
                   [](gui::TFrmPrincipalRJ& w, Tdm& dm, const QString& folder) {
                       gui::takeAnnexScreenshots(w, dm.Conexao(), folder);
                   }),
        pictureRun("register", "the register, dispatch dates and searches",
                   [](gui::TFrmPrincipalRJ& w, Tdm& dm, const QString& folder) {
                       gui::takeRegisterScreenshots(w, dm.Conexao(), folder);
                   }),
        pictureRun("inventory", "the asset and stock report windows",
                   [](gui::TFrmPrincipalRJ& w, Tdm& dm, const QString& folder) {
                       gui::takeInventoryScreenshots(w, dm.Conexao(), folder);
                   }),
    };
    // Every picture option is added before process(), which exits on its own for --help and for
    // unknown options.
    for (const PictureRun& run : pictureRuns)
        parser.addOption(run.option);
    parser.process(app);

    app.setStyleSheet(gui::focusColourStyleSheet());

    const PictureRun* picturing = nullptr;
    // The loop does not stop at the first match, so when several picture options are given, the
    // last one in the list wins.
    for (const PictureRun& run : pictureRuns) {
        if (parser.isSet(run.option))
            picturing = &run;
    }
    // A run that does its job and quits, or one on a platform that shows nothing, never waits
    // on a dialog: a message that ends the program ends it with a non-zero status.
    const bool quitsByItself = parser.isSet(reportsPdf) || parser.isSet(screenshot) || picturing;
    const QString platform = QGuiApplication::platformName();
    // A headless session can only do the runs that quit by themselves. The interactive desktop
    // stops here with status 1.
    if (headless && !quitsByItself) {
        fputs(QStringLiteral(u"O TCE-RJ precisa de uma tela: não há DISPLAY nem "
                             u"WAYLAND_DISPLAY nesta sessão.\n")
                  .toUtf8()
                  .constData(),
              stderr);
        return 1;
    }
    // Messages also go to stderr when the user chose the offscreen or minimal platform explicitly,
    // since those platforms show no box either.
    if (quitsByItself || platform == u"offscreen" || platform == u"minimal")
        answerDialogsOnStderr();

    // The data module first: without the year's database the program ends here.
    PathContext context;
    // Without --settings, defaultSettingsFile() is used.
    context.settingsFile = parser.isSet(settings) ? parser.value(settings) : defaultSettingsFile();
    Tdm dm(context);
    try {
        // connect() either returns a message that ends the program or throws AppError. Both paths
        // show the text and exit with status 1 before any window exists.
        if (auto ending = dm.connect()) {
            gui::UserDialogs::showMessage(nullptr, *ending);
            return 1;
        }
    } catch (const AppError& error) {
        gui::UserDialogs::showMessage(
            nullptr, gui::attentionMessage(UserMessage::Icon::Error, userErrorText(error)));
        return 1;
    }

    // The PDF block below declares its own "context", so this alias keeps the path context
    // reachable inside that block.
    const PathContext& pathContext = context;
    if (parser.isSet(reportsPdf)) {
        try {
            const ReportContext context =
                reportContextFor(currentYear(dm.Conexao()),
                                 parser.isSet(month) ? parser.value(month) : QStringLiteral("03"),
                                 parser.isSet(entity) ? parser.value(entity).toInt() : 0);
            gui::writeAnnexReportPdfs(dm.Conexao(), context, parser.value(reportsPdf));
            gui::writeInventoryReportPdfs(dm.Conexao(), context, parser.value(reportsPdf),
                                          DEVOLVE_CAMINHO(QStringLiteral("D"), pathContext));
        } catch (const AppError& error) {
            qCritical("%s", userErrorText(error).toUtf8().constData());
            return 1;
        }
        // The PDF run finishes here without ever building the main window or the user registry.
        return 0;
    }

    const FileUserRegistry registry(parser.isSet(registryFile) ? parser.value(registryFile)
                                                               : FileUserRegistry::defaultPath());
    gui::TFrmPrincipalRJ window(dm, registry);
    window.resize(1280, 860);
    // The picture runs keep the 1280×860 size, so every picture has the same dimensions. The
    // normal run fills the screen.
    if (parser.isSet(screenshot) || picturing)
        window.show();
    else
        window.showMaximized();
    try {
        // A ProgramEndingError from setup ends the program with status 1. Other failures are
        // reported inside FormShow itself, and the window stays open.
        window.FormShow();
    } catch (const ProgramEndingError& error) {
        gui::UserDialogs::showMessage(nullptr, error.userMessage());
        return 1;
    }
    if (parser.isSet(screenshot)) {
        const QString folder = parser.value(screenshot);
        const QString chosenMonth = parser.value(month);
        const QString chosenEntity = parser.value(entity);
        const QString outFolder = parser.value(out);
        // The 200 ms delay lets the event loop start and paint the window before the first grab.
        QTimer::singleShot(200, &window, [=, &window] {
            takeScreenshots(window, folder, chosenMonth, chosenEntity, outFolder);
        });
    }
    if (picturing) {
        const QString folder = parser.value(picturing->option);
        // picturing points into pictureRuns, which lives until main returns after exec, so the
        // pointer is still valid when the timer fires.
        QTimer::singleShot(200, &window, [picturing, folder, &window, &dm] {
            picturing->take(window, dm, folder);
            QApplication::quit();
        });
    }
    return app.exec();
}
