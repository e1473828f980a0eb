#pragma once

#include <QPixmap>
#include <QString>

// The pictures of the toolbar buttons and of the exit-backup dialog, drawn
// by the program itself. Keys: the toolbar button keys ("운전자",
// "차량관리", "정류장", "코스노선", "운행전표", "여비지출", "자료백업",
// "종료") and "서버", "하드", "취소"; an unknown key gives a null picture.
QPixmap ShellPicture(const QString& key, int size);

// The program's icon.
QIcon TessaraIcon();
