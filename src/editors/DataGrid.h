#pragma once
// The data-bound grid of the record forms: a viewer of its data control's recordset. No
// editing; the arrow keys move the current record; Tab leaves the grid. Its current row
// follows the data control, and a row chosen in it becomes the current record.
#include "store/RecordsetModel.h"

#include <QPointer>
#include <QTableView>

namespace editors {

class DataControl;

class DataGrid final : public QTableView {
    Q_OBJECT
public:
    DataGrid(QList<store::Column> columns, QWidget *parent = nullptr);
    ~DataGrid() override;

    void setDataControl(DataControl *control);
    store::RecordsetModel *recordsetModel() const { return m_model; }

private:
    void followControl();
    void rowChosen(const QModelIndex &current);

    store::RecordsetModel *m_model;
    QPointer<DataControl> m_control;
    bool m_following = false;
};

} // namespace editors
