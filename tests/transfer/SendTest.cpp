// The shared frame of the six sends: what goes to the scale, the progress shown and every
// result and failure box, over a scripted line.
#include "Fixture.h"
#include "Golden.h"
#include "ScaleScript.h"
#include "ScriptedBoxes.h"
#include "forms/MainWindowSink.h"
#include "forms/WindowCount.h"
#include "store/FormatRecord.h"
#include "transfer/SendFrame.h"
#include "transfer/SendWindow.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using fixture::Row;
using transfer::Kind;

namespace {

// Keeps the last values the send reported. A total still at -1 means showTotal was not called,
// which the empty-table rows rely on to tell that case from a total of 0.
struct Progress final : transfer::SendProgress {
    int total = -1;
    int sent = 0;
    float percent = 0;
    void showTotal(int rows) override { total = rows; }
    void showSent(int count, float p) override { sent = count, percent = p; }
};

// The number is padded on the left to six characters, so 3 is stored as five spaces and a 3.
Row item(int plu, const QString &name = u"A"_s)
{
    return {{u"cPluno"_s, QString::number(plu).rightJustified(6)}, {u"cItmn1"_s, name}};
}

QList<Row> items(int n)
{
    QList<Row> r;
    for (int i = 1; i <= n; ++i)
        r.append(item(i));
    return r;
}

// Starts from the complete default row, so a test names only what differs. The changes go in last
// and would also override the number.
Row format(const QString &number, const Row &changes = {})
{
    Row r = fixture::defaultFormat();
    r[u"cFmtno"_s] = number;
    for (auto it = changes.begin(); it != changes.end(); ++it)
        r[it.key()] = it.value();
    return r;
}

// Failure boxes use the bare title or the title with a tag in brackets, so the expected title also
// tells which path raised the box.
const QString kTitle = u"베르딘 전자저울"_s;
QString tag(const char *t)
{
    return kTitle + u'(' + QString::fromLatin1(t) + u')';
}

} // namespace

// Each send test opens a database, fills it, sets up a ScaleScript and a box recorder and only
// then starts the send. The script has to come before the send because its constructor puts the
// line and clock in place that the send talks through.
class SendTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outcomes_data();
    void outcomes();
    void switchTexts_data();
    void switchTexts();
    void missingTable();
    void editorsFormatUntouched();
    void windows();
    void cancelSendsNothing();
    void recordsBuiltAheadStayWhole();
};

