#pragma once
// The editor windows of "자료입력(&I)": one row per entry. The main window checks the database,
// brings an open editor to the front or counts a new one in OpenWindowCount and shows it; the
// editor counts itself out when it closes. A row whose create returns nullptr has no window yet.
#include "forms/MainWindowSink.h"

#include <QString>

#include <array>
#include <functional>

class QWidget;

namespace shell {

enum class Editor { Item, Kanggo, Jumju, Preset, Format, Config };

struct EditorEntry {
    Editor id;
    QString control; // objectName of the menu entry
    QString text;    // the menu entry's text
    bool modal;      // modal (a QDialog is run with exec) or a modeless MDI child
    // Builds the window; nullptr while this editor does not exist yet.
    std::function<QWidget *(QWidget *frame)> create;
    // Brings an open window to the front; empty: activate its MDI child window.
    // (The label-format editor also reopens its preview here.)
    std::function<void(QWidget *window)> toFront;
    // The frame of a modeless editor inside the main window.
    forms::FrameKind frame = forms::FrameKind::Fixed;
};

// The table, in menu order. Tests replace create to stand in an editor.
std::array<EditorEntry, 6> &editorTable();
EditorEntry &editorEntry(Editor id);

} // namespace shell
