#pragma once
// A read-only table model over a Recordset, for the grids: one column per named field with
// its header, rows in the recordset's order. It sits on the recordset as its observer, so it
// follows adds, deletes, updates and requeries, and it reads only the rows a view asks for.
#include "store/Recordset.h"

#include <QAbstractTableModel>
#include <QList>

namespace store {

struct Column {
    QString field;
    QString header;
};

class RecordsetModel final : public QAbstractTableModel, private RecordsetObserver {
    Q_OBJECT
public:
    RecordsetModel(QList<Column> columns, QObject *parent = nullptr);
    ~RecordsetModel() override;

    // The recordset shown; null shows no rows. The model observes it until replaced; the
    // caller keeps it alive meanwhile (or sets another, or null, first).
    void setRecordset(Recordset *recordset);
    Recordset *recordset() const { return m_rs; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void rowAboutToBeAppended(int position) override;
    void rowAppended(int position) override;
    void rowChanged(int position) override;
    void rowAboutToBeRemoved(int position) override;
    void rowRemoved(int position) override;
    void aboutToReset() override;
    void reset() override;

    QList<Column> m_columns;
    QList<int> m_fields; // field index of each column in the recordset
    Recordset *m_rs = nullptr;
};

// Makes the row at a live position (0-based) the current row, moving from the nearest of the
// current row, the first and the last. Throws 9 for a position outside the recordset.
void moveToPosition(Recordset &recordset, int position);

} // namespace store
