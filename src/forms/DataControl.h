#pragma once
// The data control of the record forms: a navigator with the first, previous, next and last
// arrows around a caption, over a recordset it opens on the program's open database. After
// every change of the current row it fills its bound line boxes and says so (repositioned);
// before a move by its arrows it says so (aboutToMove), so a form can drop what was typed.
// It never writes a bound value by itself: only the form's save does (storeBound).
#include "store/Recordset.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QToolButton;

namespace forms {
class LineBox;
class MaskedBox;
} // namespace forms

namespace forms {

class DataControl final : public QWidget {
    Q_OBJECT
public:
    explicit DataControl(QWidget *parent = nullptr);
    ~DataControl() override;

    void setCaption(const QString &caption);
    QString caption() const;

    void setRecordSource(const store::Selection &selection) { m_source = selection; }
    const store::Selection &recordSource() const { return m_source; }

    // Opens the record source on store::OpenDb (or reads it again), on its first row.
    // A failure of its own work is silenced, as the data control's error event does: the
    // control then holds no recordset.
    void refresh();
    void close();
    store::Recordset *recordset() const { return m_rs.get(); }

    // Binds a line box to a field: it shows the field's text (a Null as empty).
    void bind(forms::LineBox *box, const QString &field);
    // Binds a masked box to a field: it shows the field's stored text, and writes what it shows.
    void bind(forms::MaskedBox *box, const QString &field);
    // Writes the text of every bound box into the row being added or edited.
    void storeBound();

    // Moves as the arrows do; at either end the row stays where it is.
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();
    // Makes the row at a live position (0-based) current, as a row chosen in a grid does.
    void moveToPosition(int position);
    // Other changes of the current row made by the form (a find, a bookmark, a delete):
    // fills the bound boxes and says repositioned.
    void reposition();

Q_SIGNALS:
    void aboutToMove();
    void repositioned();
    // The recordset was opened again (refresh): views of it start over.
    void recordsetReplaced(store::Recordset *recordset);

private:
    template <class F>
    void arrowMove(F &&move);
    void fillBound();

    QToolButton *m_first;
    QToolButton *m_previous;
    QToolButton *m_next;
    QToolButton *m_last;
    QLabel *m_caption;
    store::Selection m_source;
    std::unique_ptr<store::Recordset> m_rs;
    QList<std::pair<QPointer<forms::LineBox>, QString>> m_bound;
    QList<std::pair<QPointer<forms::MaskedBox>, QString>> m_boundMasked;
};

} // namespace forms
