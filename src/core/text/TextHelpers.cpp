/*
 * Text helpers for windows: telephone numbers with dashes, weekday names, typed times checked with
 * a message, and a database value as text. VerifyTime and timeRefusal share readTime, so the
 * shaping rules and the refusal message are the same whether the message box shows or the caller
 * reports the refusal itself.
 */
#include "core/text/TextHelpers.h"

#include "core/Messages.h"
#include "core/text/NumberText.h"

#include <QLocale>
#include <QTime>

QString FormatPhoneNo(const QString& number, QString* localPart)
{
    if (number.size() <= 5)
        return number;
    QString s = number;
    // The ASCII digits are kept only when the lenient number test fails; a text that passes keeps
    // its other characters.
    if (!isLenientNumber(s)) {
        QString digitsOnly;
        for (const QChar c : s)
            if (c.isDigit() && c.unicode() < 128)
                digitsOnly.append(c);
        s = digitsOnly;
    }
    if (s.size() <= 4 || !isLenientNumber(s))
        return s;

    // Only "02" gives a two-digit area code; any other number of nine or more digits beginning
    // with 0 takes three.
    int area = 0;
    if (s.startsWith(QLatin1String("02")))
        area = 2;
    else if (s.size() > 8 && s.startsWith(QLatin1Char('0')))
        area = 3;

    // A number too short to have digits between the area code and the last
    // four stays as typed: no pattern may repeat or invent digits.
    if (area > 0 && s.size() <= area + 4)
        return number;

    QString result;
    if (area > 0) {
        result = s.left(area) + QLatin1Char('-') + s.mid(area, s.size() - area - 4)
                 + QLatin1Char('-') + s.right(4);
        // localPart is what follows the first dash: "02-1234-5678" gives "1234-5678". With no area
        // code it is the whole result.
        if (localPart)
            *localPart = result.mid(area + 1);
    } else {
        result = s.left(s.size() - 4) + QLatin1Char('-') + s.right(4);
        if (localPart)
            *localPart = result;
    }
    return result;
}

QString GetWeekdayText(const QDate& date, bool abbreviate)
{
    // Korean whatever the machine's or the process's locale.
    static const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    // QDate::dayOfWeek runs from 1 for Monday to 7, the numbering QLocale::dayName takes.
    return korean.dayName(date.dayOfWeek(), abbreviate ? QLocale::ShortFormat
                                                       : QLocale::LongFormat);
}

namespace {
// VerifyTime's reading of text: true with text as "HH:MM" when it is a time
// of day; otherwise false, and what its message says (empty: none).
bool readTime(QString& text, QString& notATime)
{
    notATime.clear();
    if (text.isEmpty() || text.size() > 5)
        return false;
    QString t;
    switch (text.size()) {
    case 1:
    case 2: {
        bool ok = false;
        // One or two characters that read as a number become the hour: "9" gives "09:00". Anything
        // else just gains ":00" and fails the digit test below, which quotes it in the message.
        const int n = text.toInt(&ok);
        t = ok ? QString::number(n).rightJustified(2, QLatin1Char('0')) + QStringLiteral(":00")
               : text + QStringLiteral(":00");
        break;
    }
    // Three characters are one hour digit and two minute digits: "105" gives "01:05".
    case 3: t = QLatin1Char('0') + text.left(1) + QLatin1Char(':') + text.right(2); break;
    case 5:
        if (text[2] == QLatin1Char(':')) {
            t = text;
            break;
        }
        [[fallthrough]];
    default: t = text.left(2) + QLatin1Char(':') + text.right(2); break;
    }

    bool hourOk = false;
    bool minuteOk = false;
    const int hour = t.left(2).toInt(&hourOk);
    const int minute = t.mid(3, 2).toInt(&minuteOk);
    // Requiring digits at places 0, 1, 3 and 4 of a five-character shape keeps out signs that
    // toInt would accept; QTime::isValid then limits hours to 0–23 and minutes to 0–59.
    const bool digits = t.size() == 5 && t[0].isDigit() && t[1].isDigit() && t[3].isDigit()
                        && t[4].isDigit();
    if (digits && hourOk && minuteOk && QTime::isValid(hour, minute, 0)) {
        text = QTime(hour, minute).toString(QStringLiteral("HH:mm"));
        return true;
    }
    // The message quotes the shaped text t, not what was typed.
    notATime = QLatin1Char('[') + t + QStringLiteral("]는 시간형식이 아닙니다.\r\n")
               + QStringLiteral("시:분 방식으로 입력하세요.\r\n")
               + QStringLiteral("예) 14:25 또는 1425\r\n")
               + QStringLiteral("     01:05 또는 0105 또는 105");
    return false;
}
}

bool VerifyTime(QString& text, const std::function<void()>& beforeMessage)
{
    QString notATime;
    if (readTime(text, notATime))
        return true;
    // Only texts refused before shaping, empty or longer than five characters, leave notATime
    // empty; they get no message and beforeMessage does not run.
    if (notATime.isEmpty())
        return false;
    if (beforeMessage)
        beforeMessage();
    MsgInfo(notATime);
    return false;
}

std::optional<QString> timeRefusal(const QString& text)
{
    // A copy is read, so the caller's text is never rewritten.
    QString time = text, notATime;
    if (readTime(time, notATime))
        return std::nullopt;
    return notATime;
}

QString NullToStr(const QVariant& value)
{
    // An invalid QVariant and a null one both give an empty string.
    if (!value.isValid() || value.isNull())
        return QString();
    return value.toString();
}
