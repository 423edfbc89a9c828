/*
 * Takes the operator from choosing a file name to an open database, with creation and repair on
 * the way. The chosen path travels in the shared DbPath: openDataFile stores it, makes sure a file
 * is there and calls openDbAtPath, which reads it back. Success is published through OpenDb and
 * DbIsOpen; a failure inside openDbAtPath is told in a box or passed over silently, and ends with
 * DbPath cleared. Callers therefore look at DbIsOpen, as none of these functions returns a result.
 */
#include "shell/DataFileDialog.h"

#include "forms/Desktop.h"
#include "forms/FileDialog.h"
#include "forms/MainWindowSink.h"
#include "forms/MessageBox.h"
#include "forms/StatusLine.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"
#include "store/DataFile.h"
#include "store/Database.h"

#include <QFileInfo>

#include <optional>

using namespace Qt::StringLiterals;
using platform::RuntimeError;

namespace shell {

namespace {

const QString kTitle = forms::scaleTitle();

// Linux compares names case-sensitively, so the upper-case spelling is offered as well.
const QString kFilter = u"Microsoft Access MDBs (*.mdb *.MDB)"_s;

// Only the file name decides: dotted folder names are common here.
QString withSuffix(const QString &path)
{
    // "a.b/shop" becomes "a.b/shop.MDB", while "shop.mdb" stays as it is. So does "shop.2", since
    // one dot anywhere in the name is enough.
    return QFileInfo(path).fileName().contains(u'.') ? path : path + u".MDB"_s;
}

// The number of lost rows is printed only when the repair could count it; otherwise the text says
// it is unknown. The path of the original file closes the report in both cases.
void showRepairReport(const store::RepairReport &r)
{
    QString text = u"복구하였습니다."_s + u"\r\n\r\n"_s + u"옮긴 자료: "_s + QString::number(r.rowsCopied)
        + u"\r\n"_s + u"잃은 자료: "_s
        + (r.rowsLostKnown ? QString::number(r.rowsLost) : u"알 수 없음"_s);
    if (!r.unreadableTables.isEmpty())
        text += u"\r\n"_s + u"읽을 수 없는 테이블: "_s + r.unreadableTables.join(u", "_s);
    text += u"\r\n"_s + u"원래 파일: "_s + r.backupPath;
    forms::messageBox(text, kTitle, forms::Buttons::Ok, forms::Icon::Exclamation);
}

} // namespace

void openDataFile()
{
    try {
        if (platform::enterDataFolder().isEmpty())
            throw RuntimeError(platform::err::PathNotFound, u"데이터 폴더를 만들 수 없습니다"_s);

        // The name is cleared each time and no folder is given: the dialog starts in the
        // current folder, the data folder.
        const std::optional<QString> chosen =
            forms::openFileDialog({u"Microsoft Access 데이터베이스 열기"_s, kFilter, QString()});
        // Cancelling is raised as an error whose number the catch below swallows, so it ends
        // without a box. An empty name ends just as quietly.
        if (!chosen)
            platform::raise(platform::err::DialogCancelled);
        if (chosen->isEmpty())
            return;

        const QString path = withSuffix(*chosen);
        store::DbPath = path;
        forms::showStatus(u"데이터 베이스를 여는 중입니다."_s, true);
        // The order of the tests matters: an interrupted repair is looked for only when no file is
        // there, and a new database is created only when that finds nothing to complete. Creating
        // first would put an empty database where the repaired one belongs.
        if (!QFileInfo(path).isFile() && !store::completeInterruptedRepair(path))
            store::Database::create(path);
        openDbAtPath();
    } catch (const RuntimeError &e) {
        if (e.number() == platform::err::DialogCancelled)
            return;
        showDbError(e);
    }
}

// Each turn of the outer loop is one attempt to open; the inner loop handles its failure. A
// successful repair breaks out of the inner loop and so opens the file again, while a failed one
// feeds its own error back into the inner loop.
void openDbAtPath()
{
    forms::setBusyCursor();
    const QString path = store::DbPath;
    for (;;) {
        std::optional<RuntimeError> failure;
        std::unique_ptr<store::Database> db;
        QString rolledBackCopy;
        try {
            db = store::Database::open(path, &rolledBackCopy);
        } catch (const RuntimeError &e) {
            failure = e;
        }
        // Tested outside the try block, so the operator hears of the rollback whether the open
        // then succeeded or threw.
        if (!rolledBackCopy.isEmpty()) {
            forms::setDefaultCursor();
            forms::messageBox(u"마치지 못한 변경을 되돌렸습니다.\r\n원래 파일: "_s + rolledBackCopy, kTitle,
                                 forms::Buttons::Ok, forms::Icon::Exclamation);
            forms::setBusyCursor();
        }
        if (db) {
            forms::mainWindow().setCaption(u"MOVAN   "_s + path);
            store::OpenDb = std::move(db);
            store::DbIsOpen = true;
            forms::showStatus(u"준비 "_s, false);
            forms::setDefaultCursor();
            return;
        }

        // A damaged file may be repaired, as often as the operator asks; a repair that
        // itself meets damage asks again.
        bool repairFailed = false;
        while (failure) {
            forms::setDefaultCursor();
            // A copy, because a failing repair puts a new error into failure while this one is
            // still in use.
            const RuntimeError e = *failure;
            failure.reset();
            if (e.number() == platform::err::DamagedDatabase
                && forms::messageBox(e.description() + u"\r\n\r\n복구하시겠습니까?"_s, {},
                                        forms::Buttons::YesNo, forms::Icon::Exclamation)
                    == forms::Answer::Yes) {
                forms::setBusyCursor();
                forms::showStatus(u"복구하는 중 "_s + path, true);
                try {
                    const store::RepairReport report = store::repairDatabase(path);
                    forms::setDefaultCursor();
                    showRepairReport(report);
                    forms::setBusyCursor();
                } catch (const RuntimeError &repairError) {
                    failure = repairError;
                    repairFailed = true;
                    continue;
                }
                break; // open the repaired file
            }
            // A file or folder that cannot be written is told as a failed create is.
            if (e.number() == store::dberr::CannotOpen && !repairFailed)
                showDbError(e);
            // A repair that failed says so, whatever stopped it.
            else if (e.number() == store::NotOurDatabase || e.number() == store::dberr::NothingRecovered || repairFailed)
                forms::messageBox(e.description() + u"\r\n\r\n"_s + path, kTitle, forms::Buttons::Ok,
                                     forms::Icon::Exclamation);
            // Declining the first repair offer gets here without a further box. If a repair was
            // tried, failed on damage and the second offer is declined, repairFailed is set and
            // the box above has named the error and the path.
            store::DbIsOpen = false;
            store::DbPath.clear();
            return;
        }
    }
}

void showDbError(const RuntimeError &error)
{
    // Cursor and status text are reset before the box, which would otherwise stand over a busy
    // cursor and an outdated message.
    forms::setDefaultCursor();
    forms::showStatus(QString(), false);
    const QString text = u"오류 발생 :\r\n\r\n"_s + error.description() + u"\r\n번호: "_s
        + QString::number(error.number());
    forms::beep();
    forms::messageBox(text, kTitle, forms::Buttons::Ok, forms::Icon::None);
}

} // namespace shell
