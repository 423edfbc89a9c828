/*
 * Each window lives on its opener's stack, so the caller goes on only after exec() or run()
 * returns.
 */
#include "transfer/Transfer.h"

#include "transfer/ReceiveWindow.h"
#include "transfer/SendWindow.h"

namespace transfer {

Kind SendKind = Kind::Item;

void showSendWindow(QWidget *parent)
{
    SendQuestion dialog(parent);
    dialog.exec();
}

void showReceiveWindow(QWidget *parent)
{
    ReceiveWindow window(parent);
    window.run();
}

} // namespace transfer
