/*
 * Runs recordsets over a temporary SQLite database and checks what they answer, which error number
 * they raise and what the tables hold afterwards. Writes go through addNew or edit, then setValue,
 * then update, while moves, finds and bookmarks choose the row those calls act on. Where two
 * recordsets share one database, each keeps its own position and row order, so a change is made
 * through one and looked for through the other. Expected failures are caught by errorOf and
 * compared as numbers, and a fresh recordset or a reopened file shows what was really stored.
 */
#include "Errors.h"
#include "StoreTestUtil.h"
#include "TempDatabase.h"
#include "platform/RuntimeError.h"
#include "store/Recordset.h"
#include "store/Schema.h"
#include "store/TextHelpers.h"

#include <QTest>

#include <sqlite3.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace store;
using platform::RuntimeError;
using testsupport::errorOf;
using storetest::readAll;

using Action = std::function<void(Recordset &)>;
// Lets the function types travel as columns of test data; the macro has to stand at global scope.
// The second declaration writes out the type that TwoSteps names further down.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(std::function<void(store::Recordset &, store::Recordset &)>)

namespace {

// The fields are set in the order given. If setValue or update refuses, the error passes straight
// to the caller and nothing here cancels the add.
void addRow(Recordset &rs, const QList<std::pair<QString, QString>> &fields)
{
    rs.addNew();
    for (const auto &[name, value] : fields)
        rs.setValue(name, value);
    rs.update();
}

// A null name leaves cItmn1 untouched, so the row keeps null there and tests can tell it from a
// stored text.
void addItem(Recordset &rs, const QString &pluno, const QString &name = {})
{
    rs.addNew();
    rs.setValue(u"cPluno"_s, pluno);
    if (!name.isNull())
        rs.setValue(u"cItmn1"_s, name);
    rs.update();
}

// Items 1, 2 and 3 in the item selection, positioned on the first.
std::unique_ptr<Recordset> itemsOneTwoThree(testsupport::TempDatabase &tmp)
{
    // Adding to an empty recordset leaves it at EOF, so the requery is what makes item 1 current.
    // The recordset works on tmp's database, which has to stay open while it is used.
    auto rs = Recordset::open(tmp.db(), selections::item());
    for (const QString &k : {u"     1"_s, u"     2"_s, u"     3"_s})
        addItem(*rs, k);
    rs->requery();
    return rs;
}

// Reads by position through valueAt, so the current row does not move and a test can go on from
// where it stood. Null gets a visible mark, so it cannot pass for an empty text.
QStringList column(Recordset &rs, const QString &field)
{
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i)
        out << rs.valueAt(i, rs.fieldIndex(field)).value_or(u"<null>"_s);
    return out;
}

} // namespace

class RecordsetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newRowGetsDefaults_data();
    void newRowGetsDefaults();
    void refusals_data();
    void refusals();
    void navigationOnEmptyAndFilled();
    void findByNumber_data();
    void findByNumber();
    void failedFindKeepsPosition();
    void findThenEditReadsTheRowOnce();
    void findRefusingAKeyNeverMissesLater();
    void addedRowJoinsEndAndIsFound();
    void deleteThenMove();
    void bookmarksSurviveEdits();
    void editKeepsBlanksAndChangesKeyNumber();
    void fixedSelectionsFilterAndOrder();
    void rowJoiningBelowTheLastRowidIsFound();
    void tableDroppedByAnotherTool();
    void nullReads();
    void secondRecordsetSeesWrites();
    void twoRecordsetsOverOneTable_data();
    void twoRecordsetsOverOneTable();
    void findAnswersAlikeBeforeAndAfterItsMap_data();
    void findAnswersAlikeBeforeAndAfterItsMap();
    void closedDatabaseStopsRecordset();
    void observerHearsChanges();
    void editScopeCancelsUnlessCommitted_data();
    void editScopeCancelsUnlessCommitted();
};

void RecordsetTest::newRowGetsDefaults_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");   // "" for the tables without a key
    // A default is compared with its padding: cJupri fills six places with a 0 at the right, so a
    // bare 0 would fail.
    QTest::addColumn<QStringList>("expected"); // field=value pairs; value "<null>" for no value
    QTest::newRow("Item") << u"Item"_s << u"cPluno"_s
                          << QStringList{u"cItmn1=<null>"_s, u"cItmn2=<null>"_s, u"cItmn3=<null>"_s,
                                         u"cItmn4=<null>"_s, u"cJunfg=0"_s, u"cJupri=     0"_s,
                                         u"cJugkg=    0"_s, u"cJunsu= 0"_s, u"cTarew=   0"_s, u"cYuhfl=0"_s,
                                         u"cYuhsu=  0"_s, u"cItmco=       0"_s, u"cKang2= 0"_s, u"cJunb1=0"_s,
                                         u"cJunb2=1"_s, u"cJunb3=1"_s, u"cJunb4=1"_s};
    QTest::newRow("Kanggo") << u"Kanggo"_s << u"cMesno"_s << QStringList{u"cMesg1=<null>"_s, u"cJunb1=1"_s};
    QTest::newRow("Jumju") << u"Jumju"_s << QString() << QStringList{u"cShopn=<null>"_s, u"cAddrn=<null>"_s};
    QTest::newRow("Preset") << u"Preset"_s << u"cPreno"_s
                            << QStringList{u"cPretp= 0"_s, u"cPredt=     0"_s, u"cPreit=<null>"_s};
    QTest::newRow("Format") << u"Format"_s << u"cFmtno"_s
                            << QStringList{u"cFhdxp=   0"_s, u"cBarrt=0"_s, u"cBarht=   0"_s, u"cPdamj= 0"_s,
                                           u"cOsuyp=   0"_s, u"cPumxp=   0"_s, u"cJumyp=   0"_s,
                                           u"cYa6mj= 0"_s};
    QTest::newRow("Config") << u"Config"_s << QString()
                            << QStringList{u"cSw000=32"_s, u"cSw001=00"_s, u"cSw064=00"_s, u"cSw065=20"_s,
                                           u"cSw066=49"_s, u"cSw067=49"_s, u"cSw068=01"_s, u"cSw069=01"_s,
                                           u"cSw070=00"_s, u"cSw071=00"_s, u"cSw072=42"_s, u"cSw073=45"_s,
                                           u"cSw074=04"_s, u"cSw075=00"_s, u"cSw076=01"_s, u"cSw077=00"_s,
                                           u"cSw079=00"_s, u"cSw080=01"_s, u"cSw101=01"_s, u"cSw102=00"_s,
                                           u"cSw103=00"_s, u"cSw104=01"_s, u"cSw105=00"_s, u"cSw115=00"_s};
}

