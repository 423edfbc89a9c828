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


class frmFormat final : public forms::MdiEditor, public LabelForm {
    Q_OBJECT
public:
    // Opens: the Format rows 0 to 9 go, format 10 is written when missing, then shown.
    // reopen runs once the pair has gone after "저장", to open the editor again as its menu
    // entry does; empty: nothing is reopened.
    explicit frmFormat(std::function<void()> reopen = {}, QWidget *parent = nullptr);
    ~frmFormat() override;

    frmLabel *preview() const { return m_preview; }
    // Brings the form and its preview forward; shows the preview again if it has gone.
    void toFront();

    // LabelForm: what the preview asks.
    void selectElement(Element element) override;
    void ShowSelectedElement() override;
    Element selectedElement() const override;

    // The second row of the property frame, by the kind of element selected.
    void ShowRotationPanel();
    void ShowFontPanel();
    void HideElementPanel();
    // Writes list position index into the selected element's rotation or type code.
    void ApplyElementChoice(qint16 index);
    // The selected element's X: "9999", or its default X back.
    QString SetElementNoPrint();
    QString RestoreElementX();
    // Enables or disables the panels, the frame, the options, the list, the bar height and
    // "No Print", "저장" and "종료".
    void EnableInputs(bool enabled);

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

    std::unique_ptr<store::Recordset> FormatRecordset;
    std::function<void()> m_reopen;
    QPointer<frmLabel> m_preview;
    bool m_previewShown = false;

    std::array<QRadioButton *, ElementCount> m_options{};
    QButtonGroup *m_group = nullptr;
    QLabel *SSPanel1 = nullptr, *SSPanel2 = nullptr, *SSPanel3 = nullptr, *SSPanel4 = nullptr,
           *SSPanel5 = nullptr, *SSPanel6 = nullptr, *SSPanel7 = nullptr;
    QGroupBox *SSFrame1 = nullptr;
    forms::MaskedBox *mskFmtno = nullptr, *mskTotxp = nullptr, *mskTotyp = nullptr;
    forms::MaskedBox *mskItmxp = nullptr, *mskItmyp = nullptr, *mskItmht = nullptr;
    QComboBox *cboRtmoj = nullptr;
    QPushButton *cmdNoprint = nullptr, *cmdInit = nullptr, *cmdPre = nullptr, *cmdNext = nullptr,
                *cmdDel = nullptr, *cmdSave = nullptr, *cmdExit = nullptr;
};

} // namespace labelformat