// Each row gives the table contents, the scale's behaviour and the expected result. The wire
// column is the script's summary, not raw bytes: "I R E" is the command letter, one completed
// record and the closing frame.
void SendTest::outcomes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("wire");  // what the scale got
    QTest::addColumn<QString>("box");   // text | title; empty: no box
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("sent");
    QTest::addColumn<float>("percent");

    const QString ok = u"자료를 모두 전송하였습니다.\r\n|"_s + tag("Junsong");
    const QString nak = u"의 전송에 실패하였습니다.\r\n저울에서 에러가 남(NAK)|"_s + kTitle;
    const QString silent = u"의 전송에 실패하였습니다.\r\n저울이 켜져있는지 확인 바람(무 응답)|"_s;
    // The kind travels as an int to match its column, and outcomes() casts it back.
    const auto row = [](const char *name, Kind k, const QList<Row> &rows, const char *scale, const char *wire,
                        const QString &box, int total, int sent, float percent) {
        QTest::newRow(name) << int(k) << rows << QString::fromLatin1(scale) << QString::fromLatin1(wire) << box
                            << total << sent << percent;
    };

    row("one item accepted", Kind::Item, items(1), "", "I R E", ok, 1, 1, 100.0f);
    // A refusal ends the send without the closing E. The refused record is in the summary but not
    // in the count: two of five accepted gives 40 percent.
    row("item 3 of 5 refused", Kind::Item, items(5), "nak:3", "I R R R", u"호출번호 :  3"_s + nak, 5, 2, 40.0f);
    row("item 4 of 7 unanswered", Kind::Item, items(7), "silent:4", "I R R R R",
        u"호출번호 :  4"_s + silent + tag("Junsong_Item"), 7, 3, 42.857143f);
    // The missing text is found after item 1 has gone out. Unlike a refusal by the scale, this
    // stop still closes the transfer with E, and progress stays at one of three.
    row("item 2 of 3 without text", Kind::Item, {item(1), item(2, u"  "_s), item(3)}, "", "I R E",
        u"호출번호 :  2의 상품명이 없습니다.\r\n전송을 중단하였습니다.|"_s + tag("Junsong_Item"), 3, 1, 100.0f / 3.0f);
    // With nothing to send, not even the command letter goes out and the total is not reported.
    row("empty item table", Kind::Item, {}, "", "",
        u"단품 자료가 없습니다.\r\n \r\n확인하시길......|"_s + tag("Junsong"), -1, 0, 0.0f);
    // The M is in the summary although it was refused, because the script notes the letter before
    // answering. The total was already shown by then, hence 1 and not -1.
    row("command M refused", Kind::Kanggo, {{{u"cMesno"_s, u" 7"_s}, {u"cMesg1"_s, u"X"_s}}}, "refuse", "M",
        u"데이터 전송에 실패하였습니다.|"_s + kTitle, 1, 0, 0.0f);
    row("message refused names its number", Kind::Kanggo, {{{u"cMesno"_s, u" 7"_s}, {u"cMesg1"_s, u"X"_s}}}, "nak:1",
        "M R", u"광고문 번호 :  7"_s + nak, 1, 0, 0.0f);
    row("message without text", Kind::Kanggo, {{{u"cMesno"_s, u"12"_s}}}, "", "M E",
        u"광고문 번호 :  12의 광고문이 없습니다.\r\n전송을 중단하였습니다.|"_s + tag("Junsong_Kanggo"), 1, 0, 0.0f);
    // The total counts table rows, but one record is sent, so a successful send ends at 1 of 2 and
    // 50 percent.
    row("shop of two rows sends the first", Kind::Jumju,
        {{{u"cShopn"_s, u"A"_s}, {u"cAddrn"_s, u" "_s}}, {{u"cShopn"_s, u"B"_s}, {u"cAddrn"_s, u"C"_s}}}, "", "S R E", ok,
        2, 1, 50.0f);
    // A single space and the text "<null>" both count as blank. The check comes after the total is
    // shown and before the command letter is sent.
    row("shop blank", Kind::Jumju, {{{u"cShopn"_s, u" "_s}, {u"cAddrn"_s, u"<null>"_s}}}, "", "",
        u"점포명 주소가 입력되지 않았습니다.\r\n확인 하시길...|"_s + tag("Junsong_Jumju"), 1, 0, 0.0f);
    row("shop refused", Kind::Jumju, {{{u"cShopn"_s, u"A"_s}, {u"cAddrn"_s, u"B"_s}}}, "nak:1", "S R",
        u"점명 주소"_s + nak, 1, 0, 0.0f);
    // Twelve table rows still produce 40 records. The total shown is the row count, 12, while the
    // percentage is taken over the 40 keys.
    QList<Row> twelve;
    for (int k = 1; k <= 12; ++k)
        twelve.append({{u"cPreno"_s, QString::number(k).rightJustified(2)}, {u"cPredt"_s, u"     1"_s}});
    row("preset table of 12 rows sends 40 keys", Kind::Preset, twelve, "",
        "P R R R R R R R R R R R R R R R R R R R R R R R R R R R R R R R R R R R R R R R R E", ok, 12, 40, 100.0f);
    // The third record carries key 38, so the keys do not go out counting up from 1. Two accepted
    // of 40 gives 5 percent, although the total shown is 12.
    row("preset key 38 refused", Kind::Preset, twelve, "nak:3", "P R R R", u"프리세트 키 :  38"_s + nak, 12, 2, 5.0f);
    // A table that holds only format 5 is treated like an empty one: the same kind of box, no
    // letter on the line and no total.
    row("only formats below 10", Kind::Format, {format(u" 5"_s)}, "", "",
        u"라벨포맷 자료가 없습니다.\r\n \r\n확인하시길......|"_s + tag("Junsong"), -1, 0, 0.0f);
    row("formats 10, 11, 20", Kind::Format, {format(u"20"_s), format(u"10"_s), format(u"11"_s)}, "", "F R R R E", ok, 3,
        3, 100.0f);
    // 256 does not fit in one byte. The first format has been accepted by then, so the count is 1
    // of 3, and the send stops without E.
    row("format type 256 in the second of three", Kind::Format,
        {format(u"10"_s), format(u"11"_s, {{u"cPdamj"_s, u"256"_s}}), format(u"12"_s)}, "", "F R",
        u"오버플로(6) 에러입니다.|"_s + tag("Junsong_Format"), 3, 1, 100.0f / 3.0f);
    // The second format would overflow, yet the box must be about the refused first one. An error
    // met while building a record ahead may not overtake the result of the record still on the
    // line.
    row("format 10 refused before one that would overflow", Kind::Format,
        {format(u"10"_s), format(u"11"_s, {{u"cPdamj"_s, u"256"_s}})}, "nak:1", "F R", u"라벨 포맷 번호 :  10"_s + nak, 2,
        0, 0.0f);
    row("format 12 unanswered", Kind::Format, {format(u"12"_s)}, "silent:1", "F R",
        u"라벨 포맷 번호 :  12"_s + silent + tag("Junsong_Format"), 1, 0, 0.0f);
    row("switches unanswered", Kind::Config, {fixture::defaultSwitches()}, "silent:1", "C R",
        u"롬 스위치"_s + silent + tag("Junsong_Config"), 1, 0, 0.0f);
    row("switches accepted", Kind::Config, {fixture::defaultSwitches()}, "", "C R E", ok, 1, 1, 100.0f);
}