void RecordsetTest::newRowGetsDefaults()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QStringList, expected);
    testsupport::TempDatabase tmp;
    {
        auto rs = Recordset::openTable(tmp.db(), table);
        rs->addNew();
        // One key text serves the four tables that have a key, as two characters fit them all;
        // Jumju and Config are updated with nothing set.
        if (!key.isEmpty())
            rs->setValue(key, u" 1"_s);
        rs->update();
    }
    // Read back from the file, not from the recordset's buffer.
    tmp.reopen();
    auto rs = Recordset::openTable(tmp.db(), table);
    QCOMPARE(rs->recordCount(), 1);
    for (const QString &pair : expected) {
        // Splits at the first equals sign: cJupri and its six-place text come apart with the
        // blanks kept.
        const QString field = pair.section(u'=', 0, 0);
        const QString want = pair.section(u'=', 1);
        QCOMPARE(rs->value(field).value_or(u"<null>"_s), want);
    }
}

void RecordsetTest::refusals_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("number");

    // f is captured by value because the action runs later, in refusals, when this function has
    // already returned.
    const auto add = [](QList<std::pair<QString, QString>> f) { return Action([f](Recordset &rs) { addRow(rs, f); }); };
    // refusals has put items 7 and 9 into the table before the action runs, so this key is taken.
    QTest::newRow("duplicate key text") << u"Item"_s << add({{u"cPluno"_s, u"     7"_s}}) << 3022;
    QTest::newRow("key without value") << u"Item"_s << Action([](Recordset &rs) {
        rs.addNew();
        rs.update();
    }) << 3314;
    QTest::newRow("key empty text") << u"Kanggo"_s << add({{u"cMesno"_s, QString(u""_s)}}) << 3314;
    QTest::newRow("empty size code") << u"Item"_s << add({{u"cPluno"_s, u"     8"_s}, {u"cJunb1"_s, u""_s}}) << 3315;
    QTest::newRow("empty shop name") << u"Jumju"_s << add({{u"cShopn"_s, u""_s}}) << 3315;
    QTest::newRow("empty format field") << u"Format"_s << add({{u"cFmtno"_s, u"10"_s}, {u"cYa6mj"_s, u""_s}}) << 3315;
    QTest::newRow("empty switch") << u"Config"_s << add({{u"cSw115"_s, u""_s}}) << 3315;
    // The action ends with setValue, so the length is checked on assignment, not at update. The
    // key holds six places and this text has seven.
    QTest::newRow("too long ascii") << u"Item"_s << Action([](Recordset &rs) {
        rs.addNew();
        rs.setValue(u"cPluno"_s, u"1234567"_s);
    }) << 3163;
    // Four characters would fit into six places; the refusal shows that the limit is counted in
    // bytes.
    QTest::newRow("too long in cp949 bytes") << u"Item"_s << Action([](Recordset &rs) {
        rs.addNew();
        rs.setValue(u"cPluno"_s, u"가나다라"_s); // 4 characters, 8 bytes
    }) << 3163;
    QTest::newRow("hangul in one byte") << u"Item"_s << Action([](Recordset &rs) {
        rs.addNew();
        rs.setValue(u"cJunfg"_s, u"가"_s);
    }) << 3163;
    QTest::newRow("unknown field read") << u"Item"_s << Action([](Recordset &rs) { rs.value(u"cNoSuch"_s); }) << 3265;
    QTest::newRow("unknown field write") << u"Item"_s << Action([](Recordset &rs) {
        rs.addNew();
        rs.setValue(u"cNoSuch"_s, u"1"_s);
    }) << 3265;
    QTest::newRow("update without edit") << u"Item"_s << Action([](Recordset &rs) { rs.update(); }) << 3020;
    QTest::newRow("assign without edit") << u"Item"_s << Action([](Recordset &rs) {
        rs.setValue(u"cItmn1"_s, u"x"_s);
    }) << 3020;
    QTest::newRow("cancel without edit") << u"Item"_s << Action([](Recordset &rs) { rs.cancelUpdate(); }) << 3020;
    // The first moveNext from the last row is allowed and reaches EOF; the second has nowhere to
    // go and raises 3021.
    QTest::newRow("move past end") << u"Item"_s << Action([](Recordset &rs) {
        rs.moveLast();
        rs.moveNext();
        rs.moveNext();
    }) << 3021;
    QTest::newRow("move before start") << u"Item"_s << Action([](Recordset &rs) {
        rs.moveFirst();
        rs.movePrevious();
        rs.movePrevious();
    }) << 3021;
    QTest::newRow("read at EOF") << u"Item"_s << Action([](Recordset &rs) {
        rs.moveLast();
        rs.moveNext();
        rs.value(u"cPluno"_s);
    }) << 3021;
    QTest::newRow("edit at EOF") << u"Item"_s << Action([](Recordset &rs) {
        rs.moveLast();
        rs.moveNext();
        rs.edit();
    }) << 3021;
    // Moves to item 9 and tries to make it 7; refusals then finds both keys still in the table.
    QTest::newRow("edit key to a taken text") << u"Item"_s << Action([](Recordset &rs) {
        rs.moveLast();
        rs.edit();
        rs.setValue(u"cPluno"_s, u"     7"_s);
        rs.update();
    }) << 3022;
    // addItem sets no second name line, so the field is null: text raises 94 where value would
    // return an empty optional.
    QTest::newRow("null read as text") << u"Item"_s << Action([](Recordset &rs) { rs.text(u"cItmn2"_s); }) << 94;
}

