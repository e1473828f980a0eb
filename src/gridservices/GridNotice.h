#pragma once

#include <QString>
#include <functional>

// The transient notice that the grid services show ("자료를 삭제하였습니다.").
// It is the program's ShowTransientNotice unless a test puts another in its
// place.
using TransientNoticeHandler = std::function<void(const QString& text, int milliseconds)>;
void setTransientNoticeHandler(TransientNoticeHandler handler);
void GridTransientNotice(const QString& text, int milliseconds);
