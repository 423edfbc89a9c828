/*
 * Converts the text fields of a format record into label geometry in twips, and back again. In the
 * record Y counts upward from the label's bottom edge while a box's top counts downward, so both
 * directions go through the label height, which layOut settles before it places a box. The barcode
 * is handled apart from the other ten elements because its rotation decides which corner X and Y
 * name. Hit testing and moving work on the model alone, so a move reaches the record only through
 * readBack.
 */
#include "labelformat/LabelModel.h"

#include "labelformat/CharTypes.h"
#include "store/NumberText.h"
#include "store/TextHelpers.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace labelformat {

// The record's fields by name.
using namespace store::format;

namespace {

// The product name, address and shop name have no type field and are always drawn in types 15
// and 6.
constexpr std::array<ElementDef, ElementCount> kElements = {{
    {Element::Barcode, u"lblBarcode", u"바코드", Barxp, Baryp, -1, 0},
    {Element::PackDate, u"lblPdate", u"가공일", Pdaxp, Pdayp, Pdamj, 0},
    {Element::UseByDate, u"lblYdate", u"유효일", Ydaxp, Ydayp, Ydamj, 0},
    {Element::UnitPrice, u"lblDanka", u"단가", Danxp, Danyp, Danmj, 0},
    {Element::Count, u"lblTsu", u"갯수", Tsuxp, Tsuyp, Tsumj, 0},
    {Element::Weight, u"lblJungry", u"중량", Junxp, Junyp, Junmj, 0},
    {Element::Price, u"lblPrice", u"가격", Kumxp, Kumyp, Kummj, 0},
    {Element::PluNo, u"lblPluno", u"호출번호", Pluxp, Pluyp, Plumj, 0},
    {Element::ProductName, u"lblPummy", u"상품명", Pumxp, Pumyp, -1, 15},
    {Element::Address, u"lblJuso", u"주소", Jusxp, Jusyp, -1, 6},
    {Element::ShopName, u"lblJummy", u"점명", Jumxp, Jumyp, -1, 6},
}};

// Compared as exact text, so a number that merely equals 9999 in another spelling does not hide an
// element.
const QString kHidden = u"9999"_s;
constexpr double kBarLength = 1560; // the barcode's long side, 260 units

double num(const store::FormatFields &f, int index)
{
    return store::val(f[size_t(index)]);
}

// Twips to whole label units, as the read-back stores them.
double units(double twips)
{
    return roundHalfEven(twips / TwipsPerUnit);
}

// A type code rounded to a whole number; a value no type has stays unknown.
int typeCode(const store::FormatFields &f, const ElementDef &e)
{
    if (e.typeField < 0)
        return e.fixedType;
    const double r = roundHalfEven(num(f, e.typeField));
    // The bound keeps the conversion to int defined; a huge value, or one that is not a number,
    // gives -1.
    return std::fabs(r) < 1e6 ? int(r) : -1;
}

// The rotation code read as a number: 0 to 3, or -1 for any other value.
int rotation(const store::FormatFields &f)
{
    const double r = num(f, Barrt);
    return (r == 0 || r == 1 || r == 2 || r == 3) ? int(r) : -1;
}

// Each cut shortens the box but leaves its anchor corner in place, so readBackBarcode can recover
// X and Y from the box's edges.
void layOutBarcode(const store::FormatFields &f, LabelModel &m)
{
    const ElementDef &e = elementDef(Element::Barcode);
    LabelBox &box = m.box(Element::Barcode);
    box.visible = f[size_t(e.xField)] != kHidden;
    const double xUnits = num(f, e.xField);
    const double yUnits = num(f, e.yField);
    const double bUnits = num(f, Barht) + 16;
    const double x = xUnits * TwipsPerUnit, y = yUnits * TwipsPerUnit, b = bUnits * TwipsPerUnit;
    const double L = kBarLength, H = m.height, W = m.width;
    switch (rotation(f)) {
    case 0: // anchor top-left, hanging right and down
        box.height = b;
        box.width = L;
        // A Y above the label height is lost here: on a label 300 units high, Y 320 gives top 0
        // and reads back as 300.
        box.top = std::max(H - y, 0.0);
        box.left = x;
        break;
    case 1: // anchor top-right, cut at the left and bottom edges
        // Below 260 units the bar would run past the bottom edge, so the box ends there with
        // height y.
        box.height = yUnits >= 260 ? L : y;
        box.top = H - y;
        // With Barht 50 the box is 66 units across. At X 100 it spans 34 to 100 units; at X 40 it
        // is cut to 0 to 40, its right edge still at X.
        if (bUnits > xUnits) {
            box.width = x;
            box.left = 0;
        } else {
            box.width = b;
            box.left = x - b;
        }
        break;
    case 2: // anchor bottom-right, cut at the left and top edges
        if (xUnits >= 260) {
            box.left = x - L;
            box.width = L;
        } else {
            box.left = 0;
            box.width = x;
        }
        if (b + y <= H) {
            box.height = b;
            box.top = H - (b + y);
        } else {
            box.height = H - y;
            box.top = 0;
        }
        break;
    case 3: // anchor bottom-left, cut at the top and right edges
        if (y + L <= H) {
            box.height = L;
            box.top = H - (y + L);
        } else {
            box.height = H - y;
            box.top = 0;
        }
        box.width = x + b > W ? W - x : b;
        box.left = x;
        break;
    // Visibility has already been updated above; only the position and size stay.
    default: // an unknown rotation leaves the box as it was
        break;
    }
}

// The inverse of layOutBarcode: it takes the anchor corner of the current rotation from the box.
// An unknown rotation leaves both texts untouched.
void readBackBarcode(const LabelModel &m, store::FormatFields &f)
{
    const ElementDef &e = elementDef(Element::Barcode);
    const LabelBox &box = m.box(Element::Barcode);
    const double H = m.height;
    QString &xText = f[size_t(e.xField)];
    QString &yText = f[size_t(e.yField)];
    double x = 0, y = 0;
    bool capRight = false, floorBottom = false;
    switch (rotation(f)) {
    case 0:
        x = box.left;
        y = H - box.top;
        break;
    case 1:
        x = box.left + box.width;
        y = H - box.top;
        capRight = true;
        break;
    case 2:
        x = box.left + box.width;
        y = H - (box.height + box.top);
        capRight = floorBottom = true;
        break;
    case 3:
        x = box.left;
        y = H - (box.height + box.top);
        floorBottom = true;
        break;
    default:
        return;
    }
    double yUnits = units(y);
    if (floorBottom && yUnits <= 0)
        yUnits = 0;
    // Y is written before the visibility test, so a barcode that is not printed still has its Y
    // refreshed.
    yText = storedNumber(yUnits);
    if (!box.visible) {
        xText = kHidden;
        return;
    }
    double xUnits = units(x);
    // Only rotations anchored on the right are capped; a left anchor is stored as it stands, since
    // moveBox keeps it at 0 or more for rotations 0 and 3.
    if (capRight && xUnits > MaxLabelUnitsX)
        xUnits = MaxLabelUnitsX;
    xText = storedNumber(xUnits);
}

} // namespace