void RecordsetTest::refusals()
{
    QFETCH(QString, table);
    QFETCH(Action, action);
    QFETCH(int, number);
    testsupport::TempDatabase tmp;
    // Item gets its two rows whichever table is under test, and the other tables start with none,
    // hence the 2 or 0 below.
    auto items = Recordset::openTable(tmp.db(), u"Item"_s);
    addItem(*items, u"     7"_s);
    addItem(*items, u"     9"_s);
    auto rs = Recordset::openTable(tmp.db(), table);
    QCOMPARE(errorOf([&] { action(*rs); }), number);
    // A refused write leaves the table as it was.
    auto check = Recordset::openTable(tmp.db(), table);
    QCOMPARE(check->recordCount(), table == u"Item"_s ? 2 : 0);
    if (table == u"Item"_s)
        QCOMPARE(column(*check, u"cPluno"_s), (QStringList{u"     7"_s, u"     9"_s}));
}

void RecordsetTest::navigationOnEmptyAndFilled()
{
    testsupport::TempDatabase tmp;
    auto rs = Recordset::open(tmp.db(), selections::item());
    QVERIFY(rs->eof() && rs->bof());
    QCOMPARE(rs->recordCount(), 0);
    QCOMPARE(errorOf([&] { rs->moveFirst(); }), 3021);
    QCOMPARE(errorOf([&] { rs->moveNext(); }), 3021);
    QCOMPARE(errorOf([&] { rs->bookmark(); }), 3021);
    QCOMPARE(rs->absolutePosition(), -1);

    // Adding to an empty recordset clears BOF but keeps EOF: still no current row.
    addItem(*rs, u"    30"_s);
    QVERIFY(rs->eof() && !rs->bof());
    QCOMPARE(rs->recordCount(), 1);
    QCOMPARE(errorOf([&] { rs->text(u"cPluno"_s); }), 3021);
    for (const QString &k : {u"    10"_s, u"    20"_s})
        addItem(*rs, k);
    QVERIFY(rs->eof() && !rs->bof());
    // The three were added as 30, 10, 20; the requery puts them in key order and makes 10 current.
    rs->requery();
    QCOMPARE(rs->recordCount(), 3);
    QVERIFY(!rs->eof() && !rs->bof());
    QCOMPARE(rs->text(u"cPluno"_s), u"    10"_s);
    rs->moveNext();
    QCOMPARE(rs->text(u"cPluno"_s), u"    20"_s);
    QCOMPARE(rs->absolutePosition(), 1);
    rs->moveLast();
    QCOMPARE(rs->text(u"cPluno"_s), u"    30"_s);
    rs->moveNext();
    QVERIFY(rs->eof() && !rs->bof());
    // Going back from EOF lands on the last row, and going on from BOF, below, on the first;
    // neither skips a row.
    rs->movePrevious();
    QCOMPARE(rs->text(u"cPluno"_s), u"    30"_s);
    rs->moveFirst();
    rs->movePrevious();
    QVERIFY(rs->bof() && !rs->eof());
    rs->moveNext();
    QCOMPARE(rs->text(u"cPluno"_s), u"    10"_s);

    // A move drops a pending edit without writing it.
    rs->edit();
    rs->setValue(u"cItmn1"_s, u"dropped"_s);
    rs->moveNext();
    QVERIFY(!rs->editing());
    rs->moveFirst();
    QVERIFY(!rs->value(u"cItmn1"_s).has_value());
}

void RecordsetTest::findByNumber_data()
{
    QTest::addColumn<QStringList>("keys"); // stored texts, added in this order
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("found");    // "" when none
    QTest::newRow("right-aligned") << QStringList{u"     5"_s, u"    12"_s} << 12.0 << u"    12"_s;
    QTest::newRow("short text") << QStringList{u" 12"_s} << 12.0 << u" 12"_s;
    QTest::newRow("zero padded") << QStringList{u"000012"_s} << 12.0 << u"000012"_s;
    // Both texts name 12; the first in the order of the selection (a blank sorts before "0").
    QTest::newRow("two forms of one number") << QStringList{u"   012"_s, u"    12"_s} << 12.0 << u"    12"_s;
    QTest::newRow("leading number only") << QStringList{u"12AB"_s} << 12.0 << u"12AB"_s;
    // Blanks are skipped while the number is read, so the 1 and the 2 join to 12.
    QTest::newRow("blanks inside") << QStringList{u" 1 2"_s} << 12.0 << u" 1 2"_s;
    // AB has no digits and reads as 0. In key order the padded 1 comes before it, so the find has
    // to pass a row that does not match.
    QTest::newRow("no number is 0") << QStringList{u"AB"_s, u"     1"_s} << 0.0 << u"AB"_s;
    QTest::newRow("blank key is 0") << QStringList{u"      "_s} << 0.0 << u"      "_s;
    QTest::newRow("not 1.2") << QStringList{u"     1"_s, u"     2"_s} << 12.0 << QString();
    QTest::newRow("fraction") << QStringList{u"   1.5"_s} << 1.5 << u"   1.5"_s;
}

void RecordsetTest::findByNumber()
{
    QFETCH(QStringList, keys);
    QFETCH(double, number);
    QFETCH(QString, found);
    testsupport::TempDatabase tmp;
    {
        // Written through its own recordset in an inner block, so that the find below runs on one
        // opened over finished rows in key order.
        auto w = Recordset::openTable(tmp.db(), u"Item"_s);
        for (const QString &k : keys)
            addItem(*w, k);
    }
    auto rs = Recordset::open(tmp.db(), selections::item());
    const bool hit = rs->findFirstByNumber(u"cPluno"_s, number);
    QCOMPARE(hit, !found.isEmpty());
    QCOMPARE(rs->noMatch(), found.isEmpty());
    if (hit)
        QCOMPARE(rs->text(u"cPluno"_s), found);
    // Field names are matched without regard to case, as "Val(cfmtno) = " writes them.
    QCOMPARE(rs->findFirstByNumber(u"CPLUNO"_s, number), hit);
}

void RecordsetTest::failedFindKeepsPosition()
{
    testsupport::TempDatabase tmp;
    auto rs = itemsOneTwoThree(tmp);
    // Starts from the middle row, so a miss that jumped to either end would show.
    rs->moveNext();
    QVERIFY(!rs->findFirstByNumber(u"cPluno"_s, 99));
    QVERIFY(rs->noMatch());
    QCOMPARE(rs->text(u"cPluno"_s), u"     2"_s);
    QVERIFY(rs->findFirstByNumber(u"cPluno"_s, 3));
    QVERIFY(!rs->noMatch());
    QCOMPARE(rs->text(u"cPluno"_s), u"     3"_s);
    // At EOF a failed find leaves it at EOF.
    rs->moveNext();
    QVERIFY(!rs->findFirstByNumber(u"cPluno"_s, 7));
    QVERIFY(rs->eof());
    // An unknown field is an error, not a miss.
    QCOMPARE(errorOf([&] { rs->findFirstByNumber(u"cNoSuch"_s, 1); }), 3265);
}

