#include "transfer/Transfer.h"

#include "transfer/ReceiveWindow.h"
#include "transfer/SendWindow.h"

namespace transfer {

Kind SendKind = Kind::Item;

void showSendWindow(QWidget *parent)
{
    frmSong1 dialog(parent);
    dialog.exec();
}

void showReceiveWindow(QWidget *parent)
{
    frmSusin window(parent);
    window.run();
}

} // namespace transfer
