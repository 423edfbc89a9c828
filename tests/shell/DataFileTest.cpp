/*
 * Exercises openDataFile against real SQLite files in a throwaway program folder, from the
 * operator's typed name to what is left on disk. A test lays out files under the DATA folder,
 * scripts the file dialog through answerDialog and the message boxes through m_boxes, then calls
 * openDataFile. It judges the outcome by the shared globals DbIsOpen, DbPath and OpenDb, by the
 * main window's caption and panel, by the boxes shown, and by comparing file bytes taken before
 * and after. Because those globals, the dialog handler and the current folder outlive a test, init
 * and cleanup must put them back around each one.
 */
#include "DamagedFile.h"
#include "ScriptedBoxes.h"
#include "StoreTestUtil.h"
#include "forms/Desktop.h"
#include "forms/FileDialog.h"
#include "forms/MainWindowSink.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"
#include "shell/DataFileDialog.h"
#include "store/DataFile.h"
#include "store/Recordset.h"
#include "store/Schema.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace shell;
using namespace store;
using forms::Answer;
using storetest::readAll;
using forms::Buttons;
using forms::Icon;

namespace {

// The panel text set while a file is being opened. It is still showing after an open that was
// refused or declined, so those tests compare against it, while a successful open replaces it.
const QString kOpening = u"데이터 베이스를 여는 중입니다., 기다려 주십시오..."_s;

// Every file of a folder with its bytes, links included (as the link's target text).
QMap<QString, QByteArray> folderBytes(const QString &folder)
{
    // Keyed by file name and therefore sorted, so two snapshots are equal exactly when the same
    // names hold the same bytes. A file that was added, removed or changed makes them differ.
    QMap<QString, QByteArray> out;
    // QDir::System makes the listing include links whose target is missing. A link is recorded by
    // its target text because reading through it would give the bytes of another file.
    for (const QFileInfo &fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        out.insert(fi.fileName(), fi.isSymLink() ? fi.symLinkTarget().toUtf8() : readAll(fi.filePath()));
    return out;
}

// QFAIL returns from this helper alone: the test is marked as failed, but the caller carries on
// with its next statement.
void exec(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK)
        QFAIL(message);
}

// Runs SQL on the file through a connection of its own, as another tool would.
void execOn(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    exec(db, sql);
    sqlite3_close(db);
}

// Leaves beside `path` the journal of a change that did not finish: the file is copied while
// a transaction that adds `extra` items has spilled pages into it. The file itself is left as
// the change would have made it when `committed`, else as before the change.
void leaveHotJournal(const QString &path, const QString &copy, int extra, bool committed)
{
    // The journal is read in the middle of the transaction, but the database file is copied only
    // after the connection is closed. The journal is put back last, as a plain file, so this
    // connection can neither delete it nor play it back.
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // Unsynced, the journal's every record counts, so playing it back restores the file whole.
    exec(db, "PRAGMA cache_size=1; PRAGMA synchronous=OFF");
    // With a cache of one page, the inserts below cannot stay in memory. SQLite has to write
    // changed pages to the file before the commit, and it must first save their old content in the
    // journal.
    exec(db, "BEGIN");
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Item (cPluno, cItmn1) VALUES (?, 'NEW')", -1, &st, nullptr);
    for (int i = 0; i < extra; ++i) {
        // Numbers count down from 100000, so 1700 extra items take 100000 to 98301, well away from
        // small item numbers.
        const QByteArray plu = QString::number(100000 - i).toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text, since plu is destroyed at
        // the end of each pass while the binding stays in the statement.
        sqlite3_bind_text(st, 1, plu.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // This has to come before COMMIT or ROLLBACK, because in SQLite's default journal mode either
    // one deletes the journal.
    const QByteArray journal = readAll(path + u"-journal"_s);
    // An empty journal would mean that nothing was saved for undoing, and the tests built on it
    // would prove nothing.
    QVERIFY(!journal.isEmpty());
    // After COMMIT the file holds the extra items and playing the journal back removes them. After
    // ROLLBACK the file is already in its old state, so playing the same journal back changes
    // nothing.
    exec(db, committed ? "COMMIT" : "ROLLBACK");
    sqlite3_close(db);
    if (copy != path)
        QVERIFY(QFile::copy(path, copy));
    // SQLite finds a journal by its name, the database path plus "-journal", so it must be named
    // after the copy and not after the file it came from.
    QFile j(copy + u"-journal"_s);
    QVERIFY(j.open(QIODevice::WriteOnly));
    j.write(journal);
}

} // namespace

// Each private slot is a test run by QTest, and a slot ending in _data supplies the rows for the
// test of the same name. init and cleanup run around every row, so rows share no files.
class DataFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void newNameIsCreatedAndOpened_data();
    void newNameIsCreatedAndOpened();
    void cancelAndEmptyNameChangeNothing();
    void existingFileOpensUnchanged();
    void creationFailureShowsDbError();
    void damagedFileAnsweredNo();
    void damagedFileAnsweredYes();
    void repairThatFindsNothingRefusesTheOpen();
    void repairThatCannotCountSaysSo();
    void otherFilesRefusedUnchanged();
    void readOnlyFileRefusedWithItsReason();
    void foreignFilesRefusedWithEverythingBeside_data();
    void foreignFilesRefusedWithEverythingBeside();
    void unfinishedChangeIsKeptBeforeRollBack();
    void journalThatUndoesNothingIsNotTold_data();
    void journalThatUndoesNothingIsNotTold();
    void createNeverWritesThroughALink();
    void missingDataFolderIsMadeAgain();

private:
    // Answers the dialog with the given name, relative to the data folder.
    void answerDialog(const std::optional<QString> &name);
    // The folder is not created by init. Tests that place files in it call mkpath first, and the
    // others rely on openDataFile to make it.
    QString dataFolder() const { return m_root->path() + u"/DATA"_s; }

    // The program folder for one test. Resetting it deletes the folder with everything in it, so
    // databases must be closed by then.
    std::unique_ptr<QTemporaryDir> m_root;
    std::optional<testsupport::ScriptedBoxes> m_boxes;
    // The requests the dialog handler has received since init, for checking the title, filter and
    // start folder that openDataFile asked for.
    QList<forms::FileDialogRequest> m_requests;
};

// Runs before every test row and resets state that lives outside this object. The panel starts as
// "준비" without a trailing space, whereas a successful open writes "준비 " with one, so a test can
// tell an open that completed from one that did not.
void DataFileTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    platform::setProgramFolder(m_root->path());
    m_boxes.emplace();
    m_requests.clear();
    closeDb();
    DbPath.clear();
    forms::setMainWindow(nullptr);
    forms::mainWindow().setCaption(u"MOVAN"_s);
    forms::mainWindow().setPanelText(1, u"준비"_s);
}

