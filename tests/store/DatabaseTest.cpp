/*
 * Checks the store layer from outside: the schema against a hand-written copy, the file's own
 * constraints as another writer meets them, the files that opening refuses, and what a repair
 * saves from broken ones. Tests work on files in temporary folders, often changing their bytes or
 * going round the store with raw SQLite, then compare error numbers, file bytes and row sets.
 * Repair tests mostly follow one path: damage the file, open it and expect it unchanged, repair,
 * reopen, compare. The table-driven repair test keeps one fixture between its data rows; the other
 * tests start from fresh files.
 */
#include "DamagedFile.h"
#include "RepairFixture.h"
#include "Errors.h"
#include "StoreTestUtil.h"
#include "TempDatabase.h"
#include "platform/RuntimeError.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "store/Schema.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace store;
using platform::RuntimeError;
using testsupport::errorOf;
using storetest::query;
using storetest::readAll;

namespace {

// One expected column. The two flags also decide the error for an empty text: allowEmpty takes it,
// otherwise a required field raises 3314 and an optional one 3315.
struct Field {
    QString name;
    int size;
    bool required;
    bool allowEmpty;
    QString def; // "<none>" for no default
};

// Stands for a default that is absent, so that a null default pointer and a written one can be
// compared as strings. It differs from an empty default.
const QString kNone = u"<none>"_s;

// The schema written out by hand: the six tables, their fields in order.
QList<std::pair<QString, QList<Field>>> expectedSchema()
{
    // Three kinds of field cover the whole schema: key is required and refuses an empty text, txt
    // is optional and takes one, f is optional but refuses one. Only f can carry a default.
    const auto key = [](const QString &n, int s) { return Field{n, s, true, false, kNone}; };
    const auto txt = [](const QString &n, int s) { return Field{n, s, false, true, kNone}; };
    const auto f = [](const QString &n, int s, const QString &d) { return Field{n, s, false, false, d}; };

    // Defaults are text padded with blanks on the left to the width of the field: cJupri has size
    // 6, so its default is five blanks and a 0. The blanks count in the comparison.
    QList<Field> item = {key(u"cPluno"_s, 6), txt(u"cItmn1"_s, 104), txt(u"cItmn2"_s, 104), txt(u"cItmn3"_s, 104),
                         txt(u"cItmn4"_s, 104), f(u"cJunfg"_s, 1, u"0"_s), f(u"cJupri"_s, 6, u"     0"_s),
                         f(u"cJugkg"_s, 5, u"    0"_s), f(u"cJunsu"_s, 2, u" 0"_s), f(u"cTarew"_s, 4, u"   0"_s),
                         f(u"cYuhfl"_s, 1, u"0"_s), f(u"cYuhsu"_s, 3, u"  0"_s), f(u"cItmco"_s, 8, u"       0"_s),
                         f(u"cKang2"_s, 2, u" 0"_s), f(u"cJunb1"_s, 1, u"0"_s), f(u"cJunb2"_s, 1, u"1"_s),
                         f(u"cJunb3"_s, 1, u"1"_s), f(u"cJunb4"_s, 1, u"1"_s)};
    QList<Field> kanggo = {key(u"cMesno"_s, 2), txt(u"cMesg1"_s, 104), f(u"cJunb1"_s, 1, u"1"_s)};
    // Jumju has no required field and no defaults, so its columns may be left out of an INSERT,
    // yet an empty text in them is refused.
    QList<Field> jumju = {f(u"cShopn"_s, 97, kNone), f(u"cAddrn"_s, 97, kNone)};
    QList<Field> preset = {key(u"cPreno"_s, 2), f(u"cPretp"_s, 2, u" 0"_s), f(u"cPredt"_s, 6, u"     0"_s),
                           txt(u"cPreit"_s, 104)};

    // The order of the names matters, because fields are compared by position and not looked up by
    // name.
    QList<Field> format = {key(u"cFmtno"_s, 2)};
    const QStringList formatNames = {
        u"cFhdxp"_s, u"cFhdyp"_s, u"cBarxp"_s, u"cBaryp"_s, u"cBarrt"_s, u"cBarht"_s, u"cPdaxp"_s, u"cPdayp"_s,
        u"cPdamj"_s, u"cYdaxp"_s, u"cYdayp"_s, u"cYdamj"_s, u"cDanxp"_s, u"cDanyp"_s, u"cDanmj"_s, u"cTsuxp"_s,
        u"cTsuyp"_s, u"cTsumj"_s, u"cOsuxp"_s, u"cOsuyp"_s, u"cOsumj"_s, u"cJunxp"_s, u"cJunyp"_s, u"cJunmj"_s,
        u"cKumxp"_s, u"cKumyp"_s, u"cKummj"_s, u"cTkmxp"_s, u"cTkmyp"_s, u"cTkmmj"_s, u"cHjkxp"_s, u"cHjkyp"_s,
        u"cHjkmj"_s, u"cPluxp"_s, u"cPluyp"_s, u"cPlumj"_s, u"cPumxp"_s, u"cPumyp"_s, u"cJusxp"_s, u"cJusyp"_s,
        u"cJumxp"_s, u"cJumyp"_s, u"cYa1xp"_s, u"cYa1yp"_s, u"cYa1mj"_s, u"cYa2xp"_s, u"cYa2yp"_s, u"cYa2mj"_s,
        u"cYa3xp"_s, u"cYa3yp"_s, u"cYa3mj"_s, u"cYa4xp"_s, u"cYa4yp"_s, u"cYa4mj"_s, u"cYa5xp"_s, u"cYa5yp"_s,
        u"cYa5mj"_s, u"cYa6xp"_s, u"cYa6yp"_s, u"cYa6mj"_s};
    // The ending of the name picks the size: cPdamj gets 3 with the two-character default " 0",
    // cPdaxp gets 4 with three blanks and a 0. cBarrt is the one exception and is tested first, or
    // it would fall into the size 4 branch.
    for (const QString &n : formatNames) {
        if (n == u"cBarrt"_s)
            format << f(n, 1, u"0"_s);
        else if (n.endsWith(u"mj"_s))
            format << f(n, 3, u" 0"_s);
        else
            format << f(n, 4, u"   0"_s);
    }

    // Switch defaults by ranges: (last switch of the range, value).
    const QList<std::pair<int, QString>> ranges = {
        {0, u"32"_s},  {64, u"00"_s}, {65, u"20"_s},  {67, u"49"_s},  {69, u"01"_s},  {71, u"00"_s},
        {72, u"42"_s}, {73, u"45"_s}, {74, u"04"_s},  {75, u"00"_s},  {76, u"01"_s},  {79, u"00"_s},
        {101, u"01"_s}, {103, u"00"_s}, {104, u"01"_s}, {115, u"00"_s}};
    // The counter n runs on from one range to the next, so each entry starts where the last one
    // stopped: {0, 32} gives cSw000, {64, 00} gives cSw001 to cSw064, {65, 20} gives cSw065 alone.
    // The entries must stay in rising order; one that ends below n would add nothing.
    QList<Field> config;
    int n = 0;
    for (const auto &[last, value] : ranges)
        for (; n <= last; ++n)
            config << f(u"cSw"_s + QString::number(n).rightJustified(3, u'0'), 2, value);

    // The order of the tables is part of the expectation: it is compared with tables() by index
    // and with the order of creation in the file.
    return {{u"Item"_s, item},     {u"Kanggo"_s, kanggo}, {u"Jumju"_s, jumju},
            {u"Preset"_s, preset}, {u"Format"_s, format}, {u"Config"_s, config}};
}

// QVERIFY returns from the function it stands in, which is why this helper returns void. A failed
// write marks the test as failed, but the caller goes on to its next line.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(storetest::writeFile(path, bytes));
}

} // namespace

