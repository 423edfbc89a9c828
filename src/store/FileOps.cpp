#include "store/FileOps.h"

#include "platform/RuntimeError.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace store::files {

using sql::fail;
using sql::quoted;

void exec(sqlite3 *db, const QString &sql)
{
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        sql::raise(db, rc);
}

namespace {

QString literal(QStringView text)
{
    QString t = text.toString();
    t.replace(u'\'', u"''"_s);
    return u'\'' + t + u'\'';
}

// The rules the file can carry itself, so that another tool writing it keeps them.
QString createTableSql(const TableDef &t)
{
    QStringList columns;
    for (const FieldDef &f : t.fields) {
        QString c = quoted(f.name) + u" TEXT"_s;
        if (f.required)
            c += u" NOT NULL"_s;
        if (f.defaultValue)
            c += u" DEFAULT "_s + literal(f.defaultValue);
        if (!f.allowEmpty)
            c += u" CHECK ("_s + quoted(f.name) + u" <> '')"_s;
        columns << c;
    }
    return u"CREATE TABLE "_s + quoted(t.name) + u" ("_s + columns.join(u", "_s) + u')';
}

QString createIndexSql(const TableDef &t)
{
    return u"CREATE UNIQUE INDEX "_s + quoted(t.indexName) + u" ON "_s + quoted(t.name) + u'(' + quoted(t.keyField)
        + u')';
}

} // namespace

void harden(sqlite3 *db)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

bool nameTaken(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
#else
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
#endif
}

bool placeFile(const QString &from, const QString &to)
{
#ifdef Q_OS_UNIX
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system without the flag: a hard link refuses a taken name as well.
    if (::link(f.constData(), t.constData()) != 0)
        return false;
    ::unlink(f.constData());
    return true;
#else
    return !nameTaken(to) && QFile::rename(from, to);
#endif
}

bool copyFile(const QString &from, const QString &to)
{
#ifdef Q_OS_UNIX
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const int fd = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0666);
    if (fd < 0)
        return false;
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    out.setPermissions(in.permissions());
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    ok = ok && out.flush();
    out.close();
    if (!ok)
        QFile::remove(to);
    return ok;
#else
    return !nameTaken(to) && QFile::copy(from, to);
#endif
}

bool sameBytes(const QString &a, const QString &b)
{
    QFile x(a), y(b);
    if (!x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly) || x.size() != y.size())
        return false;
    while (!x.atEnd()) {
        const QByteArray chunk = x.read(1 << 20);
        if (chunk.isEmpty() || chunk != y.read(chunk.size()))
            return false;
    }
    return true;
}

QString nextBackupPath(const QString &path)
{
    QString candidate = path + u".bak"_s;
    for (int n = 1; nameTaken(candidate) || nameTaken(candidate + u"-journal"_s); ++n)
        candidate = path + u".bak"_s + QString::number(n);
    return candidate;
}



namespace {

void removeWithJournal(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + u"-journal"_s);
}

QFile::Permissions newFilePermissions()
{
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
        | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
#ifdef Q_OS_UNIX
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (mask & S_IWGRP)
        p &= ~QFile::WriteGroup;
    if (mask & S_IRGRP)
        p &= ~QFile::ReadGroup;
    if (mask & S_IWOTH)
        p &= ~QFile::WriteOther;
    if (mask & S_IROTH)
        p &= ~QFile::ReadOther;
#endif
    return p;
}

} // namespace



int openUntouched(const QString &path, Handle &h)
{
    const QString uri = u"file:"_s
        + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/"))
        + u"?mode=ro&immutable=1"_s;
    const int rc = sqlite3_open_v2(uri.toUtf8().constData(), &h.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK)
        harden(h.db);
    return rc;
}

namespace {

QString tempPrefix(const QFileInfo &target)
{
    return u"."_s + target.fileName() + u".new-"_s;
}

} // namespace

QStringList repairLeftovers(const QString &target)
{
    const QFileInfo fi(target);
    const QDir dir = fi.absoluteDir();
    // Earlier versions also read the damaged file through a copy of it.
    const QStringList prefixes{tempPrefix(fi), u"."_s + fi.fileName() + u".read-"_s};
    QStringList out;
    for (const QFileInfo &e : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Time)) {
        const QString name = e.fileName();
        for (const QString &prefix : prefixes) {
            const QString rest = name.mid(prefix.size());
            // The six characters QTemporaryFile puts in place of XXXXXX.
            if (name.startsWith(prefix) && (rest.size() == 6 || (rest.size() == 14 && rest.endsWith(u"-journal"_s))))
                out << e.absoluteFilePath();
        }
    }
    return out;
}

NewFile::NewFile(const QString &target)
{
    const QFileInfo fi(target);
    QTemporaryFile tmp(fi.absolutePath() + u'/' + tempPrefix(fi) + u"XXXXXX"_s);
    tmp.setAutoRemove(false);
    if (!tmp.open())
        fail(dberr::CannotOpen, u"파일을 만들 수 없습니다: "_s + tmp.errorString());
    tempPath = tmp.fileName();
    tmp.close();
    // A temporary file is the owner's alone; the database takes the rights of the file it
    // replaces, or those any new file of the user gets.
    QFile::setPermissions(tempPath, QFileInfo::exists(target) ? QFile::permissions(target) : newFilePermissions());
    try {
        const int rc = sqlite3_open_v2(QFile::encodeName(tempPath).constData(), &h.db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK)
            sql::raise(h.db, rc);
        harden(h.db);
        exec(h.db, u"PRAGMA journal_mode=DELETE"_s);
        exec(h.db, u"BEGIN"_s);
        for (const TableDef &t : tables()) {
            exec(h.db, createTableSql(t));
            if (t.indexName)
                exec(h.db, createIndexSql(t));
        }
    } catch (...) {
        discard();
        throw;
    }
}

void NewFile::discard()
{
    if (h.db) {
        sqlite3_close_v2(h.release());
    }
    removeWithJournal(tempPath);
}

void NewFile::commit()
{
    exec(h.db, u"COMMIT"_s);
    const int rc = sqlite3_close(h.db);
    h.db = nullptr;
    if (rc != SQLITE_OK)
        fail(dberr::StorageFailure, u"데이터베이스 파일을 닫을 수 없습니다"_s);
}

} // namespace store::files
