#include "labelformat/CharTypes.h"

#include "store/TextHelpers.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace labelformat {

namespace {

// Cell sizes are the two numbers of the name times 1.37, kept as the decimal constants.
constexpr std::array<CharType, CharTypeCount> kTypes = {{
    {u"F007X05", 0, 9.59, 6.85},      {u"F010X06", 1, 13.7, 8.22},     {u"F012X07", 2, 16.44, 9.59},
    {u"F014X07", 3, 19.18, 9.59},     {u"F014X10", 4, 19.18, 13.7},    {u"F016X08", 5, 21.92, 10.96},
    {u"F016X16", 6, 21.92, 21.92},    {u"F020X08", 7, 27.4, 10.96},    {u"F020X10", 8, 27.4, 13.7},
    {u"F020X12", 9, 27.4, 16.44},     {u"F024X12", 10, 32.88, 16.44},  {u"F024X14", 11, 32.88, 19.18},
    {u"F024X24", 12, 32.88, 32.88},   {u"F030X15", 13, 41.1, 20.55},   {u"F032X16", 14, 43.84, 21.92},
    {u"F032X32", 15, 43.84, 43.84},   {u"F040X16", 16, 54.8, 21.92},   {u"I014X07", 17, 19.18, 9.59},
    {u"I020X10", 18, 27.4, 13.7},     {u"I030X15", 19, 41.1, 20.55},   {u"F040X40", 20, 54.8, 54.8},
    {u"F064X64", 21, 87.68, 87.68},   {u"F120X64_A", 22, 164.4, 87.68}, {u"F080X32", 23, 109.6, 43.84},
    {u"F064X32", 24, 87.68, 43.84},   {u"F040X20", 240, 54.8, 27.4},   {u"F060X30", 241, 82.2, 41.1},
    {u"F080X40", 242, 109.6, 54.8},   {u"F120X60", 243, 164.4, 82.2},  {u"I040X20", 244, 54.8, 27.4},
    {u"I060X30", 245, 82.2, 41.1},    {u"I080X40", 246, 109.6, 54.8},  {u"I120X60", 247, 164.4, 82.2},
}};

// Box size rules of the ten text elements: height h × hMul + hAdd, width w × wMul + wAdd.
struct BoxRule {
    double hMul, hAdd, wMul, wAdd;
};
constexpr std::array<BoxRule, 10> kRules = {{
    {1, 0, 8, 6 + 14}, // 1 pack date
    {1, 0, 8, 6 + 14}, // 2 use-by date
    {1, 0, 5, 12},     // 3 unit price
    {1, 0, 2, 3},      // 4 count
    {1, 0, 5, 12},     // 5 weight
    {1, 0, 6, 15},     // 6 price
    {1, 0, 6, 15},     // 7 PLU number
    {2.8, 6, 13, 0},   // 8 product name: 2.8 cells and 6 units high
    {1, 0, 26, 0},     // 9 address
    {1, 0, 26, 0},     // 10 shop name
}};

const CharType *typeOfCode(int code)
{
    for (const CharType &t : kTypes)
        if (t.code == code)
            return &t;
    return nullptr;
}

} // namespace

const std::array<CharType, CharTypeCount> &charTypes()
{
    return kTypes;
}

const std::array<QString, RotationCount> &rotationTexts()
{
    static const std::array<QString, RotationCount> texts = {u"  0도"_s, u" 90도"_s, u"180도"_s, u"270도"_s};
    return texts;
}

std::optional<QString> fontIndexToCode(int position)
{
    if (position < 0 || position >= CharTypeCount)
        return std::nullopt;
    return store::rightInField(QString::number(kTypes[size_t(position)].code), 3, store::Cut::Never);
}

qint16 fontCodeToIndex(const QString &code)
{
    const double v = store::val(code);
    for (int i = 0; i < CharTypeCount; ++i)
        if (v == kTypes[size_t(i)].code)
            return qint16(i);
    return 0;
}

std::optional<QString> rotationIndexToCode(int position)
{
    if (position < 0 || position >= RotationCount)
        return std::nullopt;
    return QString::number(position);
}

int codeToIndex(const QString &text)
{
    const double r = roundHalfEven(store::val(text));
    // Out of range of a whole number: no list has such a position.
    if (!(std::fabs(r) < 1e9))
        return -1;
    return int(r);
}

float fontCellSize(int code, int dimension)
{
    const CharType *t = typeOfCode(code);
    if (!t)
        return 0.0f;
    return float(dimension == 0 ? t->height : t->width);
}

float elementBoxSize(int element, int code, int dimension)
{
    if (element < 1 || element > int(kRules.size()))
        return 0.0f;
    const BoxRule &r = kRules[size_t(element - 1)];
    // The cell size arrives in single precision; the rule works in double.
    const double h = fontCellSize(code, 0);
    const double w = fontCellSize(code, 1);
    return float(dimension == 0 ? h * r.hMul + r.hAdd : w * r.wMul + r.wAdd);
}

} // namespace labelformat
