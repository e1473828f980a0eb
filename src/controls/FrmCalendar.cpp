/*
 * A modal one-month calendar dialog that returns a chosen day as box text. pick() builds the
 * dialog, seeds it from the box text through setText, clamps its position to the screen under the
 * requested corner and runs it. A day click or Enter goes through take(), which stores the text
 * and accepts. Esc rejects and leaves m_text as setText left it.
 */
#include "controls/FrmCalendar.h"

#include "core/AppContext.h"
#include "controls/DateParts.h"
#include "controls/DateText.h"
#include "platform/Clock.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

FrmCalendar::FrmCalendar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_calendar(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("FrmCalendar"));
    setWindowTitle(QStringLiteral("날짜 선택"));
    setWindowIcon(QIcon(calendarLeafPixmap()));
    m_calendar->setObjectName(QStringLiteral("MonthView1"));
    m_calendar->setMinimumDate(QDate(1753, 1, 1));
    m_calendar->setMaximumDate(QDate(9999, 12, 31));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    // Today stays shown until setText replaces it with a parsed date.
    m_calendar->setSelectedDate(app().clock().today());
    m_calendar->move(0, 0);
    m_calendar->resize(m_calendar->sizeHint());
    setFixedSize(m_calendar->size());
    connect(m_calendar, &QCalendarWidget::clicked, this, &FrmCalendar::take);
    // The window sees the keys before the calendar does.
    m_calendar->installEventFilter(this);
    // The filter goes on every child so that Enter and Esc are caught whichever inner part has the
    // focus.
    for (QWidget* w : m_calendar->findChildren<QWidget*>())
        w->installEventFilter(this);
}

void FrmCalendar::setText(const QString& text)
{
    const QDate d = DateText::parseBox(text);
    // An unparseable text leaves m_text empty, so text() returns "" if the dialog is then
    // cancelled.
    if (!d.isValid())
        return;
    m_text = DateText::of(d);
    m_calendar->setSelectedDate(d);   // kept within the calendar's own range
    m_calendar->setCurrentPage(m_calendar->selectedDate().year(),
                               m_calendar->selectedDate().month());
}

void FrmCalendar::take(const QDate& date)
{
    // The clicked date is stored in the same padded form that setText uses, so text() always has
    // one shape.
    m_text = DateText::of(date);
    accept();
}

bool FrmCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            take(m_calendar->selectedDate());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString FrmCalendar::pick(const QString& boxText, const QPoint& topLeft, QWidget* parent)
{
    FrmCalendar calendar(parent);
    calendar.setText(boxText);
    QPoint at = topLeft;
    // Kept on the screen where the box is.
    if (const QScreen* screen = QGuiApplication::screenAt(topLeft)) {
        const QRect avail = screen->availableGeometry();
        // The upper bound is kept no lower than the screen's left edge, so a dialog wider than the
        // screen pins to the left instead of going negative.
        at.setX(qBound(avail.left(), at.x(), qMax(avail.left(), avail.right() - calendar.width())));
        at.setY(qBound(avail.top(), at.y(), qMax(avail.top(), avail.bottom() - calendar.height())));
    }
    calendar.move(at);
    calendar.exec();
    // After Esc this is whatever setText stored, so a cancelled pick hands back the normalised
    // original date.
    return calendar.text();
}
