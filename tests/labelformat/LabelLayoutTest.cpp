/*
 * Checks how a label format's text fields become boxes in twips and how those boxes are read back
 * into fields. The cases share global state: they write WorkingFormat, call showLabelLayout() to
 * fill PreviewLayout, may move a box there by hand, then call readLabelLayout() to turn positions
 * back into field text. Fields count in units of 6 twips with Y measured up from the label's
 * bottom edge, while boxes measure Top downwards, so most expected values come from H − Y × 6.
 */
#include "labelformat/LabelWindow.h"
#include "store/FormatRecord.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace labelformat;
using store::WorkingFormat;

namespace {

// In twips, far below the 6 twips of one field unit. Sizes such as 129.6 × 6 have no exact binary
// form, so an exact comparison could fail on rounding alone.
constexpr double kTolerance = 1e-3;

// Field indices of store::FormatFields that the cases set.
enum Field {
    // An unscoped enum, so a name can index WorkingFormat directly. The numbers must agree with
    // the store's field order: a wrong one would quietly set another field.
    Width = 1, Length = 2, BarX = 3, BarY = 4, BarRot = 5, BarHeight = 6,
    PdaX = 7, PdaY = 8, PdaType = 9, DanType = 15, TsuType = 18, PumX = 37, PumY = 38,
};

// The text is stored as given, without padding. Cases that compare a field after the read-back
// therefore spell out the four-character, right-aligned form, such as "  45".
void set(Field f, const QString &text)
{
    WorkingFormat[size_t(f)] = text;
}

// A box as the layout should place it, worked out by hand: Left, Top, Width, Height in twips.
struct Expected {
    // Filled by position in the tables below, so the order of the members matters. The last two
    // are sizes, not the right and bottom edges.
    double left, top, width, height;
};

// Returns bytes rather than a QString because QVERIFY2 takes its message as a const char *, to
// which QByteArray converts.
QByteArray describe(const LabelBox &b)
{
    return QString(u"Left %1 Top %2 Width %3 Height %4"_s).arg(b.left).arg(b.top).arg(b.width).arg(b.height).toUtf8();
}

// A NaN in any of the four values makes its comparison false, so such a box counts as a mismatch.
bool matches(const LabelBox &b, const Expected &e)
{
    return std::abs(b.left - e.left) < kTolerance && std::abs(b.top - e.top) < kTolerance
        && std::abs(b.width - e.width) < kTolerance && std::abs(b.height - e.height) < kTolerance;
}

// As a QStringList, two formats can go to QCOMPARE, which reports the index of the first field
// that differs.
QStringList list(const store::FormatFields &f)
{
    return {f.begin(), f.end()};
}

} // namespace

// Makes Expected known to the meta-type system, through which addColumn and QFETCH pass it. The
// macro belongs at global scope, hence its place after the namespace closes.
Q_DECLARE_METATYPE(Expected)

class LabelLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds these slots by name: init() runs before each test function and each data row,
    // and a slot ending in _data supplies the rows for the slot it is named after.
    void init();
    void format10();
    void fieldIndices();
    void barcodeRotations_data();
    void barcodeRotations();
    void unknownRotationKeepsTheBox();
    void labelSizeAndBadTypes();
    void storedNumber_data();
    void storedNumber();
    void readBackOfFormat10IsFormat10();
    void readBackBarcode_data();
    void readBackBarcode();
    void hiddenElementsKeep9999();
    void textLimits();
    void topmostBoxAtAPoint();
};

void LabelLayoutTest::init()
{
    // All four are globals that outlive a case. PreviewLayout has to be emptied too, since a
    // layout pass can leave an earlier box standing, as with an unknown rotation.
    WorkingFormat = store::defaultFormat();
    PreviewLayout = {};
    LayoutReady = false;
    ChangeFlag = false;
}

