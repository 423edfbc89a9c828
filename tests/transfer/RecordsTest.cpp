// The six wire records byte for byte: golden records worked out by hand from the record
// tables, encoded from rows and decoded back into rows.
#include "Fixture.h"
#include "Golden.h"
#include "ScriptedBoxes.h"
#include "link/XferBuf.h"
#include "platform/RuntimeError.h"
#include "transfer/Kinds.h"
#include "transfer/Numbers.h"
#include "transfer/Receive.h"

#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using fixture::hex;
using fixture::Row;
using fixture::tableOf;
using transfer::Kind;

namespace {

// Encodes the first record of a send of kind over a table holding rows; for preset keys
// step is the key. Returns the bytes, or "E<number>" when the encoder raised.
QByteArray encode(fixture::OpenDatabase &db, Kind kind, const QList<Row> &rows, int step = 0)
{
    // The rows go through the real table, so the encoder reads what the database stores rather
    // than the test's own texts.
    for (const Row &r : rows)
        db.add(tableOf(kind), r);
    const transfer::KindInfo &info = transfer::kindInfo(kind);
    auto rs = store::Recordset::open(*store::OpenDb, info.selection());
    rs->moveFirst();
    try {
        // The encoder leaves its bytes in XferBuf and returns only their count. A count of 0 makes
        // the result below an empty array, which is what the "builds nothing" rows expect.
        const qint16 n = info.encode(*rs, step);
        return QByteArray(reinterpret_cast<const char *>(scalelink::XferBuf.data()), n);
    } catch (const platform::RuntimeError &e) {
        // A raised error becomes part of the result, so one expected column serves both outcomes:
        // error 6 comes back as "E6".
        return "E" + QByteArray::number(e.number());
    }
}

// Puts a received record into the buffer (zeros after it, as the receive leaves it) and runs
// the kind's decoder through the shared frame: empty when stored, else the failure's text.
QString decode(Kind kind, const QByteArray &record)
{
    // init() clears the buffer only once per test or data row, but some tests decode several
    // records. Without this, the tail of a longer earlier record would lie behind a shorter one.
    scalelink::clearXferBuf();
    std::copy(record.begin(), record.end(), scalelink::XferBuf.begin());
    transfer::ReceiveTables tables;
    tables.open(*store::OpenDb);
    // The size passed is that of the record, not of the buffer, so a decoder can tell a short
    // record from one that ends in zeros.
    const auto failure = transfer::decodeReceived(transfer::kindInfo(kind), tables, qint16(record.size()));
    return failure ? platform::errorText(*failure) : QString();
}

// A row holding only the given fields of a row read back.
Row only(const Row &row, const Row &expected)
{
    Row r;
    // Walks the expected fields, not the row's. A field the table lacks becomes "<missing>", so it
    // cannot pass for an expected empty text.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        r[it.key()] = row.value(it.key(), u"<missing>"_s);
    return r;
}

// Numbers are held as text padded with blanks on the left. The decoder rows compare against these
// same texts, so the padding is part of the expectation: PLU 123 must come back as "   123".
const Row kApple = {{u"cPluno"_s, u"   123"_s}, {u"cJunfg"_s, u"0"_s},        {u"cJupri"_s, u"  1500"_s},
                    {u"cJugkg"_s, u"    0"_s},  {u"cJunsu"_s, u" 0"_s},       {u"cTarew"_s, u"  10"_s},
                    {u"cYuhfl"_s, u"1"_s},      {u"cYuhsu"_s, u"  3"_s},      {u"cItmco"_s, u"    4567"_s},
                    {u"cKang2"_s, u" 2"_s},     {u"cItmn1"_s, u"APPLE"_s},    {u"cJunb1"_s, u"2"_s}};
const char *const kAppleRecord = golden::kAppleRecord;

// Takes r by value, so the shared rows such as kApple stay unchanged while a test row varies a
// field or two.
Row with(Row r, const Row &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        r[it.key()] = it.value();
    return r;
}

const char *const kDefaultFormatRecord = golden::kDefaultFormatRecord;
const char *const kDefaultSwitchRecord = golden::kDefaultSwitchRecord;

} // namespace