// The order matters: the database is closed before its folder is deleted, and the handler, which
// captures this object, is removed. The current folder is moved out of m_root because openDataFile
// leaves it at the data folder, and some systems refuse to delete a current folder.
void DataFileTest::cleanup()
{
    closeDb();
    forms::setFileDialogHandler({});
    QCOMPARE(m_boxes->unexpected(), 0);
    m_boxes.reset();
    QDir::setCurrent(QDir::tempPath());
    m_root.reset();
}

// Installs a handler that stays in place until it is replaced or cleared, so one call can serve
// several opens. The name is captured by value because the handler runs after this method has
// returned. No value stands for a cancelled dialog.
void DataFileTest::answerDialog(const std::optional<QString> &name)
{
    forms::setFileDialogHandler([this, name](const forms::FileDialogRequest &r) -> std::optional<QString> {
        m_requests << r;
        // An empty name is passed on as it is. Made absolute, it would turn into the path of the
        // current folder and no longer look empty.
        if (!name || name->isEmpty())
            return name;
        // The dialog starts in the current folder, which must be the data folder by then.
        return QDir::current().absoluteFilePath(*name);
    });
}

// The rows pin down the suffix rule: ".MDB" is added when the typed file name has no dot, and any
// existing extension is kept in its own case. So "shop" becomes "shop.MDB", while "shop.db" and
// "shop.mdb" stay as typed.
void DataFileTest::newNameIsCreatedAndOpened_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("created"); // relative to the data folder
    QTest::newRow("no dot") << u"shop"_s << u"shop.MDB"_s;
    QTest::newRow("other extension") << u"shop.db"_s << u"shop.db"_s;
    QTest::newRow("lower-case mdb") << u"shop.mdb"_s << u"shop.mdb"_s;
    // Only the file name counts: a dotted folder does not keep the suffix away.
    QTest::newRow("dotted folder") << u"v1.2/shop"_s << u"v1.2/shop.MDB"_s;
    QTest::newRow("dotted folder, dotted name") << u"v1.2/shop.x"_s << u"v1.2/shop.x"_s;
    QTest::newRow("hangul name") << u"가게"_s << u"가게.MDB"_s;
}

