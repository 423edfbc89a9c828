#include "transfer/SendFrame.h"

#include "forms/MessageBox.h"
#include "link/Frames.h"
#include "link/XferBuf.h"
#include "platform/Clock.h"
#include "platform/RuntimeError.h"
#include "store/DataFile.h"
#include "store/TextHelpers.h"
#include "transfer/Numbers.h"
#include "transfer/Records.h"

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace transfer {

namespace {

const QString kCrLf = u"\r\n"_s;
constexpr qint16 Accepted = 49;
constexpr qint16 Refused = 48;

// The line of one send: the current link, on which every wait for a byte is cut into slices
// of PaintEveryMs (the limits stay as they are) so that the window paints meanwhile, and the
// first wait after a frame went out runs the work that prepares the next one.
class SendLine final : public scalelink::ByteLink {
public:
    SendLine(SendProgress &progress, std::function<void()> afterWrite)
        : m_link(scalelink::currentLink()), m_progress(progress), m_afterWrite(std::move(afterWrite))
    {
    }

    bool readByte(qint64 deadlineMs, quint8 &b) override
    {
        if (m_wrote) {
            m_wrote = false;
            m_afterWrite();
        }
        for (;;) {
            m_progress.whileWaiting();
            const qint64 slice = std::min(deadlineMs, platform::clock().nowMs() + SendProgress::PaintEveryMs);
            if (m_link.readByte(slice, b))
                return true;
            // A vanished line fails at once; its slices would only spin to the deadline.
            if (slice >= deadlineMs || m_link.lost())
                return false;
        }
    }
    bool writeByte(quint8 b) override
    {
        m_wrote = true;
        return m_link.writeByte(b);
    }
    bool writeBytes(std::span<const quint8> bytes) override
    {
        m_wrote = true;
        return m_link.writeBytes(bytes);
    }
    void clearReceive() override { m_link.clearReceive(); }
    bool isOpen() const override { return m_link.isOpen(); }
    bool lost() const override { return m_link.lost(); }

private:
    scalelink::ByteLink &m_link;
    SendProgress &m_progress;
    std::function<void()> m_afterWrite;
    bool m_wrote = false;
};

// The record of a later step, built while the line carries the frames of the one before:
// the bytes the encoder leaves in XferBuf and its length. XferBuf and the recordset's
// position are left as the record being sent needs them.
class RecordAhead {
public:
    RecordAhead(const KindInfo &kind, store::Recordset &rows) : m_kind(kind), m_rows(rows) {}

    // Builds step (the row after the current one, or the current row itself) unless it is
    // built already. A failure is left for the step's own turn, which meets it again.
    void build(int step, bool nextRow)
    {
        if (m_step == step)
            return;
        m_step = -1;
        const auto sending = scalelink::XferBuf;
        bool moved = false;
        try {
            if (nextRow) {
                m_rows.moveNext();
                moved = true;
            }
            m_length = m_kind.encode(m_rows, step);
            m_bytes = scalelink::XferBuf;
            m_step = step;
        } catch (const platform::RuntimeError &) {
        }
        try {
            if (moved)
                m_rows.movePrevious();
        } catch (const platform::RuntimeError &) {
            m_step = -1;
        }
        scalelink::XferBuf = sending;
    }

    // Puts step's record into XferBuf, as its encoder would, and returns its length; nullopt
    // when it was not built ahead.
    std::optional<qint16> take(int step)
    {
        if (m_step != step)
            return std::nullopt;
        m_step = -1;
        scalelink::XferBuf = m_bytes;
        return m_length;
    }

private:
    const KindInfo &m_kind;
    store::Recordset &m_rows;
    int m_step = -1;
    qint16 m_length = 0;
    std::array<quint8, scalelink::XferBufSize> m_bytes{};
};

// How the failure boxes name the record of one step.
QString recordName(const KindInfo &kind, store::Recordset &rows, int step)
{
    QString name = QString::fromUtf16(kind.recordName);
    if (kind.walk == Walk::PresetKeys)
        name += keyText(step);
    else if (kind.keyField)
        name += keyText(store::val(rows.textOrEmpty(QString::fromUtf16(kind.keyField))));
    return name;
}

} // namespace

bool runSendRoutine(const KindInfo &kind, store::Recordset &rows, SendProgress &progress)
{
    bool result = false;
    try {
        rows.moveFirst();
        const int total = rows.recordCount();
        progress.showTotal(total);

        if (kind.kind == Kind::Jumju && shopIsEmpty(rows)) {
            forms::messageBox(u"점포명 주소가 입력되지 않았습니다."_s + kCrLf + u"확인 하시길..."_s,
                                 forms::scaleTitle(kind.sendTag));
            return false;
        }

        const int steps = kind.walk == Walk::Rows ? total : kind.walk == Walk::PresetKeys ? 40 : 1;
        const int denominator = kind.walk == Walk::PresetKeys ? 40 : total;
        // While the scale takes the command letter, and each record, the next record of a
        // row walk is read and built, so the program's turn after an answer is short.
        RecordAhead ahead(kind, rows);
        int sending = -1; // the step whose frames are on the line; -1: the command letter
        SendLine line(progress, [&] {
            if (kind.walk == Walk::Rows && sending + 1 < steps)
                ahead.build(sending + 1, sending >= 0);
        });

        if (scalelink::sendCommand(line, kind.letter) != Accepted) {
            forms::messageBox(u"데이터 전송에 실패하였습니다."_s, forms::scaleTitle());
            return false;
        }

        for (int i = 0; i < steps; ++i) {
            const int step = kind.walk == Walk::PresetKeys ? 40 - i : i;
            if (kind.walk == Walk::Rows && i > 0)
                rows.moveNext();
            const std::optional<qint16> built = ahead.take(step);
            const qint16 length = built ? *built : kind.encode(rows, step);
            if (length == 0) {
                // A row without any text ends the send; the scale gets "E" so it is not left
                // waiting, and the operator learns which row stopped it.
                sending = steps; // nothing more to build
                scalelink::sendCommand(line, scalelink::CommandLetter::End);
                forms::messageBox(recordName(kind, rows, step) + QString::fromUtf16(kind.noTextText)
                                         + kCrLf + u"전송을 중단하였습니다."_s,
                                     forms::scaleTitle(kind.sendTag));
                return false;
            }
            sending = i;
            const qint16 answer = scalelink::sendBlocks(line, kind.letter, length, scalelink::XferBuf);
            if (answer != Accepted) {
                const QString name = recordName(kind, rows, step) + u"의 전송에 실패하였습니다."_s + kCrLf;
                if (answer == Refused)
                    forms::messageBox(name + u"저울에서 에러가 남(NAK)"_s, forms::scaleTitle());
                else
                    forms::messageBox(name + u"저울이 켜져있는지 확인 바람(무 응답)"_s, forms::scaleTitle(kind.sendTag));
                return false;
            }
            progress.showSent(i + 1, float(double(i + 1) / double(denominator) * 100.0));
        }
        result = true;
        scalelink::sendCommand(line, scalelink::CommandLetter::End);
    } catch (const platform::RuntimeError &e) {
        forms::messageBox(platform::errorText(e), forms::scaleTitle(kind.sendTag));
        return false;
    }
    return result;
}

void runSend(Kind kind, SendProgress &progress)
{
    const KindInfo &info = kindInfo(kind);
    std::unique_ptr<store::Recordset> rows;
    try {
        if (!store::OpenDb)
            platform::raise(platform::err::InvalidCall);
        rows = store::Recordset::open(*store::OpenDb, info.selection());
    } catch (const platform::RuntimeError &e) {
        forms::messageBox(platform::errorText(e), forms::scaleTitle(u"Junsong"));
        return;
    }
    if (rows->recordCount() == 0) {
        forms::messageBox(QString::fromUtf16(info.emptyText) + kCrLf + u' ' + kCrLf + u"확인하시길......"_s,
                             forms::scaleTitle(u"Junsong"));
        return;
    }
    if (runSendRoutine(info, *rows, progress))
        forms::messageBox(u"자료를 모두 전송하였습니다."_s + kCrLf, forms::scaleTitle(u"Junsong"));
}

} // namespace transfer
