/*
 * Tests the code page 1252 conversion in both directions. Table cases decode bytes to text and
 * encode the text back to the same bytes, and all 256 byte values must survive a round trip.
 * Characters outside the code page encode as one replacement byte: "?" by default, or the one
 * passed in.
 */
#include "app/text/Cp1252.h"

#include <QtTest>

namespace cp1252 = sigfis::cp1252;

class TestCp1252 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodeAndEncode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("ARQ2011\\") << QStringLiteral("ARQ2011\\");
        QTest::newRow("latin letters")
            << QByteArray("A\xE7\xE3o \xC9") << QStringLiteral(u"Ação É");
        QTest::newRow("euro and quotes")
            << QByteArray("\x80 \x93x\x94 \x96") << QStringLiteral(u"€ “x” –");
        QTest::newRow("the other high letters")
            << QByteArray("\x8A\x8C\x8E\x9A\x9C\x9E\x9F\x83") << QStringLiteral(u"ŠŒŽšœžŸƒ");
        // The five bytes that have no letter map to the control characters with the same number,
        // which is what lets every byte round-trip.
        QTest::newRow("bytes without a letter keep their number")
            << QByteArray("\x81\x8D\x8F\x90\x9D")
            << QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D");
    }
    void decodeAndEncode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(cp1252::decode(bytes), text);
        QCOMPARE(cp1252::encode(text), bytes);
    }

    void everyByteSurvivesARoundTrip()
    {
        QByteArray all;
        // Every byte value from 0 to 255 is appended, including the five with no letter.
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(cp1252::encode(cp1252::decode(all)), all);
    }

    void charactersOutsideTheCodePage()
    {
        QCOMPARE(cp1252::encode(QStringLiteral(u"a→b")), QByteArray("a?b"));
        // One replacement for a character written as two UTF-16 units.
        QCOMPARE(cp1252::encode(QStringLiteral(u"x😀y")), QByteArray("x?y"));
        // The second argument replaces the default "?"; U+0100 has no byte in the code page.
        QCOMPARE(cp1252::encode(QStringLiteral(u"Ā"), '_'), QByteArray("_"));
        QVERIFY(cp1252::canEncode(U'€'));
        QVERIFY(!cp1252::canEncode(U'\u0100'));
    }
};

QTEST_GUILESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
