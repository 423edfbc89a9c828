#pragma once
// frmKeys "유포지 인쇄": the overlay sheet for the scale's keyboard. It reads the keys' label
// texts and the background picture while loading, closes itself about 100 ms later and prints
// the sheet at its real size while closing. Shown by the preset-key sheet; not counted among
// the open windows.
#include "forms/MdiEditor.h"
#include "presets/KeySheet.h"

class QTimer;

namespace presets {

class KeysWindow final : public forms::MdiEditor {
    Q_OBJECT
public:
    explicit KeysWindow(QWidget *parent = nullptr);
    ~KeysWindow() override;

    const KeySheet &sheet() const { return m_sheet; }
    QTimer *timer() const { return m_timer1; }

private:
    void unload() override;
    void printSheet();

    KeySheet m_sheet;
    QWidget *m_picture1 = nullptr;
    QTimer *m_timer1 = nullptr;
};

// Prints a sheet on a printer chosen in the print dialog, which proposes landscape for a
// sheet wider than tall; never scaled. Raises a RuntimeError when the printer fails; returns
// false when the operator cancels.
bool printKeySheet(const KeySheet &sheet, QWidget *parent);

} // namespace presets
