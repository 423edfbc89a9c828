// The transfer buffer's bounds and the field codecs, as tables of cases.
#include "Errors.h"
#include "Hex.h"
#include "link/XferBuf.h"
#include "platform/RuntimeError.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace scalelink;
using testsupport::errorOf;
using testsupport::hex;

namespace {
// Puts raw bytes into the buffer without going through the functions under test. The caller keeps
// pos and the length within 0 to 3072.
void load(qint16 pos, const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        XferBuf[size_t(pos + i)] = quint8(bytes[i]);
}

} // namespace

// Failures are compared by number through errorOf, where 0 means that none was raised: 9 for a
// position outside the buffer, 6 for an overflow and 5 for an unknown line mode. The slots share
// their names with the functions they test, hence the scalelink:: in the calls.
class XferBufTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row too. The fill makes untouched bytes recognizable as EE and keeps
    // one row from seeing what another left behind.
    void init() { XferBuf.fill(0xEE); }

    void putByte_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("error");
        QTest::newRow("first") << 0 << 0;
        // Position 3072 is valid, so the buffer holds 3073 bytes. The returned next position is
        // then 3073, which is itself already out of range.
        QTest::newRow("last 3072") << 3072 << 0;
        QTest::newRow("past the end 3073") << 3073 << 9;
        QTest::newRow("before the start -1") << -1 << 9;
        QTest::newRow("far out 32767") << 32767 << 9;
    }
    void putByte()
    {
        QFETCH(int, pos);
        QFETCH(int, error);
        qint16 next = 0;
        // Assigned inside the lambda because errorOf hands back just the error number; next keeps
        // its 0 if the call fails.
        QCOMPARE(errorOf([&] { next = scalelink::putByte(qint16(pos), 0x42); }), error);
        if (error == 0) {
            QCOMPARE(next, qint16(pos + 1));
            QCOMPARE(XferBuf[size_t(pos)], quint8(0x42));
        }
    }

    void putLineMode_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("bytes"); // at pos and pos + 1 afterwards
        QTest::addColumn<int>("error");
        QTest::newRow("mode 0 -> 0D 0F") << 10 << 0 << hex("0D0F") << 0;
        QTest::newRow("mode 1 -> 0D 06") << 10 << 1 << hex("0D06") << 0;
        // 3071 is the last position with room for a marker, which takes 3071 and 3072.
        QTest::newRow("mode 2 -> 0D 05") << 3071 << 2 << hex("0D05") << 0;
        // An unknown mode is refused instead of leaving two stray bytes in the record.
        QTest::newRow("mode 3 refused") << 10 << 3 << hex("EEEE") << 5;
        QTest::newRow("mode -1 refused") << 10 << -1 << hex("EEEE") << 5;
        // Half a marker is never written at the end of the buffer.
        QTest::newRow("3072 out of range") << 3072 << 0 << QByteArray() << 9;
    }
    void putLineMode()
    {
        QFETCH(int, pos);
        QFETCH(int, mode);
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        qint16 next = 0;
        QCOMPARE(errorOf([&] { next = scalelink::putLineMode(qint16(pos), qint16(mode)); }), error);
        if (error == 0)
            QCOMPARE(next, qint16(pos + 2));
        // An empty expectation marks the row at 3072, where comparing two bytes would read past
        // the end; there it's enough that the one remaining byte is still EE.
        if (bytes.isEmpty())
            QCOMPARE(XferBuf[size_t(pos)], quint8(0xEE));
        else
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(&XferBuf[size_t(pos)]), 2), bytes);
    }

    void getLineMode_data()
    {
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<QString>("mode");
        QTest::newRow("0D 0F") << hex("0D0F") << u"0"_s;
        QTest::newRow("0D 06") << hex("0D06") << u"1"_s;
        QTest::newRow("0D 05") << hex("0D05") << u"2"_s;
        // A second byte that stands for no mode gives an empty text, not an error, unlike an
        // unknown mode in putLineMode.
        QTest::newRow("0D 0E") << hex("0D0E") << QString();
        QTest::newRow("0D 00") << hex("0D00") << QString();
    }
    void getLineMode()
    {
        QFETCH(QByteArray, marker);
        QFETCH(QString, mode);
        load(100, marker);
        QCOMPARE(scalelink::getLineMode(100), mode);
    }

    // The marker's second byte would lie at 3073, so the read fails although its first byte is
    // still inside.
    void getLineModeOutOfRange() { QCOMPARE(errorOf([] { scalelink::getLineMode(3072); }), 9); }

    void getText_data()
    {
        QTest::addColumn<QByteArray>("line"); // from its 0D
        QTest::addColumn<QString>("text");
        QTest::newRow("0D 0F 41 42") << hex("0D0F4142") << u"AB"_s;
        // The text is stored as two-byte Korean characters: C7 D1 is 한 and B1 DB is 글.
        QTest::newRow("0D 06 C7 D1 B1 DB (한글)") << hex("0D06C7D1B1DB") << u"한글"_s;
        // The second byte, 63, would be the letter c on its own, so the bytes have to be decoded
        // in pairs.
        QTest::newRow("0D 05 8C 63 (똠)") << hex("0D058C63") << u"똠"_s;
        // The 00 bytes are dropped before decoding; left in, they would end up in the text.
        QTest::newRow("00 bytes anywhere") << hex("0D0F00C7D10000B1DB00") << u"한글"_s;
        QTest::newRow("all 00") << hex("0D0F000000") << QString();
        QTest::newRow("marker only") << hex("0D0F") << QString();
    }
    void getText()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        load(200, line);
        // Both ends are inclusive and the first is the marker's 0D: for 0D 0F 41 42 the call
        // covers 200 to 203 and the text comes from 202 and 203.
        QCOMPARE(scalelink::getText(200, qint16(200 + line.size() - 1)), text);
    }

    void getTextBounds()
    {
        QCOMPARE(scalelink::getText(3072, 3073), QString()); // first + 2 > last: nothing is read
        // 3070 + 2 is not beyond 3073, so reading does start and then fails at 3073.
        QCOMPARE(errorOf([] { scalelink::getText(3070, 3073); }), 9);
        // The text would start at -2, before the buffer.
        QCOMPARE(errorOf([] { scalelink::getText(-4, 1); }), 9);
    }

    void strToBcd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("byte");
        QTest::newRow("42 -> 42") << u"42"_s << 0x42;
        // A single character goes into the low half of the byte, as if a zero stood before it.
        QTest::newRow("7 -> 07") << u"7"_s << 0x07;
        QTest::newRow("empty -> 00") << QString() << 0x00;
        QTest::newRow("blank 5 -> 05") << u" 5"_s << 0x05;
        QTest::newRow("5 blank -> 50") << u"5 "_s << 0x50;
        // Anything but a digit counts as 0 in its own place: A1 gives 01, and "5 " gives 50.
        // Characters after the second are ignored.
        QTest::newRow("A1 -> 01") << u"A1"_s << 0x01;
        QTest::newRow("123 -> 12") << u"123"_s << 0x12;
        QTest::newRow("한5 -> 05") << u"한5"_s << 0x05;
        QTest::newRow("한 -> 00") << u"한"_s << 0x00;
        QTest::newRow("99 -> 99") << u"99"_s << 0x99;
    }
    void strToBcd()
    {
        QFETCH(QString, text);
        QFETCH(int, byte);
        QCOMPARE(int(scalelink::strToBcd(text)), byte);
    }

    void bcdToByte_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("value"); // -1: overflow
        QTest::newRow("00") << 0x00 << 0;
        QTest::newRow("42") << 0x42 << 42;
        QTest::newRow("99") << 0x99 << 99;
        // The two halves are written as decimal numbers side by side and read as one: A and 5 give
        // "10" and "5", so 105, while 1 and A give "1" and "10", so 110. For proper BCD this is
        // the usual value.
        QTest::newRow("A5 -> 105") << 0xA5 << 105;
        QTest::newRow("1A -> 110") << 0x1A << 110;
        QTest::newRow("F9 -> 159") << 0xF9 << 159;
        QTest::newRow("2F -> 215") << 0x2F << 215;
        // 5 and 10 side by side make 510, which doesn't fit in a byte.
        QTest::newRow("5A overflow") << 0x5A << -1;
        QTest::newRow("FF overflow") << 0xFF << -1;
    }
    void bcdToByte()
    {
        QFETCH(int, byte);
        QFETCH(int, value);
        // Stays -1 when the conversion fails, and is compared just for the rows that expect a
        // value.
        int got = -1;
        const int error = errorOf([&] { got = scalelink::bcdToByte(quint8(byte)); });
        QCOMPARE(error, value < 0 ? 6 : 0);
        if (value >= 0)
            QCOMPARE(got, value);
    }

    void bcdToStr_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        // The width counts characters, two to a byte and rounded up, so 6 reads three bytes.
        // Leading zeros turn into blanks, though a value of zero keeps its last 0.
        QTest::newRow("00 12 34 w6") << hex("001234") << 6 << u"  1234"_s;
        QTest::newRow("00 00 w4") << hex("0000") << 4 << u"   0"_s;
        // An odd width still reads the whole first byte, and the surplus digit on the left is cut
        // off.
        QTest::newRow("12 34 56 w5 loses the 1") << hex("123456") << 5 << u"23456"_s;
        QTest::newRow("05 w1") << hex("05") << 1 << u"5"_s;
        QTest::newRow("00 w1") << hex("00") << 1 << u"0"_s;
        QTest::newRow("99 99 w4") << hex("9999") << 4 << u"9999"_s;
        // A5 counts as 105, as in bcdToByte, and the rightmost two characters of that are 05. With
        // four characters, in the next row, the whole 105 fits.
        QTest::newRow("A5 w4 (not BCD)") << hex("A5") << 2 << u"05"_s;
        QTest::newRow("00 A5 w4") << hex("00A5") << 4 << u" 105"_s;
        QTest::newRow("w0") << QByteArray() << 0 << QString();
    }
    void bcdToStr()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, width);
        QFETCH(QString, text);
        load(300, bytes);
        QCOMPARE(scalelink::bcdToStr(300, qint16(width)), text);
    }

    void bcdToStrErrors()
    {
        load(3071, hex("1234"));
        QCOMPARE(scalelink::bcdToStr(3071, 4), u"1234"_s);
        // Six characters need three bytes, 3071 to 3073, and the last of them is outside.
        QCOMPARE(errorOf([] { scalelink::bcdToStr(3071, 6); }), 9);
        load(10, hex("5A"));
        // The overflow raised for 5A comes through to the caller of bcdToStr.
        QCOMPARE(errorOf([] { scalelink::bcdToStr(10, 2); }), 6);
    }

    void hexToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<bool>("failed");
        QTest::newRow("32") << u"32"_s << 50 << u"32"_s << false;
        // A blank counts as the digit 0 and keeps its place, so "5 " is hex 50, or 80. The G in 1G
        // is treated the same way and gives 16.
        QTest::newRow("5 blank") << u"5 "_s << 0x50 << u"5 "_s << false;
        QTest::newRow("blank 5") << u" 5"_s << 5 << u" 5"_s << false;
        QTest::newRow("1G") << u"1G"_s << 16 << u"1G"_s << false;
        QTest::newRow("a0 upper-cased") << u"a0"_s << 160 << u"A0"_s << false;
        QTest::newRow("7FFF") << u"7FFF"_s << 32767 << u"7FFF"_s << false;
        // The result is a signed 16-bit number, so 7FFF is the largest that converts; 8000 fails
        // instead of turning negative.
        QTest::newRow("8000") << u"8000"_s << 0 << u"8000"_s << true;
        QTest::newRow("ffff") << u"ffff"_s << 0 << u"FFFF"_s << true;
        QTest::newRow("empty") << QString() << 0 << QString() << false;
        QTest::newRow("한1 counts characters") << u"한1"_s << 1 << u"한1"_s << false;
        // The value would be just 1, so it's the length of the text that makes this fail.
        QTest::newRow("300 zeros then 1") << QString(300, u'0') + u"1"_s << 0 << QString(300, u'0') + u"1"_s
                                          << true;
    }
    void hexToInt()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, upper);
        QFETCH(bool, failed);
        // A failure is the caller's to show ("변환오류", FormsTest::conversionError), with 0.
        const std::optional<qint16> result = scalelink::hexToInt(text);
        QCOMPARE(int(result.value_or(0)), value);
        // hexToInt changes the caller's text to upper case in place, and does so even when the
        // conversion fails, as with ffff.
        QCOMPARE(text, upper);
        QCOMPARE(!result.has_value(), failed);
    }

    void isHexText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hexText");
        QTest::addColumn<QString>("upper");
        // Blanks pass as hex digits, in line with hexToInt reading them as 0, but an empty text is
        // refused although hexToInt takes it as 0.
        QTest::newRow("two blanks") << u"  "_s << true << u"  "_s;
        QTest::newRow("0G") << u"0G"_s << false << u"0G"_s;
        QTest::newRow("empty") << QString() << false << QString();
        QTest::newRow("a f upper-cased") << u"af"_s << true << u"AF"_s;
        QTest::newRow("09AF") << u"09AF"_s << true << u"09AF"_s;
        QTest::newRow("한") << u"한"_s << false << u"한"_s;
    }
    void isHexText()
    {
        QFETCH(QString, text);
        QFETCH(bool, hexText);
        QFETCH(QString, upper);
        QCOMPARE(scalelink::isHexText(text), hexText);
        // The text is upper-cased in place here as well, so a caller must expect its string to
        // change from a mere check.
        QCOMPARE(text, upper);
    }

    void clearXferBuf()
    {
        // init() has filled the buffer with EE, so any zero found afterwards was put there by this
        // call.
        scalelink::clearXferBuf();
        QVERIFY(std::all_of(XferBuf.begin(), XferBuf.end(), [](quint8 b) { return b == 0; }));
    }
};

QTEST_GUILESS_MAIN(XferBufTest)
#include "XferBufTest.moc"
