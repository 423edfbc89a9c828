// The six record decoders on random records, into a temporary database: a decoder either
// stores its row or reports its own error; nothing outside the buffer is touched.
//
// Input: byte 0 chooses the kind; the rest is the received record (its length is the
// record length the receive gives the decoder).
#include "forms/MessageBox.h"
#include "link/XferBuf.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "transfer/Kinds.h"
#include "transfer/Receive.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

struct Target {
    QTemporaryDir dir;
    std::unique_ptr<store::Database> db;
    transfer::ReceiveTables tables;

    Target()
    {
        forms::setMessageBoxHandler([](const forms::ShownBox &) { return forms::Answer::Ok; });
        const QString path = QDir(dir.path()).filePath(QStringLiteral("fuzz.mdb"));
        store::Database::create(path);
        db = store::Database::open(path);
        tables.open(*db);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size < 1)
        return 0;
    static Target target;
    const size_t length = std::min<size_t>(size - 1, scalelink::XferBufSize);
    scalelink::clearXferBuf();
    std::copy_n(bytes + 1, length, scalelink::XferBuf.begin());
    const transfer::KindInfo &kind = transfer::kinds()[bytes[0] % 6];
    transfer::decodeReceived(kind, target.tables, qint16(length));
    return 0;
}