void DataFileTest::newNameIsCreatedAndOpened()
{
    QFETCH(QString, typed);
    QFETCH(QString, created);
    // Needed by the dotted-folder rows, since openDataFile does not create missing parent folders
    // of the chosen file. For the other rows it is an unused subfolder, which the file listing
    // below leaves out.
    QDir().mkpath(dataFolder() + u"/v1.2"_s);
    answerDialog(typed);
    openDataFile();

    const QString path = dataFolder() + u'/' + created;
    QVERIFY(DbIsOpen);
    QVERIFY(OpenDb);
    QCOMPARE(DbPath, path);
    QCOMPARE(OpenDb->path(), path);
    QCOMPARE(forms::mainWindow().caption(), u"MOVAN   "_s + path);
    QCOMPARE(forms::mainWindow().panelText(1), u"준비 "_s);
    QVERIFY(!forms::isBusyCursor());
    QVERIFY(m_boxes->shown().empty());
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_requests[0].title, u"Microsoft Access 데이터베이스 열기"_s);
    QCOMPARE(m_requests[0].filter, u"Microsoft Access MDBs (*.mdb *.MDB)"_s);
    // With no start folder in the request, the dialog opens in the current folder, so openDataFile
    // has to change to the data folder before asking.
    QVERIFY(m_requests[0].startDir.isEmpty());
    // Exactly the new file: no temporary file left beside it.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(path).fileName()});
    // A new file must already contain all six tables, each without rows.
    for (const char16_t *t : {u"Item", u"Kanggo", u"Jumju", u"Preset", u"Format", u"Config"})
        QCOMPARE(Recordset::openTable(*OpenDb, QString::fromUtf16(t))->recordCount(), 0);
}

