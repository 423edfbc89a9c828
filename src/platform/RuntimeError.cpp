#include "platform/RuntimeError.h"

using namespace Qt::StringLiterals;

namespace platform {

QString describe(int number)
{
    switch (number) {
    case err::InvalidCall: return u"잘못된 프로시저 호출"_s;
    case err::Overflow: return u"오버플로"_s;
    case err::IndexOutOfRange: return u"첨자 범위 초과"_s;
    case err::PrinterError: return u"프린터 오류"_s;
    case err::InvalidUseOfNull: return u"Null을 잘못 사용했습니다"_s;
    case err::UpdateWithoutEdit: return u"AddNew나 Edit 없이 업데이트했습니다"_s;
    case err::NoCurrentRecord: return u"현재 레코드가 없습니다"_s;
    case err::DuplicateKey: return u"인덱스나 기본 키에 중복된 값이 있어 변경할 수 없습니다"_s;
    case err::DamagedDatabase: return u"데이터베이스가 손상되었습니다"_s;
    case err::FieldTooLong: return u"필드가 너무 작아 추가하려는 데이터를 받아들일 수 없습니다"_s;
    case err::UnknownField: return u"이 컬렉션에서 항목을 찾을 수 없습니다"_s;
    case err::RequiredFieldEmpty: return u"필수 필드에 값을 입력해야 합니다"_s;
    case err::EmptyTextRefused: return u"필드에 빈 문자열을 넣을 수 없습니다"_s;
    case err::DialogCancelled: return u"취소를 선택했습니다"_s;
    default: return u"응용 프로그램 정의 오류"_s;
    }
}

void raise(int number)
{
    throw RuntimeError(number, describe(number));
}

QString errorText(const RuntimeError &e)
{
    return e.description() + u'(' + QString::number(e.number()) + u")"_s + u" 에러입니다."_s;
}

} // namespace platform