void LabelLayoutTest::format10()
{
    showLabelLayout();
    QVERIFY(LayoutReady);
    // Laying out alone does not count as a change; the flag is raised by the read-back.
    QVERIFY(!ChangeFlag);
    QCOMPARE(PreviewLayout.width, 3600.0);
    QCOMPARE(PreviewLayout.height, 2640.0);
    // Label 600 × 440: H = 2640; Top = H − Y × 6, Left = X × 6, sizes from the type's cell.
    const Expected boxes[ElementCount] = {
        {270, 1200, 1560, 834},         // barcode: 260 units long, (123 + 16) × 6 high
        {66, 918, 777.6, 115.08},       // pack date, F014X10: (13.7 × 8 + 20) × 6, 19.18 × 6
        {924, 918, 777.6, 115.08},      // use-by date
        {1920, 918, 647.4, 197.28},     // unit price, F024X14: (19.18 × 5 + 12) × 6, 32.88 × 6
        {1926, 1146, 248.16, 197.28},   // count: (19.18 × 2 + 3) × 6
        {2748, 918, 647.4, 197.28},     // weight
        {2520, 1782, 879.12, 328.8},    // price, F040X16: (21.92 × 6 + 15) × 6, 54.8 × 6
        {2916, 1302, 583.2, 115.08},    // PLU number, F014X10: (13.7 × 6 + 15) × 6
        {180, 60, 3419.52, 772.512},    // product name, F032X32: 43.84 × 13 × 6, (43.84 × 2.8 + 6) × 6
        {90, 2400, 3419.52, 131.52},    // address, F016X16: 21.92 × 26 × 6, 21.92 × 6
        {90, 2250, 3419.52, 131.52},    // shop name
    };
    for (int i = 0; i < ElementCount; ++i) {
        const LabelBox &b = PreviewLayout.boxes[size_t(i)];
        QVERIFY2(matches(b, boxes[i]), QString::fromUtf16(elementDef(Element(i)).box).toUtf8() + ": " + describe(b));
        QVERIFY(b.visible);
    }
}

// The rows of names must follow the order of Element. A null third name stands for an element
// without a type field, whose typeField must be -1.
void LabelLayoutTest::fieldIndices()
{
    // The table's field indices name the fields the preview documents, box by box.
    const char16_t *names[ElementCount][3] = {
        {u"cBarxp", u"cBaryp", nullptr}, {u"cPdaxp", u"cPdayp", u"cPdamj"}, {u"cYdaxp", u"cYdayp", u"cYdamj"},
        {u"cDanxp", u"cDanyp", u"cDanmj"}, {u"cTsuxp", u"cTsuyp", u"cTsumj"}, {u"cJunxp", u"cJunyp", u"cJunmj"},
        {u"cKumxp", u"cKumyp", u"cKummj"}, {u"cPluxp", u"cPluyp", u"cPlumj"}, {u"cPumxp", u"cPumyp", nullptr},
        {u"cJusxp", u"cJusyp", nullptr},   {u"cJumxp", u"cJumyp", nullptr},
    };
    for (int i = 0; i < ElementCount; ++i) {
        const ElementDef &e = elements()[size_t(i)];
        // An element's place in the table must equal its enum value, because the same number
        // indexes PreviewLayout.boxes.
        QCOMPARE(int(e.element), i);
        QCOMPARE(store::formatFieldName(e.xField), QString::fromUtf16(names[i][0]));
        QCOMPARE(store::formatFieldName(e.yField), QString::fromUtf16(names[i][1]));
        if (names[i][2])
            QCOMPARE(store::formatFieldName(e.typeField), QString::fromUtf16(names[i][2]));
        else
            QCOMPARE(e.typeField, -1);
    }
    QCOMPARE(elementDef(Element::ProductName).fixedType, 15);
    QCOMPARE(elementDef(Element::Address).fixedType, 6);
    QCOMPARE(elementDef(Element::ShopName).fixedType, 6);
    QCOMPARE(store::formatFieldName(store::format::Fhdxp), u"cFhdxp"_s);
    QCOMPARE(store::formatFieldName(store::format::Fhdyp), u"cFhdyp"_s);
    QCOMPARE(store::formatFieldName(store::format::Barrt), u"cBarrt"_s);
    QCOMPARE(store::formatFieldName(store::format::Barht), u"cBarht"_s);
}