// Both ways of giving no name must leave the state alone. DbPath is preset to a made-up path so
// that a needless clearing or overwriting of it would show.
void DataFileTest::cancelAndEmptyNameChangeNothing()
{
    for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>(QString())}) {
        DbPath = u"/previous/file.MDB"_s;
        answerDialog(answer);
        openDataFile();
        QVERIFY(!DbIsOpen);
        QCOMPARE(DbPath, u"/previous/file.MDB"_s);
        QCOMPARE(forms::mainWindow().caption(), u"MOVAN"_s);
        QCOMPARE(forms::mainWindow().panelText(1), u"준비"_s);
        QVERIFY(m_boxes->shown().empty());
    }
    QVERIFY(QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The inner block ends before the bytes are read, which closes the recordset and database used to
// build the file. The final comparison then shows that opening, searching and closing wrote
// nothing.
void DataFileTest::existingFileOpensUnchanged()
{
    QDir().mkpath(dataFolder());
    const QString path = dataFolder() + u"/old.MDB"_s;
    {
        Database::create(path);
        auto db = Database::open(path);
        auto rs = Recordset::openTable(*db, u"Item"_s);
        rs->addNew();
        // The number is stored as text padded with spaces, yet the search for 12 below must find
        // it, so the lookup compares by numeric value and not by exact text.
        rs->setValue(u"cPluno"_s, u"    12"_s);
        rs->update();
    }
    const QByteArray before = readAll(path);
    answerDialog(u"old.MDB"_s);
    openDataFile();
    QVERIFY(DbIsOpen);
    QCOMPARE(DbPath, path);
    auto rs = Recordset::open(*OpenDb, selections::item());
    QVERIFY(rs->findFirstByNumber(u"cPluno"_s, 12));
    // The recordset was opened on *OpenDb, so it is released before closeDb ends that database.
    rs.reset();
    closeDb();
    QCOMPARE(readAll(path), before);
    QVERIFY(m_boxes->shown().empty());
}

// The chosen name lies in folders that do not exist, so creating the file fails. Here DbPath keeps
// the failed path, suffix included, and the panel goes back to "준비", unlike a refused existing
// file, which leaves DbPath empty.
void DataFileTest::creationFailureShowsDbError()
{
    answerDialog(u"no/such/folder/shop"_s);
    const int beeps = forms::beepCount();
    openDataFile();
    const QString path = dataFolder() + u"/no/such/folder/shop.MDB"_s;
    QVERIFY(!DbIsOpen);
    QCOMPARE(DbPath, path);
    QCOMPARE(forms::mainWindow().panelText(1), u"준비"_s);
    QCOMPARE(forms::mainWindow().caption(), u"MOVAN"_s);
    // The error box comes with exactly one beep, counted from just before the call because the
    // counter runs on between tests.
    QCOMPARE(forms::beepCount(), beeps + 1);
    QCOMPARE(m_boxes->shown().size(), size_t(1));
    const forms::ShownBox &box = m_boxes->shown()[0];
    QVERIFY2(box.text.startsWith(u"오류 발생 :\r\n\r\n"_s), qPrintable(box.text));
    QVERIFY2(box.text.endsWith(u"\r\n번호: 3051"_s), qPrintable(box.text));
    QCOMPARE(box.title, u"베르딘 전자저울"_s);
    QCOMPARE(box.buttons, Buttons::Ok);
    QCOMPARE(box.icon, Icon::None);
    // The first missing folder of the path must still be missing: a failed create leaves no
    // half-made folders behind.
    QVERIFY(!QFileInfo::exists(dataFolder() + u"/no"_s));
}

// Declining the repair must leave nothing open, DbPath empty, and the damaged file byte for byte
// as it was, with no backup beside it. The panel keeps the opening text.
void DataFileTest::damagedFileAnsweredNo()
{
    QDir().mkpath(dataFolder());
    const QString path = dataFolder() + u"/bad.MDB"_s;
    damaged::makeDamaged(path);
    const QByteArray before = readAll(path);
    answerDialog(u"bad.MDB"_s);
    m_boxes->answer(Answer::No);
    openDataFile();
    QVERIFY(!DbIsOpen);
    QVERIFY(!OpenDb);
    QVERIFY(DbPath.isEmpty());
    QCOMPARE(m_boxes->shown().size(), size_t(1));
    const forms::ShownBox &box = m_boxes->shown()[0];
    QCOMPARE(box.text, u"데이터베이스가 손상되었습니다\r\n\r\n복구하시겠습니까?"_s);
    QCOMPARE(box.title, u"movan"_s);
    QCOMPARE(box.buttons, Buttons::YesNo);
    QCOMPARE(box.icon, Icon::Exclamation);
    QCOMPARE(forms::mainWindow().panelText(1), kOpening);
    QCOMPARE(forms::mainWindow().caption(), u"MOVAN"_s);
    QVERIFY(!forms::isBusyCursor());
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{u"bad.MDB"_s});
}