// Qt Test runs each test once per row of its _data function, with init() before each row, and the
// tests open a database of their own where they need one. No row therefore depends on the bytes or
// records of another.
class RecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { scalelink::clearXferBuf(); }

    void numbers_data();
    void numbers();
    void encoders_data();
    void encoders();
    void decoders_data();
    void decoders();
    void formatRoundTrip();
    void decoderFaultKeepsRow();
};

void RecordsTest::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("round");
    QTest::addColumn<int>("expected"); // -6: overflow
    // These rows run against the limit of 255 that numbers() passes. Leading blanks are skipped,
    // and a text without digits counts as 0 instead of failing.
    QTest::newRow("blanks then digits") << u"   12"_s << false << 12;
    QTest::newRow("no number") << u"   "_s << false << 0;
    QTest::newRow("stops at a letter") << u"12AB"_s << false << 12;
    QTest::newRow("the largest") << u"255"_s << false << 255;
    QTest::newRow("too large") << u"256"_s << false << -6;
    // Rounding is on here, so the overflow comes from the sign and not from a refused fraction.
    QTest::newRow("negative") << u" -1"_s << true << -6;
    QTest::newRow("fraction refused") << u"1.5"_s << false << -6;
    // This row and the next only make sense together: 2.5 goes to 2 and 3.5 to 4, so neither
    // always rounding up nor always rounding down would pass both.
    QTest::newRow("half rounds to even, down") << u"2.5"_s << true << 2;
    QTest::newRow("half rounds to even, up") << u"3.5"_s << true << 4;
    QTest::newRow("fraction rounds") << u"7.6"_s << true << 8;
}

void RecordsTest::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, round);
    QFETCH(int, expected);
    int got = 0;
    try {
        got = int(transfer::wholeNumber(text, 255, round ? transfer::Fraction::RoundHalfEven : transfer::Fraction::Refuse));
    } catch (const platform::RuntimeError &e) {
        // Error numbers are stored negated. Valid results run from 0 to 255, so an error 6, seen
        // as -6, cannot be mistaken for a number.
        got = -e.number();
    }
    QCOMPARE(got, expected);
}

