// Each row is a case of one of the places that write numbers as text, run through the rule
// that place uses.
#include "store/NumberText.h"
#include "store/TextHelpers.h"

#include <QTest>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;
using namespace store;

namespace {

// The rule of a place, given the row's text, number and width.
using Rule = std::function<QString(const QString &text, double number, int width)>;

// Built once on the first call, then handed out by reference. The keys are the strings that
// rules_data puts in the rule column, so a place renamed here must be renamed there too, or its
// rows fail the lookup in the test.
const std::map<QString, Rule> &rules()
{
    static const std::map<QString, Rule> r = {
        // A digits box shows a stored text (the item and message editors).
        {u"box of digits"_s, [](const QString &t, double, int w) { return boxDigitsText(val(t), w); }},
        // A digits box the focus leaves; a text of zeros or blanks stays.
        {u"box left"_s, [](const QString &t, double, int w) { return rightAlignedDigits(t, w).value_or(t); }},
        // A typed key number, trimmed first (the message editor).
        {u"typed key"_s, [](const QString &t, double, int w) { return rightInField(t.trimmed(), w, Cut::KeepLast); }},
        // A key number in a refusal.
        {u"refused key"_s, [](const QString &, double n, int) { return keyNumberText(n); }},
        // The label-format form's number and bar height.
        {u"format form"_s, [](const QString &, double n, int w) {
             return wholeNumberText(n, w, Rounding::TowardZero, Cut::Never);
         }},
        // A label position read back from the preview.
        {u"label position"_s, [](const QString &, double n, int) {
             // The width is fixed at 4 here, whatever the row says. Rounding comes before the cut,
             // so 599.5 becomes 600, and 12345 loses its first digit and becomes 2345.
             return wholeNumberText(n, 4, Rounding::HalfEven, Cut::KeepLast);
         }},
        // Character types (default format, type list, received format) and the sheet's keys.
        {u"blanks, never cut"_s, [](const QString &, double n, int w) {
             return rightInField(QString::number(qint64(n)), w, Cut::Never);
         }},
        // A number as BCD digits on the wire.
        {u"wire digits"_s, [](const QString &, double n, int w) {
             return zeroFilled(QString::number(qint64(n)), w, Cut::KeepFirst);
         }},
        // Switch box names and received preset numbers.
        {u"zeros, never cut"_s, [](const QString &, double n, int w) {
             return zeroFilled(QString::number(qint64(n)), w, Cut::Never);
         }},
        {u"hex pair"_s, [](const QString &, double n, int) { return hexPair(quint8(n)); }},
        {u"squeezed"_s, [](const QString &t, double, int) { return squeezeBlanks(t); }},
        {u"zero filled"_s, [](const QString &t, double, int) { return zeroFilledToWidth(t); }},
    };
    return r;
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus _data, calls the _data slot first and
// then runs the test once for each row it added.
class NumberTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rules_data();
    void rules();
    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
};

void NumberTextTest::rules_data()
{
    // The columns come in the order in which the row helper streams its values; a change to one
    // needs the same change in the other, since type and order must match.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const QString &rule, const QString &text, double number, int width,
                        const QString &expected) {
        QTest::newRow(name) << rule << text << number << width << expected;
    };
    // The stored text passes through val, so 12.9 shows 12, a text without a number shows 0 and a
    // negative is held at 0. The number column is ignored by this rule and stays 0.
    const QString box = u"box of digits"_s;
    row("box: 12", box, u"12"_s, 0, 6, u"    12"_s);
    row("box: fraction floored", box, u"12.9"_s, 0, 4, u"  12"_s);
    row("box: negative shows 0", box, u"-3"_s, 0, 4, u"   0"_s);
    row("box: empty shows 0", box, QString(), 0, 3, u"  0"_s);
    row("box: last places kept", box, u"1234567"_s, 0, 3, u"567"_s);
    // 1e20 is above the range of a 64-bit integer, so the digits cannot come from a plain qint64
    // conversion. Written out it is a 1 and 20 zeros, and the last six places are zeros.
    row("box: 1e20 written whole, cut", box, u"100000000000000000000"_s, 0, 6, u"000000"_s);

