// The wait window: shown around a long operation with its text and bar, gone afterwards, also
// when the operation fails; and behind the preview while the error log is printed.

#include "ExportFixture.h"
#include "app/AppError.h"
#include "export/gui/TfrmGeraArquivoTXT.h"
#include "frames/Tfrmaguarde.h"
#include "frames/UserDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace sigfis;
using namespace sigfis::gui;

namespace {

// Only top-level windows are searched, and qobject_cast drops every one that is not a wait window.
QList<Tfrmaguarde*> waitWindows()
{
    QList<Tfrmaguarde*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Tfrmaguarde*>(widget))
            found.append(window);
    }
    return found;
}

// What the user sees of the wait window at one moment.
struct Seen {
    int windows = 0;
    bool visible = false;
    QString text;
    bool hasBar = false;
    bool frameless = false;
    double opacity = 1;
    QWidget* owner = nullptr;

    // The fields stay at their defaults unless exactly one wait window exists, so zero or several
    // windows fail the window count in checkShown.
    static Seen now()
    {
        Seen seen;
        const QList<Tfrmaguarde*> windows = waitWindows();
        seen.windows = int(windows.size());
        if (windows.size() == 1) {
            const Tfrmaguarde* window = windows.first();
            seen.visible = window->isVisible();
            seen.text = window->lbAguarde->text();
            seen.hasBar = window->pbAguarde->isVisible();
            seen.frameless = window->windowFlags().testFlag(Qt::FramelessWindowHint);
            seen.opacity = window->windowOpacity();
            seen.owner = window->parentWidget();
        }
        return seen;
    }
};

void checkShown(const Seen& seen)
{
    QCOMPARE(seen.windows, 1);
    QVERIFY(seen.visible);
    QCOMPARE(seen.text, QStringLiteral("Aguarde..."));
    QVERIFY(seen.hasBar);
    QVERIFY(seen.frameless);
    // The window must be see-through but still mostly opaque, with opacity strictly between 0.5
    // and 1.
    QVERIFY2(seen.opacity > 0.5 && seen.opacity < 1, qPrintable(QString::number(seen.opacity)));
}

} // namespace

class TestWaitWindow : public QObject {
    Q_OBJECT

private slots:
    void shownAroundTheOperation_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::newRow("ends") << false;
        QTest::newRow("throws") << true;
    }

    void shownAroundTheOperation()
    {
        QFETCH(bool, throws);
        QWidget owner;
        owner.resize(400, 300);
        owner.show();
        QCOMPARE(waitWindows().size(), 0);

        Seen during;
        bool failed = false;
        try {
            // The scope shows the window for its lifetime. When AppError is thrown, unwinding
            // destroys it before the catch runs.
            const WaitWindowScope wait(&owner);
            during = Seen::now();
            if (throws)
                throw AppError(QStringLiteral("falhou"));
        } catch (const AppError&) {
            failed = true;
        }
        QCOMPARE(failed, throws);
        checkShown(during);
        QCOMPARE(during.owner, &owner);
        // Pending events are processed before counting, so a window removed through the event loop
        // is no longer found.
        QCoreApplication::processEvents();
        QCOMPARE(waitWindows().size(), 0);
    }

    void progressShowsSteps()
    {
        // A scope made without an owner still creates a window.
        const WaitWindowScope wait;
        QVERIFY(wait.window());
        // A maximum of 0 makes the progress bar a busy indicator. setProgress(3, 10) turns it into
        // a bar at 3 of 10.
        QCOMPARE(wait.window()->pbAguarde->maximum(), 0); // no known end yet
        wait.window()->setProgress(3, 10);
        QCOMPARE(wait.window()->pbAguarde->maximum(), 10);
        QCOMPARE(wait.window()->pbAguarde->value(), 3);
    }

    // "Imprimir" of the error log: the wait window is up while the preview is open and gone
    // when it closes, also when reading the installation record fails.
    void printingTheErrorLog_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("preview") << false;
        QTest::newRow("database error") << true;
    }

    // The failing row drops CADCLI after the form is shown, so reading the installation record
    // fails when printing starts.
    void printingTheErrorLog()
    {
        QFETCH(bool, fails);
        test::ExportFixture fx;
        QTemporaryDir work;
        QList<UserMessage> messages;
        UserDialogs::setMessageHandler([&](QWidget*, const UserMessage& m) { messages << m; });
        ExportFormContext context;
        context.connection = &fx.db().connection();
        context.parametersFile = work.filePath(QStringLiteral("TCERJPARAM.INI"));
        context.refbasFolder = fx.refbasFolder();
        context.errorLogPath = work.filePath(QStringLiteral("LOG_ERROS.XML"));
        context.settingsFile = work.filePath(QStringLiteral("vesk.ini"));
        TfrmGeraArquivoTXT form(context);
        form.show();
        if (fails)
            fx.db().run({QStringLiteral("DROP TABLE CADCLI")});

        // The preview is modal: look at the screen from a timer while it is open, then close it.
        Seen behindPreview;
        bool previewSeen = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, [&] {
            if (auto* preview =
                    qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
                previewSeen = true;
                behindPreview = Seen::now();
                preview->reject();
            }
        });
        poll.start();
        QTimer guard;
        guard.setSingleShot(true);
        // If the preview never closes, qFatal ends the run after 60 seconds instead of hanging.
        connect(&guard, &QTimer::timeout, [] { qFatal("the preview did not close"); });
        guard.start(60000);
        // The button is enabled by hand so the click reaches its slot.
        form.btImprimir->setEnabled(true);
        form.btImprimir->click();
        poll.stop();
        // The handler captures the local message list by reference, so it is removed before any
        // check can leave the test early.
        UserDialogs::setMessageHandler({});

        // In the failing case no preview opens and a single error message is shown instead.
        QCOMPARE(previewSeen, !fails);
        if (!fails)
            checkShown(behindPreview);
        QCOMPARE(messages.size(), fails ? 1 : 0);
        if (fails)
            QCOMPARE(int(messages.first().icon), int(UserMessage::Icon::Error));
        QCoreApplication::processEvents();
        QCOMPARE(waitWindows().size(), 0);
    }
};

QTEST_MAIN(TestWaitWindow)
#include "tst_waitwindow.moc"
