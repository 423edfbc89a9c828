#include "transfer/Transfer.h"

#include "platform/WindowCount.h"

namespace transfer {

Kind SendKind = Kind::Item;

// Placeholders until the send and receive windows land: they close at once.
void showSendWindow(QWidget *)
{
    platform::countWindowClosed();
}

void showReceiveWindow(QWidget *) {}

} // namespace transfer
