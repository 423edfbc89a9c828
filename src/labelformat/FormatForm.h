#pragma once
// frmFormat "라벨 포맷": the label-format editor. It edits store::WorkingFormat one format at a
// time beside its preview frmLabel, which it shows after itself and closes with itself, and
// reads and writes table Format through its own FormatRecordset. Both windows delete
// themselves when they close.
#include "forms/MdiEditor.h"
#include "labelformat/LabelForm.h"
#include "labelformat/LabelWindow.h"
#include "store/Recordset.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace forms {
class MaskedBox;
} // namespace forms

namespace labelformat {


class FormatForm final : public forms::MdiEditor, public LabelForm {
    Q_OBJECT
public:
    // Opens: the Format rows 0 to 9 go, format 10 is written when missing, then shown.
    // reopen runs once the pair has gone after "저장", to open the editor again as its menu
    // entry does; empty: nothing is reopened.
    explicit FormatForm(std::function<void()> reopen = {}, QWidget *parent = nullptr);
    ~FormatForm() override;

    LabelWindow *preview() const { return m_preview; }
    // Brings the form and its preview forward; shows the preview again if it has gone.
    void toFront();

    // LabelForm: what the preview asks.
    void selectElement(Element element) override;
    void showSelectedElement() override;
    Element selectedElement() const override;

    // The second row of the property frame, by the kind of element selected.
    void showRotationPanel();
    void showFontPanel();
    void hideElementPanel();
    // Writes list position index into the selected element's rotation or type code.
    void applyElementChoice(qint16 index);
    // The selected element's X: "9999", or its default X back.
    QString setElementNoPrint();
    QString restoreElementX();
    // Enables or disables the panels, the frame, the options, the list, the bar height and
    // "No Print", "저장" and "종료".
    void enableInputs(bool enabled);

protected:
    void showEvent(QShowEvent *event) override;
    QSize sizeHint() const override;

private:
    void buildControls();
    void wireControls();

    store::Recordset &formats();
    std::optional<Element> selected() const;
    QRadioButton *option(Element e) const { return m_options[size_t(e)]; }

    void opening();
    // The refresh steps; the number box runs them from step 2.
    void showLoadedFormat(bool withNumber = true);
    void loadCurrentRow();
    bool findFormat(double number);

    // The frame, panel, position boxes and list of an element (negative positions first made
    // 0 when clampNegative).
    void showElement(Element e, bool clampNegative);

    // Handlers.
    void optionClicked(Element e);
    void listClicked();
    void noPrintClicked();
    bool numberKey(int key);
    void numberLeft();
    void sizeLeft(forms::MaskedBox *box);
    void barHeightEntered();
    void barHeightLeft();
    void copyDefaultClicked();
    void moveClicked(bool forward);
    void deleteClicked();
    void saveClicked();
    void exitClicked();
    // "저장" steps 2 to 4: the row found or added, written and updated; ChangeFlag false.
    void storeFormat();
    bool numberInRange();

    void showPreview();
    void unload() override;

    std::unique_ptr<store::Recordset> m_formatRecordset;
    std::function<void()> m_reopen;
    QPointer<LabelWindow> m_preview;
    bool m_previewShown = false;

    std::array<QRadioButton *, ElementCount> m_options{};
    QButtonGroup *m_group = nullptr;
    QLabel *m_ssPanel1 = nullptr, *m_ssPanel2 = nullptr, *m_ssPanel3 = nullptr, *m_ssPanel4 = nullptr,
           *m_ssPanel5 = nullptr, *m_ssPanel6 = nullptr, *m_ssPanel7 = nullptr;
    QGroupBox *m_ssFrame1 = nullptr;
    forms::MaskedBox *m_mskFmtno = nullptr, *m_mskTotxp = nullptr, *m_mskTotyp = nullptr;
    forms::MaskedBox *m_mskItmxp = nullptr, *m_mskItmyp = nullptr, *m_mskItmht = nullptr;
    QComboBox *m_cboRtmoj = nullptr;
    QPushButton *m_cmdNoprint = nullptr, *m_cmdInit = nullptr, *m_cmdPre = nullptr, *m_cmdNext = nullptr,
                *m_cmdDel = nullptr, *m_cmdSave = nullptr, *m_cmdExit = nullptr;
};

} // namespace labelformat
