/*
 * Shows a control's recordset through a model and keeps the two current rows in step. A key or
 * mouse event raises m_operator while the view handles it, so the row change it causes passes
 * rowChosen and moves the control; the control then signals repositioned and followControl selects
 * the row. m_following marks that way back, so it cannot start another move.
 */
#include "forms/DataGrid.h"

#include "forms/DataControl.h"

#include <QHeaderView>

namespace forms {

DataGrid::DataGrid(QList<store::Column> columns, QWidget *parent)
    : QTableView(parent), m_model(new store::RecordsetModel(std::move(columns), this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize() + 4);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { rowChosen(current); });
}

DataGrid::~DataGrid()
{
    m_model->setRecordset(nullptr);
}

void DataGrid::setDataControl(DataControl *control)
{
    m_control = control;
    m_model->setRecordset(control->recordset());
    connect(control, &DataControl::recordsetReplaced, this,
            [this](store::Recordset *rs) { m_model->setRecordset(rs); });
    connect(control, &DataControl::repositioned, this, &DataGrid::followControl);
    // The control may already stand on a row, so the grid catches up without waiting for a signal.
    followControl();
}

void DataGrid::followControl()
{
    store::Recordset *rs = m_control ? m_control->recordset() : nullptr;
    const int row = rs && rs->isOpen() ? rs->absolutePosition() : -1;
    m_following = true;
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    } else {
        // The column is kept, so stepping through records does not throw the view back to the
        // first column.
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        const QModelIndex at = m_model->index(row, column);
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(at);
    }
    m_following = false;
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    m_operator = true;
    QTableView::keyPressEvent(event);
    m_operator = false;
}

void DataGrid::mousePressEvent(QMouseEvent *event)
{
    m_operator = true;
    QTableView::mousePressEvent(event);
    m_operator = false;
}

void DataGrid::mouseMoveEvent(QMouseEvent *event)
{
    m_operator = true;
    QTableView::mouseMoveEvent(event);
    m_operator = false;
}

void DataGrid::rowChosen(const QModelIndex &current)
{
    // Clearing the current index also arrives here, with an invalid index.
    if (!m_operator || m_following || !m_control || !current.isValid())
        return;
    m_control->moveToPosition(current.row());
}

} // namespace forms
