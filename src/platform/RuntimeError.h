#pragma once
// A run-time failure with the error number the operator sees in "description(number) 에러입니다.".
#include <QString>
#include <stdexcept>

namespace platform {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}

    int number() const noexcept { return m_number; }
    const QString &description() const noexcept { return m_description; }

private:
    int m_number;
    QString m_description;
};

// Well-known numbers, so callers do not spell them as bare literals.
namespace err {
inline constexpr int InvalidCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int IndexOutOfRange = 9;
inline constexpr int PrinterError = 482;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int DuplicateKey = 3022;
inline constexpr int DamagedDatabase = 3049;
inline constexpr int FieldTooLong = 3163;
inline constexpr int UnknownField = 3265;
inline constexpr int RequiredFieldEmpty = 3314;
inline constexpr int EmptyTextRefused = 3315;
inline constexpr int DialogCancelled = 32755;
} // namespace err

[[noreturn]] void raise(int number); // throws RuntimeError with our standard description
QString describe(int number);        // the standard Korean description of a number

// "description(number) 에러입니다."
QString errorText(const RuntimeError &e);

} // namespace platform
