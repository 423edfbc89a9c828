/*
 * Lays out the keyboard sheet as data and paints it. The background picture sets the sheet's size;
 * buildKeySheet() joins it with the preset captions and the position tables below into a KeySheet,
 * which drawKeySheet() only reads. Positions stay in twips throughout, and the painter's scale
 * alone turns them into device pixels, so a new scale needs no change to the tables.
 */
#include "presets/KeySheet.h"

#include "forms/Desktop.h"
#include "store/Recordset.h"
#include "store/fields/Preset.h"

#include <QPainter>
#include <QTextOption>

#include <cmath>

using namespace Qt::StringLiterals;

namespace presets {

namespace preset = store::preset;

namespace {

constexpr int TwipsPerPoint = 20;

struct Rgb {
    int r, g, b;
};
constexpr Rgb White{255, 255, 255};
constexpr Rgb LightGreen{128, 255, 128};
constexpr Rgb LightRed{255, 128, 128};
constexpr Rgb LightCyan{128, 255, 255};
constexpr Rgb Yellow{255, 255, 0};

// The preset keys' block.
constexpr std::array<float, 8> kPresetLefts{492, 1568, 2654, 3720, 4796, 5882, 6958, 8024};
constexpr std::array<float, 5> kPresetTops{130, 1093, 2056, 3019, 3982};
constexpr float kPresetWidth = 1020, kPresetHeight = 907;
constexpr qint16 kPresetFontSize = 12;

enum class Group { hkey, conKey, reset };

// One row of the table below. The index is the key's place within its group's array in KeySheet,
// and dx and dy shift the caption from the key's corner, mostly to bring a short text down towards
// the middle.
struct FixedKey {
    Group group;
    int index;
    float left, top, width, height;
    Rgb colour;
    const char16_t *caption;
    qint16 fontSize, dx, dy;
};

// The 24 fixed keys in the order they are placed; all centred. The captions' blanks are exact.
constexpr FixedKey kFixedKeys[] = {
    {Group::hkey, 0, 9100, 130, 1020, 907, LightGreen, u" 자동 ------- 수동 ", 14, 0, 20},
    {Group::hkey, 1, 9100, 1093, 1020, 907, LightGreen, u"정액", 18, 40, 260},
    {Group::hkey, 2, 9100, 2056, 1020, 907, LightGreen, u"원산지", 14, 40, 280},
    {Group::hkey, 3, 9100, 3019, 1020, 907, LightGreen, u"유효일", 14, 40, 280},
    {Group::hkey, 4, 9100, 3982, 1020, 907, LightGreen, u"가공일", 14, 40, 280},
    {Group::conKey, 0, 10186, 130, 964, 907, LightGreen, u"X", 36, 0, 110},
    {Group::conKey, 1, 10186, 1093, 964, 907, White, u"7", 28, 0, 160},
    {Group::conKey, 2, 10186, 2056, 964, 907, White, u"4", 28, 0, 160},
    {Group::conKey, 3, 10186, 3019, 964, 907, White, u"1", 28, 0, 160},
    {Group::conKey, 4, 10186, 3982, 964, 907, White, u"0", 28, 0, 160},
    {Group::conKey, 5, 11206, 130, 964, 907, LightGreen, u"※", 36, 0, 110},
    {Group::conKey, 6, 11206, 1093, 964, 907, White, u"8", 28, 0, 160},
    {Group::conKey, 7, 11206, 2056, 964, 907, White, u"5", 28, 0, 160},
    {Group::conKey, 8, 11206, 3019, 964, 907, White, u"2", 28, 0, 160},
    {Group::conKey, 9, 11206, 3982, 964, 907, LightRed, u"소거", 18, 40, 260},
    {Group::conKey, 10, 12226, 130, 964, 907, LightCyan, u"용기", 18, 40, 260},
    {Group::conKey, 11, 12226, 1093, 964, 907, White, u"9", 28, 0, 160},
    {Group::conKey, 12, 12226, 2056, 964, 907, White, u"6", 28, 0, 160},
    {Group::conKey, 13, 12226, 3019, 964, 907, White, u"3", 28, 0, 160},
    {Group::conKey, 14, 12226, 3982, 964, 907, Yellow, u"송지", 18, 40, 260},
    {Group::conKey, 15, 13246, 130, 964, 907, LightCyan, u"영점", 18, 40, 260},
    {Group::conKey, 16, 13246, 1093, 964, 1871, Yellow, u"호출     ●", 20, 0, 260},
    {Group::conKey, 17, 13246, 3019, 964, 1871, Yellow, u"인쇄     ●", 20, 0, 260},
    {Group::reset, 0, 14427, 130, 964, 907, LightRed, u"리세트", 14, 10, 280},
};

constexpr qint16 Centred = 2;

// The index must lie within the group's array, as nothing checks it here: 0 to 4 for hkey, 0 to 17
// for conKey. The reset key stands alone, so its index is not used.
SheetKey &keyOf(KeySheet &sheet, Group group, int index)
{
    switch (group) {
    case Group::hkey:
        return sheet.hkey[size_t(index)];
    case Group::conKey:
        return sheet.conKey[size_t(index)];
    case Group::reset:
        break;
    }
    return sheet.reset;
}

} // namespace

// The label keeps the key's right edge, since its width shrinks by dx, but keeps the full height
// and so reaches dy below the key. For "정액" (left 9100, top 1093, dx 40, dy 260) the label starts
// at 9140, 1353, is 980 wide and ends at 2260, while the key ends at 2000.
void placeSheetKey(float left, float top, float width, float height, int red, int green, int blue,
                   KeyShape &shape, KeyCaption &label, const QString &caption, qint16 fontSize, qint16 dx,
                   qint16 dy, qint16 alignment)
{
    shape.rect = QRectF(left, top, width, height);
    shape.colour = QColor(red, green, blue);
    label.rect = QRectF(left + dx, top + dy, width - dx, height);
    label.text = caption;
    label.fontSize = fontSize;
    label.alignment = alignment;
}

void KeySheet::forEachKey(const std::function<void(const SheetKey &)> &f) const
{
    for (const SheetKey &k : pset)
        f(k);
    // keyOf() wants a sheet it could change, hence the cast; the key is handed on as const, so the
    // sheet stays as it is.
    for (const FixedKey &fk : kFixedKeys)
        f(keyOf(const_cast<KeySheet &>(*this), fk.group, fk.index));
}

std::array<QString, 40> presetCaptions(store::Recordset &presets)
{
    std::array<QString, 40> captions;
    if (presets.recordCount() == 0)
        return captions;
    // Each number is looked up by itself, so the order of the rows matters only between rows with
    // the same number. Key numbers count from 1 and the array from 0.
    for (int k = 1; k <= PresetKeyCount; ++k)
        if (presets.findFirstByNumber(preset::Preno, k))
            captions[size_t(k - 1)] = presets.textOrEmpty(preset::Preit);
    return captions;
}

QImage loadBackground(const QString &path)
{
    QImage image(path);
    if (!image.isNull())
        return image;
    // Rounded up so that the last key fits whole: at 15 twips a pixel 15391 twips take 1026.07
    // pixels, and 1026 would cut the reset key's edge. The height, 9285, is exactly 619 pixels.
    const int width = int(std::ceil(MinSheetWidth / forms::TwipsPerPixel));
    const int height = int(std::ceil(DefaultSheetHeight / forms::TwipsPerPixel));
    QImage white(width, height, QImage::Format_RGB32);
    white.fill(Qt::white);
    return white;
}

KeySheet buildKeySheet(const QImage &background, const std::array<QString, 40> &captions)
{
    KeySheet sheet;
    sheet.background = background;
    // The size follows from the pixel count alone, whatever resolution the picture file states:
    // 1027 pixels make 15405 twips.
    sheet.size = QSizeF(background.width() * double(forms::TwipsPerPixel),
                        background.height() * double(forms::TwipsPerPixel));
    for (int k = 1; k <= PresetKeyCount; ++k) {
        SheetKey &key = sheet.pset[size_t(k - 1)];
        // Key 10 falls in column 1 of row 1, counted from 0, and so stands at 1568, 1093. Preset
        // captions start at the key's own corner, aligned left.
        placeSheetKey(kPresetLefts[size_t(keyColumn(k))], kPresetTops[size_t(keyRow(k))], kPresetWidth,
                      kPresetHeight, White.r, White.g, White.b, key.shape, key.label, captions[size_t(k - 1)],
                      kPresetFontSize, 0, 0, 0);
    }
    for (const FixedKey &fk : kFixedKeys) {
        SheetKey &key = keyOf(sheet, fk.group, fk.index);
        placeSheetKey(fk.left, fk.top, fk.width, fk.height, fk.colour.r, fk.colour.g, fk.colour.b, key.shape,
                      key.label, QString::fromUtf16(fk.caption), fk.fontSize, fk.dx, fk.dy, Centred);
    }
    return sheet;
}

void drawKeySheet(QPainter &painter, const KeySheet &sheet, double pixelsPerTwip)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // From here on every coordinate, pen width and font size given to the painter is in twips.
    painter.scale(pixelsPerTwip, pixelsPerTwip);
    const QRectF whole(QPointF(0, 0), sheet.size);
    painter.fillRect(whole, Qt::white);
    painter.drawImage(whole, sheet.background);
    // With a picture smaller than the key block, keys beyond its edge are cut off instead of being
    // drawn outside the sheet.
    painter.setClipRect(whole);
    // Lines of one screen pixel, which is what the keys' outlines were on screen.
    const double line = forms::TwipsPerPixel;
    // All shapes go first and the captions in a second pass: a label can reach below its key into
    // the next one, whose fill would otherwise cover the text.
    sheet.forEachKey([&](const SheetKey &key) {
        painter.setPen(QPen(key.shape.colour, line, Qt::SolidLine));
        painter.setBrush(key.shape.colour);
        // An eighth of the shorter side, so a tall key gets corners about as round as its
        // neighbours': 964 / 8 = 120.5 twips for the keys 1871 high.
        const double radius = std::min(key.shape.rect.width(), key.shape.rect.height()) / 8;
        painter.drawRoundedRect(key.shape.rect, radius, radius);
    });
    sheet.forEachKey([&](const SheetKey &key) {
        const KeyCaption &label = key.label;
        if (label.text.isEmpty())
            return;
        QFont font = forms::formFont(u"돋움"_s, label.fontSize, true);
        // The painter's unit is a twip here, so the pixel size is the height in twips: 12 points
        // give 240. A point size would be converted by the device's resolution and then scaled
        // once more.
        font.setPixelSize(label.fontSize * TwipsPerPoint);
        painter.setFont(font);
        painter.setPen(Qt::black);
        QTextOption option((label.alignment == Centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QString text = label.text;
        text.replace(u"\r\n"_s, u"\n"_s);
        painter.save();
        // setClipRect() replaces the sheet's clip instead of narrowing it, so the label is cut to
        // the sheet by hand; the restore below brings the sheet's clip back for the next key.
        painter.setClipRect(label.rect.intersected(whole));
        painter.drawText(label.rect, text, option);
        painter.restore();
    });
    painter.restore();
}

} // namespace presets