using Damage = std::function<void(QByteArray &bytes, const damaged::Fixture &fixture)>;

// Lets a function travel as a column of test data, where addColumn and QFETCH need a type known to
// the meta-object system.
Q_DECLARE_METATYPE(Damage)

class DatabaseTest : public QObject {
    Q_OBJECT
    std::unique_ptr<damaged::Fixture> m_fixture;
private Q_SLOTS:
    // Qt Test runs these slots in the order of declaration. A slot whose name ends in _data fills
    // the rows for the slot of the same name without the ending and is not a test itself.
    void schemaDataMatchesTheTables();
    void createdFileHoldsTheSchema();
    void fileKeepsItsRulesForOtherWriters();
    void emptyTextRuleForEveryField();
    void createIsAllOrNothing();
    void openRefusesOtherFiles_data();
    void openRefusesOtherFiles();
    void openRefusesReadOnlyFile();
    void openedFileTrustsNothingItHolds();
    void damagedFileRaises3049AndRepairs();
    void repairSurvivesRandomDamage();
    void repairThatRecoversNothingLeavesTheFile();
    void killedRepairLeavesNothingOnTheNextOpen();
    void finishedRepairTakesTheFreeName();
    void otherTablesKeepTheirRows();
    void finishedRepairLeavesTheDamagedJournalBehind();
    void repairCopiesEveryReadableRow_data();
    void repairCopiesEveryReadableRow();
    void filesTakeTheUsersRights();
    void lockedFileRefusesWrites();
};

// Compares the program's schema with the hand-written one, field by field. The two counts are
// compared before the loops that use them, and a failed QCOMPARE leaves the function, so no index
// runs past the end of the shorter list.
void DatabaseTest::schemaDataMatchesTheTables()
{
    const auto expected = expectedSchema();
    const auto actual = tables();
    QCOMPARE(qsizetype(actual.size()), expected.size());
    for (qsizetype t = 0; t < expected.size(); ++t) {
        const TableDef &tableDef = actual[size_t(t)];
        QCOMPARE(QString::fromUtf16(tableDef.name), expected[t].first);
        QCOMPARE(qsizetype(tableDef.fields.size()), expected[t].second.size());
        for (qsizetype i = 0; i < expected[t].second.size(); ++i) {
            const Field &want = expected[t].second[i];
            const FieldDef &got = tableDef.fields[size_t(i)];
            QCOMPARE(QString::fromUtf16(got.name), want.name);
            QCOMPARE(got.size, want.size);
            QCOMPARE(got.required, want.required);
            QCOMPARE(got.allowEmpty, want.allowEmpty);
            QCOMPARE(got.defaultValue ? QString::fromUtf16(got.defaultValue) : kNone, want.def);
        }
    }
    // Pins the hand-written lists themselves: Config has switches 0 to 115, which makes 116
    // fields, and Format has its key and 60 names, which makes 61.
    QCOMPARE(expected[5].second.size(), 116);
    QCOMPARE(expected[4].second.size(), 61);
}

