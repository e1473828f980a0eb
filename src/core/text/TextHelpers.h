#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The telephone number with dashes. localPart receives the number without
// its area code when a dashed form was made, and is left alone otherwise.
QString FormatPhoneNo(const QString& number, QString* localPart = nullptr);

// The weekday's name in the program's language (월 / 월요일).
QString GetWeekdayText(const QDate& date, bool abbreviate);

// True when text is a time of day, which is then rewritten as "HH:MM".
// Otherwise the message box and false, with text unchanged; an empty text or
// one longer than five characters is refused without a message.
// beforeMessage runs just before the box shows (a grid puts its row back,
// so that the box stands over what is stored).
bool VerifyTime(QString& text, const std::function<void()>& beforeMessage = {});
// Why VerifyTime refuses text, for a caller that says it itself: the
// message it shows, empty for a text it refuses without one; nothing when
// text is a time.
std::optional<QString> timeRefusal(const QString& text);

// "" for a database Null, otherwise the value as text.
QString NullToStr(const QVariant& value);