void RecordsetTest::findThenEditReadsTheRowOnce()
{
    // The find has just read the row it makes current; the edit that follows, as every
    // find-then-edit of the program does, takes those values instead of reading them again.
    testsupport::TempDatabase tmp;
    auto rs = itemsOneTwoThree(tmp);
    int statements = 0;
    // SQLite calls the hook when a prepared statement starts to run and hands &statements back as
    // the count argument, so the counter follows the statements run on this connection.
    sqlite3_trace_v2(
        tmp.db().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *count, void *, void *) {
            ++*static_cast<int *>(count);
            return 0;
        },
        &statements);
    QVERIFY(rs->findFirstByNumber(u"cPluno"_s, 2));
    // Shows that the hook is in place; without this the 0 below would prove nothing.
    QVERIFY(statements > 0);
    statements = 0;
    rs->edit();
    QCOMPARE(rs->text(u"cPluno"_s), u"     2"_s);
    QCOMPARE(statements, 0);
    rs->cancelUpdate();
    // Becoming current by a move still reads the row afresh.
    rs->moveNext();
    rs->movePrevious();
    rs->value(u"cPluno"_s);
    // Counted since the reset above: cancelUpdate, both moves and the read together run one
    // statement.
    QCOMPARE(statements, 1);
    // The counter is a local, so tracing is switched off before it goes out of scope.
    sqlite3_trace_v2(tmp.db().handle(), 0, nullptr, nullptr);
}

void RecordsetTest::findRefusingAKeyNeverMissesLater()
{
    // Another tool may store a key val cannot read ("&H" beyond 32 bits: 6, overflow).
    // Every find raises it; none silently misses a row behind it, none leaves a statement open.
    testsupport::TempDatabase tmp;
    {
        auto items = Recordset::openTable(tmp.db(), u"Item"_s);
        addItem(*items, u"     1"_s);
    }
    // Written with plain SQL because the text has 11 characters and setValue refuses more than six
    // in this field.
    QCOMPARE(sqlite3_exec(tmp.db().handle(), "INSERT INTO Item (cPluno) VALUES ('&H123456789')", nullptr, nullptr,
                          nullptr),
             SQLITE_OK);
    {
        auto items = Recordset::openTable(tmp.db(), u"Item"_s);
        addItem(*items, u"     3"_s);
    }
    // Walks SQLite's own list of prepared statements on the connection; one that is not finalized
    // stays in that list.
    const auto openStatements = [&] {
        int n = 0;
        for (sqlite3_stmt *s = sqlite3_next_stmt(tmp.db().handle(), nullptr); s;
             s = sqlite3_next_stmt(tmp.db().handle(), s))
            ++n;
        return n;
    };
    auto rs = Recordset::openTable(tmp.db(), u"Item"_s);
    // Taken after the open, so statements that an open recordset holds are part of the baseline.
    const int before = openStatements();
    // Item 3 was added after the unreadable key; answering no match here would hide a row that
    // exists.
    QCOMPARE(errorOf([&] { rs->findFirstByNumber(u"cPluno"_s, 3); }), 6);
    QCOMPARE(openStatements(), before);
    QCOMPARE(errorOf([&] { rs->findFirstByNumber(u"cPluno"_s, 3); }), 6);
    // Item 1 stands before the unreadable key and is refused all the same, so the answer does not
    // depend on where the row lies.
    QCOMPARE(errorOf([&] { rs->findFirstByNumber(u"cPluno"_s, 1); }), 6);
    QCOMPARE(openStatements(), before);
    QCOMPARE(rs->text(u"cPluno"_s), u"     1"_s);
}

void RecordsetTest::addedRowJoinsEndAndIsFound()
{
    testsupport::TempDatabase tmp;
    auto rs = Recordset::open(tmp.db(), selections::item());
    addItem(*rs, u"    50"_s);
    rs->requery();
    QVERIFY(!rs->findFirstByNumber(u"cPluno"_s, 5)); // builds the map before the add
    QCOMPARE(column(*rs, u"cPluno"_s), (QStringList{u"    50"_s})); // and the live positions
    addItem(*rs, u"     5"_s);
    // The current row stays; the new row joins the end, out of key order, until a requery.
    QCOMPARE(rs->text(u"cPluno"_s), u"    50"_s);
    QCOMPARE(column(*rs, u"cPluno"_s), (QStringList{u"    50"_s, u"     5"_s}));
    QVERIFY(rs->findFirstByNumber(u"cPluno"_s, 5));
    // Finding the new row gives it the same bookmark that the add left in lastModified.
    QCOMPARE(rs->bookmark(), rs->lastModified());
    QCOMPARE(rs->absolutePosition(), 1);
    rs->requery();
    QCOMPARE(column(*rs, u"cPluno"_s), (QStringList{u"     5"_s, u"    50"_s}));
}

void RecordsetTest::deleteThenMove()
{
    testsupport::TempDatabase tmp;
    auto rs = itemsOneTwoThree(tmp);
    QVERIFY(rs->findFirstByNumber(u"cPluno"_s, 2));
    // The deleted row stays current: recordCount drops to 2 at once, but reading, editing or
    // deleting again raises 3167 until a move.
    rs->remove();
    QCOMPARE(rs->recordCount(), 2);
    QCOMPARE(errorOf([&] { rs->value(u"cPluno"_s); }), 3167);
    QCOMPARE(errorOf([&] { rs->edit(); }), 3167);
    QCOMPARE(errorOf([&] { rs->remove(); }), 3167);
    // The moves start from the gap item 2 left: forward to 3, then back over the gap to 1.
    rs->moveNext();
    QCOMPARE(rs->text(u"cPluno"_s), u"     3"_s);
    rs->movePrevious();
    QCOMPARE(rs->text(u"cPluno"_s), u"     1"_s);
    // The miss leaves item 1 current, which is where the deletes below begin.
    QVERIFY(!rs->findFirstByNumber(u"cPluno"_s, 2));
    QCOMPARE(column(*rs, u"cPluno"_s), (QStringList{u"     1"_s, u"     3"_s}));

    // Deleting every row leaves an empty recordset: both ends at once.
    rs->remove();
    rs->moveNext();
    rs->remove();
    rs->moveNext();
    QVERIFY(rs->eof() && rs->bof());
    QCOMPARE(rs->recordCount(), 0);
    // A fresh recordset shows that the rows left the table, not just this recordset's list.
    QCOMPARE(Recordset::openTable(tmp.db(), u"Item"_s)->recordCount(), 0);
}