// Closes the database and then puts questions to the file by its path, so the answers come from
// what was stored and not from the schema data of the program.
void DatabaseTest::createdFileHoldsTheSchema()
{
    testsupport::TempDatabase tmp;
    const QString path = tmp.path();
    tmp.close();
    const auto expected = expectedSchema();

    QStringList tableNames;
    for (const auto &t : expected)
        tableNames << t.first;
    // Rows of sqlite_master sorted by rowid come in the order of creation. The index list below
    // would also show an automatic index made for a UNIQUE column, so it proves that the four
    // named indexes are the only ones.
    QCOMPARE(query(path, u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"_s), tableNames);
    QCOMPARE(query(path, u"SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' ORDER BY rowid"_s),
             (QStringList{u"idxItem|Item"_s, u"idxKanggo|Kanggo"_s, u"idxPreset|Preset"_s, u"idxFormat|Format"_s}));
    for (const QString &idx : {u"idxItem"_s, u"idxKanggo"_s, u"idxPreset"_s, u"idxFormat"_s})
        QCOMPARE(query(path, u"SELECT \"unique\" FROM pragma_index_list((SELECT tbl_name FROM sqlite_master "
                             "WHERE name = '"_s + idx + u"')) WHERE name = '"_s + idx + u'\''),
                 QStringList{u"1"_s});
    // WAL mode is remembered in the file itself, so a file created with it would answer "wal"
    // here. The repair tests further down rely on journals named with the ending -journal.
    QCOMPARE(query(path, u"PRAGMA journal_mode"_s), QStringList{u"delete"_s});

    for (const auto &[table, fields] : expected) {
        QStringList want;
        for (const Field &f : fields)
            want << f.name + u"|TEXT|"_s + (f.required ? u"1"_s : u"0"_s) + u'|'
                    + (f.def == kNone ? kNone : u'\'' + f.def + u'\'');
        QCOMPARE(query(path, u"SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info('"_s + table
                                 + u"')"_s),
                 want);
        QCOMPARE(query(path, u"SELECT count(*) FROM \""_s + table + u'"'), QStringList{u"0"_s});
    }
    // The new database must be alone in its folder; hidden files are listed too, so a leftover
    // journal or work file would be counted.
    QVERIFY(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size() == 1);
}

// Writes with plain SQL, past the recordset, to show that the constraints live in the file and
// bind other programs as well.
void DatabaseTest::fileKeepsItsRulesForOtherWriters()
{
    testsupport::TempDatabase tmp;
    sqlite3 *db = tmp.db().handle();
    // The mask cuts an extended result code down to its primary one: a broken unique index may
    // come as 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    const auto run = [db](const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) & 0xff; };
    QCOMPARE(run("INSERT INTO Item (cPluno) VALUES ('     1')"), SQLITE_OK);
    // The same key a second time is stopped by the unique index.
    QCOMPARE(run("INSERT INTO Item (cPluno) VALUES ('     1')"), SQLITE_CONSTRAINT);
    // No key is given and the column has no default, so the NOT NULL rule refuses the row.
    QCOMPARE(run("INSERT INTO Item (cItmn1) VALUES ('x')"), SQLITE_CONSTRAINT);
    // An empty text given outright is not replaced by the default, so the field's own rule has to
    // refuse it.
    QCOMPARE(run("INSERT INTO Item (cPluno, cJunfg) VALUES ('     2', '')"), SQLITE_CONSTRAINT);
    QCOMPARE(run("INSERT INTO Item (cPluno, cItmn1) VALUES ('     3', '')"), SQLITE_OK);
    // Preset keys 7 padded with a blank and with a zero are two keys to the index.
    QCOMPARE(run("INSERT INTO Preset (cPreno) VALUES (' 7')"), SQLITE_OK);
    QCOMPARE(run("INSERT INTO Preset (cPreno) VALUES ('07')"), SQLITE_OK);
    auto rs = Recordset::open(tmp.db(), selections::item());
    // Only keys 1 and 3 went in; the three refused statements left nothing behind. Neither INSERT
    // named cYuhsu, so the text read next is the default kept in the file.
    QCOMPARE(rs->recordCount(), 2);
    QCOMPARE(rs->text(u"cYuhsu"_s), u"  0"_s);
}

// Tries an empty text in each field of each table, on both ways of writing, and expects the two to
// agree: what the recordset refuses with 3314 or 3315, the file refuses with a constraint error.
void DatabaseTest::emptyTextRuleForEveryField()
{
    // Through the recordset (the engine's numbers) and straight into the file (its own rules).
    testsupport::TempDatabase tmp;
    sqlite3 *db = tmp.db().handle();
    for (const auto &[table, fields] : expectedSchema()) {
        // Stays empty for Jumju and Config, which have no required field. For the other tables the
        // key is filled in along with the tested field, so that a missing key cannot be the reason
        // for a refusal.
        const QString key = fields[0].required ? fields[0].name : QString();
        auto rs = Recordset::openTable(tmp.db(), table);
        for (const Field &f : fields) {
            rs->addNew();
            if (!key.isEmpty() && f.name != key)
                rs->setValue(key, u" 1"_s);
            rs->setValue(f.name, u""_s);
            const int want = f.allowEmpty ? 0 : f.required ? 3314 : 3315;
            QVERIFY2(errorOf([&] { rs->update(); }) == want, qPrintable(table + u'.' + f.name));
            // A refused update leaves the new row pending, so it has to be dropped before the next
            // round adds another.
            if (want != 0)
                rs->cancelUpdate();
            // The key is ' 2' here because the recordset may just have stored ' 1'. With the same
            // key the unique index could refuse the row and hide the rule under test.
            QString sql = u"INSERT INTO "_s + table + u" ("_s + f.name;
            sql += (!key.isEmpty() && f.name != key) ? u", "_s + key + u") VALUES ('', ' 2')"_s : u") VALUES ('')"_s;
            const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) & 0xff;
            QVERIFY2(rc == (f.allowEmpty ? SQLITE_OK : SQLITE_CONSTRAINT), qPrintable(sql));
            // Empties the table so that the next field can use the keys ' 1' and ' 2' again.
            sqlite3_exec(db, (u"DELETE FROM "_s + table).toUtf8().constData(), nullptr, nullptr, nullptr);
        }
    }
}

// A creation either leaves one whole file or nothing at all. The folder is listed with hidden
// files after each failure, so a work file left behind would show.
void DatabaseTest::createIsAllOrNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"new.MDB"_s);
    Database::create(path);
    QCOMPARE(errorOf([&] { Database::create(path); }), dberr::DatabaseExists);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"new.MDB"_s});

    // A folder that does not exist: the creation fails and leaves nothing.
    QVERIFY(errorOf([&] { Database::create(dir.filePath(u"missing/x.MDB"_s)); }) != 0);
    // The missing folder must not have been made on the way to the failure.
    QVERIFY(!QFileInfo::exists(dir.filePath(u"missing"_s)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"new.MDB"_s});
}

void DatabaseTest::openRefusesOtherFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text file") << u"text"_s;
    QTest::newRow("empty file") << u"empty"_s;
    QTest::newRow("another engine") << u"jet"_s;
    QTest::newRow("sqlite without our tables") << u"foreign"_s;
    QTest::newRow("sqlite missing one table") << u"partial"_s;
}

