#pragma once
// frmSheet "프리세트 키 입력": the editor of the scale's 40 preset keys. The keys stand as a
// block of text cells laid out like the scale's preset keyboard, beside a grid of the items;
// an item is copied into a key by a click on its cell, keys are cleared one by one or all at
// once, label texts are typed freely, all 40 keys are saved at once, and the overlay sheet is
// printed from what is saved.
#include "forms/MdiEditor.h"

#include <QString>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace forms {
class DataControl;
class DataGrid;
} // namespace forms

namespace presets {

// The most a key's label text (cPreit) holds, in code page 949 bytes; a line break is stored
// as CR LF and counts 2.
inline constexpr int LabelTextBytes = 104;

class SheetWindow final : public forms::MdiEditor {
    Q_OBJECT
public:
    enum class Mode { Seek, Copy, Delete };

    explicit SheetWindow(QWidget *parent = nullptr);
    ~SheetWindow() override;

    // Fills the 40 cells and PLU texts from table Preset; run at every activation.
    void displayText();

    Mode mode() const;
    // Cell i (0 to 39) is key i + 1; its text as stored (line breaks as CR LF).
    QString cellText(int i) const;
    QPlainTextEdit *cell(int i) const { return m_txtSheet[size_t(i)]; }
    // The PLU text of key i + 1, as the hidden PLU boxes held it.
    QString pluText(int i) const { return m_txtPluno[size_t(i)]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildCells();
    void setCell(int i, const QString &stored);

    void showCurrentItem();
    void copyModeClicked();
    void deleteModeClicked();
    void gridClicked();
    void sortClicked();
    void cellClicked(int i);
    void clearAllClicked();
    // Writes all 40 keys; raises the database's error, leaving the keys written before it.
    void savePresetSheet();
    // The save button's steps; false when the save failed (its error box shown).
    bool saveWithMessage();
    // "자료가 변경되었습니다." / "저장할까요?": true for Yes.
    bool askSave();
    void saveClicked();
    void cancelClicked();
    void printClicked();
    void unload() override;

    forms::DataGrid *m_dbgItem = nullptr;
    forms::DataControl *m_dtaItem = nullptr;
    forms::DataControl *m_dtaSheet = nullptr;
    std::array<QPlainTextEdit *, 40> m_txtSheet{};
    std::array<QString, 40> m_txtPluno;
    QCheckBox *m_chkItem = nullptr;
    QRadioButton *m_optSeek = nullptr;
    QRadioButton *m_optCopy = nullptr;
    QRadioButton *m_optDel = nullptr;
    QButtonGroup *m_modes = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_lblcPluno = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_lblcItmn1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_cmdPrint = nullptr;
    QPushButton *m_cmdSave = nullptr;
    QPushButton *m_cmdCancel = nullptr;

    bool m_settingCells = false; // the program, not the operator, is changing a cell
};

} // namespace presets
