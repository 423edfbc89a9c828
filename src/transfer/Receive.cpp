#include "transfer/Receive.h"

#include "platform/MessageBox.h"
#include "platform/RuntimeError.h"
#include "store/Schema.h"

namespace transfer {

void ReceiveTables::open(store::Database &db)
{
    const std::span<const store::TableDef> defs = store::tables();
    Q_ASSERT(defs.size() == m_rs.size());
    for (size_t i = 0; i < m_rs.size(); ++i)
        m_rs[i] = store::Recordset::openTable(db, QString::fromUtf16(defs[i].name));
}

void ReceiveTables::close()
{
    for (auto &rs : m_rs)
        if (rs)
            rs->close();
}

bool decodeReceived(const KindInfo &kind, ReceiveTables &tables, qint16 length)
{
    try {
        kind.decode(tables, length);
        return true;
    } catch (const platform::RuntimeError &e) {
        store::Recordset *rs = tables.find(kind.kind);
        if (rs && rs->editing())
            rs->cancelUpdate();
        platform::messageBox(platform::errorText(e), platform::scaleTitle(kind.receiveTag));
        return false;
    }
}

ReceiveEnd receiveLoop(ReceiveTables &tables, const scalelink::CancelCheck &cancelCheck,
                       const CommandSeen &onCommand)
{
    scalelink::CommandLetter letter = scalelink::CommandLetter::End;
    qint16 length = 0;
    for (;;) {
        const scalelink::FrameResult r = scalelink::ReceiveFrame(letter, length, cancelCheck);
        if (r == scalelink::FrameResult::Record) {
            const KindInfo *kind = kindForLetter(letter);
            if (!kind)
                return ReceiveEnd::BadData;
            decodeReceived(*kind, tables, length);
            continue;
        }
        if (r == scalelink::FrameResult::Command) {
            const KindInfo *kind = kindForLetter(letter);
            onCommand(kind);
            if (!kind)
                return ReceiveEnd::Complete;
            continue;
        }
        return r == scalelink::FrameResult::TimeOut     ? ReceiveEnd::TimeOut
               : r == scalelink::FrameResult::Cancelled ? ReceiveEnd::Cancelled
                                                        : ReceiveEnd::BadData;
    }
}

} // namespace transfer