// The rotation decides which corner of the box the anchor (X × 6, H − Y × 6) is: top-left for 0,
// top-right for 1, bottom-right for 2, bottom-left for 3. At 1 and 3 the sides swap, so b is the
// width. For "1, Y 200" the anchor is (270, 1440): Left 270 − 834 is cut to 0, leaving width 270,
// and the bottom 1440 + 1560 = 3000 is cut to 2640, leaving height 1200. Rotation 0 is moved down
// instead and keeps its size.
void LabelLayoutTest::barcodeRotations_data()
{
    // Label 600 × 440 (W 3600, H 2640), bar height 123: b = 834, L = 1560.
    QTest::addColumn<QString>("rotation");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<Expected>("box");
    QTest::newRow("0: Top raised to 0") << u"0"_s << u"  45"_s << u" 500"_s << Expected{270, 0, 1560, 834};
    QTest::newRow("1, Y 200: cut, bottom on the edge")
        << u"1"_s << u"  45"_s << u" 200"_s << Expected{0, 1440, 270, 1200};
    QTest::newRow("1, Y 300: whole") << u"1"_s << u" 400"_s << u" 300"_s << Expected{1566, 840, 834, 1560};
    QTest::newRow("2, X 100: from Left 0") << u"2"_s << u" 100"_s << u" 240"_s << Expected{0, 366, 600, 834};
    QTest::newRow("2, Y 400: cut at the top")
        << u"2"_s << u" 400"_s << u" 400"_s << Expected{840, 0, 1560, 240};
    QTest::newRow("3, X 550: cut at both")
        << u"3"_s << u" 550"_s << u" 240"_s << Expected{3300, 0, 300, 1200};
    QTest::newRow("3, whole") << u"3"_s << u"  45"_s << u" 100"_s << Expected{270, 480, 834, 1560};
    // An anchor beyond the edge it is cut at: a box of negative size, which is kept.
    QTest::newRow("3, anchor above the label")
        << u"3"_s << u"  45"_s << u" 500"_s << Expected{270, 0, 834, -360};
    QTest::newRow("hidden: placed all the same")
        << u"0"_s << u"9999"_s << u" 240"_s << Expected{59994, 1200, 1560, 834};
}

void LabelLayoutTest::barcodeRotations()
{
    QFETCH(QString, rotation);
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(Expected, box);
    set(BarRot, rotation);
    set(BarX, x);
    set(BarY, y);
    showLabelLayout();
    const LabelBox &b = PreviewLayout.box(Element::Barcode);
    QVERIFY2(matches(b, box), describe(b));
    // Visibility hangs on the X field alone, not on whether the box lies within the label.
    QCOMPARE(b.visible, x != u"9999"_s);
}

void LabelLayoutTest::unknownRotationKeepsTheBox()
{
    showLabelLayout();
    // A copy, not a reference, because the second layout pass works on the same PreviewLayout.
    const LabelBox before = PreviewLayout.box(Element::Barcode);
    set(BarRot, u"7"_s);
    set(BarX, u" 300"_s);
    set(BarHeight, u"  50"_s);
    showLabelLayout();
    QVERIFY(matches(PreviewLayout.box(Element::Barcode), {before.left, before.top, before.width, before.height}));
    // The read-back leaves the barcode's fields as they are, too.
    readLabelLayout();
    // The kept box still has Left 270, which would read back as 45. Finding 300 here shows that
    // the field was not written.
    QCOMPARE(WorkingFormat[BarX], u" 300"_s);
    QCOMPARE(WorkingFormat[BarY], u" 240"_s);
}

void LabelLayoutTest::labelSizeAndBadTypes()
{
    set(Width, u" 700"_s);  // wider than the largest label
    set(Length, u" 300"_s);
    set(PdaType, u"100"_s); // no such type: height 0, width the rule's 20 units
    set(DanType, u" 30"_s); // 12 units
    set(TsuType, u"abc"_s); // reads as 0, "F007X05"
    set(PumY, u" 400"_s);   // above the label's length
    showLabelLayout();
    QCOMPARE(PreviewLayout.width, 3600.0);
    // The length is used as given, 300 × 6 = 1800, while the width of 700 is held at 600 units.
    // The Tops below are therefore taken from 1800: Y 287 gives 1800 − 1722 = 78.
    QCOMPARE(PreviewLayout.height, 1800.0);
    QVERIFY(matches(PreviewLayout.box(Element::PackDate), {66, 1800 - 1722, 120, 0}));
    QVERIFY(matches(PreviewLayout.box(Element::UnitPrice), {1920, 78, 72, 0}));
    QVERIFY(matches(PreviewLayout.box(Element::Count), {1926, 1800 - 1494, (6.85 * 2 + 3) * 6, 9.59 * 6}));
    // Y 400 on a label 300 long gives 1800 − 2400 = −600, which is raised to 0.
    QCOMPARE(PreviewLayout.box(Element::ProductName).top, 0.0);
    // A negative length is an empty label.
    set(Length, u"  -5"_s);
    showLabelLayout();
    QCOMPARE(PreviewLayout.height, 0.0);
}

