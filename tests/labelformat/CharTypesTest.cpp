/*
 * Checks the character-type table, the conversions between a list position and the code a format
 * stores, the rotation codes and the box sizes of the label's elements. The expected types stand
 * in a table of their own, and everyType walks it by position, deriving each cell size from the
 * type's name instead of listing it. The other conversions are driven by rows: a slot ending in
 * _data fills columns that the slot of the same name fetches once per row. No state is shared
 * between the tests, so they can run in any order.
 */
#include "labelformat/CharTypes.h"

#include <QTest>
#include <utility>

using namespace Qt::StringLiterals;
using namespace labelformat;

// Lets a test-data column hold an optional text, so that "no code" (nullopt) can be told from an
// empty code.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The sizes under test are computed as float and the expected ones as double, so 14 × 1.37 need
// not be exactly 19.18 in both. The tolerance is far below the 1.37 that separates neighbouring
// whole sizes.
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-3;
}

// The character types in order as the format's documentation lists them: name and code. A
// type's cell is the two numbers of its name (FhhhXww, an optional suffix after "_") times
// 1.37 label units, height first.
struct Row {
    const char16_t *name;
    int code;
};
// The order matters as much as the codes. Positions 0 to 24 have a code equal to the position;
// from position 25 on the code is the position plus 215, so 25 gives 240 and 32 gives 247.
const Row kTable[CharTypeCount] = {
    {u"F007X05", 0}, {u"F010X06", 1}, {u"F012X07", 2}, {u"F014X07", 3},
    {u"F014X10", 4}, {u"F016X08", 5}, {u"F016X16", 6}, {u"F020X08", 7},
    {u"F020X10", 8}, {u"F020X12", 9}, {u"F024X12", 10}, {u"F024X14", 11},
    {u"F024X24", 12}, {u"F030X15", 13}, {u"F032X16", 14}, {u"F032X32", 15},
    {u"F040X16", 16}, {u"I014X07", 17}, {u"I020X10", 18}, {u"I030X15", 19},
    {u"F040X40", 20}, {u"F064X64", 21}, {u"F120X64_A", 22}, {u"F080X32", 23},
    {u"F064X32", 24}, {u"F040X20", 240}, {u"F060X30", 241}, {u"F080X40", 242},
    {u"F120X60", 243}, {u"I040X20", 244}, {u"I060X30", 245}, {u"I080X40", 246},
    {u"I120X60", 247},
};

// Height (dimension 0) and width (1) of the named type's cell; a name that does not read
// FhhhXww gives a 0 that no type's size matches.
std::pair<double, double> cellOf(const QString &name)
{
    constexpr double kUnits = 1.37;
    // For "F120X64_A" this drops the first letter, cuts at "_" to leave "120X64" and splits that
    // into 120 and 64. Without the cut the second part would be "64_A", which toInt() reads as 0.
    const QStringList hw = name.mid(1).section(u'_', 0, 0).split(u'X');
    return {hw.value(0).toInt() * kUnits, hw.value(1).toInt() * kUnits};
}

} // namespace

// Test functions here share names with the functions they test, which is why the bodies call those
// with the namespace written out.
class CharTypesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyType();
    void fontIndexToCode_data();
    void fontIndexToCode();
    void fontCodeToIndex_data();
    void fontCodeToIndex();
    void rotations();
    void codeToIndex_data();
    void codeToIndex();
    void elementBoxSize_data();
    void elementBoxSize();
};

void CharTypesTest::everyType()
{
    for (int i = 0; i < CharTypeCount; ++i) {
        const Row &r = kTable[i];
        const QString name = QString::fromUtf16(r.name);
        const auto [h, w] = cellOf(name);
        // Name and code are compared at the same index, so a type moved within the table fails
        // here even if both its values are right.
        QCOMPARE(QString::fromUtf16(charTypes()[size_t(i)].name), name);
        QCOMPARE(int(charTypes()[size_t(i)].code), r.code);
        QVERIFY2(near(fontCellSize(r.code, 0), h), qPrintable(name));
        QVERIFY2(near(fontCellSize(r.code, 1), w), qPrintable(name));
        QVERIFY2(near(fontCellSize(r.code, 7), w), qPrintable(name)); // any other dimension: width
        // Position to code and back.
        QCOMPARE(labelformat::fontCodeToIndex(labelformat::fontIndexToCode(i).value()), i);
    }
    // Codes no type has: 25 to 239, and beyond.
    for (int code : {-1, 25, 100, 239, 248, 255})
        QCOMPARE(fontCellSize(code, 0) + fontCellSize(code, 1), 0.0f);
}

// The code text is padded with blanks to three characters. The rows sit on both edges of the jump
// (24 gives " 24", 25 gives "240") and just outside the valid positions, where there is no code at
// all.
void CharTypesTest::fontIndexToCode_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<std::optional<QString>>("code");
    QTest::newRow("0") << 0 << std::optional(u"  0"_s);
    QTest::newRow("4") << 4 << std::optional(u"  4"_s);
    QTest::newRow("24") << 24 << std::optional(u" 24"_s);
    QTest::newRow("25") << 25 << std::optional(u"240"_s);
    QTest::newRow("32") << 32 << std::optional(u"247"_s);
    QTest::newRow("-1 no selection") << -1 << std::optional<QString>();
    QTest::newRow("33") << 33 << std::optional<QString>();
}

void CharTypesTest::fontIndexToCode()
{
    QFETCH(int, position);
    QFETCH(std::optional<QString>, code);
    QCOMPARE(labelformat::fontIndexToCode(position), code);
}