// Builds one file of each kind, then expects the same error for all of them, with the bytes
// unchanged and no new file in the folder.
void DatabaseTest::openRefusesOtherFiles()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"other.mdb"_s);
    if (kind == u"text"_s) {
        writeFile(path, "just some notes\n");
    } else if (kind == u"empty"_s) {
        // SQLite takes a file of no bytes for a valid empty database, so the refusal has to come
        // from the check for our tables.
        writeFile(path, {});
    } else if (kind == u"jet"_s) {
        // The text is 15 bytes long and replaces 15 zero bytes from offset 4 on, so the file keeps
        // its length of 4096.
        QByteArray jet(4096, '\0');
        jet.replace(4, 15, "Standard Jet DB");
        writeFile(path, jet);
    } else {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        if (kind == u"foreign"_s) {
            sqlite3_exec(db, "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('x')", nullptr, nullptr, nullptr);
        } else {
            // Makes every table except Config, each with a single column named a: most of the
            // expected names are present, and the file must still be refused.
            for (const TableDef &t : tables())
                if (QStringView(t.name) != u"Config")
                    sqlite3_exec(db, (u"CREATE TABLE "_s + QString::fromUtf16(t.name) + u" (a TEXT)"_s).toUtf8(),
                                 nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    }
    // Taken before opening, because a refused file belongs to someone else and must come back byte
    // for byte as it was.
    const QByteArray before = readAll(path);
    QCOMPARE(errorOf([&] { Database::open(path); }), NotOurDatabase);
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"other.mdb"_s});
}

void DatabaseTest::openRefusesReadOnlyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ro.MDB"_s);
    Database::create(path);
    // SQLite falls back to reading only when it may not write to a file, so the open call has to
    // notice this and refuse, or the trouble would first show at a later write.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QCOMPARE(errorOf([&] { Database::open(path); }), dberr::CannotOpen);
    QCOMPARE(errorOf([&] { Database::open(dir.filePath(u"none.MDB"_s)); }), dberr::FileNotFound);
}

// Checks two settings of the open connection. By default SQLite may take an unknown name in double
// quotes for a text, which would turn a wrong column name into a constant; here preparing the
// statement has to fail.
void DatabaseTest::openedFileTrustsNothingItHolds()
{
    // A name that is not a column is an error, never the text of the name.
    testsupport::TempDatabase tmp;
    sqlite3_stmt *s = nullptr;
    QCOMPARE(sqlite3_prepare_v2(tmp.db().handle(), "SELECT \"cNoSuch\" FROM Item", -1, &s, nullptr), SQLITE_ERROR);
    sqlite3_finalize(s);
    int trusted = -1;
    // A value of -1 asks for the setting without changing it. The variable starts at -1 as well,
    // so an answer that never arrived cannot pass for 0.
    sqlite3_db_config(tmp.db().handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, -1, &trusted);
    QCOMPARE(trusted, 0);
}

// The main path of a repair: opening refuses with the damage error and changes nothing, the repair
// keeps the broken file as a backup, and the new file holds exactly the rows that did not stand on
// the broken page.
void DatabaseTest::damagedFileRaises3049AndRepairs()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shop.MDB"_s);
    const damaged::Result made = damaged::makeDamaged(path);
    QVERIFY(!made.lost.isEmpty());
    // About nine items fit on a page, so a larger number would mean that the marker search hit
    // more than the one page meant.
    QVERIFY(made.lost.size() < 20);
    {
        // Another table of the file holds a row too: the repair carries it over.
        sqlite3 *db = nullptr;
        // A raw connection can still write here, because the INSERT touches Kanggo and not the
        // broken page of Item.
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        QCOMPARE(sqlite3_exec(db, "INSERT INTO Kanggo (cMesno, cMesg1) VALUES (' 1', '광고')", nullptr, nullptr,
                              nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
    }
    // Read after the extra row went in, since this is the state that opening must leave alone and
    // the backup must hold.
    const QByteArray damagedBytes = readAll(path);
    QCOMPARE(errorOf([&] { Database::open(path); }), platform::err::DamagedDatabase);
    QCOMPARE(readAll(path), damagedBytes); // opening changes nothing

    const RepairReport report = repairDatabase(path);
    QCOMPARE(report.backupPath, path + u".bak"_s);
    QCOMPARE(readAll(report.backupPath), damagedBytes);
    QCOMPARE(report.rowsLost, int(made.lost.size()));
    // The 1 is the Kanggo row. With 300 items of which 9 are lost, the report must say 292 copied
    // and 9 lost.
    QCOMPARE(report.rowsCopied, made.rows - int(made.lost.size()) + 1);
    QVERIFY(report.unreadableTables.isEmpty());

    auto db = Database::open(path);
    auto rs = Recordset::open(*db, selections::item());
    QCOMPARE(rs->recordCount(), made.rows - int(made.lost.size()));
    QSet<QString> seen;
    for (; !rs->eof(); rs->moveNext())
        seen.insert(rs->text(u"cItmn1"_s));
    // Checks both directions for each marker: a row off the broken page must be there, and a row
    // on it must not.
    for (int n = 1; n <= made.rows; ++n)
        QCOMPARE(seen.contains(damaged::marker(n)), !made.lost.contains(damaged::marker(n)));
    QCOMPARE(Recordset::openTable(*db, u"Kanggo"_s)->text(u"cMesg1"_s), u"광고"_s);
    db.reset();

    // A later repair never overwrites the first backup.
    const damaged::Result again = damaged::makeDamaged(dir.filePath(u"two.MDB"_s));
    // Takes the name that the backup would get, so that the repair has to move on to .bak1.
    QFile::copy(dir.filePath(u"two.MDB"_s), dir.filePath(u"two.MDB.bak"_s));
    QCOMPARE(repairDatabase(dir.filePath(u"two.MDB"_s)).backupPath, dir.filePath(u"two.MDB.bak1"_s));
}

// When no row can be read, the repair must give up before it moves anything: the file stays as it
// was, with no backup and no work file beside it.
void DatabaseTest::repairThatRecoversNothingLeavesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shop.MDB"_s);
    damaged::makeDamaged(path, 50);
    // The header survives, so the file still passes for an SQLite database and opening has to
    // report damage instead of a foreign file.
    damaged::wipeAllPages(path);
    const QByteArray bytes = readAll(path);
    QCOMPARE(errorOf([&] { Database::open(path); }), platform::err::DamagedDatabase);

    QCOMPARE(errorOf([&] { repairDatabase(path); }), dberr::NothingRecovered);
    QCOMPARE(readAll(path), bytes);
    QVERIFY(!QFileInfo::exists(path + u".bak"_s));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"shop.MDB"_s});
}