void RecordsTest::encoders_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<int>("step");
    QTest::addColumn<QByteArray>("expected");

    // The step stays 0 because only preset keys use it.
    const auto item = [](const char *name, const Row &r, const QByteArray &bytes) {
        QTest::newRow(name) << int(Kind::Item) << QList<Row>{r} << 0 << bytes;
    };
    item("item: the 35-byte apple", kApple, hex(kAppleRecord));
    item("item: Hangul, lines 1 and 3, line 2 as its marker alone",
         {{u"cPluno"_s, u"     7"_s}, {u"cJunfg"_s, u"1"_s}, {u"cJupri"_s, u" 25000"_s}, {u"cJugkg"_s, u"12345"_s},
          {u"cJunsu"_s, u" 3"_s}, {u"cTarew"_s, u" 150"_s}, {u"cYuhfl"_s, u"2"_s}, {u"cYuhsu"_s, u" 30"_s},
          {u"cItmco"_s, u"88001234"_s}, {u"cKang2"_s, u"12"_s}, {u"cItmn1"_s, u"사과"_s}, {u"cJunb1"_s, u"0"_s},
          {u"cItmn2"_s, u"   "_s}, {u"cItmn3"_s, u"ABC"_s}, {u"cJunb3"_s, u"2"_s}, {u"cItmn4"_s, u""_s}},
         hex("00 00 07 01 02 50 00 01 23 45 03 01 50 02 00 30 88 00 12 34 12 00*5 00 0D "
             "0D 0F BB E7 B0 FA 0D 06 0D 05 41 42 43"));
    item("item: four lines, leading blank kept, trailing blanks cut",
         {{u"cPluno"_s, u"999999"_s}, {u"cItmn1"_s, u" X  "_s}, {u"cItmn2"_s, u"B"_s}, {u"cItmn3"_s, u"C"_s},
          {u"cJunb3"_s, u"2"_s}, {u"cItmn4"_s, u"D"_s}, {u"cJunb4"_s, u"0"_s}},
         hex("99 99 99 00*18 00*5 00 0D 0D 0F 20 58 0D 06 42 0D 05 43 0D 0F 44"));
    item("item: no text at all builds nothing", with(kApple, {{u"cItmn1"_s, u"  "_s}}), QByteArray());
    item("item: negative price is overflow", with(kApple, {{u"cJupri"_s, u"    -5"_s}}), "E6");
    item("item: fractional tare is overflow", with(kApple, {{u"cTarew"_s, u" 1.5"_s}}), "E6");
    // "<null>" stands for a field without a value, which raises 94. That differs from the blank
    // text above, which quietly builds no record.
    item("item: line 1 without a value", with(kApple, {{u"cItmn1"_s, u"<null>"_s}}), "E94");
    item("item: size code 3 has no marker", with(kApple, {{u"cJunb1"_s, u"3"_s}}), "E5");

    const auto message = [](const char *name, const Row &r, const QByteArray &bytes) {
        QTest::newRow(name) << int(Kind::Kanggo) << QList<Row>{r} << 0 << bytes;
    };
    // The length counts the marker as well as the text: 2 + 4 bytes for SALE gives 00 06.
    message("message: SALE", {{u"cMesno"_s, u" 7"_s}, {u"cMesg1"_s, u"SALE"_s}, {u"cJunb1"_s, u"1"_s}},
            hex("07 00 00 06 0D 06 53 41 4C 45"));
    message("message: Hangul, trailing blank cut", {{u"cMesno"_s, u"12"_s}, {u"cMesg1"_s, u"할인 "_s}, {u"cJunb1"_s, u"0"_s}},
            hex("12 00 00 06 0D 0F C7 D2 C0 CE"));
    message("message: empty builds nothing", {{u"cMesno"_s, u" 3"_s}, {u"cMesg1"_s, u" "_s}}, QByteArray());

    const auto shop = [](const char *name, const QList<Row> &rows, const QByteArray &bytes) {
        QTest::newRow(name) << int(Kind::Jumju) << rows << 0 << bytes;
    };
    // The record has a fixed size: 2 bytes, a name length and 100-byte block, an address length
    // and 98-byte block, 204 in all. Both blocks begin with 0D 06 and are filled with zeros.
    shop("shop: Hangul name and address", {{{u"cShopn"_s, u"점"_s}, {u"cAddrn"_s, u"주소 "_s}}},
         hex("00 01 00 04 0D 06 C1 A1 00*96 00 06 0D 06 C1 D6 BC D2 00*92"));
    shop("shop: empty address still 204 bytes; only the first row",
         {{{u"cShopn"_s, u"ABC"_s}, {u"cAddrn"_s, u" "_s}}, {{u"cShopn"_s, u"XYZ"_s}, {u"cAddrn"_s, u"Q"_s}}},
         hex("00 01 00 05 0D 06 41 42 43 00*95 00 02 0D 06 00*96"));

    // One key is padded with a blank and the other with a zero, so the lookup has to match by
    // number and not by text.
    const QList<Row> presets = {{{u"cPreno"_s, u" 7"_s}, {u"cPretp"_s, u" 1"_s}, {u"cPredt"_s, u"   123"_s}},
                                {{u"cPreno"_s, u"03"_s}, {u"cPretp"_s, u"02"_s}, {u"cPredt"_s, u" "_s}}};
    QTest::newRow("preset: key 7") << int(Kind::Preset) << presets << 7 << hex("07 01 00 01 23");
    QTest::newRow("preset: blank PLU is 0") << int(Kind::Preset) << presets << 3 << hex("03 02 00 00 00");
    // A key without a row still yields a full record, with type 01 and PLU 0, rather than an empty
    // one.
    QTest::newRow("preset: missing key goes out empty") << int(Kind::Preset) << presets << 5 << hex("05 01 00 00 00");

    const auto format = [](const char *name, const Row &changes, const QByteArray &bytes) {
        QTest::newRow(name) << int(Kind::Format) << QList<Row>{with(fixture::defaultFormat(), changes)} << 0 << bytes;
    };
    const QByteArray def = hex(kDefaultFormatRecord);
    format("format: default 10", {}, def);
    // A negative position is sent as 0, whereas a negative item price raises overflow. Each
    // replace() keeps the length, so the offsets after it stay valid.
    format("format: negative position goes out as 0, rotation 3, types 240 and 0",
           {{u"cPdaxp"_s, u" -15"_s}, {u"cBarrt"_s, u"3"_s}, {u"cPdamj"_s, u"240"_s}, {u"cYdamj"_s, u" 0"_s}},
           QByteArray(def).replace(46, 2, hex("00 00")).replace(36, 1, hex("03")).replace(50, 1, hex("F0"))
               .replace(70, 1, hex("00")));
    format("format: character type 256 is overflow", {{u"cKummj"_s, u"256"_s}}, "E6");

    const auto config = [](const char *name, const Row &changes, const QByteArray &bytes) {
        QTest::newRow(name) << int(Kind::Config) << QList<Row>{with(fixture::defaultSwitches(), changes)} << 0 << bytes;
    };
    const QByteArray sw = hex(kDefaultSwitchRecord);
    config("config: defaults", {}, sw);
    // Switch cSwNNN is byte NNN of the record. A blank or a non-hexadecimal character counts as
    // digit 0 in its own place: "5 " gives 50, " 5" gives 05 and "G1" gives 01.
    config("config: digit and blank, blank and digit, blanks, lower case, G",
           {{u"cSw001"_s, u"5 "_s}, {u"cSw002"_s, u" 5"_s}, {u"cSw065"_s, u"  "_s}, {u"cSw066"_s, u"ff"_s},
            {u"cSw115"_s, u"G1"_s}},
           QByteArray(sw).replace(1, 2, hex("50 05")).replace(65, 2, hex("00 FF")).replace(115, 1, hex("01")));
}

