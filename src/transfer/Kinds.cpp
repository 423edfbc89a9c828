/*
 * Holds one row of letters, texts and functions per kind of data, so that a send or a receive can
 * look up what is particular to its kind. A caller that knows the kind gets its row by index, and
 * one that has only a command letter gets it by search.
 */
#include "transfer/Kinds.h"

#include "store/fields/Item.h"
#include "store/fields/Kanggo.h"
#include "transfer/Records.h"

#include <array>

using namespace Qt::StringLiterals;

namespace transfer {

namespace {

// Rows must stay in the order of Kind, because kindInfo indexes by its value. Only Item and Kanggo
// have a text for a row without text, as only their encoders may return 0.
const std::array<KindInfo, 6> kTable = {{
    {Kind::Item, scalelink::CommandLetter::Item, u"Junsong_Item", u"BackUp_Item", u"단품 자료가 없습니다.", u"단품 데이터 수신중",
     store::selections::item, Walk::Rows, store::item::Pluno.name, u"호출번호 : ", u"의 상품명이 없습니다.", encodeItem,
     decodeItem},
    {Kind::Kanggo, scalelink::CommandLetter::Kanggo, u"Junsong_Kanggo", u"BackUp_Kanggo", u"광고문 자료가 없습니다.",
     u"광고문 2 데이터 수신중", store::selections::kanggo, Walk::Rows, store::kanggo::Mesno.name, u"광고문 번호 : ",
     u"의 광고문이 없습니다.", encodeMessage, decodeMessage},
    {Kind::Jumju, scalelink::CommandLetter::Jumju, u"Junsong_Jumju", u"BackUp_Jumju", u"점명주소 자료가 없습니다.",
     u"주소 점명 데이터 수신중", store::selections::jumju, Walk::FirstRow, nullptr, u"점명 주소", nullptr,
     encodeShop, decodeShop},
    {Kind::Preset, scalelink::CommandLetter::Preset, u"Junsong_Preset", u"BackUp_Preset", u"프리세트 자료가 없습니다.",
     u"프리세트 키 데이터 수신중", store::selections::preset, Walk::PresetKeys, nullptr, u"프리세트 키 : ",
     nullptr, encodePreset, decodePreset},
    {Kind::Format, scalelink::CommandLetter::Format, u"Junsong_Format", u"BackUp_Format", u"라벨포맷 자료가 없습니다.",
     u"Label Format 데이터 수신중", store::selections::format, Walk::Rows, u"cFmtno", u"라벨 포맷 번호 : ",
     nullptr, encodeFormat, decodeFormat},
    {Kind::Config, scalelink::CommandLetter::Config, u"Junsong_Config", u"BackUp_Config", u"Config 자료가 없습니다.",
     u"Config 데이터 수신중", store::selections::config, Walk::FirstRow, nullptr, u"롬 스위치", nullptr,
     encodeConfig, decodeConfig},
}};

} // namespace

std::span<const KindInfo> kinds()
{
    return kTable;
}

// No range check is made: the value of kind must be 0 to 5.
const KindInfo &kindInfo(Kind kind)
{
    return kTable[size_t(kind)];
}

// Gives null when no row has the letter, so test the result before using it.
const KindInfo *kindForLetter(scalelink::CommandLetter letter)
{
    for (const KindInfo &k : kTable)
        if (k.letter == letter)
            return &k;
    return nullptr;
}

} // namespace transfer
