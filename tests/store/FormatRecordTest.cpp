#include "Errors.h"
#include "StoreTestUtil.h"
#include "TempDatabase.h"
#include "platform/RuntimeError.h"
#include "store/FormatRecord.h"
#include "store/Recordset.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace store;
using platform::RuntimeError;
using testsupport::errorOf;
using storetest::readAll;

namespace {

// Format 10 as the label-format table lists it, index by index.
const QStringList kDefault10 = {
    u"10"_s,   u" 600"_s, u" 440"_s, u"  45"_s, u" 240"_s, u"0"_s,    u" 123"_s, u"  11"_s, u" 287"_s, u"  4"_s,
    u" 154"_s, u" 287"_s, u"  4"_s,  u" 320"_s, u" 287"_s, u" 11"_s,  u" 321"_s, u" 249"_s, u" 11"_s,  u" 321"_s,
    u" 249"_s, u" 11"_s,  u" 458"_s, u" 287"_s, u" 11"_s,  u" 420"_s, u" 143"_s, u" 16"_s,  u" 401"_s, u" 143"_s,
    u"  9"_s,  u" 401"_s, u" 110"_s, u"  9"_s,  u" 486"_s, u" 223"_s, u"  4"_s,  u"  30"_s, u" 430"_s, u"  15"_s,
    u"  40"_s, u"  15"_s, u"  65"_s, u"9999"_s, u" 317"_s, u"  3"_s,  u"9999"_s, u" 195"_s, u"  8"_s,  u"9999"_s,
    u" 249"_s, u" 11"_s,  u"9999"_s, u" 249"_s, u" 11"_s,  u"9999"_s, u" 317"_s, u"  3"_s,  u"9999"_s, u" 214"_s,
    u"  6"_s,
};

QStringList toList(const FormatFields &f)
{
    return QStringList(f.begin(), f.end());
}

FormatFields numbered(const QString &prefix)
{
    FormatFields f;
    for (int i = 0; i < FormatFieldCount; ++i)
        f[size_t(i)] = prefix + QString::number(i);
    return f;
}

} // namespace

class FormatRecordTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultFormat10();
    void setDefaultKeepsOrResetsNumber();
    void writeDefaultThenLoadEqualsSetDefault();
    void loadStoreRoundTripKeepsTexts();
    void loadIsAllOrNone();
    void storeRefusals();
    void fieldOrder();
};

void FormatRecordTest::defaultFormat10()
{
    QCOMPARE(toList(defaultFormat()), kDefault10);
    // Only the six reserves are marked as not printed.
    for (int i = 0; i < FormatFieldCount; ++i)
        if (formatFieldName(i).endsWith(u"xp"_s))
            QCOMPARE(defaultFormat()[size_t(i)] == u"9999"_s, formatFieldName(i).startsWith(u"cYa"_s));
    // A record never filled holds 61 empty texts.
    for (const QString &t : WorkingFormat)
        QVERIFY(t.isEmpty());
}

void FormatRecordTest::setDefaultKeepsOrResetsNumber()
{
    FormatFields r = numbered(u"x"_s);
    r[0] = u"25"_s;
    setDefaultFormat(r, false);
    QStringList want = kDefault10;
    want[0] = u"25"_s;
    QCOMPARE(toList(r), want);
    setDefaultFormat(r, true);
    QCOMPARE(toList(r), kDefault10);
}

void FormatRecordTest::writeDefaultThenLoadEqualsSetDefault()
{
    testsupport::TempDatabase tmp;
    {
        auto rs = Recordset::openTable(tmp.db(), u"Format"_s);
        rs->addNew();
        writeDefaultFormat(*rs);
        rs->update();
    }
    tmp.reopen();
    auto rs = Recordset::open(tmp.db(), selections::format());
    QVERIFY(rs->findFirstByNumber(u"cFmtno"_s, 10));
    FormatFields loaded;
    loadFormatFields(*rs, loaded);
    FormatFields reset = numbered(u"y"_s);
    setDefaultFormat(reset, true);
    QCOMPARE(toList(loaded), toList(reset));
    // A second format 10 is refused by the unique index.
    rs->addNew();
    writeDefaultFormat(*rs);
    QCOMPARE(errorOf([&] { rs->update(); }), 3022);
}

