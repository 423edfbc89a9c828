#pragma once
// Application-wide set-up shared by the program and its tests.
class QApplication;

namespace forms {

// Application name "movan" (no display name, which X11 would append to every title) and
// Qt's Korean translations, so standard buttons read "확인", "예", "아니요".
void setUpApplication(QApplication &app);

} // namespace forms
