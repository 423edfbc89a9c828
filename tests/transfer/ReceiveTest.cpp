// The receive loop over a scripted line: what the scale sends, what is stored, the kind shown
// and every end of a receive.
#include "Fixture.h"
#include "ScaleScript.h"
#include "ScriptedBoxes.h"
#include "platform/MainWindowSink.h"
#include "link/SerialPort.h"
#include "platform/WindowCount.h"
#include "transfer/ReceiveWindow.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using fixture::hex;
using fixture::kindOnTheWire;
using fixture::Row;

namespace {

QByteArray itemRecord(const char *pluBcd, const char *name)
{
    const QByteArray text(name);
    QByteArray r = hex(pluBcd) + hex("00*23") + char(0) + char(text.size() + 2) + hex("0D 06") + text;
    return r;
}

const QByteArray kEnd = fixture::commandFrame('E');
const QString kDone = u"자료를 모두 수신 저장하였습니다."_s;
const QString kBad = u"데이터 이상"_s;
const QString kTimeOut = u"데이터 있는지 없는지 모름, 에러"_s;

QString names(const QList<Row> &rows, const QString &field)
{
    QStringList out;
    for (const Row &r : rows)
        out.append(r.value(field));
    return out.join(u',');
}

} // namespace

class ReceiveTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ends_data();
    void ends();
    void everyKind();
    void cancel();
    void missingTable();
    void noPort();
};

void ReceiveTest::ends_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("items"); // cItmn1 of the Item rows, in order

    const QByteArray apple = itemRecord("00 01 23", "APPLE");
    QTest::newRow("only the end") << kEnd << QStringList{kDone} << u"통신 END 데이터 수신중"_s << QString();
    QTest::newRow("a record before any command") << fixture::dataBlocks(apple).front() + kEnd << QStringList{kBad}
                                                 << QString() << QString();
    QTest::newRow("the same key twice rewrites")
        << kindOnTheWire('I', {apple, itemRecord("00 01 23", "PEAR"), itemRecord("00 00 05", "FIG")}) + kEnd
        << QStringList{kDone} << u"통신 END 데이터 수신중"_s << u"PEAR,FIG"_s;
    QTest::newRow("framing fault after a record keeps it") << kindOnTheWire('I', {apple}) + hex("55") << QStringList{kBad}
                                                           << u"단품 데이터 수신중"_s << u"APPLE"_s;
    QTest::newRow("block without ETX") << kindOnTheWire('I') + hex("02 31 00 02 41 42 04 00") << QStringList{kBad}
                                       << u"단품 데이터 수신중"_s << QString();
    QTest::newRow("silence inside a frame") << kindOnTheWire('M') + hex("02 31") << QStringList{kTimeOut}
                                            << u"광고문 2 데이터 수신중"_s << QString();
    QTest::newRow("a decoder fault does not end the receive")
        << kindOnTheWire('I', {itemRecord("00 01 23", "A") .replace(26, 2, hex("80 00")), apple}) + kEnd
        << QStringList{u"오버플로(6) 에러입니다."_s, kDone} << u"통신 END 데이터 수신중"_s << u"APPLE"_s;
    QTest::newRow("two commands in a row: the second counts")
        << kindOnTheWire('I') + kindOnTheWire('M', {hex("07 00 00 03 0D 06 41")}) + hex("02 31") << QStringList{kTimeOut}
        << u"광고문 2 데이터 수신중"_s << QString();
}

void ReceiveTest::ends()
{
    QFETCH(QByteArray, wire);
    QFETCH(QStringList, boxes);
    QFETCH(QString, label);
    QFETCH(QString, items);

    fixture::OpenDatabase db;
    fixture::ScaleScript script;
    script.line().feed(wire);
    testsupport::ScriptedBoxes shown;
    platform::OpenWindowCount = 1; // the menu counted the window in; its close counts it out
    transfer::frmSusin window;
    window.run();
    QCOMPARE(shown.texts(), boxes);
    QCOMPARE(shown.shown().back().title, u"movan"_s);
    QCOMPARE(window.kindText(), label);
    QCOMPARE(names(db.rows(u"Item"_s), u"cItmn1"_s), items);
    QVERIFY(!window.isVisible());
    QCOMPARE(platform::OpenWindowCount, qint16(0));
    QCOMPARE(platform::mainWindow().panelText(1), u"준비 "_s);
}

