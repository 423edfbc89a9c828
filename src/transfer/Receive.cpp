#include "transfer/Receive.h"

#include "platform/MessageBox.h"
#include "platform/RuntimeError.h"

using namespace Qt::StringLiterals;

namespace transfer {

store::Recordset *tableOf(ReceiveTables &tables, Kind kind)
{
    switch (kind) {
    case Kind::Item: return tables.item;
    case Kind::Kanggo: return tables.kanggo;
    case Kind::Jumju: return tables.jumju;
    case Kind::Preset: return tables.preset;
    case Kind::Format: return tables.format;
    case Kind::Config: return tables.config;
    }
    return nullptr;
}

bool decodeReceived(const KindInfo &kind, ReceiveTables &tables, qint16 length)
{
    try {
        kind.decode(tables, length);
        return true;
    } catch (const platform::RuntimeError &e) {
        store::Recordset *rs = tableOf(tables, kind.kind);
        if (rs && rs->editing())
            rs->cancelUpdate();
        platform::messageBox(platform::errorText(e), u"베르딘 전자저울("_s + QString::fromUtf16(kind.receiveTag) + u')');
        return false;
    }
}

} // namespace transfer
