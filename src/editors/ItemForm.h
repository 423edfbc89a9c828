#pragma once
// frmInItem "단품 등록": the editor of table Item. A grid of every item over the data control
// dtaItem, one item at a time in the inputs below it, and the buttons to add, edit, delete
// and print (their work is the form's states, still to come: here they stand in their
// opening look). Run modal by the item menu.
#include "platform/ModalEditor.h"
#include "store/Recordset.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace platform {
class LineBox;
class MaskedBox;
} // namespace platform

namespace editors {

class DataControl;
class DataGrid;

class ItemForm final : public platform::ModalEditor {
    Q_OBJECT
public:
    enum class State { Browse, Adding, Editing };

    explicit ItemForm(QWidget *parent = nullptr);
    ~ItemForm() override;

    // Browse, Adding or Editing, by the flags notAdding and notEditing. While Adding or Editing
    // the sort box is to be disabled, so that reading the record set again cannot drop the
    // pending record.
    State state() const;

    // The hook of the PLU box's Enter and Tab keys (the look-up of a typed number); returns
    // true when it used the key. Does nothing yet.
    std::function<bool(int key)> pluLookUp;

protected:
    void activated() override;
    void unload() override;
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildInputs();
    void wireInputs();
    void setTabOrder();

    // The record display, after every change of the current record.
    void showRecord();
    // The price box's caption, mask and places by the sale mode.
    void ApplySaleMode();
    // The first record whose PLU number is 0 is deleted; true when there was one.
    bool removeNumberZero();
    void sortOrderClicked();
    void clearMoveMarks();
    void checkMessageNumber();

    // The form's own variables.
    bool notAdding = true;
    bool notEditing = true;
    QString SavedBookmark;
    QString LastPluText;

    // Controls other than the inputs.
    DataGrid *dbgItem = nullptr;
    QCheckBox *chkCopy = nullptr;
    QCheckBox *chkItem = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdPrint = nullptr;
    DataControl *dtaItem = nullptr;

    // The inputs.
    platform::MaskedBox *mskcPluno = nullptr;
    std::array<QComboBox *, 4> cbocJunb{};
    std::array<platform::LineBox *, 4> txtcItmn{};
    platform::MaskedBox *mskcItmco = nullptr;
    QComboBox *cbocJunfg = nullptr;
    platform::MaskedBox *mskcJupri = nullptr;
    platform::MaskedBox *mskcJugkg = nullptr;
    platform::MaskedBox *mskcTarew = nullptr;
    platform::MaskedBox *mskcJunsu = nullptr;
    QComboBox *cbocYuhfl = nullptr;
    platform::MaskedBox *mskcYuhsu = nullptr;
    platform::MaskedBox *mskcKang2 = nullptr;
    QLabel *SSPanel9 = nullptr;

    // KanggoRecordset of the message-number check: the form's own, kept after the check.
    std::unique_ptr<store::Recordset> KanggoRecordset;
    bool m_centred = false;
};

} // namespace editors