// The text is four characters in every row: halves round to the even neighbour, a value that
// rounds to zero carries no minus sign, and a longer number keeps its last four digits.
void LabelLayoutTest::storedNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("45") << 45.0 << u"  45"_s;
    QTest::newRow("0") << 0.0 << u"   0"_s;
    QTest::newRow("2.5 to even") << 2.5 << u"   2"_s;
    QTest::newRow("3.5 to even") << 3.5 << u"   4"_s;
    QTest::newRow("599.5") << 599.5 << u" 600"_s;
    QTest::newRow("-30") << -30.0 << u" -30"_s;
    QTest::newRow("-0.4") << -0.4 << u"   0"_s;
    QTest::newRow("9999") << 9999.0 << u"9999"_s;
    QTest::newRow("12345: last 4") << 12345.0 << u"2345"_s;
}

void LabelLayoutTest::storedNumber()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // The namespace must be spelled out, since inside the class the plain name finds this test
    // slot and hides the function.
    QCOMPARE(labelformat::storedNumber(value), text);
}

// The round trip is exact because no box of the default format is cut or raised, so each position
// divides back to its field value. The flag is raised even though the fields end up equal.
void LabelLayoutTest::readBackOfFormat10IsFormat10()
{
    showLabelLayout();
    readLabelLayout();
    QVERIFY(ChangeFlag);
    QCOMPARE(list(WorkingFormat), list(store::defaultFormat()));
}

// Moves are in twips and the read-back follows the anchor corner. In "1: right edge at 610" the
// right edge goes from 2400 to 3660, or 610 units, and is held at 600. In "2: below the bottom"
// the bottom edge goes from 2040 to 2670, or −5 units, and is held at 0. Rotation 0 has no such
// limit at the left, so −30 twips reads as −5.
void LabelLayoutTest::readBackBarcode_data()
{
    QTest::addColumn<QString>("rotation");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QPointF>("moveBy"); // twips
    QTest::addColumn<QString>("xRead");
    QTest::addColumn<QString>("yRead");
    QTest::newRow("0: anchor top-left, no limit")
        << u"0"_s << u"  45"_s << u" 240"_s << QPointF(-300, 30) << u"  -5"_s << u" 235"_s;
    QTest::newRow("1: right edge at 610")
        << u"1"_s << u" 400"_s << u" 300"_s << QPointF(1260, 0) << u" 600"_s << u" 300"_s;
    QTest::newRow("1: right edge inside")
        << u"1"_s << u" 400"_s << u" 300"_s << QPointF(-60, 60) << u" 390"_s << u" 290"_s;
    QTest::newRow("2: below the bottom")
        << u"2"_s << u" 400"_s << u" 100"_s << QPointF(0, 630) << u" 400"_s << u"   0"_s;
    QTest::newRow("2: right of 600")
        << u"2"_s << u" 400"_s << u" 100"_s << QPointF(1300, 0) << u" 600"_s << u" 100"_s;
    QTest::newRow("3: below the bottom")
        << u"3"_s << u"  45"_s << u" 100"_s << QPointF(0, 700) << u"  45"_s << u"   0"_s;
    QTest::newRow("3: anchor bottom-left")
        << u"3"_s << u"  45"_s << u" 100"_s << QPointF(60, -60) << u"  55"_s << u" 110"_s;
}

void LabelLayoutTest::readBackBarcode()
{
    QFETCH(QString, rotation);
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QPointF, moveBy);
    QFETCH(QString, xRead);
    QFETCH(QString, yRead);
    set(BarRot, rotation);
    set(BarX, x);
    set(BarY, y);
    showLabelLayout();
    // Before the move the read-back gives the anchor it was laid out from.
    readLabelLayout();
    QCOMPARE(WorkingFormat[BarX], x);
    QCOMPARE(WorkingFormat[BarY], y);
    // A reference, so the shifts land in the shared layout. No new layout pass may come before the
    // next read-back, as it would put the box back at its anchor.
    LabelBox &b = PreviewLayout.box(Element::Barcode);
    b.left += moveBy.x();
    b.top += moveBy.y();
    readLabelLayout();
    QCOMPARE(WorkingFormat[BarX], xRead);
    QCOMPARE(WorkingFormat[BarY], yRead);
}

