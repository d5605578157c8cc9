// The program speaks Portuguese on any machine: Qt's dialogs, the print preview and the calendar
// under the C locale.

#include "frames/Portuguese.h"

#include <QCalendarWidget>
#include <QFileDialog>
#include <QLocale>
#include <QtTest>

using namespace sigfis::gui;

class TestPortuguese : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other tests. The C locale is set first, so the pt_BR checks below can
    // only pass through installPortuguese.
    void initTestCase()
    {
        // The machine's own locale says nothing about the program's language.
        QLocale::setDefault(QLocale::c());
        // The message names the translation package the call depends on.
        QVERIFY2(installPortuguese(*qApp), "Qt's Portuguese translation (qt6-translations-l10n)");
    }

    // Each row gives a Qt translation context, which is a class name, and its English source text.
    void qtTextsArePortuguese_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::newRow("folder dialog, look in") << "QFileDialog"
                                                << "Look in:";
        QTest::newRow("folder dialog, choose") << "QFileDialog"
                                               << "&Choose";
        QTest::newRow("folder dialog, cancel") << "QPlatformTheme"
                                               << "Cancel";
        QTest::newRow("print dialog") << "QPrintDialog"
                                      << "Print";
        QTest::newRow("preview, fit width") << "QPrintPreviewDialog"
                                            << "Fit width";
        QTest::newRow("preview, next page") << "QPrintPreviewDialog"
                                            << "Next page";
    }

    void qtTextsArePortuguese()
    {
        QFETCH(QString, context);
        QFETCH(QString, english);
        // translate returns the source text when no translation is loaded, so an equal result
        // means the text is still English.
        const QString shown = QCoreApplication::translate(context.toLatin1(), english.toLatin1());
        QVERIFY2(!shown.isEmpty() && shown != english, qPrintable(shown));
    }

    void datesAndNumbersArePortuguese()
    {
        QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
        // pt_BR groups thousands with a dot and uses a comma for decimals: 15182 becomes "15.182"
        // and 1.5 becomes "1,5".
        QCOMPARE(QLocale().toString(15182), QStringLiteral("15.182"));
        QCOMPARE(QLocale().toString(1.5, 'f', 1), QStringLiteral("1,5"));
        QCalendarWidget calendar;
        calendar.setSelectedDate(QDate(2011, 3, 1));
        QCOMPARE(calendar.locale().monthName(3), QStringLiteral(u"março"));
        // The calendar takes its first day of the week from the default locale, and it is Sunday
        // for pt_BR.
        QCOMPARE(calendar.firstDayOfWeek(), Qt::Sunday);
    }
};

QTEST_MAIN(TestPortuguese)
#include "tst_portuguese.moc"
