#pragma once

#include <QPixmap>

// The pictures of the preview's toolbar, by number: 1 zoom, 3 previous,
// 4 previous (disabled), 6 print, 7 next, 8 next (disabled), 9 setup,
// 10 close; and the two page pictures of the page setup (portrait, landscape).
QPixmap toolbarPicture(int index);
QPixmap orientationPicture(bool landscape);