void RecordsTest::encoders()
{
    QFETCH(int, kind);
    QFETCH(QList<Row>, rows);
    QFETCH(int, step);
    QFETCH(QByteArray, expected);
    fixture::OpenDatabase db;
    // Both sides are turned into hexadecimal so that a failure prints readable bytes. An error
    // result goes through the same step, so "E6" shows as 45 36.
    QCOMPARE(encode(db, Kind(kind), rows, step).toHex(' '), expected.toHex(' '));
}

void RecordsTest::decoders_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<Row>>("before"); // rows already in the table
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("box");       // the decoder's error box, empty when it stores
    QTest::addColumn<QList<Row>>("after");  // the table's rows (only the fields given)

    // Spells out all four name lines, so a row also checks that lines absent from the record are
    // stored as a blank with size 1.
    const auto names = [](const QString &l1, const QString &s1, const QString &l2 = u" "_s, const QString &s2 = u"1"_s) {
        return Row{{u"cItmn1"_s, l1}, {u"cJunb1"_s, s1}, {u"cItmn2"_s, l2}, {u"cJunb2"_s, s2},
                   {u"cItmn3"_s, u" "_s}, {u"cJunb3"_s, u"1"_s}, {u"cItmn4"_s, u" "_s}, {u"cJunb4"_s, u"1"_s}};
    };
    // PLU 123 and 23 zeros fill the 26 bytes before the text length, so each row below goes on
    // with the length and the text.
    const QByteArray head = hex("00 01 23 00*23");
    QTest::newRow("item: the apple") << int(Kind::Item) << QList<Row>{} << hex(kAppleRecord) << QString()
                                     << QList<Row>{with(kApple, names(u"APPLE"_s, u"2"_s))};
    QTest::newRow("item: Z = 0 keeps the defaults")
        << int(Kind::Item) << QList<Row>{} << head + hex("00 00") << QString() << QList<Row>{names(u" "_s, u"0"_s)};
    QTest::newRow("item: 0D 0E opens a line with the default size; 0D 41 is text")
        << int(Kind::Item) << QList<Row>{} << head + hex("00 0A 0D 0E 41 0D 41 0D 0E 42 0D 00")
        << QString() << QList<Row>{names(u"A\rA"_s, u"0"_s, u"B\r"_s, u"1"_s)};
    // "000123" and 123 are the same key, so the row is edited and its key rewritten as "   123". A
    // comparison by text would add a second row.
    QTest::newRow("item: an existing key in another form is edited")
        << int(Kind::Item) << QList<Row>{{{u"cPluno"_s, u"000123"_s}, {u"cItmn1"_s, u"OLD"_s}}}
        << head + hex("00 04 0D 06 4E 57") << QString() << QList<Row>{{{u"cPluno"_s, u"   123"_s}, {u"cItmn1"_s, u"NW"_s}}};
    {
        // The length 00 70 is 112: the marker's 2 bytes and 110 of text. Cutting at 104 keeps 103
        // letters and B0, the first half of the Hangul, which is stored as a blank.
        QByteArray line = QByteArray(103, 'A') + hex("B0 A1") + QByteArray(5, 'A'); // 110 bytes, 가 at 103
        QByteArray rec = head + hex("00 70") + hex("0D 06") + line;
        QTest::newRow("item: 110 bytes keep 104, a split Hangul becomes a blank")
            << int(Kind::Item) << QList<Row>{} << rec << QString()
            << QList<Row>{{{u"cItmn1"_s, QString(103, u'A') + u' '}}};
    }
    // An item has four lines, so the fifth marker has no place to go, and nothing of the record is
    // stored.
    QTest::newRow("item: a fifth marker")
        << int(Kind::Item) << QList<Row>{} << head + hex("00 0A 0D 06 0D 06 0D 06 0D 06 0D 06")
        << u"첨자 범위 초과(9) 에러입니다."_s << QList<Row>{};
    QTest::newRow("item: length high byte 80")
        << int(Kind::Item) << QList<Row>{} << head + hex("80 00 0D 06") << u"오버플로(6) 에러입니다."_s << QList<Row>{};
    // 0C 00 is 3072, which passes the overflow check that stops 80 00 but reaches past the buffer.
    // The two rows therefore end in different errors, 6 and 9.
    QTest::newRow("item: length past the buffer")
        << int(Kind::Item) << QList<Row>{} << head + hex("0C 00 0D 06") << u"첨자 범위 초과(9) 에러입니다."_s
        << QList<Row>{};
    // Only the PLU is checked: the row requires the record to be stored, but leaves open what text
    // the invalid bytes become.
    QTest::newRow("item: not code page 949 decodes, never crashes")
        << int(Kind::Item) << QList<Row>{} << head + hex("00 04 0D 06 FF FF") << QString()
        << QList<Row>{{{u"cPluno"_s, u"   123"_s}}};

    // The second line is read but not stored; a message row keeps just one text and its size.
    QTest::newRow("message: two lines keep line 1")
        << int(Kind::Kanggo) << QList<Row>{} << hex("03 00 00 09 0D 06 41 42 0D 0F 43 44 45") << QString()
        << QList<Row>{{{u"cMesno"_s, u" 3"_s}, {u"cMesg1"_s, u"AB"_s}, {u"cJunb1"_s, u"1"_s}}};
    // A message without text is stored as a blank, although the encoder builds no record for such
    // a row.
    QTest::newRow("message: no line") << int(Kind::Kanggo) << QList<Row>{} << hex("07 00 00 00") << QString()
                                      << QList<Row>{{{u"cMesno"_s, u" 7"_s}, {u"cMesg1"_s, u" "_s}, {u"cJunb1"_s, u"1"_s}}};
    QTest::newRow("message: a third marker")
        << int(Kind::Kanggo) << QList<Row>{} << hex("03 00 00 06 0D 06 0D 06 0D 06") << u"첨자 범위 초과(9) 에러입니다."_s
        << QList<Row>{};

    const QByteArray shop = hex("00 01 00 04 0D 06 C1 A1 00*96 00 06 0D 06 C1 D6 BC D2 00*92");
    QTest::newRow("shop: into two rows rewrites the first")
        << int(Kind::Jumju) << QList<Row>{{{u"cShopn"_s, u"A"_s}, {u"cAddrn"_s, u"B"_s}}, {{u"cShopn"_s, u"C"_s}, {u"cAddrn"_s, u"D"_s}}}
        << shop << QString()
        << QList<Row>{{{u"cShopn"_s, u"점"_s}, {u"cAddrn"_s, u"주소"_s}}, {{u"cShopn"_s, u"C"_s}, {u"cAddrn"_s, u"D"_s}}};
    QTest::newRow("shop: empty name block stores a blank")
        << int(Kind::Jumju) << QList<Row>{} << hex("00 01 00 02 0D 06 00*98 00 03 0D 06 41 00*95") << QString()
        << QList<Row>{{{u"cShopn"_s, u" "_s}, {u"cAddrn"_s, u"A"_s}}};
    // Offset 2 holds the name length. 00 65 is 101, one more than the 100-byte name block.
    QTest::newRow("shop: name length 101")
        << int(Kind::Jumju) << QList<Row>{} << QByteArray(shop).replace(2, 2, hex("00 65"))
        << u"첨자 범위 초과(9) 에러입니다."_s << QList<Row>{};
    // Offset 104 holds the address length. 00 63 is 99, but only 98 bytes follow it, so reading
    // them would run past the record.
    QTest::newRow("shop: address past the record")
        << int(Kind::Jumju) << QList<Row>{} << QByteArray(shop).replace(104, 2, hex("00 63"))
        << u"첨자 범위 초과(9) 에러입니다."_s << QList<Row>{};

    // The key on the wire is a plain byte and the PLU is packed decimal digits. The existing " 7"
    // is matched by number and rewritten as "07"; the name comes from the Item row that decoders()
    // adds for this kind.
    QTest::newRow("preset: key 7 over ' 7', name from the item")
        << int(Kind::Preset) << QList<Row>{{{u"cPreno"_s, u" 7"_s}, {u"cPredt"_s, u"     9"_s}}} << hex("07 01 00 01 23")
        << QString()
        << QList<Row>{{{u"cPreno"_s, u"07"_s}, {u"cPretp"_s, u"01"_s}, {u"cPredt"_s, u"   123"_s}, {u"cPreit"_s, u"사과"_s}}};
    QTest::newRow("preset: PLU 0 has no item")
        << int(Kind::Preset) << QList<Row>{} << hex("28 02 00 00 00") << QString()
        << QList<Row>{{{u"cPreno"_s, u"40"_s}, {u"cPretp"_s, u"02"_s}, {u"cPredt"_s, u"     0"_s}, {u"cPreit"_s, u" "_s}}};
    // 64 is 100, and three digits do not fit the two-character key. The failure comes from the
    // table, not from a check of the record's bounds.
    QTest::newRow("preset: key 100 does not fit")
        << int(Kind::Preset) << QList<Row>{} << hex("64 01 00 00 00")
        << u"필드가 너무 작아 추가하려는 데이터를 받아들일 수 없습니다(3163) 에러입니다."_s << QList<Row>{};

    // Seven chosen bytes and 109 zeros make the full 116. They cover a leading zero, letter digits
    // and the highest value.
    QByteArray sw = hex("00 09 0A 0F 10 7F FF 00*109");
    Row switches;
    const char *texts[] = {"00", "09", "0A", "0F", "10", "7F", "FF"};
    for (int k = 0; k < 7; ++k)
        switches[u"cSw00"_s + QString::number(k)] = QString::fromLatin1(texts[k]);
    switches[u"cSw115"_s] = u"00"_s;
    QTest::newRow("config: bytes as two hexadecimal digits")
        << int(Kind::Config) << QList<Row>{} << sw << QString() << QList<Row>{switches};
    // One byte short of 116: the last switch has no byte, so the whole record is refused instead
    // of being stored in part.
    QTest::newRow("config: a short record")
        << int(Kind::Config) << QList<Row>{} << sw.left(115) << u"첨자 범위 초과(9) 에러입니다."_s << QList<Row>{};
}

