#pragma once
// The data-bound grid of the record forms: a viewer of its data control's recordset. No
// editing; the arrow keys move the current record; Tab leaves the grid. Its current row
// follows the data control, and a row chosen in it becomes the current record.
#include "store/RecordsetModel.h"

#include <QPointer>
#include <QTableView>

namespace forms {

class DataControl;

class DataGrid final : public QTableView {
    Q_OBJECT
public:
    DataGrid(QList<store::Column> columns, QWidget *parent = nullptr);
    ~DataGrid() override;

    void setDataControl(DataControl *control);
    store::RecordsetModel *recordsetModel() const { return m_model; }

protected:
    // Only the operator's own choice of a row moves the record: not a row the view moves to
    // because rows were added, removed or read again.
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void followControl();
    void rowChosen(const QModelIndex &current);

    store::RecordsetModel *m_model;
    QPointer<DataControl> m_control;
    bool m_following = false;
    bool m_operator = false;
};

} // namespace forms