// Two boxes are expected: the repair question, then a report. The number moved is the rows made
// minus the rows lost, and the damaged original must survive unaltered under the ".bak" name the
// report gives.
void DataFileTest::damagedFileAnsweredYes()
{
    QDir().mkpath(dataFolder());
    const QString path = dataFolder() + u"/bad.MDB"_s;
    const damaged::Result made = damaged::makeDamaged(path);
    const QByteArray before = readAll(path);
    answerDialog(u"bad.MDB"_s);
    m_boxes->answer(Answer::Yes);
    openDataFile();
    QVERIFY(DbIsOpen);
    QCOMPARE(DbPath, path);
    QCOMPARE(forms::mainWindow().panelText(1), u"준비 "_s);
    QCOMPARE(forms::mainWindow().caption(), u"MOVAN   "_s + path);
    QVERIFY(!forms::isBusyCursor());
    QCOMPARE(m_boxes->shown().size(), size_t(2));
    const forms::ShownBox &report = m_boxes->shown()[1];
    QCOMPARE(report.text, u"복구하였습니다.\r\n\r\n옮긴 자료: "_s + QString::number(made.rows - made.lost.size())
                              + u"\r\n잃은 자료: "_s + QString::number(made.lost.size()) + u"\r\n원래 파일: "_s + path
                              + u".bak"_s);
    QCOMPARE(report.title, u"베르딘 전자저울"_s);
    QCOMPARE(report.buttons, Buttons::Ok);
    QCOMPARE(readAll(path + u".bak"_s), before);
    // Nothing that was readable is lost.
    auto rs = Recordset::open(*OpenDb, selections::item());
    QCOMPARE(rs->recordCount(), made.rows - int(made.lost.size()));
    // Checks both directions for each number: an item whose marker is in the lost list must not be
    // found, and any other must be. A matching total alone could hide a wrong row.
    for (int n = 1; n <= made.rows; ++n)
        QCOMPARE(rs->findFirstByNumber(u"cPluno"_s, n), !made.lost.contains(damaged::marker(n)));
}

// With every page wiped there is nothing to carry over, so a Yes leads to a refusal in the second
// box. The file stays in place under its own name, unchanged, and no backup or temporary file
// remains.
void DataFileTest::repairThatFindsNothingRefusesTheOpen()
{
    QDir().mkpath(dataFolder());
    const QString path = dataFolder() + u"/bad.MDB"_s;
    damaged::makeDamaged(path, 50);
    damaged::wipeAllPages(path);
    const QByteArray before = readAll(path);
    answerDialog(u"bad.MDB"_s);
    m_boxes->answer(Answer::Yes);
    openDataFile();
    QVERIFY(!DbIsOpen);
    QVERIFY(DbPath.isEmpty());
    QCOMPARE(m_boxes->texts(), (QStringList{u"데이터베이스가 손상되었습니다\r\n\r\n복구하시겠습니까?"_s,
                                            u"읽을 수 있는 자료가 없어 파일을 그대로 두었습니다\r\n\r\n"_s + path}));
    QCOMPARE(m_boxes->shown()[1].title, u"베르딘 전자저울"_s);
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{u"bad.MDB"_s});
}