void RecordsTest::decoders()
{
    QFETCH(int, kind);
    QFETCH(QList<Row>, before);
    QFETCH(QByteArray, record);
    QFETCH(QString, box);
    QFETCH(QList<Row>, after);
    fixture::OpenDatabase db;
    // A preset takes its name from the item with its PLU, so that item must exist before the
    // record is decoded.
    if (Kind(kind) == Kind::Preset)
        db.add(u"Item"_s, {{u"cPluno"_s, u"   123"_s}, {u"cItmn1"_s, u"사과"_s}});
    for (const Row &r : before)
        db.add(tableOf(Kind(kind)), r);
    testsupport::ScriptedBoxes boxes;
    QCOMPARE(decode(Kind(kind), record), box);
    QCOMPARE(boxes.shown().size(), size_t(0)); // the receive reports failures at its end

    const QList<Row> rows = db.rows(tableOf(Kind(kind)));
    // A stored record either edits a row or adds one, and a failed one must leave the count alone.
    // The shop over two rows stays at 2, the apple in an empty table gives 1, and a refused item
    // gives 0.
    QCOMPARE(rows.size(), box.isEmpty() ? std::max(before.size(), after.size()) : before.size());
    for (int i = 0; i < after.size(); ++i)
        QCOMPARE(only(rows[i], after[i]), after[i]);
}

