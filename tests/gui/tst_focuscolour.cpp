// The box with the focus is light green, in any window, only where the user types.

#include "shell/TFrmPrincipalRJ.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace sigfis::gui;

namespace {

// The colour inside the box, away from its frame and text.
QColor inside(QWidget* box)
{
    // The grab renders the box as it is now drawn, and the sample is taken at the horizontal
    // middle, eight pixels above the bottom edge. With the 40-pixel minimum height set below, that
    // is row 32, clear of the frame and of the text at the top.
    const QImage image = box->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() - 8);
}

} // namespace

class TestFocusColour : public QObject {
    Q_OBJECT
private slots:
    // Each kind names the widget ("line" or "text") with optional "read-only" and "tag99" markers,
    // and green is whether focus must turn its inside the focus colour.
    void onlyBoxesTheUserTypesIn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("green");
        QTest::newRow("typed line") << "line" << true;
        QTest::newRow("typed text") << "text" << true;
        QTest::newRow("read-only line") << "line read-only" << false;
        QTest::newRow("read-only text") << "text read-only" << false;
        QTest::newRow("tag 99") << "line tag99" << false;
    }

    void onlyBoxesTheUserTypesIn()
    {
        QFETCH(QString, kind);
        QFETCH(bool, green);
        // The style sheet goes on the whole application before the widgets are built, and it is
        // cleared at the end so the next row starts without it.
        qApp->setStyleSheet(focusColourStyleSheet());
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // This second line edit takes the focus first, so the box can be sampled unfocused and
        // then again once it has the focus.
        auto* other = new QLineEdit(&window);
        layout->addWidget(other);
        QWidget* box = nullptr;
        if (kind.startsWith(QLatin1String("line"))) {
            auto* line = new QLineEdit(&window);
            line->setReadOnly(kind.contains(QLatin1String("read-only")));
            box = line;
        } else {
            auto* text = new QPlainTextEdit(&window);
            text->setReadOnly(kind.contains(QLatin1String("read-only")));
            box = text;
        }
        if (kind.contains(QLatin1String("tag99")))
            box->setProperty("tag", 99);
        // The height keeps the sample point eight pixels from the bottom inside the box.
        box->setMinimumHeight(40);
        layout->addWidget(box);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Focus reaches a widget only in the active window, so the window is activated first and
        // hasFocus is polled with QTRY.
        window.activateWindow();

        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        const QColor unfocused = inside(box);
        // The unfocused colour must differ from the focus colour, or the comparison after focusing
        // would prove nothing.
        QVERIFY(unfocused != QColor(192, 220, 192));
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(inside(box) == QColor(192, 220, 192), green);
        // A box that must not turn green must also not change at all between the two samples.
        if (!green)
            QCOMPARE(inside(box), unfocused);
        qApp->setStyleSheet(QString());
    }
};

QTEST_MAIN(TestFocusColour)
#include "tst_focuscolour.moc"