void ReceiveTest::everyKind()
{
    // One record of each kind into an empty database, each answered; two messages in the
    // second command's kind.
    fixture::OpenDatabase db;
    fixture::ScaleScript script;
    const QByteArray shop = hex("00 01 00 03 0D 06 41 00*97 00 03 0D 06 42 00*95");
    QByteArray sw(116, '\x01');
    script.line().feed(kindOnTheWire('S', {shop}) + kindOnTheWire('I', {itemRecord("00 01 23", "APPLE")})
                       + kindOnTheWire('P', {hex("01 01 00 01 23")}) + kindOnTheWire('M', {hex("07 00 00 03 0D 06 41"), hex("08 00 00 00")})
                       + kindOnTheWire('F', {fixture::hex("10 00 06 00 04 40") + QByteArray(1018, '\0')}) + kindOnTheWire('C', {sw})
                       + kEnd);
    testsupport::ScriptedBoxes shown;
    transfer::frmSusin window;
    window.run();
    QCOMPARE(shown.texts(), QStringList{kDone});
    QCOMPARE(names(db.rows(u"Jumju"_s), u"cShopn"_s), u"A"_s);
    QCOMPARE(names(db.rows(u"Preset"_s), u"cPreit"_s), u"APPLE"_s);
    QCOMPARE(names(db.rows(u"Kanggo"_s), u"cMesno"_s), u" 7, 8"_s);
    QCOMPARE(names(db.rows(u"Format"_s), u"cFhdyp"_s), u" 440"_s);
    QCOMPARE(names(db.rows(u"Config"_s), u"cSw115"_s), u"01"_s);
    // Every frame was answered: six commands and the end, eleven blocks (the format has five).
    QCOMPARE(script.line().written().count(fixture::answerFrame(0x31, 'E')), 1);
    QCOMPARE(script.line().written().size(), (7 + 11) * 6);
}

void ReceiveTest::cancel()
{
    // "취소" during the wait for a frame ends the receive; what arrived stays stored.
    fixture::OpenDatabase db;
    fixture::ScaleScript script;
    script.line().feed(kindOnTheWire('I', {itemRecord("00 01 23", "APPLE")}));
    testsupport::ScriptedBoxes shown;
    transfer::frmSusin window;
    bool modal = false;
    QTimer::singleShot(0, &window, [&] {
        modal = window.isModal() || window.windowModality() == Qt::ApplicationModal;
        window.close(); // the close box does what the button does
    });
    window.run();
    QVERIFY(modal);
    QCOMPARE(shown.texts(), QStringList{u"수신이 취소되었습니다."_s});
    QCOMPARE(names(db.rows(u"Item"_s), u"cItmn1"_s), u"APPLE"_s);
    QVERIFY(!window.isVisible());

    shown.clear();
    QTimer::singleShot(0, &window, [&] { window.findChild<QPushButton *>(u"cmdCancel"_s)->click(); });
    window.run();
    QCOMPARE(shown.texts(), QStringList{u"수신이 취소되었습니다."_s});
}

void ReceiveTest::missingTable()
{
    fixture::OpenDatabase db;
    db.dropTable(u"Config"_s);
    fixture::ScaleScript script;
    script.line().feed(kEnd);
    testsupport::ScriptedBoxes shown;
    platform::OpenWindowCount = 1; // the menu counted the window in; its close counts it out
    transfer::frmSusin window;
    window.run();
    QCOMPARE(shown.shown().size(), size_t(1));
    QVERIFY(shown.shown().front().text.endsWith(u") 에러입니다."_s));
    QCOMPARE(shown.shown().front().title, u"베르딘 전자저울(frmSusin)"_s);
    QCOMPARE(script.line().written(), QByteArray()); // nothing answered: nothing received
    QVERIFY(store::DbIsOpen);
    QCOMPARE(platform::OpenWindowCount, qint16(0));
}

void ReceiveTest::noPort()
{
    // The serial port did not open: the receive ends at once with the time-out message.
    fixture::OpenDatabase db;
    scalelink::PortIsOpen = false;
    testsupport::ScriptedBoxes shown;
    transfer::frmSusin window;
    window.run();
    QCOMPARE(shown.texts(), QStringList{kTimeOut});
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(ReceiveTest)
#include "ReceiveTest.moc"
