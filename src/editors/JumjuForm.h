#pragma once
// frmInJumju "점명 주소의 등록": the shop's name and address, the first row of table Jumju.
// A modeless child of the main window that works on a recordset of its own, reopened at
// every activation (typing not saved gives way to the stored texts); 저장 stores both boxes
// and closes, 취소 and the close box store nothing.
#include "forms/MdiEditor.h"
#include "store/Recordset.h"

#include <memory>

class QPushButton;

namespace forms {
class LineBox;
}

namespace editors {

class JumjuForm final : public forms::MdiEditor {
    Q_OBJECT
public:
    explicit JumjuForm(QWidget *parent = nullptr);
    ~JumjuForm() override;

    // The recordset of the window, null while none is open (tests read its mode).
    store::Recordset *recordset() const { return m_jumjuRecordset.get(); }

private:
    void activated();
    void save();
    void cancel();
    void unload() override;

    forms::LineBox *m_txtcShopn = nullptr;
    forms::LineBox *m_txtcAddrn = nullptr;
    QPushButton *m_cmdSave = nullptr;
    QPushButton *m_cmdCancel = nullptr;

    // The record set over table Jumju: opened by the form's load, closed by its unload.
    std::unique_ptr<store::Recordset> m_jumjuRecordset;
};

} // namespace editors
