#pragma once
// The toolbar's seven 16 x 16 pictures and the About box's picture, drawn by the program.
#include <QIcon>
#include <QPixmap>

namespace shell {

// Pictures 1 to 7: open file, port, exit, send all, selected send, receive all, item entry.
QIcon toolbarIcon(int picture);
QPixmap aboutPicture(int width, int height, const QColor &background);

} // namespace shell
