/*
 * Turns error numbers into the texts the operator reads and throws them as exceptions. raise() and
 * the one-argument constructor take their description from the table through describe(), and
 * errorText() looks the number up there again, so a description given to the exception does not
 * show in that sentence.
 */
#include "platform/RuntimeError.h"

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

struct ErrorEntry {
    int number;
    const char16_t *text;
};

// Every number any layer raises, with its one text; kept in order of number.
constexpr ErrorEntry kErrors[] = {
    {err::InvalidCall, u"잘못된 프로시저 호출"},
    {err::Overflow, u"오버플로"},
    {err::IndexOutOfRange, u"첨자 범위 초과"},
    {err::PathNotFound, u"경로를 찾을 수 없습니다"},
    {err::InvalidUseOfNull, u"Null을 잘못 사용했습니다"},
    {err::PrinterError, u"프린터 오류"},
    {err::UpdateWithoutEdit, u"AddNew나 Edit 없이 업데이트했습니다"},
    {err::NoCurrentRecord, u"현재 레코드가 없습니다"},
    {err::DuplicateKey, u"인덱스나 기본 키에 중복된 값이 있어 변경할 수 없습니다"},
    {err::FileNotFound, u"파일을 찾을 수 없습니다"},
    {err::StorageFailure, u"디스크 또는 네트워크 오류"},
    {err::DamagedDatabase, u"데이터베이스가 손상되었습니다"},
    {err::CannotOpen, u"파일을 열 수 없습니다"},
    {err::NoSuchTable, u"입력 테이블이나 쿼리를 찾을 수 없습니다"},
    {err::InvalidBookmark, u"잘못된 책갈피입니다"},
    {err::FieldTooLong, u"필드가 너무 작아 추가하려는 데이터를 받아들일 수 없습니다"},
    {err::RecordDeleted, u"레코드가 삭제되었습니다"},
    {err::DatabaseExists, u"데이터베이스가 이미 있습니다"},
    {err::Locked, u"다른 프로그램이 사용 중이어서 변경할 수 없습니다"},
    {err::UnknownField, u"이 컬렉션에서 항목을 찾을 수 없습니다"},
    {err::RequiredFieldEmpty, u"필수 필드에 값을 입력해야 합니다"},
    {err::EmptyTextRefused, u"필드에 빈 문자열을 넣을 수 없습니다"},
    {err::NotOurDatabase, u"이 프로그램의 데이터베이스 파일이 아닙니다"},
    {err::ObjectClosed, u"개체가 닫혔습니다"},
    {err::NothingRecovered, u"읽을 수 있는 자료가 없어 파일을 그대로 두었습니다"},
    {err::DialogCancelled, u"취소를 선택했습니다"},
};

// describe() searches by halves, which finds entries only in ascending order; an entry put in the
// wrong place stops the build here.
static_assert(std::is_sorted(std::begin(kErrors), std::end(kErrors),
                             [](const ErrorEntry &a, const ErrorEntry &b) { return a.number < b.number; }));

} // namespace

QString describe(int number)
{
    // Gives the first entry whose number is not below the one asked for, which need not be a
    // match: 3023 stops at the entry of 3024, and a number above 32755 gives the end. Hence both
    // checks before the text is used.
    const auto *found = std::lower_bound(std::begin(kErrors), std::end(kErrors), number,
                                         [](const ErrorEntry &e, int n) { return e.number < n; });
    if (found != std::end(kErrors) && found->number == number)
        return QString::fromUtf16(found->text);
    return u"응용 프로그램 정의 오류"_s;
}

RuntimeError::RuntimeError(int number) : RuntimeError(number, describe(number)) {}

void raise(int number)
{
    throw RuntimeError(number);
}

QString errorText(const RuntimeError &e)
{
    // Overflow, number 6, reads "오버플로(6) 에러입니다.".
    return describe(e.number()) + u'(' + QString::number(e.number()) + u")"_s + u" 에러입니다."_s;
}

} // namespace platform
