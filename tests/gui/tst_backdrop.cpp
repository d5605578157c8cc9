// Dialogs shown over the dimmed backdrop: the levels, the result handed back, nesting up to five,
// the windows the backdrop sits between, and a dialog that fails to show.

#include "frames/TFrmFundo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <stdexcept>

using namespace sigfis::gui;

namespace {

// What a dialog saw of the backdrops while it was on screen.
struct Seen {
    bool backdropVisible = false;
    int level = 0;
    QColor colour;
    QColor painted;
    qreal opacity = 0;
    QRect geometry;
    bool frameless = false;
    qint64 shownAfterMs = -1;
    int delayMs = 0;
    QWidget* owner = nullptr;        // the backdrop's parent window
    QWindow* backdropOver = nullptr; // the window the backdrop is kept above
    bool dialogOverBackdrop = false; // the dialog is kept above the backdrop
};

// A dialog that records the backdrops under it, optionally shows a nested one the same way,
// then ends itself with `result`.
class Probe : public QDialog {
public:
    Probe(int result, int nestedDepth, QList<Seen>* seen, QList<int>* nestedResults,
          QWidget* parent = nullptr)
        : QDialog(parent), result_(result), depth_(nestedDepth), seen_(seen),
          nestedResults_(nestedResults)
    {
        setProperty("tag", result * 10);
    }
    QElapsedTimer sinceCall;

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, [this] {
            Seen s;
            int top = 0;
            for (int i = 1; i <= TFrmFundo::kLevels; ++i) {
                if (TFrmFundo::atLevel(i))
                    top = i;
            }
            if (TFrmFundo* b = TFrmFundo::atLevel(top)) {
                s.backdropVisible = b->isVisible();
                s.level = top;
                s.colour = b->palette().color(QPalette::Window);
                s.painted = b->grab(QRect(0, 0, 4, 4)).toImage().pixelColor(1, 1);
                s.opacity = b->windowOpacity();
                s.geometry = b->geometry();
                s.frameless = b->windowFlags().testFlag(Qt::FramelessWindowHint);
                s.delayMs = b->delayMs();
                s.owner = b->parentWidget();
                s.backdropOver = b->windowHandle()->transientParent();
                s.dialogOverBackdrop = windowHandle()->transientParent() == b->windowHandle();
            }
            s.shownAfterMs = sinceCall.isValid() ? sinceCall.elapsed() : -1;
            seen_->append(s);
            if (depth_ > 0) {
                Probe nested(result_ + 1, depth_ - 1, seen_, nestedResults_, parentWidget());
                nested.sinceCall.start();
                nestedResults_->append(MOSTRA_COM_FUNDO(&nested));
            }
            done(result_);
        });
    }

private:
    int result_;
    int depth_;
    QList<Seen>* seen_;
    QList<int>* nestedResults_;
};

class Failing : public QDialog {
public:
    int exec() override { throw std::runtime_error("cannot show"); }
};

int levelsInUse()
{
    int n = 0;
    for (int i = 1; i <= TFrmFundo::kLevels; ++i)
        n += TFrmFundo::atLevel(i) ? 1 : 0;
    return n;
}

} // namespace

class TestBackdrop : public QObject {
    Q_OBJECT
private slots:
    void showsTheDialogOverADimmedBackdrop()
    {
        QList<Seen> seen;
        QList<int> nested;
        Probe form(7, 0, &seen, &nested);
        form.sinceCall.start();
        QCOMPARE(MOSTRA_COM_FUNDO(&form), 7);

        QCOMPARE(seen.size(), 1);
        const Seen& s = seen.first();
        QVERIFY(s.backdropVisible);
        QCOMPARE(s.level, 1);
        QCOMPARE(s.colour, QColor(83, 83, 83));
        QCOMPARE(s.colour.rgb() & 0xFFFFFF, QColor::fromRgb(5460819).rgb() & 0xFFFFFF);
        QCOMPARE(s.painted, QColor(83, 83, 83));
        QVERIFY(qAbs(s.opacity - 200.0 / 255.0) < 0.01);
        QVERIFY(s.frameless);
        QCOMPARE(s.geometry, QGuiApplication::primaryScreen()->availableGeometry());
        QVERIFY2(s.shownAfterMs >= 100, qPrintable(QString::number(s.shownAfterMs)));

        // The level is free again and the caller still has its dialog.
        QCOMPARE(levelsInUse(), 0);
        QCOMPARE(form.result(), 7);
    }

    void nestsFiveLevelsAndRefusesASixth()
    {
        QList<Seen> seen;
        QList<int> nested;
        // The outer dialog shows one inside itself, and so on: six asked for in all.
        Probe form(1, 5, &seen, &nested);
        QCOMPARE(MOSTRA_COM_FUNDO(&form), 1);

        QCOMPARE(seen.size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(seen[i].level, i + 1);
        // Levels 4 and 5 show their dialog sooner.
        QVERIFY(seen[1].shownAfterMs >= 100);
        QVERIFY(seen[3].shownAfterMs >= 50);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(seen[i].delayMs, i < 3 ? 100 : 50);
        // Results bubble back out; the sixth got 0 and was never shown.
        QCOMPARE(nested, (QList<int>{0, 5, 4, 3, 2}));
        QCOMPARE(levelsInUse(), 0);
    }

    // Under a window manager a window without an owner may be stacked anywhere: the backdrop
    // belongs to the window it dims and the dialog to its backdrop, at every level.
    void sitsBetweenItsWindowAndTheDialog()
    {
        QWidget main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QList<Seen> seen;
        QList<int> nested;
        Probe form(1, 1, &seen, &nested, &main);
        QCOMPARE(MOSTRA_COM_FUNDO(&form), 1);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].owner, &main);
        QCOMPARE(seen[0].backdropOver, main.windowHandle());
        QVERIFY(seen[0].dialogOverBackdrop);
        // The second level dims the first level's dialog.
        QCOMPARE(seen[1].owner, &form);
        QCOMPARE(seen[1].backdropOver, form.windowHandle());
        QVERIFY(seen[1].dialogOverBackdrop);
    }

    void aDialogThatFailsOnlyClosesItsBackdrop()
    {
        Failing form;
        QCOMPARE(MOSTRA_COM_FUNDO(&form), int(QDialog::Rejected));
        QCOMPARE(levelsInUse(), 0);
        QCOMPARE(MOSTRA_COM_FUNDO(nullptr), 0);
    }
};

QTEST_MAIN(TestBackdrop)
#include "tst_backdrop.moc"
