/*
 * Checks the text helpers that measure and cut strings by their length in code page 949 bytes, and
 * the reader that turns the start of a text into a number. Qt Test calls a slot named with _data
 * first and then runs its partner once per row, handing the columns over through QFETCH; the other
 * slots check fixed cases directly. No state passes between the slots, so they can run alone or in
 * any order.
 */
#include "platform/RuntimeError.h"
#include "platform/Cp949.h"
#include "store/TextHelpers.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace store;

class TextHelpersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ansiLen_data();
    void ansiLen();
    void byteBoundary();
    void ansiLeft_data();
    void ansiLeft();
    void repeatText();
    void overflowRaisesError6();
    void val_data();
    void val();
};

void TextHelpersTest::ansiLen_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<int>("bytes");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("ascii") << u"ABC"_s << 3;
    QTest::newRow("hangul") << u"가나"_s << 4;
    // One byte for the letter, two for the syllable and one for the blank: 1 + 2 + 1 = 4.
    QTest::newRow("mixed") << u"A가 "_s << 4;
    // 똠 lies outside KS X 1001's 2,350 syllables but inside code page 949's extension.
    QTest::newRow("extended syllable") << u"똠방각하"_s << 8;
}

void TextHelpersTest::ansiLen()
{
    QFETCH(QString, s);
    QFETCH(int, bytes);
    QCOMPARE(platform::ansiLen(s), bytes);
}

void TextHelpersTest::byteBoundary()
{
    const QString s = u"A가나"_s;
    // In bytes the text is one for A, two for 가 and two for 나. A 0 means a one-byte character or a
    // position outside the text, 1 the first half of a syllable, 2 its second half; so position 4
    // gives 1, and position 6, past the five bytes, gives 0.
    const int expected[] = {0, 1, 2, 1, 2, 0};
    for (int n = 1; n <= 6; ++n)
        QCOMPARE(platform::byteBoundary(s, qint16(n)), expected[n - 1]);
    QCOMPARE(platform::byteBoundary(s, 0), 0);
    QCOMPARE(platform::byteBoundary(s, -3), 0);
    QCOMPARE(platform::byteBoundary(u"똠A"_s, 2), 2);
}

void TextHelpersTest::ansiLeft_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    // Byte 3 is the first half of 나, which the cut replaces with a blank so that the result still
    // has three bytes.
    QTest::newRow("cut in hangul") << u"가나다"_s << 3 << u"가 "_s;
    QTest::newRow("on boundary") << u"가나다"_s << 4 << u"가나"_s;
    QTest::newRow("ascii then half") << u"AB가"_s << 3 << u"AB "_s;
    QTest::newRow("single half") << u"가"_s << 1 << u" "_s;
    QTest::newRow("ascii") << u"ABCD"_s << 2 << u"AB"_s;
    QTest::newRow("exact length keeps blanks") << u"가나  "_s << 6 << u"가나  "_s;
    QTest::newRow("longer n") << u"가나"_s << 9 << u"가나"_s;
    QTest::newRow("zero") << u"가나"_s << 0 << QString();
    QTest::newRow("negative") << u"ABC"_s << -1 << QString();
    QTest::newRow("extended syllable") << u"똠똠"_s << 3 << u"똠 "_s;
}

void TextHelpersTest::ansiLeft()
{
    QFETCH(QString, s);
    QFETCH(int, n);
    QFETCH(QString, expected);
    const QString r = platform::ansiLeft(s, qint16(n));
    QCOMPARE(r, expected);
    // The exact byte length holds only for a real cut: a larger n returns the text unpadded, and
    // zero or less returns an empty one.
    if (n > 0 && n < platform::ansiLen(s))
        QCOMPARE(platform::ansiLen(r), n);
}

void TextHelpersTest::repeatText()
{
    QCOMPARE(store::repeatText(u"-"_s, 98), QString(98, u'-'));
    QCOMPARE(store::repeatText(u"ab"_s, 0), QString());
    QCOMPARE(store::repeatText(u"ab"_s, -1), QString());
    QCOMPARE(store::repeatText(QString(), 5), QString());
}

void TextHelpersTest::overflowRaisesError6()
{
    try {
        // 20000 syllables would fit a signed 16-bit count, but their 40000 bytes exceed 32767, so
        // the limit is on bytes.
        store::repeatText(u"가"_s, 20000);
        QFAIL("no overflow");
    } catch (const platform::RuntimeError &e) {
        QCOMPARE(e.number(), platform::err::Overflow);
    }
    QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, platform::ansiLen(QString(40000, u'x')));
}

void TextHelpersTest::val_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<double>("v");
    QTest::newRow("blank padded") << u"   42"_s << 42.0;
    QTest::newRow("inner blanks") << u" 1 2 3"_s << 123.0;
    QTest::newRow("decimal") << u"-3.5kg"_s << -3.5;
    QTest::newRow("none") << u"abc"_s << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("exponent") << u"1E3"_s << 1000.0;
    // D works as an exponent letter like E: 25 times 10 to the power -1 is 2.5.
    QTest::newRow("exponent with sign") << u"25d-1"_s << 2.5;
    QTest::newRow("letter without exponent digits") << u"12E"_s << 12.0;
    QTest::newRow("hexadecimal") << u"&H1F"_s << 31.0;
    // Read as a signed 16-bit value: 65535 - 65536 = -1.
    QTest::newRow("hexadecimal fills 16 bits") << u"&HFFFF"_s << -1.0;
    QTest::newRow("octal") << u"&O17"_s << 15.0;
    QTest::newRow("ampersand alone") << u"&"_s << 0.0;
    QTest::newRow("blanks before ampersand") << u"  &H10"_s << 16.0;
    QTest::newRow("sign then ampersand") << u"-&H1F"_s << 0.0;
    // Around the short reading of whole numbers: what ends it, and what hands over to the full one.
    QTest::newRow("blanks after the sign") << u" - 5"_s << -5.0;
    QTest::newRow("plus sign") << u"+7"_s << 7.0;
    QTest::newRow("sign alone") << u"-"_s << 0.0;
    QTest::newRow("tab and line ends inside") << u"\t1\r\n2"_s << 12.0;
    QTest::newRow("decimal point after a blank") << u"12 .5"_s << 12.5;
    QTest::newRow("exponent after a blank") << u"12 E3"_s << 12000.0;
    QTest::newRow("fifteen digits") << u"123456789012345"_s << 123456789012345.0;
    // Beyond 2^53 a double cannot hold every whole number, and QCOMPARE allows doubles a small
    // relative difference, so this row checks the magnitude and not the last digits.
    QTest::newRow("nineteen digits") << u"1234567890123456789"_s << 1234567890123456789.0;
    QTest::newRow("second sign ends it") << u"12-3"_s << 12.0;
    QTest::newRow("Hangul ends it") << u"12가"_s << 12.0;
    QTest::newRow("full-width digits are no digits") << u"１２"_s << 0.0;
}

void TextHelpersTest::val()
{
    QFETCH(QString, s);
    QFETCH(double, v);
    QCOMPARE(store::val(s), v);
    QCOMPARE(valOfUtf8(s.toUtf8()), v); // as the finds read the file's bytes
}

QTEST_GUILESS_MAIN(TextHelpersTest)
#include "TextHelpersTest.moc"
