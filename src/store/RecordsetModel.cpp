/*
 * Adapts a recordset to Qt's item views: setRecordset registers the model as observer and resolves
 * the column names to field indexes once, and data() then reads cells by row position through
 * those indexes. The observer callbacks turn the recordset's notices into Qt's paired begin and
 * end calls, so views stay in step with its rows. moveToPosition works apart from the model,
 * stepping a recordset's own current row to a given position.
 */
#include "store/RecordsetModel.h"

#include "platform/RuntimeError.h"

#include <cstdlib>

namespace store {

RecordsetModel::RecordsetModel(QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

RecordsetModel::~RecordsetModel()
{
    // Even isOpen() reads through the pointer, so the recordset must still exist here, open or
    // closed.
    if (m_rs && m_rs->isOpen())
        m_rs->setObserver(nullptr);
}

void RecordsetModel::setRecordset(Recordset *recordset)
{
    beginResetModel();
    if (m_rs && m_rs->isOpen())
        m_rs->setObserver(nullptr);
    m_rs = recordset;
    m_fields.clear();
    if (m_rs) {
        m_rs->setObserver(this);
        // An unknown field is stored as -1, which keeps the indexes aligned with the columns; its
        // cells stay empty.
        for (const Column &c : m_columns)
            m_fields << m_rs->fieldIndex(c.field);
    }
    endResetModel();
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    if (parent.isValid() || !m_rs || !m_rs->isOpen())
        return 0;
    return m_rs->recordCount();
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !m_rs || !m_rs->isOpen())
        return {};
    const int field = m_fields.value(index.column(), -1);
    if (field < 0)
        return {};
    try {
        return m_rs->valueAt(index.row(), field).value_or(QString());
    } catch (const platform::RuntimeError &) {
        return {}; // a row deleted behind the view shows empty until the view catches up
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? QVariant(m_columns[section].header) : QVariant();
    return {};
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void RecordsetModel::rowAboutToBeAppended(int position)
{
    // Qt needs this call before the row count changes, and rowAppended after it.
    beginInsertRows({}, position, position);
}

void RecordsetModel::rowAppended(int)
{
    endInsertRows();
}

void RecordsetModel::rowChanged(int position)
{
    if (position >= 0)
        Q_EMIT dataChanged(index(position, 0), index(position, int(m_columns.size()) - 1));
}

void RecordsetModel::rowAboutToBeRemoved(int position)
{
    beginRemoveRows({}, position, position);
}

void RecordsetModel::rowRemoved(int)
{
    endRemoveRows();
}

void RecordsetModel::aboutToReset()
{
    beginResetModel();
}

void RecordsetModel::reset()
{
    endResetModel();
}

void moveToPosition(Recordset &rs, int position)
{
    const int count = rs.recordCount();
    if (position < 0 || position >= count)
        platform::raise(platform::err::IndexOutOfRange);
    int at = rs.absolutePosition();
    // Start from whichever known row is nearest: each step is one move of the recordset.
    const int fromCurrent = at >= 0 ? std::abs(position - at) : count;
    // Without a current row, fromCurrent equals count, more than any distance from an end, so one
    // of the ends is chosen. With 10 rows, current 2 and target 8, the distances are 6, 8 from the
    // first and 1 from the last: moveLast, then one step back.
    if (position < fromCurrent && position <= count - 1 - position) {
        rs.moveFirst();
        at = 0;
    } else if (count - 1 - position < fromCurrent) {
        rs.moveLast();
        at = count - 1;
    }
    for (; at < position; ++at)
        rs.moveNext();
    for (; at > position; --at)
        rs.movePrevious();
}

} // namespace store
