#include "transfer/SendFrame.h"

#include "link/Frames.h"
#include "link/XferBuf.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeError.h"
#include "store/DataFile.h"
#include "store/TextHelpers.h"
#include "transfer/Numbers.h"
#include "transfer/Records.h"

using namespace Qt::StringLiterals;

namespace transfer {

namespace {

const QString kCrLf = u"\r\n"_s;
constexpr qint16 Accepted = 49;
constexpr qint16 Refused = 48;

// How the failure boxes name the record of one step.
QString recordName(const KindInfo &kind, store::Recordset &rows, int step)
{
    QString name = QString::fromUtf16(kind.recordName);
    if (kind.walk == Walk::PresetKeys)
        name += keyText(step);
    else if (kind.keyField)
        name += keyText(store::Val(rows.textOrEmpty(QString::fromUtf16(kind.keyField))));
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
            platform::messageBox(u"점포명 주소가 입력되지 않았습니다."_s + kCrLf + u"확인 하시길..."_s,
                                 platform::scaleTitle(kind.sendTag));
            return false;
        }

        if (scalelink::SendCommand(kind.letter) != Accepted) {
            platform::messageBox(u"데이터 전송에 실패하였습니다."_s, platform::scaleTitle());
            return false;
        }

        const int steps = kind.walk == Walk::Rows ? total : kind.walk == Walk::PresetKeys ? 40 : 1;
        const int denominator = kind.walk == Walk::PresetKeys ? 40 : total;
        for (int i = 0; i < steps; ++i) {
            const int step = kind.walk == Walk::PresetKeys ? 40 - i : i;
            if (kind.walk == Walk::Rows && i > 0)
                rows.moveNext();
            const qint16 length = kind.encode(rows, step);
            if (length == 0) {
                // A row without any text ends the send; the scale gets "E" so it is not left
                // waiting, and the operator learns which row stopped it.
                scalelink::SendCommand(scalelink::CommandLetter::End);
                platform::messageBox(recordName(kind, rows, step) + QString::fromUtf16(kind.noTextText)
                                         + kCrLf + u"전송을 중단하였습니다."_s,
                                     platform::scaleTitle(kind.sendTag));
                return false;
            }
            const qint16 answer = scalelink::SendBlocks(kind.letter, length);
            if (answer != Accepted) {
                const QString name = recordName(kind, rows, step) + u"의 전송에 실패하였습니다."_s + kCrLf;
                if (answer == Refused)
                    platform::messageBox(name + u"저울에서 에러가 남(NAK)"_s, platform::scaleTitle());
                else
                    platform::messageBox(name + u"저울이 켜져있는지 확인 바람(무 응답)"_s, platform::scaleTitle(kind.sendTag));
                return false;
            }
            progress.showSent(i + 1, float(double(i + 1) / double(denominator) * 100.0));
            if (kind.walk != Walk::Rows || i + 1 < steps)
                progress.redraw();
        }
        result = true;
        scalelink::SendCommand(scalelink::CommandLetter::End);
    } catch (const platform::RuntimeError &e) {
        platform::messageBox(platform::errorText(e), platform::scaleTitle(kind.sendTag));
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
        platform::messageBox(platform::errorText(e), platform::scaleTitle(u"Junsong"));
        return;
    }
    if (rows->recordCount() == 0) {
        platform::messageBox(QString::fromUtf16(info.emptyText) + kCrLf + u' ' + kCrLf + u"확인하시길......"_s,
                             platform::scaleTitle(u"Junsong"));
        return;
    }
    if (runSendRoutine(info, *rows, progress))
        platform::messageBox(u"자료를 모두 전송하였습니다."_s + kCrLf, platform::scaleTitle(u"Junsong"));
}

} // namespace transfer
