#pragma once
// The overlay sheet for the scale's keyboard as a model: the background picture and 64 keys,
// each a filled rounded rectangle with its caption, every place and size in twips from the
// picture's top left corner. The window shows it and the printout draws it, both from here,
// so the keys come out on paper exactly where the model puts them.
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <array>
#include <functional>

class QPainter;

namespace store {
class Recordset;
}

namespace presets {

// The keys of the block: 8 a row, 5 rows.
inline constexpr int PresetKeyCount = 40;
inline constexpr int KeysPerRow = 8;

// Where preset key k (1 to 40) stands in the block.
constexpr int keyRow(int k) { return (k - 1) / KeysPerRow; }
constexpr int keyColumn(int k) { return (k - 1) % KeysPerRow; }

// A key's shape: a rounded rectangle filled and outlined in one colour.
struct KeyShape {
    QRectF rect;
    QColor colour;
};

// A key's caption label: black bold 돋움 text, wrapped within the label's width.
struct KeyCaption {
    QRectF rect;
    QString text;
    int fontSize = 0;  // points
    int alignment = 0; // 0 left, 2 centred
};

struct SheetKey {
    KeyShape shape;
    KeyCaption label;
};

// Sets the shape and the label of one key: the label stands dx, dy into the key and is dx
// narrower than it, as high as the key.
void placeSheetKey(float left, float top, float width, float height, int red, int green, int blue,
                   KeyShape &shape, KeyCaption &label, const QString &caption, qint16 fontSize, qint16 dx,
                   qint16 dy, qint16 alignment);

struct KeySheet {
    QImage background;    // the picture (white when the file could not be read)
    QSizeF size;          // the picture's size in twips
    std::array<SheetKey, 40> pset;  // shpPset / lblPset: preset keys 1 to 40
    std::array<SheetKey, 5> hkey;   // shpHkey / lblHkey: the light-green column
    std::array<SheetKey, 18> conKey; // shpConKey / lblConKey: numeric and function keys
    SheetKey reset;                  // shpReset / lblReset

    // Every key in the order it is placed.
    void forEachKey(const std::function<void(const SheetKey &)> &f) const;
};

// The captions of the 40 preset keys from the rows of table Preset: key k gets the label text
// of the first row (in the recordset's order) whose key number reads as k; a key without a row,
// or a text without a value, gets an empty caption. Rows numbered outside 1 to 40 are ignored.
std::array<QString, 40> presetCaptions(store::Recordset &presets);

// The least picture a sheet needs to hold every key: "리세트" ends at 15391 twips, the two
// tall keys at 4890; a white picture of the default height stands in for a missing one.
inline constexpr double MinSheetWidth = 15391;
inline constexpr double DefaultSheetHeight = 9285;

// Reads the background picture; a missing or unreadable file gives a white picture large
// enough for all keys.
QImage loadBackground(const QString &path);

// The whole sheet with the picture and the captions given, the keys placed as the tables say.
KeySheet buildKeySheet(const QImage &background, const std::array<QString, 40> &captions);

// Draws the sheet with its top left corner at the painter's origin, at pixelsPerTwip device
// pixels a twip (1/15 on screen; the printer's resolution / 1440 on paper).
void drawKeySheet(QPainter &painter, const KeySheet &sheet, double pixelsPerTwip);

} // namespace presets
