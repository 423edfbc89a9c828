#pragma once
// The label as the preview shows it: the label's size and one box per placeable element, all
// in twips (6 to a label unit) as signed doubles, laid out from a format record and read back
// into it. The preview window draws this model; nothing here knows about widgets.
#include "store/FormatRecord.h"

#include <QPointF>
#include <QString>

#include <array>
#include <optional>

namespace labelformat {

// The placeable elements, in the order of the form's option buttons and the preview's boxes.
enum class Element {
    Barcode, PackDate, UseByDate, UnitPrice, Count, Weight, Price, PluNo, ProductName, Address, ShopName,
};
inline constexpr int ElementCount = 11;

struct ElementDef {
    Element element;
    const char16_t *box;     // objectName of its box on the preview
    const char16_t *caption; // the box's caption
    int xField, yField;      // indices in store::FormatFields
    int typeField;           // index of its character type; -1 when the type is fixed
    int fixedType;           // the type code used when typeField is -1
};
// Indexed by Element.
const std::array<ElementDef, ElementCount> &elements();
const ElementDef &elementDef(Element e);

inline constexpr double TwipsPerUnit = 6;
// The largest label, 600 × 440 units.
inline constexpr double MaxLabelWidth = 3600;
inline constexpr double MaxLabelHeight = 2640;
// The length limit of the read-back: the largest label's, whatever this label's own.
inline constexpr int MaxLabelUnitsY = 440;
inline constexpr int MaxLabelUnitsX = 600;

struct LabelBox {
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = false;
    bool contains(QPointF p) const
    {
        return p.x() >= left && p.x() < left + width && p.y() >= top && p.y() < top + height;
    }
};

struct LabelModel {
    double width = 0, height = 0; // the label, which is the whole drawing area
    std::array<LabelBox, ElementCount> boxes{};
    LabelBox &box(Element e) { return boxes[size_t(e)]; }
    const LabelBox &box(Element e) const { return boxes[size_t(e)]; }
};

// A number in the record's text form: rounded (halves to even), right-aligned with blanks,
// cut to its last 4 characters: "  45", " -30", "9999".
QString storedNumber(double value);

// Sizes the label and places, sizes and shows or hides every box from the record.
void layOut(const store::FormatFields &format, LabelModel &model);
// Writes the label's size and the X and Y of the 11 elements from the model into the record,
// within the read-back's limits. An element that is not printed keeps its X "9999".
void readBack(const LabelModel &model, store::FormatFields &format);

// The box that a point of the label lies on: the last visible one of the table there.
std::optional<Element> boxAt(const LabelModel &model, QPointF point);
bool onLabel(const LabelModel &model, QPointF point);

// Which sides a dropped box is kept inside: Left and Top at least 0, or one of them, or none.
struct DropLimits {
    bool left = false, top = false;
};
inline constexpr DropLimits TextBoxLimits{true, true};
// The limits that a drop onto the barcode box applies, by the barcode's rotation.
DropLimits barcodeLimits(const store::FormatFields &format);
// Moves a box's top-left corner to place, kept within the limits.
void moveBox(LabelBox &box, QPointF place, DropLimits limits);

} // namespace labelformat
