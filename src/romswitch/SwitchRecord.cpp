#include "romswitch/SwitchRecord.h"

#include "store/Recordset.h"
#include "store/Schema.h"

using namespace Qt::StringLiterals;

namespace romswitch {

namespace {
// The defaults come from the schema, so a record made here and one made by the file's own
// defaults cannot differ.
const store::FieldDef &fieldDef(int n)
{
    static const store::TableDef *config = store::findTable(store::config::Table);
    const int index = store::fieldIndex(*config, switchField(n));
    Q_ASSERT(index >= 0);
    return config->fields[std::size_t(index)];
}
} // namespace

QString switchDefault(int n)
{
    return QString::fromUtf16(fieldDef(n).defaultValue);
}

SwitchTexts loadSwitchFields(const store::Recordset &rs)
{
    SwitchTexts texts;
    for (int n = 0; n < kBoxCount; ++n)
        texts[std::size_t(n)] = rs.textOrEmpty(switchField(n));
    return texts;
}

void storeSwitchFields(store::Recordset &rs, const SwitchTexts &texts)
{
    for (int n = 0; n < kBoxCount; ++n)
        rs.setValue(switchField(n), texts[std::size_t(n)]);
}

void writeDefaultSwitches(store::Recordset &rs)
{
    for (int n = 0; n < kSwitchCount; ++n)
        rs.setValue(switchField(n), switchDefault(n));
}

} // namespace romswitch
