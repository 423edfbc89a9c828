#pragma once
// An updatable recordset over one table, which behaves as a dynaset:
// its row list is fixed when it opens (added rows join its end), AddNew fills the defaults,
// an over-long assignment fails at once, Update applies the required and empty-text rules
// with the database error numbers, a failed find leaves the position where it was.
//
// All writes of the program go through this class; no other code writes SQL.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace store {

class Database;
struct TableDef;

using Value = std::optional<QString>; // nullopt: the field holds no value (Null)

// A fixed selection: a table, an optional fixed WHERE text and an ORDER BY field.
// Only the program's own constant selections exist; data never becomes query text.
struct Selection {
    QString table;
    QString where;   // SQL condition written in code, e.g. "cFmtno >= '10'"; empty: all rows
    QString orderBy; // a field of the table; empty: the table's own order
};

namespace selections {
Selection item();       // " SELECT * FROM Item ORDER BY cPluno"
Selection itemByName(); // " SELECT * FROM Item ORDER BY cItmn1"
Selection kanggo();     // " SELECT * FROM Kanggo ORDER BY cMesno"
Selection jumju();      // " SELECT * FROM Jumju"
Selection preset();     // " SELECT * FROM Preset ORDER BY cPreno"
Selection format();     // " SELECT * FROM format where cFmtno >= '10' ORDER BY cFmtno"
Selection formatByNumber(); // the whole table Format ORDER BY cFmtno (the label-format editor's)
Selection config();     // " SELECT * FROM Config"
Selection table(const QString &name); // the whole table in its own order
} // namespace selections

// Told about every change of a recordset's rows, so that an item model can sit on it.
// Positions count the live rows from 0, as valueAt() does.
class RecordsetObserver {
public:
    virtual ~RecordsetObserver() = default;
    virtual void rowAboutToBeAppended(int /*position*/) {}
    virtual void rowAppended(int /*position*/) {}
    virtual void rowChanged(int /*position*/) {}
    virtual void rowAboutToBeRemoved(int /*position*/) {}
    virtual void rowRemoved(int /*position*/) {}
    virtual void aboutToReset() {}
    virtual void reset() {}
};

class Recordset {
public:
    using Bookmark = qint64; // stable for the life of the recordset

    // Opens over a whole table or a selection, positioned on the first row.
    // Throws RuntimeError 3078 when the table is missing.
    static std::unique_ptr<Recordset> open(Database &db, const Selection &selection);
    static std::unique_ptr<Recordset> openTable(Database &db, const QString &table);
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    const TableDef &table() const;
    QStringList fieldNames() const;
    int fieldIndex(const QString &field) const; // -1 when unknown

    // Position
    bool eof() const;
    bool bof() const;
    int recordCount() const; // rows of the recordset (deleted ones not counted)
    void moveFirst();        // 3021 when the recordset holds no row
    void moveLast();         // 3021 when the recordset holds no row
    void moveNext();         // 3021 at EOF
    void movePrevious();     // 3021 at BOF
    Bookmark bookmark() const;          // 3021 without a current row
    void setBookmark(Bookmark bookmark); // 3159 for a bookmark of no live row
    Bookmark lastModified() const;      // the row last added or updated; 3021 when none
    int absolutePosition() const;       // 0-based among live rows, -1 without a current row

    // Fields of the current row (or of the row being added or edited).
    Value value(const QString &field) const;       // 3265 unknown field, 3021 no current row
    QString text(const QString &field) const;      // 94 when the field holds no value
    QString textOrEmpty(const QString &field) const; // a missing value reads as ""
    void setValue(const QString &field, const Value &value); // 3163 when too long, 3020 not editing

    // Rows by live position, for views; reads the stored values.
    Value valueAt(int position, int field) const;

    // Editing. A move, a find that matches or a requery drops a pending AddNew or Edit.
    // Several recordsets may stand over one table: Edit starts from the row as the file holds
    // it now, and Update writes only the fields set since AddNew or Edit, so another
    // recordset's change to the other fields stays.
    void addNew();
    void edit();          // 3021 without a current row
    void update();        // 3020 without AddNew/Edit; 3022, 3314, 3315 as the rules say
    void cancelUpdate();  // 3020 without AddNew/Edit
    void remove();        // deletes the current row; the position stays on it until moved
    bool editing() const; // AddNew or Edit in progress
    bool adding() const;

    // Finds by the numeric value of a field ("Str(cPluno) = 12", "val(cPluno) = 12"):
    // the first row in the recordset's order whose field's leading number equals number.
    // On a match it becomes current and true is returned; otherwise the position is kept.
    // After another recordset of the database has added rows to the table or changed a
    // number in it, the map of numbers is built again first, and the rows added join the end.
    bool findFirstByNumber(const QString &field, double number);
    bool noMatch() const;

    // Reads the row list again (the data control's refresh), positioned on the first row.
    void requery();

    void setObserver(RecordsetObserver *observer);

    void close();
    bool isOpen() const;

private:
    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// The pending add or edit of one piece of work: unless commit() stored it, it is cancelled
// when the scope ends, so that a failure does not leave it for the next save. A cancel that
// cannot run (the recordset closed, nothing pending) is skipped; the first error stands.
//     EditScope edit(rs); rs.addNew(); ...; edit.commit();
class EditScope {
public:
    explicit EditScope(Recordset &rs) : m_rs(rs) {}
    ~EditScope();
    EditScope(const EditScope &) = delete;
    EditScope &operator=(const EditScope &) = delete;

    // Update; it raises as Update does, and what it refused is cancelled with the scope.
    void commit();

private:
    Recordset &m_rs;
    bool m_committed = false;
};

} // namespace store