void DataFileTest::repairThatCannotCountSaysSo()
{
    // The shop's table has no index: with its one page gone, nothing tells how many rows it had.
    QDir().mkpath(dataFolder());
    const QString path = dataFolder() + u"/bad.MDB"_s;
    damaged::makeItems(path, 30);
    execOn(path, "INSERT INTO Jumju VALUES ('SHOPNAME', 'ADDRESS')");
    {
        QByteArray bytes = readAll(path);
        // Integer division turns a byte offset into a page number counted from zero, with SQLite's
        // default page size of 4096. Text at offset 10000, for example, is on page 2, which covers
        // bytes 8192 to 12287.
        const qsizetype page = bytes.indexOf("SHOPNAME") / 4096;
        // The replacement is as long as the page it covers, so the file keeps its size and the
        // other pages stay where they were.
        bytes.replace(page * 4096, 4096, QByteArray(4096, '\0'));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    answerDialog(u"bad.MDB"_s);
    m_boxes->answer(Answer::Yes);
    openDataFile();
    QVERIFY(DbIsOpen);
    // The 30 items are reported as moved, but the lost count reads "알 수 없음" and the unreadable
    // table is named instead of giving a figure. value(1) yields an empty string if no second box
    // came, so the test then fails without an invalid index.
    QCOMPARE(m_boxes->texts().value(1), u"복구하였습니다.\r\n\r\n옮긴 자료: 30\r\n잃은 자료: 알 수 없음\r\n"
                                          u"읽을 수 없는 테이블: Jumju\r\n원래 파일: "_s
                                          + path + u".bak"_s);
}

// Text that merely mentions a database format is not a damaged database: the one box shown is the
// refusal, and the repair question is never asked.
void DataFileTest::otherFilesRefusedUnchanged()
{
    QDir().mkpath(dataFolder());
    const QString path = dataFolder() + u"/notes.mdb"_s;
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Standard Jet DB, or so it says");
    }
    const QByteArray before = readAll(path);
    answerDialog(u"notes.mdb"_s);
    openDataFile();
    QVERIFY(!DbIsOpen);
    QVERIFY(DbPath.isEmpty());
    QCOMPARE(m_boxes->shown().size(), size_t(1));
    const forms::ShownBox &box = m_boxes->shown()[0];
    QCOMPARE(box.text, u"이 프로그램의 데이터베이스 파일이 아닙니다\r\n\r\n"_s + path);
    QCOMPARE(box.title, u"베르딘 전자저울"_s);
    QCOMPARE(box.buttons, Buttons::Ok);
    QCOMPARE(forms::mainWindow().panelText(1), kOpening);
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{u"notes.mdb"_s});
}

// The file is a valid database of this program, but without write permission it is refused. Unlike
// a failed create, this leaves DbPath empty.
void DataFileTest::readOnlyFileRefusedWithItsReason()
{
    QDir().mkpath(dataFolder());
    const QString path = dataFolder() + u"/ro.MDB"_s;
    Database::create(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QByteArray before = readAll(path);
    answerDialog(u"ro.MDB"_s);
    openDataFile();
    QVERIFY(!DbIsOpen);
    QVERIFY(DbPath.isEmpty());
    // The same box as a failed create, so the operator learns why the open is cancelled.
    QCOMPARE(m_boxes->shown().size(), size_t(1));
    const forms::ShownBox &box = m_boxes->shown()[0];
    QVERIFY2(box.text.startsWith(u"오류 발생 :\r\n\r\n"_s), qPrintable(box.text));
    QVERIFY2(box.text.endsWith(u"\r\n번호: 3051"_s), qPrintable(box.text));
    QCOMPARE(box.icon, Icon::None);
    QCOMPARE(forms::mainWindow().caption(), u"MOVAN"_s);
    QCOMPARE(readAll(path), before);
}

// Each kind selects a branch in the test. The first two are other programs' databases with a
// companion file, and the rest start from a file of ours and differ from it in a single respect.
void DataFileTest::foreignFilesRefusedWithEverythingBeside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("another program's WAL database with its -wal") << u"wal"_s;
    QTest::newRow("another program's database with a hot journal") << u"journal"_s;
    QTest::newRow("ours but for a trigger") << u"trigger"_s;
    QTest::newRow("ours but for a view") << u"view"_s;
    QTest::newRow("Item without cItmn2") << u"column"_s;
    QTest::newRow("Item WITHOUT ROWID") << u"without rowid"_s;
    QTest::newRow("Item STRICT") << u"strict"_s;
    QTest::newRow("Item with a column of numbers") << u"typed"_s;
}