    // The rule answers with an optional, and value_or returns the typed text when it is empty.
    // Thus 0 followed by blanks stays at the left, while 007 has a digit other than 0 and moves to
    // the right with its zeros kept.
    const QString left = u"box left"_s;
    row("left: PLU 12", left, u"12    "_s, 0, 6, u"    12"_s);
    row("left: PLU 007 keeps its zeros", left, u"007   "_s, 0, 6, u"   007"_s);
    row("left: PLU 0 unchanged", left, u"0     "_s, 0, 6, u"0     "_s);
    row("left: blank unchanged", left, u"      "_s, 0, 6, u"      "_s);
    row("left: item code", left, u"5       "_s, 0, 8, u"       5"_s);
    row("left: count", left, u"3 "_s, 0, 2, u" 3"_s);
    row("left: message number 0", left, u"0 "_s, 0, 2, u"0 "_s);
    row("left: inner blanks removed", left, u"1 2 "_s, 0, 4, u"  12"_s);

    // Just the outer blanks go here: 1 2 fills its three places as it is, where the box left rule
    // would close it up to 12.
    const QString typed = u"typed key"_s;
    row("typed: 5", typed, u"5 "_s, 0, 2, u" 5"_s);
    row("typed: trimmed", typed, u" 7 "_s, 0, 2, u" 7"_s);
    row("typed: inner blank kept", typed, u"1 2"_s, 0, 3, u"1 2"_s);
    row("typed: last width kept", typed, u"123"_s, 0, 2, u"23"_s);
    row("typed: 05 stays", typed, u"05"_s, 0, 2, u"05"_s);

    // A number that is not negative keeps a blank in the place of the sign, so 3 takes two
    // characters, as does -3.
    const QString key = u"refused key"_s;
    row("key: 3", key, {}, 3, 0, u" 3"_s);
    row("key: 38", key, {}, 38, 0, u" 38"_s);
    row("key: negative", key, {}, -3, 0, u"-3"_s);
    row("key: fraction", key, {}, 1.5, 0, u" 1.5"_s);
    row("key: 15 digits", key, {}, 123456789012345.0, 0, u" 123456789012345"_s);

    const QString form = u"format form"_s;
    row("form: number 10", form, {}, 10, 2, u"10"_s);
    row("form: fraction dropped", form, {}, 12.9, 2, u"12"_s);
    row("form: bar height", form, {}, 123, 4, u" 123"_s);
    row("form: negative toward zero", form, {}, -1.5, 4, u"  -1"_s);
    row("form: never cut", form, {}, 12345, 4, u"12345"_s);

    const QString position = u"label position"_s;
    row("position: 45", position, {}, 45, 4, u"  45"_s);
    row("position: 0", position, {}, 0, 4, u"   0"_s);
    row("position: 2.5 to even", position, {}, 2.5, 4, u"   2"_s);
    row("position: 3.5 to even", position, {}, 3.5, 4, u"   4"_s);
    row("position: 599.5", position, {}, 599.5, 4, u" 600"_s);
    row("position: -30", position, {}, -30, 4, u" -30"_s);
    row("position: -0.4", position, {}, -0.4, 4, u"   0"_s);
    row("position: 9999", position, {}, 9999, 4, u"9999"_s);
    row("position: 12345 last 4", position, {}, 12345, 4, u"2345"_s);
    // 1e300 has no qint64 counterpart, and converting it directly would be undefined behaviour in
    // C++. The expected text shows that the clamped value ends in four zeros.
    row("position: huge clamped", position, {}, 1e300, 4, u"0000"_s);
    row("position: huge negative clamped", position, {}, -1e300, 4, u"0000"_s);