void SendTest::outcomes()
{
    QFETCH(int, kind);
    QFETCH(QList<Row>, rows);
    QFETCH(QString, scale);
    QFETCH(QString, wire);
    QFETCH(QString, box);
    QFETCH(int, total);
    QFETCH(int, sent);
    QFETCH(float, percent);

    // The database is filled before the send starts, and the script and box recorder stay alive
    // until the comparisons are done.
    fixture::OpenDatabase db;
    for (const Row &r : rows)
        db.add(fixture::tableOf(Kind(kind)), r);
    fixture::ScaleScript script(scale);
    testsupport::ScriptedBoxes boxes;
    Progress progress;
    transfer::runSend(Kind(kind), progress);

    QCOMPARE(script.summary(), wire);
    QStringList shown;
    for (const forms::ShownBox &b : boxes.shown())
        shown.append(b.text + u'|' + b.title);
    // The whole list is compared, so a second box after the expected one fails the test, as does a
    // box where none is expected.
    QCOMPARE(shown, box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(progress.total, total);
    QCOMPARE(progress.sent, sent);
    // QCOMPARE compares floats with a relative tolerance, so thirds and sevenths need not match to
    // the last bit.
    QCOMPARE(progress.percent, percent);
    QCOMPARE(boxes.unexpected(), 0);
}

// One switch of the default row stored as text: what the scale gets, every box (text | title)
// and the row afterwards. Defaults: switch 66 is 49, switch 68 is 01, switch 70 is 00.
void SendTest::switchTexts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QByteArray>("record"); // the record the scale got; empty: none
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("sent");

    // The record sent for the untouched default row. In the rows below, the byte at offset 66 or
    // 68 of it is the switch of that number, and each row replaces it in a copy.
    const QByteArray sw = fixture::hex(golden::kDefaultSwitchRecord);
    const QString ok = u"자료를 모두 전송하였습니다.\r\n|"_s + tag("Junsong");
    const QString overflow = u"오버플로(6) 에러입니다.|"_s + tag("Junsong_Config");
    const QString conversion = u"변환오류|"_s + QString::fromUtf16(forms::kDefaultTitle);
    // The scale took the letter but gets no block and no "E".
    QTest::newRow("100 is 256: overflow") << u"cSw070"_s << u"100"_s << u"C"_s << QByteArray()
                                          << QStringList{overflow} << 0;
    // 7FFF is the largest value a signed 16-bit number holds, so it converts and then fails to fit
    // a byte. One more, 8000, already fails in the conversion and takes the other path.
    QTest::newRow("7FFF is 32767: overflow") << u"cSw070"_s << u"7FFF"_s << u"C"_s << QByteArray()
                                             << QStringList{overflow} << 0;
    QTest::newRow("0FF is 255: three characters that fit")
        << u"cSw068"_s << u"0FF"_s << u"C R E"_s << QByteArray(sw).replace(68, 1, fixture::hex("FF"))
        << QStringList{ok} << 1;
    // Beyond what the conversion holds: its own box, the switch goes out as 00, the rest as stored.
    QTest::newRow("8000: conversion box, 00 sent")
        << u"cSw066"_s << u"8000"_s << u"C R E"_s << QByteArray(sw).replace(66, 1, fixture::hex("00"))
        << QStringList{conversion, ok} << 1;
    // Lower-case digits give the same result as upper-case ones, and this is the row where the
    // stored text would visibly change if the upper-casing reached the table.
    QTest::newRow("ffff: conversion box, 00 sent")
        << u"cSw066"_s << u"ffff"_s << u"C R E"_s << QByteArray(sw).replace(66, 1, fixture::hex("00"))
        << QStringList{conversion, ok} << 1;
}

