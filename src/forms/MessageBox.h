#pragma once
// Every message box of the program goes through here, so tests can script the answers and
// read what was shown. A box without a title of its own shows "movan".
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMessageBox;
class QWidget;

namespace forms {

enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel };
enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Answer { Ok, Yes, No, Cancel };

struct ShownBox {
    QString text;
    QString title; // as shown: "movan" when the caller gave none
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

inline constexpr const char16_t *kDefaultTitle = u"movan";

// The title of the program's own boxes, alone or followed by a routine's tag in brackets.
QString scaleTitle();
QString scaleTitle(QStringView tag);

// Shows a modal box over the program's active window and returns the button chosen.
Answer messageBox(const QString &text, const QString &title = {}, Buttons buttons = Buttons::Ok,
                  Icon icon = Icon::None);

// A converted number as it stands; when the conversion failed, the box "변환오류" and 0.
qint16 valueOrConversionError(std::optional<qint16> value);

// The box messageBox shows, built but not shown: the program's frame, at least as wide as its
// whole title, centred on the main window when it shows. Tests look at it.
std::unique_ptr<QMessageBox> makeMessageBox(const ShownBox &box, QWidget *parent = nullptr);

// Test hook: while set, boxes are not shown; the handler answers them.
using MessageBoxHandler = std::function<Answer(const ShownBox &)>;
void setMessageBoxHandler(MessageBoxHandler handler);

} // namespace forms