const std::array<ElementDef, ElementCount> &elements()
{
    return kElements;
}

const ElementDef &elementDef(Element e)
{
    // Indexes by enum value, so the rows of kElements must stay in the order of Element.
    return kElements[size_t(e)];
}

QString storedNumber(double value)
{
    return store::wholeNumberText(value, 4, store::Rounding::HalfEven, store::Cut::KeepLast);
}

void layOut(const store::FormatFields &f, LabelModel &m)
{
    m.width = std::clamp(num(f, Fhdxp) * TwipsPerUnit, 0.0, MaxLabelWidth);
    m.height = std::clamp(num(f, Fhdyp) * TwipsPerUnit, 0.0, MaxLabelHeight);
    layOutBarcode(f, m);
    // Starts at 1 because element 0 is the barcode, placed just above.
    for (int n = 1; n < ElementCount; ++n) {
        const ElementDef &e = kElements[size_t(n)];
        LabelBox &box = m.boxes[size_t(n)];
        const int code = typeCode(f, e);
        box.visible = f[size_t(e.xField)] != kHidden;
        box.height = double(elementBoxSize(n, code, 0)) * TwipsPerUnit;
        box.width = double(elementBoxSize(n, code, 1)) * TwipsPerUnit;
        box.top = std::max(m.height - num(f, e.yField) * TwipsPerUnit, 0.0);
        box.left = num(f, e.xField) * TwipsPerUnit;
    }
}

void readBack(const LabelModel &m, store::FormatFields &f)
{
    f[Fhdyp] = storedNumber(m.height / TwipsPerUnit);
    f[Fhdxp] = storedNumber(m.width / TwipsPerUnit);
    readBackBarcode(m, f);
    for (int n = 1; n < ElementCount; ++n) {
        const ElementDef &e = kElements[size_t(n)];
        const LabelBox &box = m.boxes[size_t(n)];
        QString &xText = f[size_t(e.xField)];
        QString &yText = f[size_t(e.yField)];
        // Y has an upper limit but no lower one: a box whose top lies 30 units below the label
        // stores " -30". X below is the reverse, floored at 0 and not capped.
        yText = storedNumber(std::min(units(m.height - box.top), double(MaxLabelUnitsY)));
        xText = box.visible ? storedNumber(std::max(units(box.left), 0.0)) : kHidden;
    }
}

bool onLabel(const LabelModel &m, QPointF p)
{
    // The right and bottom edges are outside, so a label of zero width or height contains no
    // point.
    return p.x() >= 0 && p.y() >= 0 && p.x() < m.width && p.y() < m.height;
}

std::optional<Element> boxAt(const LabelModel &m, QPointF p)
{
    if (!onLabel(m, p))
        return std::nullopt;
    // Searches backwards because the preview paints in table order, so the last box is the one
    // seen on top.
    for (int n = ElementCount - 1; n >= 0; --n) {
        const LabelBox &box = m.boxes[size_t(n)];
        if (box.visible && box.contains(p))
            return Element(n);
    }
    return std::nullopt;
}

// A side is limited only where the anchor lies on it. In rotation 1 a box 66 units wide may be
// dropped at left -16: its right edge reads back as X 50, and the next layout cuts the width to
// 50.
DropLimits barcodeLimits(const store::FormatFields &f)
{
    switch (rotation(f)) {
    case 0:
        return {true, true};
    case 1:
        return {false, true};
    case 3:
        return {true, false};
    default:
        return {};
    }
}

void moveBox(LabelBox &box, QPointF place, DropLimits limits)
{
    // Only the left and top sides can be held; a box may still hang over the right or bottom edge,
    // and its size never changes here.
    box.left = limits.left ? std::max(place.x(), 0.0) : place.x();
    box.top = limits.top ? std::max(place.y(), 0.0) : place.y();
}

} // namespace labelformat
