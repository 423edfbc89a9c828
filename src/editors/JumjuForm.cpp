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
    txtcShopn = new forms::LineBox(this);
    txtcShopn->setObjectName(u"txtcShopn"_s);
    place(txtcShopn, 1230, 120, 8355, 360);
    captionPanel(this, u"SSPanel2"_s, u"주   소"_s, 60, 510, 1095, 330);
    txtcAddrn = new forms::LineBox(this);
    txtcAddrn->setObjectName(u"txtcAddrn"_s);
    place(txtcAddrn, 1230, 510, 8355, 360);
    // The design's limits; every activation sets 26 before the operator can type.
    txtcShopn->setLimit(50);
    txtcAddrn->setLimit(47);

    cmdSave = formButton(this, u"cmdSave"_s, u"저장(&S)"_s, font);
    place(cmdSave, 3180, 990, 1305, 390);
    cmdCancel = formButton(this, u"cmdCancel"_s, u"취소(&C)"_s, font);
    place(cmdCancel, 4500, 990, 1305, 390);

    QWidget::setTabOrder(txtcShopn, txtcAddrn);
    QWidget::setTabOrder(txtcAddrn, cmdSave);
    QWidget::setTabOrder(cmdSave, cmdCancel);
    forms::enterMovesOn(txtcShopn);
    forms::enterMovesOn(txtcAddrn);
    // Not a dialog: a focused button is clicked by Enter only because we say so.
    forms::enterClicks(cmdSave);
    forms::enterClicks(cmdCancel);
    connect(cmdSave, &QPushButton::clicked, this, [this] { forms::guarded([this] { save(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { forms::guarded([this] { cancel(); }); });
    forms::onActivated(this, [this] { forms::guarded([this] { activated(); }); });
    txtcShopn->setFocus();
}

JumjuForm::~JumjuForm()
{
    unloadOnce();
}

void JumjuForm::activated()
{
    // The recordset held before goes first, with its pending add or edit.
    JumjuRecordset.reset();
    if (!store::OpenDb)
        platform::raise(store::dberr::ObjectClosed);
    JumjuRecordset = store::Recordset::open(*store::OpenDb, store::selections::jumju());
    store::Recordset &rs = *JumjuRecordset;
    if (rs.recordCount() == 0) {
        rs.addNew(); // the boxes keep what they show
    } else {
        rs.moveFirst();
        txtcShopn->setBoxText(rs.textOrEmpty(store::jumju::Shopn));
        txtcAddrn->setBoxText(rs.textOrEmpty(store::jumju::Addrn));
        rs.edit();
    }
    for (forms::LineBox *box : {txtcShopn, txtcAddrn}) {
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
    if (!JumjuRecordset || !JumjuRecordset->isOpen() || !JumjuRecordset->editing())
        platform::raise(store::dberr::ObjectClosed);
    store::Recordset &rs = *JumjuRecordset;
    rs.setValue(store::jumju::Shopn, fieldText(txtcShopn->text()));
    rs.setValue(store::jumju::Addrn, fieldText(txtcAddrn->text()));
    rs.update();
    JumjuRecordset.reset();
    forms::closeWithFrame(this);
}

void JumjuForm::cancel()
{
    JumjuRecordset.reset();
    forms::closeWithFrame(this);
}

void JumjuForm::unload()
{
    JumjuRecordset.reset(); // a pending add or edit is dropped
    forms::ShowStatus(QString(), false);
}

} // namespace editors