void RecordsTest::formatRoundTrip()
{
    // The default format decodes into the same 61 texts; format 5 comes back as " 5".
    fixture::OpenDatabase db;
    testsupport::ScriptedBoxes boxes;
    QByteArray rec = hex(kDefaultFormatRecord);
    QCOMPARE(decode(Kind::Format, rec), QString());
    QCOMPARE(decode(Kind::Format, rec), QString()); // the same number again rewrites the row
    // Byte 0 is the format number, so changing it alone must add a second row. Three decodes
    // therefore leave two rows.
    QCOMPARE(decode(Kind::Format, QByteArray(rec).replace(0, 1, hex("05"))), QString());
    const QList<Row> rows = db.rows(u"Format"_s);
    QCOMPARE(rows.size(), 2);
    // Compares the whole row, not chosen fields, so a field the decoder skipped or added shows up
    // here.
    QCOMPARE(rows[0], fixture::defaultFormat());
    QCOMPARE(rows[1].value(u"cFmtno"_s), u" 5"_s);
    QCOMPARE(boxes.unexpected(), 0);
}

void RecordsTest::decoderFaultKeepsRow()
{
    // A text the table refuses leaves the edited row as it was and no edit behind: the next
    // record is stored.
    fixture::OpenDatabase db;
    db.add(u"Jumju"_s, {{u"cShopn"_s, u"OLD"_s}, {u"cAddrn"_s, u"ADDR"_s}});
    testsupport::ScriptedBoxes boxes;
    // The name length 00 64 is 100: 2 for the marker and 98 for the text. It fits the name block,
    // so the record passes the decoder's length check and is refused only by the table.
    const QByteArray tooLong = hex("00 01 00 64 0D 06") + QByteArray(98, 'N') + hex("00 03 0D 06 41 00*95");
    QVERIFY(!decode(Kind::Jumju, tooLong).isEmpty()); // 98 bytes: the field takes 97
    // The address in the record is valid, yet ADDR must remain: a refused name may not leave a
    // half-written row.
    QCOMPARE(db.rows(u"Jumju"_s), (QList<Row>{{{u"cShopn"_s, u"OLD"_s}, {u"cAddrn"_s, u"ADDR"_s}}}));
    // With length 00 63 the text is 99 - 2 = 97 bytes, just what the field takes; the 98th N lies
    // outside the length and is ignored. Success here also shows that the failed edit was ended.
    QCOMPARE(decode(Kind::Jumju, QByteArray(tooLong).replace(2, 2, hex("00 63"))), QString());
    QCOMPARE(db.rows(u"Jumju"_s).front().value(u"cShopn"_s), QString(97, u'N'));
}

QTEST_MAIN(RecordsTest)
#include "RecordsTest.moc"