void LabelLayoutTest::hiddenElementsKeep9999()
{
    for (const QString &rotation : {u"0"_s, u"1"_s, u"2"_s, u"3"_s}) {
        // Qt Test does not reset between turns of a loop inside one function, so the state is
        // restored by hand.
        init();
        set(BarRot, rotation);
        set(BarX, u"9999"_s);
        set(PdaX, u"9999"_s);
        showLabelLayout();
        QVERIFY(!PreviewLayout.box(Element::Barcode).visible);
        QVERIFY(!PreviewLayout.box(Element::PackDate).visible);
        // Wherever the hidden boxes come to stand, they stay hidden.
        PreviewLayout.box(Element::Barcode).left -= 7;
        // By plain conversion at rotation 0 the barcode's Left of 59987 would round to 9998, and
        // the pack date's 60007 to 10001. Neither is the 9999 that marks an element as hidden, so
        // the read-back has to keep the mark itself.
        PreviewLayout.box(Element::PackDate).left += 13;
        readLabelLayout();
        QCOMPARE(WorkingFormat[BarX], u"9999"_s);
        QCOMPARE(WorkingFormat[PdaX], u"9999"_s);
        // Y is unaffected by the hiding: Top 918 still reads as (2640 − 918) / 6 = 287.
        QCOMPARE(WorkingFormat[PdaY], u" 287"_s);
        showLabelLayout();
        QVERIFY(!PreviewLayout.box(Element::Barcode).visible);
    }
}

void LabelLayoutTest::textLimits()
{
    showLabelLayout();
    PreviewLayout.box(Element::PackDate).left = -30;
    PreviewLayout.box(Element::ProductName).top = -60;
    PreviewLayout.box(Element::Address).top = 2700; // below the bottom edge: no limit
    readLabelLayout();
    // −30 twips would be −5 units and is held at 0. The product name's Top of −60 would be 450
    // units and is held at 440, while the address at 2700 gives −10 and stays so.
    QCOMPARE(WorkingFormat[PdaX], u"   0"_s);
    QCOMPARE(WorkingFormat[PumY], u" 440"_s);
    QCOMPARE(WorkingFormat[size_t(elementDef(Element::Address).yField)], u" -10"_s);
    // The limit is the largest label's length, whatever this label's own.
    set(Length, u" 300"_s);
    set(PdaY, u" 400"_s);
    showLabelLayout();
    QCOMPARE(PreviewLayout.box(Element::PackDate).top, 0.0);
    readLabelLayout();
    // The raised Top of 0 reads as 1800 / 6 = 300. The 400 that was set is lost once the layout
    // has moved the box onto the label.
    QCOMPARE(WorkingFormat[PdaY], u" 300"_s);
}

void LabelLayoutTest::topmostBoxAtAPoint()
{
    set(PdaY, u" 430"_s); // the pack date under the product name: Top 60, Left 66
    showLabelLayout();
    // The point lies in both boxes, and the product name, later in the element order, wins. At x =
    // 100 it is left of the product name's 180, so the pack date is found.
    QCOMPARE(boxAt(PreviewLayout, {300, 100}), std::optional(Element::ProductName));
    QCOMPARE(boxAt(PreviewLayout, {100, 100}), std::optional(Element::PackDate));
    QCOMPARE(boxAt(PreviewLayout, {3590, 2630}), std::nullopt);
    // A hidden box is not there to be pressed or dropped onto.
    set(PumX, u"9999"_s);
    showLabelLayout();
    QCOMPARE(boxAt(PreviewLayout, {300, 100}), std::optional(Element::PackDate));
    // The barcode at 0 degrees reaches past the bottom edge; off the label there is no box.
    set(BarY, u" 100"_s);
    showLabelLayout();
    // Y 100 puts Top at 2040 and the bottom at 2874, beyond the label's 2640. The point at 2700 is
    // thus inside the box but off the label, and finds nothing.
    QCOMPARE(boxAt(PreviewLayout, {300, 2630}), std::optional(Element::Barcode));
    QCOMPARE(boxAt(PreviewLayout, {300, 2700}), std::nullopt);
    QCOMPARE(boxAt(PreviewLayout, {-1, 2630}), std::nullopt);
}

// Creates no application object, so the code under test must manage without one. The include that
// follows brings in the meta-object code that a Q_OBJECT class defined in a .cpp file needs.
QTEST_APPLESS_MAIN(LabelLayoutTest)
#include "LabelLayoutTest.moc"