    const QString blanks = u"blanks, never cut"_s;
    row("type 4", blanks, {}, 4, 3, u"  4"_s);
    row("type 16", blanks, {}, 16, 3, u" 16"_s);
    row("type byte 255", blanks, {}, 255, 3, u"255"_s);
    row("type 1234 never cut", blanks, {}, 1234, 3, u"1234"_s);
    row("sheet key 5", blanks, {}, 5, 2, u" 5"_s);
    row("sheet key 40", blanks, {}, 40, 2, u"40"_s);

    const QString wire = u"wire digits"_s;
    row("wire: 5 in 4", wire, {}, 5, 4, u"0005"_s);
    row("wire: 0 in 2", wire, {}, 0, 2, u"00"_s);
    row("wire: exact", wire, {}, 123456, 6, u"123456"_s);
    row("wire: first digits kept", wire, {}, 12345, 4, u"1234"_s);

    const QString zeros = u"zeros, never cut"_s;
    row("switch 5", zeros, {}, 5, 2, u"05"_s);
    row("switch 116", zeros, {}, 116, 2, u"116"_s);

    const QString hex = u"hex pair"_s;
    row("hex 0", hex, {}, 0, 2, u"00"_s);
    row("hex 3F", hex, {}, 0x3f, 2, u"3F"_s);
    row("hex FF", hex, {}, 255, 2, u"FF"_s);
    row("hex 0A", hex, {}, 10, 2, u"0A"_s);

    const QString squeezed = u"squeezed"_s, filled = u"zero filled"_s;
    // Both helpers take the width from the text itself. In the Hangul row the syllable counts as
    // two, so 가 1 is 2 + 1 + 1 = 4 wide; without its blank it has two characters, and two fill
    // characters in front make four. Zero filling also turns hex letters to upper case, which
    // squeezing leaves alone.
    const struct {
        const char *name;
        QString text, squeezed, zeroFilled;
    } widths[] = {
        {"inner blanks", u" 12 3"_s, u"  123"_s, u"00123"_s},
        {"single", u"5"_s, u"5"_s, u"5"_s},
        {"trailing", u"  5 "_s, u"   5"_s, u"0005"_s},
        {"all blanks", u"   "_s, u"   "_s, u"000"_s},
        {"empty", QString(), QString(), QString()},
        {"hex lower", u"3f"_s, u"3f"_s, u"3F"_s},
        {"hangul widens", u"가 1"_s, u"  가1"_s, u"00가1"_s},
        {"tab is no blank", u"\t1 "_s, u" \t1"_s, u"0\t1"_s},
    };
    for (const auto &w : widths) {
        row(qPrintable(u"squeezed: "_s + QLatin1StringView(w.name)), squeezed, w.text, 0, 0, w.squeezed);
        row(qPrintable(u"zero filled: "_s + QLatin1StringView(w.name)), filled, w.text, 0, 0, w.zeroFilled);
    }
}

void NumberTextTest::rules()
{
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(int, width);
    QFETCH(QString, expected);
    // The leading :: is needed because inside the class the name rules means the test slot.
    // QVERIFY returns on a failed lookup, so the end iterator is not dereferenced below.
    const auto found = ::rules().find(rule);
    QVERIFY(found != ::rules().end());
    QCOMPARE(found->second(text, number, width), expected);
}

void NumberTextTest::roundsHalvesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("3.5") << 3.5 << 4.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("-3.5") << -3.5 << -4.0;
    QTest::newRow("2.4") << 2.4 << 2.0;
    QTest::newRow("2.6") << 2.6 << 3.0;
}

void NumberTextTest::roundsHalvesToEven()
{
    QFETCH(double, value);
    QFETCH(double, rounded);
    // QCOMPARE on doubles allows a tiny relative difference, far less than the step of 1 that a
    // wrong rounding would give.
    QCOMPARE(roundHalfEven(value), rounded);
}

QTEST_GUILESS_MAIN(NumberTextTest)
#include "NumberTextTest.moc"