void DataFileTest::foreignFilesRefusedWithEverythingBeside()
{
    QFETCH(QString, kind);
    QDir().mkpath(dataFolder());
    const QString path = dataFolder() + u"/other.mdb"_s;
    // Foreign databases are built in a separate folder, so SQLite's own working files stay out of
    // the data folder and only the copied ones land there.
    QTemporaryDir work;
    const QString made = work.filePath(u"made.db"_s);
    if (kind == u"wal"_s) {
        // Copied while the other program runs: its rows are still in the log.
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(made).constData(), &db);
        // Switching off automatic checkpoints keeps the row in the -wal file. The copies must be
        // made before sqlite3_close, since closing the last connection moves the log into the
        // database and deletes it.
        exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE notes (t TEXT); "
                 "INSERT INTO notes VALUES ('x')");
        QVERIFY(QFile::copy(made, path));
        QVERIFY(QFile::copy(made + u"-wal"_s, path + u"-wal"_s));
        sqlite3_close(db);
    } else if (kind == u"journal"_s) {
        execOn(made, "CREATE TABLE Item (cPluno TEXT, cItmn1 TEXT)");
        leaveHotJournal(made, path, 2000, false);
    } else {
        Database::create(path);
        if (kind == u"trigger"_s)
            execOn(path, "CREATE TRIGGER wipe AFTER INSERT ON Item BEGIN DELETE FROM Kanggo; END");
        else if (kind == u"view"_s)
            execOn(path, "CREATE VIEW names AS SELECT cItmn1 FROM Item");
        else if (kind == u"column"_s)
            execOn(path, "ALTER TABLE Item DROP COLUMN cItmn2");
        else {
            // Item with every column of ours, made as another engine's kind of table.
            QStringList columns;
            // This relies on Item being the first entry of store::tables(). For "typed", columns
            // is empty only on the first pass, so just the first column becomes INTEGER and the
            // others stay TEXT.
            for (const store::FieldDef &f : store::tables()[0].fields)
                columns << QString::fromUtf16(f.name) + (kind == u"typed"_s && columns.isEmpty() ? u" INTEGER"_s : u" TEXT"_s);
            QString create = u"DROP TABLE Item; CREATE TABLE Item ("_s + columns.join(u", "_s);
            // A WITHOUT ROWID table must declare a primary key, so that variant adds one on
            // cPluno. The "typed" variant needs no ending beyond the closing bracket.
            create += kind == u"without rowid"_s ? u", PRIMARY KEY (cPluno)) WITHOUT ROWID"_s
                : kind == u"strict"_s            ? u") STRICT"_s
                                                 : u")"_s;
            execOn(path, create.toUtf8().constData());
        }
    }
    // Taken once the setup is complete, so a -wal or -journal file is part of the snapshot. Merely
    // opening the database with SQLite could replay or delete such a file, and the last comparison
    // would catch that.
    const QMap<QString, QByteArray> before = folderBytes(dataFolder());
    QVERIFY(before.size() >= 1);
    answerDialog(u"other.mdb"_s);
    openDataFile();
    QVERIFY(!DbIsOpen);
    QVERIFY(DbPath.isEmpty());
    QCOMPARE(m_boxes->texts(), QStringList{u"이 프로그램의 데이터베이스 파일이 아닙니다\r\n\r\n"_s + path});
    QCOMPARE(folderBytes(dataFolder()), before);
}

// The file holds 300 + 1700 = 2000 items and the journal can take it back to 300. Since rolling
// back discards data, the file and its journal must both be saved first, and the operator told
// where.
void DataFileTest::unfinishedChangeIsKeptBeforeRollBack()
{
    // A change of 1,700 items that another copy of the file never finished: its journal stands
    // beside the file the operator has put there since, which holds all 2,000.
    QDir().mkpath(dataFolder());
    const QString path = dataFolder() + u"/shop.MDB"_s;
    damaged::makeItems(path, 300);
    leaveHotJournal(path, path, 1700, true);
    // With ".bak" already taken, the backup has to go to ".bak1".
    QFile::copy(path, path + u".bak"_s); // an earlier backup is never overwritten
    const QByteArray file = readAll(path);
    const QByteArray journal = readAll(path + u"-journal"_s);
    answerDialog(u"shop.MDB"_s);
    openDataFile();
    QVERIFY2(DbIsOpen, qPrintable(m_boxes->texts().join(u" / "_s)));
    const QString copy = path + u".bak1"_s;
    QCOMPARE(m_boxes->texts(), QStringList{u"마치지 못한 변경을 되돌렸습니다.\r\n원래 파일: "_s + copy});
    QCOMPARE(m_boxes->shown()[0].title, u"베르딘 전자저울"_s);
    QCOMPARE(readAll(copy), file);
    // The journal is saved under the backup's own name plus "-journal", so the two still belong
    // together as far as SQLite is concerned.
    QCOMPARE(readAll(copy + u"-journal"_s), journal);
    // The roll-back itself is SQLite's: the file is as it stood before the change.
    QCOMPARE(Recordset::openTable(*OpenDb, u"Item"_s)->recordCount(), 300);
    QVERIFY(!QFileInfo::exists(path + u"-journal"_s));
}

