#pragma once

#include <QString>
#include <functional>

// The transient notice that the grid services show ("자료를 삭제하였습니다.").
// The shell owns the notice program and hands its ShowTransientNotice over
// at start; until then, and in tests that install none, nothing is shown.
using TransientNoticeHandler = std::function<void(const QString& text, int milliseconds)>;
void setTransientNoticeHandler(TransientNoticeHandler handler);
void GridTransientNotice(const QString& text, int milliseconds);
