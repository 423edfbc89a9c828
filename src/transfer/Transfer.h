#pragma once
// What the main window starts: the send of one kind of master data and the receive.
#include <QtGlobal>

class QWidget;

namespace transfer {

enum class Kind : qint16 { Item = 0, Kanggo = 1, Jumju = 2, Preset = 3, Format = 4, Config = 5 };

// The kind the next send window sends; set by each send menu before the window opens.
extern Kind SendKind;

// frmSong1: the send's confirmation and status window, modal. The caller has counted it in
// OpenWindowCount; its close counts it out again.
void showSendWindow(QWidget *parent);

// frmSusin: the receive window. Runs the whole receive into store::OpenDb.
void showReceiveWindow(QWidget *parent);

} // namespace transfer