void SendTest::switchTexts()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, wire);
    QFETCH(QByteArray, record);
    QFETCH(QStringList, boxes);
    QFETCH(int, sent);

    fixture::OpenDatabase db;
    db.add(u"Config"_s, fixture::defaultSwitches());
    // Longer than the field takes: only a file written by other means holds such a text.
    db.setUnchecked(u"Config"_s, field, text);
    fixture::ScaleScript script;
    testsupport::ScriptedBoxes shownBoxes;
    Progress progress;
    transfer::runSend(Kind::Config, progress);

    QCOMPARE(script.summary(), wire);
    // With no record received, value(0) yields an empty array, which matches the empty expectation
    // of the overflow rows. Hex text makes a mismatch readable.
    QCOMPARE(script.records().value(0).toHex(' '), record.toHex(' '));
    QStringList shown;
    for (const forms::ShownBox &b : shownBoxes.shown()) {
        shown.append(b.text + u'|' + b.title);
        QCOMPARE(b.buttons, forms::Buttons::Ok);
    }
    QCOMPARE(shown, boxes);
    QCOMPARE(progress.total, 1);
    QCOMPARE(progress.sent, sent);
    QCOMPARE(shownBoxes.unexpected(), 0);
    // Only the copy read is upper-cased.
    QCOMPARE(db.rows(u"Config"_s).value(0).value(field), text);
}

// A failed read of the table must end in one error box with nothing sent, and must leave the
// database marked open.
void SendTest::missingTable()
{
    fixture::OpenDatabase db;
    db.dropTable(u"Kanggo"_s);
    fixture::ScaleScript script;
    testsupport::ScriptedBoxes boxes;
    Progress progress;
    transfer::runSend(Kind::Kanggo, progress);
    QCOMPARE(script.summary(), QString());
    QCOMPARE(boxes.shown().size(), size_t(1));
    // Only the end of the text is compared, so the test does not depend on the error number or
    // wording before it.
    QVERIFY(boxes.shown().front().text.endsWith(u") 에러입니다."_s));
    QCOMPARE(boxes.shown().front().title, tag("Junsong"));
    QVERIFY(store::DbIsOpen);
}

void SendTest::editorsFormatUntouched()
{
    // The format send reads each row into a record of its own, never the editor's.
    fixture::OpenDatabase db;
    db.add(u"Format"_s, format(u"10"_s));
    // Every field gets the same marker, so a single field overwritten by the send makes the check
    // below fail.
    store::WorkingFormat.fill(u"unsaved"_s);
    fixture::ScaleScript script;
    testsupport::ScriptedBoxes boxes;
    Progress progress;
    transfer::runSend(Kind::Format, progress);
    QCOMPARE(script.summary(), u"F R E"_s);
    QVERIFY(std::all_of(store::WorkingFormat.begin(), store::WorkingFormat.end(),
                        [](const QString &t) { return t == u"unsaved"_s; }));
}

