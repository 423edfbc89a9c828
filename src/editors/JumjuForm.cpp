#include "editors/JumjuForm.h"

#include "editors/FormParts.h"
#include "forms/Activation.h"
#include "forms/Desktop.h"
#include "forms/Focus.h"
#include "forms/FormWindow.h"
#include "forms/Guard.h"
#include "forms/Inputs.h"
#include "forms/StatusLine.h"
#include "store/DataFile.h"
#include "store/Database.h"
#include "store/fields/Jumju.h"

#include <QPushButton>

using namespace Qt::StringLiterals;
using forms::twips;

namespace editors {

namespace {
// Both texts are entered full-width, 26 characters (52 bytes) at the most.
constexpr int kBoxLimit = 26;

// An empty box is stored as one blank: the fields refuse the empty text.
QString fieldText(const QString &box)
{
    return box.isEmpty() ? u" "_s : box;
}
} // namespace

JumjuForm::JumjuForm(QWidget *parent) : MdiEditor(Counted::Yes, parent)
{
    setObjectName(u"frmInJumju"_s);
    setWindowTitle(u"점명 주소의 등록"_s);
    const QFont font = forms::formFont(u"굴림"_s, 12);
    setFont(font);
    // The client area holds the controls' extent: 9675 twips wide with the border.
    setFixedSize(twips(9615), twips(1425));

    captionPanel(this, u"SSPanel1"_s, u"점포명"_s, 60, 120, 1095, 330);
    m_txtcShopn = new forms::LineBox(this);
    m_txtcShopn->setObjectName(u"txtcShopn"_s);
    place(m_txtcShopn, 1230, 120, 8355, 360);
    captionPanel(this, u"SSPanel2"_s, u"주   소"_s, 60, 510, 1095, 330);
    m_txtcAddrn = new forms::LineBox(this);
    m_txtcAddrn->setObjectName(u"txtcAddrn"_s);
    place(m_txtcAddrn, 1230, 510, 8355, 360);
    // The design's limits; every activation sets 26 before the operator can type.
    m_txtcShopn->setLimit(50);
    m_txtcAddrn->setLimit(47);

    m_cmdSave = formButton(this, u"cmdSave"_s, u"저장(&S)"_s, font);
    place(m_cmdSave, 3180, 990, 1305, 390);
    m_cmdCancel = formButton(this, u"cmdCancel"_s, u"취소(&C)"_s, font);
    place(m_cmdCancel, 4500, 990, 1305, 390);

    QWidget::setTabOrder(m_txtcShopn, m_txtcAddrn);
    QWidget::setTabOrder(m_txtcAddrn, m_cmdSave);
    QWidget::setTabOrder(m_cmdSave, m_cmdCancel);
    forms::enterMovesOn(m_txtcShopn);
    forms::enterMovesOn(m_txtcAddrn);
    // Not a dialog: a focused button is clicked by Enter only because we say so.
    forms::enterClicks(m_cmdSave);
    forms::enterClicks(m_cmdCancel);
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { forms::guarded([this] { save(); }); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { forms::guarded([this] { cancel(); }); });
    forms::onActivated(this, [this] { forms::guarded([this] { activated(); }); });
    m_txtcShopn->setFocus();
}

JumjuForm::~JumjuForm()
{
    unloadOnce();
}

void JumjuForm::activated()
{
    // The recordset held before goes first, with its pending add or edit.
    m_jumjuRecordset.reset();
    if (!store::OpenDb)
        platform::raise(store::dberr::ObjectClosed);
    m_jumjuRecordset = store::Recordset::open(*store::OpenDb, store::selections::jumju());
    store::Recordset &rs = *m_jumjuRecordset;
    if (rs.recordCount() == 0) {
        rs.addNew(); // the boxes keep what they show
    } else {
        rs.moveFirst();
        m_txtcShopn->setBoxText(rs.textOrEmpty(store::jumju::Shopn));
        m_txtcAddrn->setBoxText(rs.textOrEmpty(store::jumju::Addrn));
        rs.edit();
    }
    for (forms::LineBox *box : {m_txtcShopn, m_txtcAddrn}) {
        box->setInputMode(forms::InputMode::FullWidth);
        box->setLimit(kBoxLimit);
        if (!box->text().isEmpty())
            box->setBoxText(forms::toFullWidth(box->text()));
    }
}

void JumjuForm::save()
{
    // Nothing is stored unless both texts fit their fields: a received half-width text grows
    // when it is shown full-width, and the field refuses it here (3163), the window open.
    if (!m_jumjuRecordset || !m_jumjuRecordset->isOpen() || !m_jumjuRecordset->editing())
        platform::raise(store::dberr::ObjectClosed);
    store::Recordset &rs = *m_jumjuRecordset;
    rs.setValue(store::jumju::Shopn, fieldText(m_txtcShopn->text()));
    rs.setValue(store::jumju::Addrn, fieldText(m_txtcAddrn->text()));
    rs.update();
    m_jumjuRecordset.reset();
    forms::closeWithFrame(this);
}

void JumjuForm::cancel()
{
    m_jumjuRecordset.reset();
    forms::closeWithFrame(this);
}

void JumjuForm::unload()
{
    m_jumjuRecordset.reset(); // a pending add or edit is dropped
    forms::showStatus(QString(), false);
}

} // namespace editors
