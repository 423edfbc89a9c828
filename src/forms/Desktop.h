#pragma once
// Small desktop services: beep, the mouse pointer, twips, the fonts of the forms.
#include <QFont>
#include <QString>

namespace forms {

void beep();
int beepCount(); // how many beeps so far (tests read it)

// The screen's mouse pointer. setDefaultCursor clears the whole override stack.
void setBusyCursor();
void setDefaultCursor();
bool isBusyCursor();

// Twips convert at a fixed 15 per pixel, whatever the screen.
constexpr int TwipsPerPixel = 15;
constexpr int twips(int tw) { return tw / TwipsPerPixel; }

// 굴림 and 돋움 / 굴림체 / 바탕체 map to NanumGothic / NanumGothicCoding / NanumMyeongjo;
// "MS Sans Serif" to the desktop's sans-serif face.
QFont formFont(const QString &name, double points, bool bold = false);

} // namespace forms