namespace {

// Files beside the database that are neither it nor its backups.
QStringList strays(const QString &folder)
{
    // The prefix lets .bak, .bak1 and a journal kept beside a backup through. A journal under the
    // database's own name counts as a stray.
    QStringList out;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name != u"shop.MDB"_s && !name.startsWith(u"shop.MDB.bak"_s))
            out << name;
    return out;
}

} // namespace

// Kills a repair in a child process while it writes, then expects the next open to clear away what
// it left. The database itself must still be in its place.
void DatabaseTest::killedRepairLeavesNothingOnTheNextOpen()
{
#ifndef Q_OS_UNIX
    QSKIP("needs fork()");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shop.MDB"_s);
    // So many rows keep the repair writing long enough for the parent to catch it in the act.
    damaged::makeManyItems(path, 50000);
    QByteArray bytes = readAll(path);
    // The division gives the page counted from 0, and the multiplication below turns it back into
    // the offset where that page starts. Eight bytes of 0xFF then spoil its header, and the length
    // of the file stays the same.
    const qsizetype page = bytes.indexOf("ITEM025000") / damaged::Fixture::kPage;
    bytes.replace(page * damaged::Fixture::kPage, 8, QByteArray(8, char(0xFF)));
    writeFile(path, bytes);

    const pid_t child = ::fork();
    // The child must leave through _exit: it skips destructors, so the child does not delete the
    // temporary folder that the parent still uses, and it never returns into the test run.
    if (child == 0) {
        try {
            repairDatabase(path);
        } catch (...) {
        }
        ::_exit(0);
    }
    // Killed while it fills its new file, which has a journal then.
    const auto filling = [&] {
        const QStringList s = strays(dir.path());
        return std::any_of(s.begin(), s.end(), [](const QString &n) { return n.endsWith(u"-journal"_s); });
    };
    // Looks every 100 microseconds and gives up after 30 seconds, so a repair that never opens a
    // journal ends in a failed test and not in an endless wait.
    QDeadlineTimer deadline(30000);
    while (!filling() && !deadline.hasExpired())
        ::usleep(100);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // With the child gone, a journal still there proves that the kill came in the middle of the
    // filling. Without this check the test could pass on a repair that had already ended.
    QVERIFY(filling());

    // Both results are accepted, because this test is about the leftovers and not about whether
    // opening notices the broken page.
    const int opened = errorOf([&] { Database::open(path); });
    QVERIFY2(opened == 0 || opened == platform::err::DamagedDatabase, qPrintable(QString::number(opened)));
    QCOMPARE(strays(dir.path()), QStringList());
    QVERIFY(QFileInfo::exists(path));
#endif
}

// No shop.MDB exists at the start. Opening that path must find the finished new file, give it the
// free name, and remove the unfinished one.
void DatabaseTest::finishedRepairTakesTheFreeName()
{
    // Stopped between keeping the damaged file aside and putting the new one in its place; an
    // older, unfinished new file with its journal stands there as well.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shop.MDB"_s);
    const QString finished = dir.filePath(u".shop.MDB.new-Ab3xYz"_s);
    damaged::makeItems(finished, 5);
    const QString unfinished = dir.filePath(u".shop.MDB.new-Qq0000"_s);
    // Both new files hold the same bytes, so only the journal beside this one marks it as
    // unfinished.
    writeFile(unfinished, readAll(finished));
    writeFile(unfinished + u"-journal"_s, QByteArray(512, 'j'));
    writeFile(path + u".bak"_s, QByteArray(4096, 'd'));

    std::unique_ptr<Database> db;
    QCOMPARE(errorOf([&] { db = Database::open(path); }), 0);
    QCOMPARE(Recordset::openTable(*db, u"Item"_s)->recordCount(), 5);
    // The finished file was renamed, and the unfinished one is gone together with its journal.
    QCOMPARE(strays(dir.path()), QStringList());
    QCOMPARE(readAll(path + u".bak"_s), QByteArray(4096, 'd'));
}

void DatabaseTest::finishedRepairLeavesTheDamagedJournalBehind()
{
    // Stopped after the damaged file was kept aside but before its journal followed: the
    // journal goes beside that backup, never under the new file's name.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shop.MDB"_s);
    const QString finished = dir.filePath(u".shop.MDB.new-Ab3xYz"_s);
    damaged::makeItems(finished, 5);
    writeFile(path + u".bak"_s, QByteArray(4096, 'd'));
    const QByteArray journal(512, 'j');
    // This journal belongs to the damaged file, which already bears the name .bak.
    writeFile(path + u"-journal"_s, journal);

    std::unique_ptr<Database> db;
    QCOMPARE(errorOf([&] { db = Database::open(path); }), 0);
    QCOMPARE(Recordset::openTable(*db, u"Item"_s)->recordCount(), 5);
    // SQLite takes a journal beside a database for that database's own and may play it back on
    // opening. Left under this name, the old journal could be written into the new file.
    QVERIFY(!QFile::exists(path + u"-journal"_s));
    // With the backup's name in front, the journal stays paired with the file it was written for.
    QCOMPARE(readAll(path + u".bak-journal"_s), journal);
    QCOMPARE(readAll(path + u".bak"_s), QByteArray(4096, 'd'));
}