// Text that names no type falls back to position 0, the first type, with no separate sign of
// failure. That covers the unused codes between 24 and 240, as well as empty, negative and
// non-numeric text.
void CharTypesTest::fontCodeToIndex_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("position");
    QTest::newRow("240") << u"240"_s << 25;
    QTest::newRow("247") << u"247"_s << 32;
    QTest::newRow(" 11") << u" 11"_s << 11;
    QTest::newRow("  4") << u"  4"_s << 4;
    QTest::newRow(" 24") << u" 24"_s << 24;
    QTest::newRow("25 unused") << u" 25"_s << 0;
    QTest::newRow("100 unused") << u"100"_s << 0;
    QTest::newRow("248") << u"248"_s << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("not a number") << u"abc"_s << 0;
    // A fraction is refused here and not rounded, unlike in codeToIndex, where "2.5" becomes 2.
    QTest::newRow(" 4.5 fraction") << u" 4.5"_s << 0;
    QTest::newRow("-3 negative") << u"-3"_s << 0;
}

void CharTypesTest::fontCodeToIndex()
{
    QFETCH(QString, code);
    QFETCH(int, position);
    QCOMPARE(int(labelformat::fontCodeToIndex(code)), position);
}

// A rotation's code is simply its position as one digit, 0 to 3, without the blank padding the
// type codes have.
void CharTypesTest::rotations()
{
    QCOMPARE(rotationTexts(), (std::array<QString, 4>{u"  0도"_s, u" 90도"_s, u"180도"_s, u"270도"_s}));
    for (int i = 0; i < RotationCount; ++i) {
        QCOMPARE(rotationIndexToCode(i), std::optional(QString::number(i)));
        QCOMPARE(labelformat::codeToIndex(rotationIndexToCode(i).value()), i);
    }
    // No silent "1" for a list without a selection.
    QCOMPARE(rotationIndexToCode(-1), std::nullopt);
    // 4 is the first position past the last rotation.
    QCOMPARE(rotationIndexToCode(4), std::nullopt);
}

// Exact halves go to the even neighbour: 0.5 to 0, 2.5 to 2, 3.5 to 4 and -1.5 to -2. Rounding
// halves away from zero would fail the 0.5 and 2.5 rows.
void CharTypesTest::codeToIndex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("0") << u"0"_s << 0;
    QTest::newRow("3") << u"3"_s << 3;
    QTest::newRow("blank 2") << u" 2"_s << 2;
    QTest::newRow("2.5 to even") << u"2.5"_s << 2;
    QTest::newRow("3.5 to even") << u"3.5"_s << 4;
    QTest::newRow("0.5 to even") << u"0.5"_s << 0;
    QTest::newRow("1.6") << u"1.6"_s << 2;
    QTest::newRow("-1.5") << u"-1.5"_s << -2;
    QTest::newRow("empty") << QString() << 0;
}

void CharTypesTest::codeToIndex()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QCOMPARE(labelformat::codeToIndex(text), index);
}

// A width is a number of cells plus a margin. Type 4 has a cell 10 × 1.37 = 13.7 wide, so the pack
// date takes 8 × 13.7 + 20 = 129.6; type 11 has 19.18, so the count takes 2 × 19.18 + 3 = 41.36.
void CharTypesTest::elementBoxSize_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("width");
    QTest::newRow("pack date, 4") << 1 << 4 << 19.18 << 129.6;
    QTest::newRow("use-by date, 4") << 2 << 4 << 19.18 << 129.6;
    QTest::newRow("unit price, 11") << 3 << 11 << 32.88 << 107.9;
    QTest::newRow("count, 11") << 4 << 11 << 32.88 << 41.36;
    QTest::newRow("weight, 11") << 5 << 11 << 32.88 << 107.9;
    QTest::newRow("price, 16") << 6 << 16 << 54.8 << 146.52;
    QTest::newRow("PLU number, 4") << 7 << 4 << 19.18 << 97.2;
    QTest::newRow("product name, 15") << 8 << 15 << 128.752 << 569.92;
    QTest::newRow("address, 6") << 9 << 6 << 21.92 << 569.92;
    QTest::newRow("shop name, 6") << 10 << 6 << 21.92 << 569.92;
    QTest::newRow("price, 243") << 6 << 243 << 164.4 << 508.2;
    // An unknown type leaves only the constants of the rule.
    QTest::newRow("pack date, unknown") << 1 << 100 << 0.0 << 20.0;
    // The cell size of an unknown type is 0, so the height vanishes and the width shrinks to the
    // margin alone.
    QTest::newRow("unit price, unknown") << 3 << 100 << 0.0 << 12.0;
    QTest::newRow("count, unknown") << 4 << 100 << 0.0 << 3.0;
    QTest::newRow("price, unknown") << 6 << 100 << 0.0 << 15.0;
    // Type 4 is valid in this row and the next, so the zeros come from the element number: it must
    // lie between 1 and 10.
    QTest::newRow("element 0") << 0 << 4 << 0.0 << 0.0;
    QTest::newRow("element 11") << 11 << 4 << 0.0 << 0.0;
}

void CharTypesTest::elementBoxSize()
{
    QFETCH(int, element);
    QFETCH(int, code);
    QFETCH(double, height);
    QFETCH(double, width);
    // The last argument picks the dimension as in fontCellSize: 0 for the height, 1 for the width.
    const float h = labelformat::elementBoxSize(element, code, 0), w = labelformat::elementBoxSize(element, code, 1);
    QVERIFY2(near(h, height), qPrintable(QString::number(h)));
    QVERIFY2(near(w, width), qPrintable(QString::number(w)));
}

QTEST_APPLESS_MAIN(CharTypesTest)
#include "CharTypesTest.moc"
