#pragma once
// frmInItem "단품 등록": the editor of table Item. A grid of every item over the data control
// dtaItem, one item at a time in the inputs below it, and the buttons to add (or copy), edit,
// cancel, delete and print; a number typed into the PLU box finds its item or starts a new
// one. Run modal by the item menu.
#include "editors/FormParts.h"
#include "forms/ModalEditor.h"
#include "store/Recordset.h"

#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace forms {
class DataControl;
class DataGrid;
class LineBox;
class MaskedBox;
} // namespace forms

namespace editors {

class ItemForm final : public forms::ModalEditor {
    Q_OBJECT
public:
    using State = RecordState;

    explicit ItemForm(QWidget *parent = nullptr);
    ~ItemForm() override;

    // Browse, Adding or Editing, by the flags m_notAdding and m_notEditing. While Adding or Editing
    // the sort box is disabled, so that reading the record set again cannot drop the pending
    // record.
    State state() const;

protected:
    void activated() override;
    void unload() override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildControls();
    void buildInputs();
    void wireInputs();
    void setTabOrder();

    // The record display, after every change of the current record.
    void showRecord();
    // The price box's caption, mask and places by the sale mode.
    void applySaleMode();
    // The first record whose PLU number is 0 is deleted; true when there was one.
    bool removeNumberZero();
    void sortOrderClicked();
    void clearMoveMarks();
    void checkMessageNumber();

    // The states.
    bool anyRecord() const;
    store::Recordset &records() const;
    // The look of the buttons, the data control, the grid, the PLU box and the sort box.
    void showState();
    // The seventeen inputs other than the PLU box, in their order.
    void enableInputs(bool enabled);
    void focusPlu();
    void newClicked();
    void editClicked();
    void startAdding();
    void startEditing();
    // The new save in Adding, the edit save in Editing: false when refused (the state stays).
    bool save();
    void storeRecord(bool adding);
    void cancel();
    void remove();
    // Enter or Tab in the PLU box; true when the key is used up.
    bool pluKeyDown(int key);

    // The form's own variables.
    bool m_notAdding = true;
    bool m_notEditing = true;
    store::Recordset::Bookmark m_savedBookmark = -1;
    QString m_lastPluText;
    // The stored PLU number of the record being edited: a save that gives another is a
    // renumbering, checked against the other rows.
    double m_editedNumber = 0;
    // Typed into the price box since adding or editing began: an edit without it writes the
    // stored price unchanged.
    bool m_priceTyped = false;

    // Controls other than the inputs.
    forms::DataGrid *m_dbgItem = nullptr;
    QCheckBox *m_chkCopy = nullptr;
    QCheckBox *m_chkItem = nullptr;
    QPushButton *m_cmdNew = nullptr;
    QPushButton *m_cmdEdit = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdDelete = nullptr;
    QPushButton *m_cmdPrint = nullptr;
    forms::DataControl *m_dtaItem = nullptr;

    // The inputs.
    forms::MaskedBox *m_mskcPluno = nullptr;
    std::array<QComboBox *, 4> m_cbocJunb{};
    std::array<forms::LineBox *, 4> m_txtcItmn{};
    forms::MaskedBox *m_mskcItmco = nullptr;
    QComboBox *m_cbocJunfg = nullptr;
    forms::MaskedBox *m_mskcJupri = nullptr;
    forms::MaskedBox *m_mskcJugkg = nullptr;
    forms::MaskedBox *m_mskcTarew = nullptr;
    forms::MaskedBox *m_mskcJunsu = nullptr;
    QComboBox *m_cbocYuhfl = nullptr;
    forms::MaskedBox *m_mskcYuhsu = nullptr;
    forms::MaskedBox *m_mskcKang2 = nullptr;
    QLabel *m_ssPanel9 = nullptr;

    RecordButtons m_buttons{};
};

} // namespace editors