// Adds a foreign table whose rows have the same shape as Jumju's, then checks that the repair does
// not take them for rows of Jumju.
void DatabaseTest::otherTablesKeepTheirRows()
{
    // Another tool's table of two text columns, the shape of Jumju's rows: its pages are on no
    // tree of ours, yet its rows are its own and never the shop's.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shop.MDB"_s);
    damaged::makeDamaged(path);
    // Stays at -1 if the count cannot be read, which the check below catches before it is used as
    // the expectation.
    int shops = -1;
    {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        // The recursive query counts from 0 to 599 and so writes 600 rows, which fill more than
        // one page of their own.
        QCOMPARE(sqlite3_exec(db,
                              "CREATE TABLE notes (a TEXT, b TEXT);"
                              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
                              "INSERT INTO notes SELECT 'note' || i, 'x' FROM n",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM Jumju", -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW)
            shops = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    QVERIFY(shops >= 0);
    QCOMPARE(errorOf([&] { Database::open(path); }), platform::err::DamagedDatabase);
    repairDatabase(path);
    auto db = Database::open(path);
    // Any foreign row taken in by mistake would raise this count above the one read before the
    // repair.
    QCOMPARE(Recordset::openTable(*db, u"Jumju"_s)->recordCount(), shops);
}

// Each row pairs one way of breaking the fixture's bytes with what the report must say about the
// loss. The damage works on bytes in memory, so it can hit places no SQL statement reaches.
void DatabaseTest::repairCopiesEveryReadableRow_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<bool>("countKnown"); // whether what survives tells how many rows there were
    QTest::addColumn<int>("held");        // rows the file held before the damage
    constexpr int P = damaged::Fixture::kPage;
    constexpr int R = damaged::Fixture::kRows;
    // Pages are counted from 0 here, while SQLite numbers them from 1; a page number read from the
    // file needs 1 taken off first.
    const auto zeroPage = [](QByteArray &b, qsizetype page) { b.replace(page * P, P, QByteArray(P, '\0')); };
    // The offset counts from the start of the found text and bit 0 is the lowest: offset 1, bit 0
    // in CREATE turns R (0x52) into S (0x53).
    const auto flipBit = [](QByteArray &b, const QByteArray &text, int offset, int bit) {
        const qsizetype at = b.indexOf(text);
        QVERIFY(at > 0);
        b[at + offset] = char(b[at + offset] ^ (1 << bit));
    };

    QTest::newRow("first leaf zeroed") << Damage([=](QByteArray &b, const damaged::Fixture &f) {
        zeroPage(b, f.pageOf(damaged::marker(1).toLatin1()));
    }) << true << R;
    QTest::newRow("middle leaves zeroed") << Damage([=](QByteArray &b, const damaged::Fixture &f) {
        zeroPage(b, f.pageOf(damaged::marker(100).toLatin1()));
        zeroPage(b, f.pageOf(damaged::marker(200).toLatin1()));
    }) << true << R;
    QTest::newRow("last page missing") << Damage([](QByteArray &b, const damaged::Fixture &) { b.chop(P); }) << false << R;
    QTest::newRow("cut in mid-page") << Damage([](QByteArray &b, const damaged::Fixture &) { b.chop(P / 2 + 100); }) << true << R;
    QTest::newRow("a row id bit: 139 read as 395") << Damage([](QByteArray &b, const damaged::Fixture &) {
        // The record of item 139 opens with its header (21 bytes: 0x15, then 0x19 for the six
        // bytes of its key); the row id 139 stands before it as the varint 81 0B.
        const qsizetype record = b.indexOf(damaged::marker(139).toLatin1()) - 6 - 21;
        // 0x19 is 25, the record format's code for a text of (25 - 13) / 2 = 6 bytes. The
        // comparison stops the damage here if the record is not laid out the way the offsets
        // assume.
        QCOMPARE(b.mid(record - 2, 4), QByteArray("\x81\x0B\x15\x19"));
        // The first byte of this varint counts in steps of 128: 81 0B is 1 * 128 + 11 = 139, and
        // 83 0B is 3 * 128 + 11 = 395. One changed bit thus puts the row id out of order among its
        // neighbours.
        b[record - 2] = char(0x83);
    }) << true << R;
    QTest::newRow("a child link bit: a later page read early, then damage") << Damage([=](QByteArray &b, const damaged::Fixture &) {
        // Item's root (page 2) is an interior page: each cell opens with a child's page number.
        const qsizetype root = P;
        // 0x05 marks an interior page of a table. On a leaf the cells have another layout, and the
        // offsets below would hit the wrong bytes.
        QCOMPARE(int(static_cast<unsigned char>(b[root])), 0x05);
        // The header of an interior page is 12 bytes long; after it come the cell pointers, two
        // bytes each with the high byte first, counted from the start of the page. The index i
        // starts at 0, so cell(4) is the fifth.
        const auto cell = [&](int i) {
            return root + (int(static_cast<unsigned char>(b[root + 12 + 2 * i])) << 8)
                + static_cast<unsigned char>(b[root + 13 + 2 * i]);
        };
        const QByteArray fifth = b.mid(cell(4), 4);
        b.replace(cell(1), 4, b.mid(cell(9), 4)); // the second child now names the tenth
        // Takes the low two bytes of the four-byte page number, enough for a file of fewer than
        // 65536 pages, and subtracts 1 because zeroPage counts from 0.
        zeroPage(b, ((static_cast<unsigned char>(fifth[2]) << 8) | static_cast<unsigned char>(fifth[3])) - 1);
    }) << true << R;
    QTest::newRow("a CREATE text bit") << Damage([=](QByteArray &b, const damaged::Fixture &) {
        flipBit(b, "CREATE TABLE \"Item\"", 1, 0); // CSEATE
    }) << true << R;
    QTest::newRow("a column name bit") << Damage([=](QByteArray &b, const damaged::Fixture &) {
        flipBit(b, "\"cItmn2\" TEXT", 5, 0); // cItmo2: damage, not a file without cItmn2
    }) << true << R;
    // The table list stores the type, the name and the table's name of an entry one after another
    // without a gap, so offset 5 is the first letter of the name.
    QTest::newRow("a table name bit") << Damage([=](QByteArray &b, const damaged::Fixture &) {
        flipBit(b, "tableItemItem", 5, 0); // the name Htem
    }) << true << R;
    // Offset 13 lies behind table, Item and Item (5 + 4 + 4). The root is page 2, and flipping bit
    // 2 makes it 6, so the list points at a wrong page.
    QTest::newRow("a root page bit") << Damage([=](QByteArray &b, const damaged::Fixture &) {
        flipBit(b, "tableItemItem", 13, 2); // the byte after the names is Item's root page
    }) << true << R;
    QTest::newRow("a zeroed schema page") << Damage([=](QByteArray &b, const damaged::Fixture &f) {
        const qsizetype page = f.pageOf("CREATE TABLE \"Item\"");
        // On the first page the 100 bytes of the file header stay, and 100 fewer are cleared, so
        // that only the table list is lost. Both numbers have to change together, or the clearing
        // would run into the next page.
        b.replace(page * P + (page == 0 ? 100 : 0), P - (page == 0 ? 100 : 0), QByteArray(P, '\0'));
    }) << true << R;
    QTest::newRow("a whole table's page zeroed: the messages") << Damage([=](QByteArray &b, const damaged::Fixture &f) {
        zeroPage(b, f.pageOf("MSG1"));
    }) << true << R;
    // Without an index, no second place in the file holds an entry for each row, so the number of
    // lost rows is expected to be unknown.
    QTest::newRow("the shop's page zeroed: a table without an index") << Damage([=](QByteArray &b, const damaged::Fixture &f) {
        zeroPage(b, f.pageOf(u"가게"_s.toUtf8()));
    }) << false << R;
    QTest::newRow("page size broken in the header") << Damage([](QByteArray &b, const damaged::Fixture &) {
        // Bytes 16 and 17 hold the page size with the high byte first. 0x1234 is 4660, which is
        // not a power of two and so no page size at all.
        b[16] = char(0x12);
        b[17] = char(0x34);
    }) << true << R;
    // A page size SQLite takes, but not the one the file was written with.
    for (const int size : {1024, 8192, 1}) // 1 stands for 65536
        QTest::addRow("the header says page size %d", size == 1 ? 65536 : size) << Damage([=](QByteArray &b, const damaged::Fixture &) {
            // 8192 is stored as 20 00, 1024 as 04 00, and 1 as 00 01.
            b[16] = char(size >> 8);
            b[17] = char(size & 0xff);
        }) << true << R;
    // A misdirected page write: another table's leaf over one of Item's.
    QTest::newRow("a preset leaf over an Item leaf") << Damage([=](QByteArray &b, const damaged::Fixture &f) {
        // The preset leaf then stands in the file twice, the second time where Item's tree expects
        // its own rows.
        const qsizetype item = f.pageOf(damaged::marker(150).toLatin1());
        b.replace(item * P, P, b.mid(f.pageOf("KEY1") * P, P));
    }) << true << R;
    QTest::newRow("a message leaf over an Item leaf") << Damage([=](QByteArray &b, const damaged::Fixture &f) {
        const qsizetype item = f.pageOf(damaged::marker(150).toLatin1());
        b.replace(item * P, P, b.mid(f.pageOf("MSG1") * P, P));
    }) << true << R;
    QTest::newRow("an Item leaf swapped with a page of the table list") << Damage([=](QByteArray &b, const damaged::Fixture &f) {
        const qsizetype item = f.pageOf(damaged::marker(150).toLatin1());
        const qsizetype list = f.pageOf("CREATE TABLE \"Item\"");
        QVERIFY(list > 0); // a leaf of its own, not the first page
        const QByteArray kept = b.mid(item * P, P);
        b.replace(item * P, P, b.mid(list * P, P));
        b.replace(list * P, P, kept);
    }) << false << R; // Item's entry in the list went with its page: its index is not found
    QTest::newRow("Item's index root where Format's index was") << Damage([=](QByteArray &b, const damaged::Fixture &f) {
        // rootOf gives page numbers as SQLite counts them, hence the subtraction before
        // multiplying. Item's index root is now in the file twice, and the root of Format's index
        // is gone.
        const int item = f.rootOf(u"idxItem"), format = f.rootOf(u"idxFormat");
        b.replace((format - 1) * P, P, b.mid((item - 1) * P, P));
    }) << true << R;
    QTest::newRow("cut in the middle of an Item leaf: the tree leads past the end") << Damage([=](QByteArray &b, const damaged::Fixture &f) {
        b.truncate(f.pageOf(damaged::marker(150).toLatin1()) * P + P / 2 + 100);
    }) << false << R;
    QTest::newRow("deleted rows, then cut short") << Damage([=](QByteArray &b, const damaged::Fixture &f) {
        // Deletes items 101 to 200, both included, which is why 100 rows fewer were held before
        // the cut. Rows deleted earlier must not be counted as lost.
        b = f.withItemsDeleted(101, 200);
        b.chop(P / 2);
    }) << true << R - 100;
}

// Runs one kind of damage through open, repair and reopen, and compares the repaired rows with
// those the fixture can still read from the broken bytes.
void DatabaseTest::repairCopiesEveryReadableRow()
{
    QFETCH(Damage, damage);
    QFETCH(bool, countKnown);
    QFETCH(int, held);
    // This function runs once for each data row, so the fixture is built on the first run and
    // kept. Each run damages its own copy of the bytes.
    if (!m_fixture)
        m_fixture = std::make_unique<damaged::Fixture>();
    const damaged::Fixture &fixture = *m_fixture;
    QByteArray bytes = fixture.bytes();
    damage(bytes, fixture);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shop.MDB"_s);
    writeFile(path, bytes);
    // Worked out from the damaged bytes before anything opens the file, so the expectation does
    // not depend on the repair.
    const QSet<QString> readable = fixture.readableRows(bytes);

    // Some damage may go unnoticed on opening, so success is accepted too; the repair is run in
    // either case.
    const int opened = errorOf([&] { Database::open(path); });
    QVERIFY2(opened == 0 || opened == platform::err::DamagedDatabase, qPrintable(QString::number(opened)));
    QCOMPARE(readAll(path), bytes);
    RepairReport report;
    QCOMPARE(errorOf([&] { report = repairDatabase(path); }), 0);
    QCOMPARE(readAll(report.backupPath), bytes);
    QCOMPARE(errorOf([&] { Database::open(path); }), 0);

    const QSet<QString> copied = damaged::Fixture::rowsOf(path);
    // The sizes come first because a plain number says more in a failure message. The sets then
    // catch a wrong row in place of a right one.
    QCOMPARE(copied.size(), readable.size());
    QCOMPARE(copied, readable);
    // The set holds each row once, so a row that was copied twice makes the report larger than the
    // set and fails here.
    QCOMPARE(report.rowsCopied, int(copied.size()));
    QCOMPARE(report.rowsLostKnown, countKnown);
    if (countKnown)
        QCOMPARE(report.rowsLost, held - report.rowsCopied);
    qInfo("%d of %d rows copied, %s lost; unreadable: %s", report.rowsCopied, held,
          report.rowsLostKnown ? qPrintable(QString::number(report.rowsLost)) : "not known",
          qPrintable(report.unreadableTables.join(u", "_s)));
}

void DatabaseTest::filesTakeTheUsersRights()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes are a Unix matter");
#else
    QTemporaryDir dir;
    // Fixes the mask so that the expected rights do not hang on the user's settings: 0666 without
    // 022 leaves 0644. The mask holds for the whole process, so it is put back right after the
    // creation.
    const mode_t old = ::umask(022);
    const QString made = dir.filePath(u"new.MDB"_s);
    Database::create(made);
    ::umask(old);
    // For a file of the current user, Qt reports both the owner and the user flags, so both belong
    // in the expected value.
    const auto rw = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    QCOMPARE(QFile::permissions(made), rw | QFile::ReadGroup | QFile::ReadOther);

    // A repaired file keeps the rights of the file it replaces.
    const QString path = dir.filePath(u"shop.MDB"_s);
    damaged::makeDamaged(path);
    // Write rights for the group and none for others differ from what the usual mask gives a new
    // file, so a repair that did not carry the rights over would show.
    const auto shared = rw | QFile::ReadGroup | QFile::WriteGroup;
    QVERIFY(QFile::setPermissions(path, shared));
    repairDatabase(path);
    QCOMPARE(QFile::permissions(path), shared);
#endif
}

void DatabaseTest::repairSurvivesRandomDamage()
{
    // Damage of three kinds at fixed seeds: stray bytes, a page of noise, broken page headers.
    // Whatever the damage, opening either works or refuses with 3049 or "not ours", and a
    // repair ends with a file that opens, or finds nothing and leaves the file as it was.
    QTemporaryDir dir;
    const QString base = dir.filePath(u"base.MDB"_s);
    damaged::makeItems(base, 300);
    const QByteArray clean = readAll(base);
    const qsizetype pages = clean.size() / 4096;
    QList<quint32> seeds = {80}; // its broken page headers lead the scan in a circle
    // Seeds 0 to 35 give 12 files of each kind of damage, and 80 % 3 is 2, so the extra seed falls
    // among the broken page headers.
    for (quint32 seed = 0; seed < 36; ++seed)
        seeds << seed;
    for (const quint32 seed : seeds) {
        // The same seed gives the same damage on each run, so the seed in a failure message is
        // enough to build the file again.
        QRandomGenerator rng(seed);
        QByteArray bytes = clean;
        // The lower bound can be drawn and the upper one cannot: at(1, pages) picks any page but
        // the first, which holds the file header.
        const auto at = [&](qsizetype lo, qsizetype hi) { return lo + qsizetype(rng.bounded(quint32(hi - lo))); };
        switch (seed % 3) {
        case 0:
            // These bytes may fall anywhere, the file header included, which is one way for a file
            // to end up as not ours.
            for (int i = 0; i < 20; ++i)
                bytes[at(0, bytes.size())] = char(rng.bounded(256));
            break;
        case 1: {
            const qsizetype page = at(1, pages);
            for (int i = 0; i < 4096; ++i)
                bytes[page * 4096 + i] = char(rng.bounded(256));
            break;
        }
        default:
            // Twelve bytes are the longest page header, that of an interior page; on a leaf, the
            // last four of them already reach into the cell pointers.
            for (int k = 0; k < 3; ++k)
                bytes[at(1, pages) * 4096 + at(0, 12)] = char(rng.bounded(256));
        }
        const QString path = dir.filePath(u"f"_s + QString::number(seed) + u".MDB"_s);
        writeFile(path, bytes);
        const int opened = errorOf([&] { Database::open(path); });
        QVERIFY2(opened == 0 || opened == platform::err::DamagedDatabase || opened == NotOurDatabase,
                 qPrintable(QString::number(seed)));
        // A file that opens or that is refused as foreign has nothing more to show here; only
        // reported damage leads on to the repair.
        if (opened != platform::err::DamagedDatabase)
            continue;
        RepairReport report;
        const int repaired = errorOf([&] { report = repairDatabase(path); });
        if (repaired == dberr::NothingRecovered) {
            QCOMPARE(readAll(path), bytes);
            continue;
        }
        QCOMPARE(repaired, 0);
        QCOMPARE(errorOf([&] { Database::open(path); }), 0);
        // No item is copied twice. A broken page header may make an empty table's page show a
        // row of defaults; that row is counted, so the report is compared with the file.
        auto db = Database::open(path);
        int rowsInFile = 0;
        for (const TableDef &t : tables())
            rowsInFile += Recordset::openTable(*db, QString::fromUtf16(t.name))->recordCount();
        QCOMPARE(report.rowsCopied, rowsInFile);
        auto items = Recordset::openTable(*db, u"Item"_s);
        QSet<QString> markers;
        for (int i = 0; i < items->recordCount(); ++i)
            markers.insert(items->valueAt(i, items->fieldIndex(u"cItmn1"_s)).value_or(QString()));
        // A repeated marker makes the set smaller than the count. A missing name counts as an
        // empty one, so two rows without a name would fail as well.
        QVERIFY2(items->recordCount() <= 300 && markers.size() == items->recordCount(),
                 qPrintable(QString::number(seed)));
    }
}

// A write against a lock must fail with its own error and text and keep the pending row, so that
// the user can try again once the other program is done.
void DatabaseTest::lockedFileRefusesWrites()
{
    testsupport::TempDatabase tmp;
    sqlite3 *other = nullptr;
    sqlite3_open(QFile::encodeName(tmp.path()).constData(), &other);
    // Takes the write lock at once and not at the first change. Reading stays possible under it,
    // so the recordset still opens and only the update is refused.
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto rs = Recordset::openTable(tmp.db(), u"Kanggo"_s);
    rs->addNew();
    rs->setValue(u"cMesno"_s, u" 1"_s);
    try {
        rs->update(); // after the busy wait
        QFAIL("the locked file took the write");
    } catch (const platform::RuntimeError &e) {
        QCOMPARE(e.number(), dberr::Locked);
        // The text the file boxes show.
        QCOMPARE(e.description(), u"다른 프로그램이 사용 중이어서 변경할 수 없습니다"_s);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    rs->update(); // the pending row is still there to retry
    // One row, not two: the refused attempt stored nothing.
    QCOMPARE(Recordset::openTable(tmp.db(), u"Kanggo"_s)->recordCount(), 1);
}

// Starts the tests with a core application only, so they run without a display. The moc file comes
// last because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(DatabaseTest)
#include "DatabaseTest.moc"
