#include "transfer/Receive.h"

#include "store/Database.h"
#include "platform/RuntimeError.h"
#include "store/Schema.h"

namespace transfer {

void ReceiveTables::open(store::Database &db)
{
    const std::span<const store::TableDef> defs = store::tables();
    Q_ASSERT(defs.size() == m_rs.size());
    // Before any statement runs: the journal mode changes only outside a transaction.
    m_db = &db;
    m_dbAlive = db.aliveToken();
    db.beginLoggedCommits();
    for (size_t i = 0; i < m_rs.size(); ++i)
        m_rs[i] = store::Recordset::openTable(db, QString::fromUtf16(defs[i].name));
}

void ReceiveTables::close()
{
    for (auto &rs : m_rs)
        if (rs)
            rs->close();
    if (m_db && !m_dbAlive.expired())
        m_db->endLoggedCommits();
    m_db = nullptr;
}

void ReceiveTables::betweenRecords()
{
    if (m_db && !m_dbAlive.expired())
        m_db->checkpointLog();
}

std::optional<platform::RuntimeError> decodeReceived(const KindInfo &kind, ReceiveTables &tables, qint16 length)
{
    try {
        // The decoder stores its row itself; a record that fails halfway leaves nothing pending
        // for the next one, and the failure returned is the first (a cancel's is swallowed).
        std::optional<store::EditScope> pending;
        if (store::Recordset *rs = tables.find(kind.kind))
            pending.emplace(*rs);
        kind.decode(tables, length);
        return std::nullopt;
    } catch (const platform::RuntimeError &e) {
        return e;
    }
}

bool fileRefuses(const platform::RuntimeError &e)
{
    switch (e.number()) {
    case store::dberr::Locked:
    case store::dberr::CannotOpen:
    case store::dberr::StorageFailure: return true;
    default: return false;
    }
}

ReceiveOutcome receiveLoop(ReceiveTables &tables, const scalelink::CancelCheck &cancelCheck, const FrameSeen &onFrame)
{
    using scalelink::AnswerStatus;
    using scalelink::FrameResult;
    scalelink::ReceiveState state;
    ReceiveOutcome out;
    qint16 length = 0;
    for (;;) {
        const FrameResult r = scalelink::receiveFrame(state, length, cancelCheck);
        if (r == FrameResult::Record) {
            const KindInfo *kind = kindForLetter(state.letter);
            if (!kind) {
                // No command frame has named its kind: nothing to store it as.
                scalelink::answerRecord(state, AnswerStatus::Nak);
                ++out.lost;
                out.end = ReceiveEnd::BadData;
                return out;
            }
            if (state.acceptedAgain) {
                // Its 31 was lost on the line: the record is in the file, and 31 says so again.
                scalelink::answerRecord(state, AnswerStatus::Ack);
                onFrame(false, kind);
                continue;
            }
            // The answer waits for the file: 31 promises the scale that the record is kept.
            std::optional<platform::RuntimeError> failure = decodeReceived(*kind, tables, length);
            scalelink::answerRecord(state, failure ? AnswerStatus::Nak : AnswerStatus::Ack);
            tables.betweenRecords(); // while the next frame travels
            // A record counts once however often the scale tries it, and not once it is stored.
            if (!state.again && failure)
                ++out.lost;
            else if (state.again && !failure)
                --out.lost;
            if (failure) {
                out.failedKind = kind;
                const bool refused = fileRefuses(*failure);
                out.failure = std::move(failure);
                if (refused) {
                    out.end = ReceiveEnd::FileRefused;
                    return out;
                }
            }
            onFrame(false, kind);
            continue;
        }
        if (r == FrameResult::Command) {
            const KindInfo *kind = kindForLetter(state.letter);
            onFrame(true, kind);
            if (!kind) {
                // An end in the middle of a record leaves that record behind.
                out.end = state.interrupted ? ReceiveEnd::BadData : ReceiveEnd::Complete;
                return out;
            }
            continue;
        }
        if (state.refusedIncomplete)
            ++out.lost;
        out.end = r == FrameResult::TimeOut     ? ReceiveEnd::TimeOut
                  : r == FrameResult::Cancelled ? ReceiveEnd::Cancelled
                                                : ReceiveEnd::BadData;
        return out;
    }
}

} // namespace transfer