void RecordsetTest::bookmarksSurviveEdits()
{
    testsupport::TempDatabase tmp;
    auto rs = itemsOneTwoThree(tmp);
    rs->moveNext();
    // Taken at position 1, before the key of that row changes and before a row is added behind it.
    const auto mark = rs->bookmark();
    rs->edit();
    rs->setValue(u"cPluno"_s, u"     9"_s); // the key changes; the row keeps its place
    rs->update();
    rs->moveFirst();
    rs->edit();
    rs->setValue(u"cItmn1"_s, u"사과"_s);
    rs->update();
    addItem(*rs, u"     4"_s);
    rs->setBookmark(mark);
    QCOMPARE(rs->text(u"cPluno"_s), u"     9"_s);
    QCOMPARE(rs->absolutePosition(), 1);
    // The add was the last write, so lastModified names the new row and not the marked one.
    QCOMPARE(rs->lastModified() != mark, true);
    rs->remove();
    // A bookmark whose row is gone and one that belongs to no row, 99, raise the same error.
    QCOMPARE(errorOf([&] { rs->setBookmark(mark); }), 3159);
    QCOMPARE(errorOf([&] { rs->setBookmark(99); }), 3159);
}

void RecordsetTest::editKeepsBlanksAndChangesKeyNumber()
{
    testsupport::TempDatabase tmp;
    auto rs = Recordset::open(tmp.db(), selections::item());
    addItem(*rs, u"     1"_s, u"  두 칸 "_s);
    rs->requery();
    QVERIFY(rs->findFirstByNumber(u"cPluno"_s, 1));
    rs->edit();
    rs->setValue(u"cPluno"_s, u"    11"_s);
    rs->setValue(u"cItmn2"_s, u""_s); // allowed in the name lines
    rs->update();
    // The find has to forget the old number and know the new one: 1 misses and leaves the row
    // current, 11 finds it.
    QVERIFY(!rs->findFirstByNumber(u"cPluno"_s, 1));
    QVERIFY(rs->findFirstByNumber(u"cPluno"_s, 11));
    QCOMPARE(rs->text(u"cItmn1"_s), u"  두 칸 "_s);
    QCOMPARE(rs->value(u"cItmn2"_s), Value(u""_s));
    QVERIFY(!rs->value(u"cItmn3"_s).has_value());

    // A refused update keeps the edit pending, so the caller can put it right.
    rs->edit();
    rs->setValue(u"cJunfg"_s, u""_s);
    QCOMPARE(errorOf([&] { rs->update(); }), 3315);
    QVERIFY(rs->editing());
    // Still the same edit: the corrected value replaces the refused one and update now goes
    // through.
    rs->setValue(u"cJunfg"_s, u"1"_s);
    rs->update();
    QCOMPARE(Recordset::openTable(tmp.db(), u"Item"_s)->text(u"cJunfg"_s), u"1"_s);
    rs->edit();
    rs->setValue(u"cJunfg"_s, u"2"_s);
    rs->cancelUpdate();
    QCOMPARE(rs->text(u"cJunfg"_s), u"1"_s);
}

void RecordsetTest::fixedSelectionsFilterAndOrder()
{
    testsupport::TempDatabase tmp;
    {
        auto w = Recordset::openTable(tmp.db(), u"Format"_s);
        for (const QString &k : {u"25"_s, u" 9"_s, u"10"_s, u"9"_s, u"0"_s})
            addRow(*w, {{u"cFmtno"_s, k}});
        auto items = Recordset::openTable(tmp.db(), u"Item"_s);
        // Names run against the numbers: in Hangul order the rows are 3, 2, 1.
        addRow(*items, {{u"cPluno"_s, u"     2"_s}, {u"cItmn1"_s, u"나"_s}});
        addRow(*items, {{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"다"_s}});
        addRow(*items, {{u"cPluno"_s, u"     3"_s}, {u"cItmn1"_s, u"가"_s}});
    }
    // Text comparison: "9" is above "10", " 9" and "0" are below.
    auto fmt = Recordset::open(tmp.db(), selections::format());
    QCOMPARE(column(*fmt, u"cFmtno"_s), (QStringList{u"10"_s, u"25"_s, u"9"_s}));
    // The table is found in lower case too, and openTable neither filters nor sorts: the five rows
    // come back as written.
    auto all = Recordset::openTable(tmp.db(), u"format"_s);
    QCOMPARE(column(*all, u"cFmtno"_s), (QStringList{u"25"_s, u" 9"_s, u"10"_s, u"9"_s, u"0"_s}));
    auto byName = Recordset::open(tmp.db(), selections::itemByName());
    QCOMPARE(column(*byName, u"cPluno"_s), (QStringList{u"     3"_s, u"     2"_s, u"     1"_s}));
    QCOMPARE(errorOf([&] { Recordset::openTable(tmp.db(), u"Nothing"_s); }), 3078);
}

