#pragma once
// frmInKanggo "광고문 등록": the editor of table Kanggo, the advertisement messages. A grid
// of every message over the data control dtaKanggo, the current one in the number box, the
// size list and the message line below it, and the buttons to add (or copy), edit, cancel,
// delete and print. Run modal by the message menu.
#include "editors/FormParts.h"
#include "forms/ModalEditor.h"
#include "store/Recordset.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace forms {
class DataControl;
class DataGrid;
class LineBox;
class MaskedBox;
} // namespace forms

namespace editors {

class KanggoForm final : public forms::ModalEditor {
    Q_OBJECT
public:
    explicit KanggoForm(QWidget *parent = nullptr);
    ~KanggoForm() override;

    RecordState state() const;

protected:
    void activated() override;
    void unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void wireInputs();

    void showRecord();
    void clearChanged();
    void enableInputs(bool enabled);
    void focusNumber();
    bool anyRecord() const;
    store::Recordset &records() const;

    void newClicked();
    void editClicked();
    void startAdding();
    void startEditing();
    // The new save in Adding, the edit save in Editing: false when refused (the state stays).
    bool save();
    void cancel();
    void remove();

    // The form's own variables.
    bool m_notAdding = true;
    bool m_notEditing = true;
    store::Recordset::Bookmark m_savedBookmark = -1;
    // The number the edited record had when editing began: a save that gives it another
    // number is a renumbering, checked against the other rows.
    double m_editedNumber = 0;

    forms::DataGrid *m_dbgKanggo = nullptr;
    forms::MaskedBox *m_mskcMesno = nullptr;
    QCheckBox *m_chkCopy = nullptr;
    QPushButton *m_cmdNew = nullptr;
    QPushButton *m_cmdEdit = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdDelete = nullptr;
    QPushButton *m_cmdPrint = nullptr;
    QComboBox *m_cbocJunb1 = nullptr;
    forms::LineBox *m_txtcMesg1 = nullptr;
    forms::DataControl *m_dtaKanggo = nullptr;
    RecordButtons m_buttons{};
};

} // namespace editors