void FormatRecordTest::loadStoreRoundTripKeepsTexts()
{
    testsupport::TempDatabase tmp;
    auto rs = Recordset::openTable(tmp.db(), u"Format"_s);
    FormatFields r = defaultFormat();
    r[0] = u"25"_s;
    r[1] = u"600"_s; // three characters stay three
    r[9] = u" 7 "_s;
    rs->addNew();
    storeFormatFields(*rs, r);
    rs->update();
    rs->requery();
    FormatFields loaded;
    loadFormatFields(*rs, loaded);
    QCOMPARE(toList(loaded), toList(r));
    rs->edit();
    storeFormatFields(*rs, loaded);
    rs->update();
    tmp.reopen();
    auto again = Recordset::openTable(tmp.db(), u"Format"_s);
    FormatFields reloaded;
    loadFormatFields(*again, reloaded);
    QCOMPARE(reloaded[1], u"600"_s);
    QCOMPARE(reloaded[9], u" 7 "_s);
    QCOMPARE(toList(reloaded), toList(r));
}

void FormatRecordTest::loadIsAllOrNone()
{
    testsupport::TempDatabase tmp;
    auto rs = Recordset::openTable(tmp.db(), u"Format"_s);
    // Another writer left cTkmmj (index 30) without a value; the schema allows that.
    rs->addNew();
    writeDefaultFormat(*rs);
    rs->setValue(u"cTkmmj"_s, std::nullopt);
    rs->update();
    rs->requery();
    FormatFields r = numbered(u"old"_s);
    QCOMPARE(errorOf([&] { loadFormatFields(*rs, r); }), 94);
    QCOMPARE(toList(r), toList(numbered(u"old"_s)));
    rs->moveNext();
    QCOMPARE(errorOf([&] { loadFormatFields(*rs, r); }), 3021);
    QCOMPARE(toList(r), toList(numbered(u"old"_s)));
}

void FormatRecordTest::storeRefusals()
{
    testsupport::TempDatabase tmp;
    auto rs = Recordset::openTable(tmp.db(), u"Format"_s);
    QCOMPARE(errorOf([&] { storeFormatFields(*rs, defaultFormat()); }), 3020);
    QCOMPARE(errorOf([&] { writeDefaultFormat(*rs); }), 3020);

    // Every field refuses the empty text, so the never-filled record cannot be stored.
    rs->addNew();
    storeFormatFields(*rs, FormatFields{});
    QCOMPARE(errorOf([&] { rs->update(); }), 3314);
    rs->cancelUpdate();

    rs->addNew();
    writeDefaultFormat(*rs);
    rs->update();
    rs->requery();
    FormatFields tooLong = defaultFormat();
    tooLong[2] = u"12345"_s;
    rs->edit();
    QCOMPARE(errorOf([&] { storeFormatFields(*rs, tooLong); }), 3163);
    rs->cancelUpdate();
    FormatFields emptyOne = defaultFormat();
    emptyOne[60] = QString();
    rs->edit();
    storeFormatFields(*rs, emptyOne);
    QCOMPARE(errorOf([&] { rs->update(); }), 3315);
    rs->cancelUpdate();
    FormatFields stored;
    loadFormatFields(*rs, stored);
    QCOMPARE(toList(stored), kDefault10);
}

void FormatRecordTest::fieldOrder()
{
    // Product name, address and shop name have no character type; reserve 1 follows them.
    const QStringList names = {u"cPumxp"_s, u"cPumyp"_s, u"cJusxp"_s, u"cJusyp"_s,
                               u"cJumxp"_s, u"cJumyp"_s, u"cYa1xp"_s};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(formatFieldName(37 + i), names[i]);
    QCOMPARE(formatFieldName(0), u"cFmtno"_s);
    QCOMPARE(formatFieldName(60), u"cYa6mj"_s);
}

QTEST_GUILESS_MAIN(FormatRecordTest)
#include "FormatRecordTest.moc"