void RecordsetTest::rowJoiningBelowTheLastRowidIsFound()
{
    // A row another recordset renumbers into a filtered selection joins its end with a rowid
    // below the rows before it; finds keep finding every row, and none outside the selection.
    testsupport::TempDatabase tmp;
    auto w = Recordset::openTable(tmp.db(), u"Format"_s);
    // The rows get rowids 1 to 4 in this order, and the selection takes 10 and 20, rowids 1 and 3.
    for (const QString &k : {u"10"_s, u"0"_s, u"20"_s, u"05"_s})
        addRow(*w, {{u"cFmtno"_s, k}});
    auto fmt = Recordset::open(tmp.db(), selections::format());
    QVERIFY(fmt->findFirstByNumber(u"cFmtno"_s, 20));
    // Goes to the row written second, 0, with rowid 2; as 15 it passes the filter and joins fmt
    // after 20.
    w->moveFirst();
    w->moveNext();
    w->edit();
    w->setValue(u"cFmtno"_s, u"15"_s); // between the two, in the order of the file's index
    w->update();
    // The second pass repeats the finds once the earlier ones have built the map, so both ways of
    // finding are covered.
    for (int pass = 0; pass < 2; ++pass) {
        for (const double n : {15.0, 10.0, 20.0}) {
            QVERIFY(fmt->findFirstByNumber(u"cFmtno"_s, n));
            QCOMPARE(val(fmt->text(u"cFmtno"_s)), n);
        }
        // 05 would read as 5, but as text it lies below the selection's limit, so fmt must not
        // find it.
        QVERIFY(!fmt->findFirstByNumber(u"cFmtno"_s, 5));
    }
    QCOMPARE(column(*fmt, u"cFmtno"_s), (QStringList{u"10"_s, u"20"_s, u"15"_s}));
}