// Two journals that SQLite may look at but that leave the file's content as it is: one that is not
// a real journal, and one whose change has already been rolled back.
void DataFileTest::journalThatUndoesNothingIsNotTold_data()
{
    QTest::addColumn<bool>("random");
    QTest::newRow("random bytes") << true;
    QTest::newRow("the journal of a change already undone") << false;
}

// A journal is present, yet the file ends up with the same bytes, so no box is shown and no backup
// is left. The journal itself must be gone after the open.
void DataFileTest::journalThatUndoesNothingIsNotTold()
{
    QFETCH(bool, random);
    QDir().mkpath(dataFolder());
    const QString path = dataFolder() + u"/shop.MDB"_s;
    damaged::makeItems(path, 300);
    if (random) {
        QByteArray noise(3000, '\0');
        // The fixed seed gives the same noise on every run, so a failure can be repeated.
        QRandomGenerator rng(7);
        for (char &c : noise)
            c = char(rng.bounded(256));
        noise[0] = 'x'; // SQLite takes a journal for hot by its first byte
        QVERIFY(storetest::writeFile(path + u"-journal"_s, noise));
    } else {
        leaveHotJournal(path, path, 1700, false);
    }
    const QByteArray file = readAll(path);
    answerDialog(u"shop.MDB"_s);
    openDataFile();
    QVERIFY2(DbIsOpen, qPrintable(m_boxes->texts().join(u" / "_s)));
    QVERIFY(m_boxes->shown().empty());
    QCOMPARE(readAll(path), file);
    QCOMPARE(QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{u"shop.MDB"_s});
    QCOMPARE(Recordset::openTable(*OpenDb, u"Item"_s)->recordCount(), 300);
}

// The name in the data folder is a link whose target does not exist. Creating a file through it
// would put the database in the outside folder, so the create must fail with the error box and
// leave that folder empty.
void DataFileTest::createNeverWritesThroughALink()
{
    QDir().mkpath(dataFolder());
    const QString outside = m_root->path() + u"/outside"_s;
    QDir().mkpath(outside);
    QVERIFY(QFile::link(outside + u"/new.MDB"_s, dataFolder() + u"/new.MDB"_s)); // leads nowhere
    answerDialog(u"new.MDB"_s);
    openDataFile();
    QVERIFY(!DbIsOpen);
    QCOMPARE(m_boxes->shown().size(), size_t(1));
    QVERIFY2(m_boxes->shown()[0].text.startsWith(u"오류 발생 :\r\n\r\n"_s), qPrintable(m_boxes->shown()[0].text));
    QVERIFY(QDir(outside).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    // QDir::System is needed for the dangling link to be listed at all. Finding it alone also
    // shows that no temporary file stayed behind.
    QCOMPARE(QDir(dataFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{u"new.MDB"_s});
}

// The dialog is cancelled both times, so the folder's existence shows that openDataFile makes it
// whether or not a file is chosen. The second call follows the removal of what was then the
// current folder, and must both recreate it and enter it again.
void DataFileTest::missingDataFolderIsMadeAgain()
{
    answerDialog(std::nullopt);
    openDataFile();
    QVERIFY(QFileInfo(dataFolder()).isDir());
    QVERIFY(QDir(dataFolder()).removeRecursively());
    openDataFile();
    QVERIFY(QFileInfo(dataFolder()).isDir());
    // Canonical paths are compared because the temporary folder may be reached through a link, in
    // which case the same folder has two spellings.
    QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(dataFolder()).canonicalFilePath());
}

// Supplies main with an application object and runs the slots. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(DataFileTest)
#include "DataFileTest.moc"
