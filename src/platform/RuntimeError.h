#pragma once
// A run-time failure with the error number the operator sees in "description(number) 에러입니다.".
#include <QString>
#include <stdexcept>

namespace platform {

class RuntimeError : public std::runtime_error {
public:
    // A failure described by its number's entry in the one table of error texts.
    explicit RuntimeError(int number);
    // A failure that says more than its number's entry (which file, what the engine said):
    // the database-file boxes show this text, every "description(number) 에러입니다." box the
    // table's entry.
    RuntimeError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}

    int number() const noexcept { return m_number; }
    const QString &description() const noexcept { return m_description; }

private:
    int m_number;
    QString m_description;
};

// The numbers of every layer's failures, so callers do not spell them as bare literals; each
// has one text in describe()'s table.
namespace err {
inline constexpr int InvalidCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int IndexOutOfRange = 9;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int PrinterError = 482;
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int FileNotFound = 3024;
inline constexpr int StorageFailure = 3043; // any other refusal of the storage engine
inline constexpr int DamagedDatabase = 3049;
inline constexpr int CannotOpen = 3051;     // missing rights, read-only file or folder
inline constexpr int NoSuchTable = 3078;
inline constexpr int InvalidBookmark = 3159;
inline constexpr int FieldTooLong = 3163;
inline constexpr int RecordDeleted = 3167;
inline constexpr int DatabaseExists = 3204;
inline constexpr int Locked = 3218;         // another program holds the file
inline constexpr int UnknownField = 3265;
inline constexpr int RequiredFieldEmpty = 3314;
inline constexpr int EmptyTextRefused = 3315;
inline constexpr int NotOurDatabase = 3343; // not a database of this program
inline constexpr int ObjectClosed = 3420;
inline constexpr int NothingRecovered = 3999; // ours: a repair found nothing readable
inline constexpr int DialogCancelled = 32755;
} // namespace err

[[noreturn]] void raise(int number); // throws RuntimeError with its number's text
// The one text of a number, the same in every window; a number without one of its own reads
// "응용 프로그램 정의 오류".
QString describe(int number);

// "description(number) 에러입니다.", the description from the table by the number.
QString errorText(const RuntimeError &e);

} // namespace platform
