#pragma once

#include "core/AppContext.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/Settings.h"

#include <QTemporaryDir>

// The program's context a benchmark runs in: a temporary folder with its own
// settings, scripted message boxes and a clock standing at a fixed time.
struct BenchWorld {
    QTemporaryDir dir;
    Settings settings{dir.filePath("settings")};
    ScriptedMessageService messages;
    FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(10, 0))};
    AppContext context{dir.path(), settings, messages, clock};
};