void RecordsetTest::tableDroppedByAnotherTool()
{
    // The file had all six tables when it opened; one dropped since is still "missing" (3078).
    testsupport::TempDatabase tmp;
    // Opened before the drop. SQLite refuses to drop a table while a SELECT on the same connection
    // is still running, so the SQLITE_OK below also shows that this open recordset keeps none
    // running.
    auto kanggo = Recordset::openTable(tmp.db(), u"Kanggo"_s);
    QCOMPARE(sqlite3_exec(tmp.db().handle(), "DROP TABLE Kanggo", nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(errorOf([&] { Recordset::open(tmp.db(), selections::kanggo()); }), 3078);
    QCOMPARE(errorOf([&] { kanggo->requery(); }), 3078);
}

void RecordsetTest::nullReads()
{
    testsupport::TempDatabase tmp;
    auto rs = Recordset::openTable(tmp.db(), u"Jumju"_s);
    rs->addNew();
    rs->update();
    rs->requery();
    QVERIFY(!rs->value(u"cShopn"_s).has_value());
    // The three readers treat null differently: value gives an empty optional, textOrEmpty an
    // empty text, and text raises 94.
    QCOMPARE(rs->textOrEmpty(u"cShopn"_s), QString());
    QCOMPARE(errorOf([&] { rs->text(u"cShopn"_s); }), 94);
    // Null can be written back explicitly.
    rs->edit();
    rs->setValue(u"cShopn"_s, u"상점"_s);
    rs->update();
    rs->edit();
    rs->setValue(u"cShopn"_s, std::nullopt);
    rs->update();
    QVERIFY(!Recordset::openTable(tmp.db(), u"Jumju"_s)->value(u"cShopn"_s).has_value());
}

void RecordsetTest::secondRecordsetSeesWrites()
{
    // An editor's recordset and the receive's recordset on one table.
    testsupport::TempDatabase tmp;
    auto a = itemsOneTwoThree(tmp);
    auto b = Recordset::open(tmp.db(), selections::item());
    // Reads item 1 into a, so the change b makes next is one that a has not seen.
    QCOMPARE(a->text(u"cPluno"_s), u"     1"_s);
    b->edit();
    b->setValue(u"cItmn1"_s, u"새 이름"_s);
    b->update();
    // Leaving the row and coming back makes a read it again.
    a->moveNext();
    a->movePrevious();
    QCOMPARE(a->text(u"cItmn1"_s), u"새 이름"_s);
    QVERIFY(a->findFirstByNumber(u"cPluno"_s, 2)); // builds a's map
    a->moveFirst();
    b->moveNext();
    b->remove();
    // Item 2 still has its place in a's order, so the move reaches it; the deletion shows when a
    // reads or edits it.
    a->moveNext();
    QCOMPARE(errorOf([&] { a->value(u"cPluno"_s); }), 3167);
    QCOMPARE(errorOf([&] { a->edit(); }), 3167);
    a->moveFirst();
    // A find skips the deleted row although a's map was built while it existed.
    QVERIFY(!a->findFirstByNumber(u"cPluno"_s, 2));
    QCOMPARE(a->text(u"cPluno"_s), u"     1"_s);
}

using TwoSteps = std::function<void(Recordset &a, Recordset &b)>;

void RecordsetTest::twoRecordsetsOverOneTable_data()
{
    // An editor's form and a list beside it, both over Item. Each row: what the two do, then
    // what a third, fresh recordset reads of item 2, and what a's find by number then answers.
    QTest::addColumn<TwoSteps>("steps");
    QTest::addColumn<QString>("price"); // cJupri of the row first numbered 2
    QTest::addColumn<QString>("name");  // its cItmn1
    QTest::addColumn<double>("find");   // a number a then looks for
    QTest::addColumn<QString>("found"); // the key a's find lands on; "" for no match

    // QVERIFY needs a function that returns void; on failure it records the failure and leaves
    // this lambda, but the steps after the call still run.
    const auto toItem2 = [](Recordset &rs) { QVERIFY(rs.findFirstByNumber(u"cPluno"_s, 2)); };
    QTest::newRow("lost update: a's edit keeps b's price")
        << TwoSteps([=](Recordset &a, Recordset &b) {
               toItem2(a);
               toItem2(b);
               b.edit();
               b.setValue(u"cJupri"_s, u"   250"_s);
               b.update();
               a.edit(); // begun after b's change: starts from the row as the file holds it
               a.setValue(u"cItmn1"_s, u"사과"_s);
               a.update();
           })
        << u"   250"_s << u"사과"_s << 2.0 << u"     2"_s;
    QTest::newRow("lost update: edits begun together write only their own fields")
        << TwoSteps([=](Recordset &a, Recordset &b) {
               toItem2(a);
               toItem2(b);
               // Both edits start from the same values. a writes back just cItmn1, so the 250 that
               // b stored in between survives.
               a.edit();
               b.edit();
               b.setValue(u"cJupri"_s, u"   250"_s);
               b.update();
               a.setValue(u"cItmn1"_s, u"사과"_s);
               a.update();
           })
        << u"   250"_s << u"사과"_s << 2.0 << u"     2"_s;
    // a has already found this row as 2 and stands on it; its next find has to see that the row is
    // now 20 and answer no match.
    QTest::newRow("stale find: b renumbers the row a stands on")
        << TwoSteps([=](Recordset &a, Recordset &b) {
               toItem2(a);
               toItem2(b);
               b.edit();
               b.setValue(u"cPluno"_s, u"    20"_s);
               b.update();
           })
        << u"     0"_s << u""_s << 2.0 << u""_s;
    QTest::newRow("stale map: b renumbers another row to the number sought")
        << TwoSteps([=](Recordset &a, Recordset &b) {
               toItem2(a); // builds a's map
               // Item 3 becomes 7. Item 2 is untouched, so its price and name are still the
               // defaults.
               QVERIFY(b.findFirstByNumber(u"cPluno"_s, 3));
               b.edit();
               b.setValue(u"cPluno"_s, u"     7"_s);
               b.update();
           })
        << u"     0"_s << u""_s << 7.0 << u"     7"_s;
    QTest::newRow("stale map: b adds the row sought")
        << TwoSteps([=](Recordset &a, Recordset &b) {
               toItem2(a);
               addItem(b, u"     8"_s);
           })
        << u"     0"_s << u""_s << 8.0 << u"     8"_s;
}

void RecordsetTest::twoRecordsetsOverOneTable()
{
    QFETCH(TwoSteps, steps);
    QFETCH(QString, price);
    QFETCH(QString, name);
    QFETCH(double, find);
    QFETCH(QString, found);
    testsupport::TempDatabase tmp;
    auto a = itemsOneTwoThree(tmp);
    auto b = Recordset::open(tmp.db(), selections::item());
    steps(*a, *b);

    auto fresh = Recordset::openTable(tmp.db(), u"Item"_s);
    fresh->moveNext(); // the second row written: item 2, whatever its number now
    QCOMPARE(fresh->text(u"cJupri"_s), price);
    QCOMPARE(fresh->textOrEmpty(u"cItmn1"_s), name);
    a->moveFirst();
    QCOMPARE(a->findFirstByNumber(u"cPluno"_s, find), !found.isEmpty());
    QCOMPARE(a->text(u"cPluno"_s), found.isEmpty() ? u"     1"_s : found);
}

void RecordsetTest::findAnswersAlikeBeforeAndAfterItsMap_data()
{
    // A field's first find reads the column, its second builds the map, later ones use it: each
    // change below comes after none, one or two finds of a, and a's next find answers the same.
    QTest::addColumn<int>("findsBefore");
    QTest::addColumn<TwoSteps>("steps");
    QTest::addColumn<double>("find");
    QTest::addColumn<QString>("found"); // "" for no match

    // The cases copy this lambda with [=], because they run after this function has returned.
    const auto renumber = [](Recordset &rs, double from, const QString &to) {
        QVERIFY(rs.findFirstByNumber(u"cPluno"_s, from));
        rs.edit();
        rs.setValue(u"cPluno"_s, to);
        rs.update();
    };
    // In the cases where a renumbers or deletes, the step itself runs one find on a, which adds to
    // the count of finds made before.
    const struct {
        const char *name;
        TwoSteps steps;
        double find;
        QString found;
    } cases[] = {
        {"b adds the row sought", [](Recordset &, Recordset &b) { addItem(b, u"     8"_s); }, 8, u"     8"_s},
        {"b renumbers a row to the number sought", [=](Recordset &, Recordset &b) { renumber(b, 3, u"     7"_s); },
         7, u"     7"_s},
        {"b renumbers the row sought away", [=](Recordset &, Recordset &b) { renumber(b, 2, u"    20"_s); }, 2,
         QString()},
        {"b deletes the row sought",
         [](Recordset &, Recordset &b) {
             QVERIFY(b.findFirstByNumber(u"cPluno"_s, 2));
             b.remove();
         },
         2, QString()},
        // a's order puts b's rows at its end in the order they were added, not in key order.
        {"b adds two forms of the number: the first added is first",
         [](Recordset &, Recordset &b) {
             // In key order the padded 12 would come first, as a blank sorts before 0; here the
             // row added first wins.
             addItem(b, u"   012"_s);
             addItem(b, u"    12"_s);
         },
         12, u"   012"_s},
        {"a adds the row sought", [](Recordset &a, Recordset &) { addItem(a, u"     9"_s); }, 9, u"     9"_s},
        {"a renumbers a row to the number sought", [=](Recordset &a, Recordset &) { renumber(a, 1, u"    11"_s); },
         11, u"    11"_s},
        {"a renumbers the row sought away", [=](Recordset &a, Recordset &) { renumber(a, 3, u"    30"_s); }, 3,
         QString()},
        {"a deletes the row sought",
         [](Recordset &a, Recordset &) {
             QVERIFY(a.findFirstByNumber(u"cPluno"_s, 2));
             a.remove();
         },
         2, QString()},
    };
    // Nine cases with three counts give 27 rows, named like: a deletes the row sought, after 0
    // finds.
    for (const auto &c : cases)
        for (int findsBefore : {0, 1, 2})
            QTest::addRow("%s, after %d finds", c.name, findsBefore) << findsBefore << c.steps << c.find << c.found;
}

void RecordsetTest::findAnswersAlikeBeforeAndAfterItsMap()
{
    QFETCH(int, findsBefore);
    QFETCH(TwoSteps, steps);
    QFETCH(double, find);
    QFETCH(QString, found);
    testsupport::TempDatabase tmp;
    auto a = itemsOneTwoThree(tmp);
    auto b = Recordset::open(tmp.db(), selections::item());
    // Looks for item 1, which exists at this point, so the warming-up itself does not miss.
    for (int i = 0; i < findsBefore; ++i)
        QVERIFY(a->findFirstByNumber(u"cPluno"_s, 1));
    steps(*a, *b);
    a->moveFirst();
    // Read after the steps, because they may have changed the first row: in one case a's item 1
    // has become 11.
    const QString before = a->text(u"cPluno"_s);
    QCOMPARE(a->findFirstByNumber(u"cPluno"_s, find), !found.isEmpty());
    QCOMPARE(a->noMatch(), found.isEmpty());
    QCOMPARE(a->text(u"cPluno"_s), found.isEmpty() ? before : found);
    // And again, now through the map whatever the path before.
    a->moveFirst();
    // Two finds in a row: the second starts with the found row current and still has to answer the
    // same, as a find searches from the first row.
    QCOMPARE(a->findFirstByNumber(u"cPluno"_s, find), !found.isEmpty());
    QCOMPARE(a->findFirstByNumber(u"cPluno"_s, find), !found.isEmpty());
}

void RecordsetTest::closedDatabaseStopsRecordset()
{
    testsupport::TempDatabase tmp;
    auto rs = Recordset::openTable(tmp.db(), u"Item"_s);
    // Closes the database under a recordset that is still alive; the two calls tried below then
    // raise 3420.
    tmp.close();
    QVERIFY(!rs->isOpen());
    QCOMPARE(errorOf([&] { rs->addNew(); }), 3420);
    QCOMPARE(errorOf([&] { rs->recordCount(); }), 3420);
    rs.reset(); // finalizing after the database went must not crash
}

void RecordsetTest::observerHearsChanges()
{
    // A question mark marks the call that comes before a change, the plain sign the one after it,
    // so the log shows both the order and the position.
    struct Log : RecordsetObserver {
        QStringList events;
        void rowAboutToBeAppended(int p) override { events << u"+?"_s + QString::number(p); }
        void rowAppended(int p) override { events << u"+"_s + QString::number(p); }
        void rowChanged(int p) override { events << u"~"_s + QString::number(p); }
        void rowAboutToBeRemoved(int p) override { events << u"-?"_s + QString::number(p); }
        void rowRemoved(int p) override { events << u"-"_s + QString::number(p); }
        void reset() override { events << u"reset"_s; }
    } log;
    testsupport::TempDatabase tmp;
    auto rs = Recordset::open(tmp.db(), selections::item());
    rs->setObserver(&log);
    addItem(*rs, u"     1"_s);
    addItem(*rs, u"     2"_s);
    // The adds left the recordset at EOF, so a move has to make a row current before edit.
    rs->moveLast();
    rs->edit();
    rs->setValue(u"cItmn1"_s, u"x"_s);
    rs->update();
    rs->moveFirst();
    rs->remove();
    rs->requery();
    // The adds log 0 and 1, the edit of the last row 1, the delete of the first row 0, and requery
    // a single reset. The moves leave nothing in the log.
    QCOMPARE(log.events, (QStringList{u"+?0"_s, u"+0"_s, u"+?1"_s, u"+1"_s, u"~1"_s, u"-?0"_s, u"-0"_s, u"reset"_s}));
    rs->setObserver(nullptr);
}

QTEST_GUILESS_MAIN(RecordsetTest)
using ScopeWork = std::function<void(testsupport::TempDatabase &, Recordset &, EditScope &)>;

void RecordsetTest::editScopeCancelsUnlessCommitted_data()
{
    QTest::addColumn<ScopeWork>("work");
    QTest::addColumn<int>("error");   // what the work raised, 0 for none
    QTest::addColumn<QStringList>("stored"); // the item numbers the table holds afterwards

    const auto raiseFirst = [] { platform::raise(platform::err::InvalidCall); };
    QTest::newRow("commit") << ScopeWork([](auto &, Recordset &rs, EditScope &edit) {
        rs.addNew();
        rs.setValue(u"cPluno"_s, u"     2"_s);
        edit.commit();
    }) << 0 << QStringList{u"     1"_s, u"     2"_s};
    // The error leaves through the EditScope, whose destructor has to drop the pending add; item 2
    // is not stored.
    QTest::newRow("add, throw before commit") << ScopeWork([=](auto &, Recordset &rs, EditScope &) {
        rs.addNew();
        rs.setValue(u"cPluno"_s, u"     2"_s);
        raiseFirst();
    }) << platform::err::InvalidCall << QStringList{u"     1"_s};
    QTest::newRow("edit, throw before commit") << ScopeWork([=](auto &, Recordset &rs, EditScope &) {
        rs.moveFirst();
        rs.edit();
        rs.setValue(u"cPluno"_s, u"     9"_s);
        raiseFirst();
    }) << platform::err::InvalidCall << QStringList{u"     1"_s};
    // Here commit itself raises. The scope still has to cancel, because a refused update keeps the
    // edit pending.
    QTest::newRow("commit refused") << ScopeWork([](auto &, Recordset &rs, EditScope &edit) {
        rs.addNew();
        edit.commit(); // no item number
    }) << platform::err::RequiredFieldEmpty << QStringList{u"     1"_s};
    // With the recordset closed, commit raises ObjectClosed. The scope's destructor then runs
    // during unwinding, where a second error escaping from it would end the program.
    QTest::newRow("recordset closed") << ScopeWork([](auto &, Recordset &rs, EditScope &edit) {
        rs.addNew();
        rs.setValue(u"cPluno"_s, u"     2"_s);
        rs.close();
        edit.commit();
    }) << platform::err::ObjectClosed << QStringList{u"     1"_s};
    QTest::newRow("database closed") << ScopeWork([](auto &tmp, Recordset &rs, EditScope &edit) {
        rs.addNew();
        rs.setValue(u"cPluno"_s, u"     2"_s);
        tmp.close();
        edit.commit();
    }) << platform::err::ObjectClosed << QStringList{u"     1"_s};
}

void RecordsetTest::editScopeCancelsUnlessCommitted()
{
    QFETCH(ScopeWork, work);
    QFETCH(int, error);
    QFETCH(QStringList, stored);

    testsupport::TempDatabase tmp;
    auto rs = Recordset::open(tmp.db(), selections::item());
    addItem(*rs, u"     1"_s);
    QCOMPARE(errorOf([&] {
                 // Lives inside the lambda, so it is destroyed before errorOf returns and the
                 // check of editing below sees what it left behind.
                 EditScope edit(*rs);
                 work(tmp, *rs, edit);
             }),
             error);
    // Nothing stays pending for the next save (a recordset whose database went is dead), and
    // the file holds what was committed only.
    QVERIFY(!rs->isOpen() || !rs->editing());
    // Needed for the row that closed the database; for the others it makes sure the keys are read
    // back from the file.
    tmp.reopen();
    auto check = Recordset::open(tmp.db(), selections::item());
    QCOMPARE(column(*check, u"cPluno"_s), stored);
}

#include "RecordsetTest.moc"