void SendTest::windows()
{
    // "전송(&T)": the status window shows the counts while the send runs; afterwards both
    // windows are gone, the counter is back and the status text is "준비 ".
    fixture::OpenDatabase db;
    for (const Row &r : items(2))
        db.add(u"Item"_s, r);
    fixture::ScaleScript script;
    testsupport::ScriptedBoxes boxes;
    // The dialog takes no kind as an argument; the choice is handed over in this global, which
    // must be set before the button is clicked.
    transfer::SendKind = Kind::Item;
    forms::OpenWindowCount = 1;
    transfer::SendQuestion dialog;
    QCOMPARE(dialog.windowTitle(), u"전송 ?"_s);
    dialog.show();
    QString during;
    // The result box comes up while the send is still inside the click, so its handler is the
    // place to look at the status window and the main window's text. The handler refers to locals
    // of this test and is removed right after the click.
    forms::setMessageBoxHandler([&](const forms::ShownBox &b) {
        transfer::SendWindow *status = dialog.statusWindow();
        // If there is no status window an empty text is recorded, so the comparison fails instead
        // of a null pointer being followed.
        during = b.text + u'|' + (status ? status->totalText() + u'|' + status->sentText() + u'|'
                                               + QString::number(status->findChild<QProgressBar *>(u"ProgressBar1"_s)->value())
                                         : QString());
        during += u'|' + forms::mainWindow().panelText(1);
        // No cancel: the status window refuses to close while the send runs.
        if (status && status->close())
            during += u"|closed"_s;
        return forms::Answer::Ok;
    });
    // The click returns after the send has finished, which is why the results can be compared
    // without running an event loop.
    dialog.findChild<QPushButton *>(u"cmdSend"_s)->click();
    forms::setMessageBoxHandler({});
    // Both counts are padded to two characters and the bar stands at 100. The absence of "|closed"
    // at the end shows that close() was refused.
    QCOMPARE(during, u"자료를 모두 전송하였습니다.\r\n| 2| 2|100|저울에 데이타 전송 중입니다., 기다려 주십시오..."_s);
    QCOMPARE(script.summary(), u"I R R E"_s);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(forms::mainWindow().panelText(1), u"준비 "_s);
}

void SendTest::cancelSendsNothing()
{
    fixture::OpenDatabase db;
    // The table holds an item on purpose: with an empty one, the empty summary would prove nothing
    // about the cancel button.
    db.add(u"Item"_s, item(1));
    fixture::ScaleScript script;
    testsupport::ScriptedBoxes boxes;
    forms::OpenWindowCount = 1;
    transfer::SendQuestion dialog;
    dialog.show();
    dialog.findChild<QPushButton *>(u"cmdCancel"_s)->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(script.summary(), QString());
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    QCOMPARE(forms::mainWindow().panelText(1), u"준비 "_s);
    QCOMPARE(boxes.shown().size(), size_t(0));
}

// Each record goes out whole although the next one is built while its blocks are on the line:
// two items of two blocks each, one named in A and one in B.
void SendTest::recordsBuiltAheadStayWhole()
{
    fixture::OpenDatabase db;
    // Four name fields of 100 characters make 400 letters per item, more than the 250 bytes one
    // block holds, so each record is still being sent in parts when the next is built.
    for (const auto &[plu, c] : {std::pair{1, u'A'}, std::pair{2, u'B'}}) {
        Row r = item(plu, QString(100, c));
        for (const char *f : {"cItmn2", "cItmn3", "cItmn4"})
            r[QString::fromLatin1(f)] = QString(100, c);
        db.add(u"Item"_s, r);
    }
    fixture::ScaleScript script;
    testsupport::ScriptedBoxes boxes;
    Progress progress;
    transfer::runSend(Kind::Item, progress);
    QCOMPARE(script.summary(), u"I R R E"_s);
    const QList<QByteArray> &records = script.records();
    QCOMPARE(records.size(), 2);
    QVERIFY(records[0].size() > 250); // two blocks
    // All 400 letters of its own and none of the other's show that neither record was overwritten
    // between its two blocks.
    QCOMPARE(records[0].count('A'), 400);
    QCOMPARE(records[0].count('B'), 0);
    QCOMPARE(records[1].count('B'), 400);
    QCOMPARE(records[1].count('A'), 0);
}

// The tests create widgets, so the main function made here has to set up a QApplication. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(SendTest)
#include "SendTest.moc"
