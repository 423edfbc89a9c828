#pragma once
// The base of the editor windows that stand inside the main window. Its unload runs exactly
// once, however the window goes (its close button, its own buttons, the main window closing,
// or its frame deleting it), and a counted window then leaves OpenWindowCount; the opener
// counts it in. A window whose edits can be lost keeps its change flag here.
#include <QWidget>

namespace forms {

class MdiEditor : public QWidget {
    Q_OBJECT
public:
    // Whether the window counts in OpenWindowCount ("파일 열기" and "자료수신" wait for it).
    enum class Counted { No, Yes };

    explicit MdiEditor(Counted counted, QWidget *parent = nullptr);

    bool unloaded() const { return m_unloaded; }
    // The window's unsaved-changes flag: set by an edit, cleared by a save.
    bool changed() const { return m_changed; }

protected:
    void setChanged(bool changed) { m_changed = changed; }

    // The window closes: runs once, then a counted window is counted out.
    virtual void unload() {}
    // Runs the unload unless it ran. A destructor calls it itself: by the time the base's
    // destructor runs, the window's own unload can no longer be reached.
    void unloadOnce();

    void closeEvent(QCloseEvent *event) override;

private:
    Counted m_counted;
    bool m_unloaded = false;
    bool m_changed = false;
};

} // namespace forms
