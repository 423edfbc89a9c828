#pragma once
// The in-memory label-format record: the 61 texts of one row of table Format, in the table's
// field order, and the routines that move it between a row and memory.
#include "store/fields/Format.h"

#include <QString>

#include <array>

namespace store {

class Recordset;

inline constexpr int FormatFieldCount = format::FieldCount;
using FormatFields = std::array<QString, FormatFieldCount>;

// The program's one working record, edited by the label-format editor only. Starts with 61
// empty texts; nothing clears it.
extern FormatFields WorkingFormat;

// The field name of text i (format::Fmtno "cFmtno" ... format::Ya6mj "cYa6mj").
QString formatFieldName(int index);

// The default label format 10, text for text.
const FormatFields &defaultFormat();

// Reads the 61 fields of the recordset's current row into record. All or none: a row with a
// field holding no value (94) or no current row (3021) leaves record as it was.
void loadFormatFields(const Recordset &formats, FormatFields &record);
// Sets the 61 fields of the row being edited or added to the record's texts, unchanged.
// The caller began Edit or AddNew and completes with Update.
void storeFormatFields(Recordset &formats, const FormatFields &record);
// Sets the 61 fields of a row the caller began with AddNew to the default format 10.
void writeDefaultFormat(Recordset &formats);
// Sets texts 1 to 60 to the default format; text 0 becomes "10" only when resetNumber.
void setDefaultFormat(FormatFields &record, bool resetNumber);

} // namespace store
