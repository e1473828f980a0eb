/*
 * A fixed-size period dialog laid out in twips. It has two date boxes, each with a day stepper and
 * a calendar button, 27 preset range buttons and arrow buttons arranged in seven rows. A preset
 * fills both boxes from DateText::quickRange for today and confirms at once. An arrow rewrites the
 * boxes through DateText::shiftPeriod without closing the dialog. confirm() sets m_ok, copies both
 * box texts into m_text and accepts; OK does the same, while Close rejects and is exempt from
 * focus validation.
 */
#include "controls/FrmEasyDate.h"

#include "core/AppContext.h"
#include "controls/DateBox.h"
#include "controls/DateParts.h"
#include "controls/DateText.h"
#include "controls/FocusValidation.h"
#include "platform/Clock.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
// Row tops and label tops are in twips, one per entry of kRowLabel; kColumn holds the five column
// lefts that kQuick's column field indexes.
const int kRowTop[7] = {630, 1035, 1440, 1845, 2250, 2655, 3060};
const int kLabelTop[7] = {750, 1155, 1560, 1965, 2340, 2745, 3150};
const char* const kRowLabel[7] = {"일", "주", "월", "년", "분기", "반기", "최근"};
const int kColumn[5] = {495, 1575, 2655, 3735, 4815};

struct QuickButton {
    const char* caption;
    int row;
    int column;
    int width;
};
// Button i calls DateText::quickRange(i), so this order must match the case order there; the 2130
// width spans two columns, 1080 apart plus 1050.
const QuickButton kQuick[FrmEasyDate::QuickRanges] = {
    {"그제", 0, 0, 1050},      {"어제", 0, 1, 1050},      {"오늘   日", 0, 2, 1050},
    {"내일", 0, 3, 1050},      {"지지난주", 1, 0, 1050},  {"지난주", 1, 1, 1050},
    {"이번주   ", 1, 2, 1050}, {"다음주", 1, 3, 1050},    {"지지난달", 2, 0, 1050},
    {"지난달", 2, 1, 1050},    {"이번달 月", 2, 2, 1050}, {"다음달", 2, 3, 1050},
    {"지지난해", 3, 0, 1050},  {"지난해", 3, 1, 1050},    {"올해   年", 3, 2, 1050},
    {"다음해", 3, 3, 1050},    {"1분기", 4, 0, 1050},     {"2분기", 4, 1, 1050},
    {"3분기", 4, 2, 1050},     {"4분기", 4, 3, 1050},     {"전반기", 5, 0, 2130},
    {"후반기", 5, 2, 2130},    {"최근1개월", 6, 0, 1050}, {"최근2개월", 6, 1, 1050},
    {"최근3개월", 6, 2, 1050}, {"최근6개월", 6, 3, 1050}, {"최근1년", 6, 4, 1050},
};

void setBold(QPushButton* b)
{
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
}

void colour(QPushButton* b, const QColor& c)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Button, c);
    b->setPalette(p);
    // Auto-fill makes the widget paint its background from the palette, so the Button colour set
    // above shows.
    b->setAutoFillBackground(true);
}
}

FrmEasyDate::FrmEasyDate(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmEasyDate"));
    setWindowTitle(QStringLiteral("기간 간편설정"));
    setWindowIcon(QIcon(calendarLeafPixmap()));
    setFixedSize(twipsToPixelsX(5970), twipsToPixelsY(3510));

    for (int i = 0; i < 2; ++i) {
        const int frameLeft = i == 0 ? 90 : 1935;
        // Box, stepper and calendar button inside a 1800 x 390 frame.
        const int boxWidth = 1800 - 240 - 285 - 120;
        m_box[i] = new DateBox(this);
        m_box[i]->setFrame(false);
        m_box[i]->setGeometry(twipsRect(frameLeft + 30, 120, boxWidth, 330));
        m_stepper[i] = new DayStepper(this);
        m_stepper[i]->setGeometry(twipsRect(frameLeft + 30 + boxWidth + 30, 120, 240, 330));
        m_caln[i] = new CalendarButton(this);
        m_caln[i]->setGeometry(twipsRect(frameLeft + 30 + boxWidth + 30 + 240 + 30, 120, 285, 330));
        DateBox* box = m_box[i];
        CalendarButton* caln = m_caln[i];
        // The lambdas capture this pair's box and button pointers, so each stepper and calendar
        // button drives only its own box.
        connect(m_stepper[i], &DayStepper::UpClick, this, [box] { box->stepDay(1); });
        connect(m_stepper[i], &DayStepper::DownClick, this, [box] { box->stepDay(-1); });
        connect(caln, &QToolButton::clicked, this, [box, caln] { box->pickFromCalendar(caln); });
    }

    m_okButton = new QPushButton(QStringLiteral("확인(&O)"), this);
    m_okButton->setObjectName(QStringLiteral("cmdOK"));
    m_okButton->setGeometry(twipsRect(3780, 75, 1005, 420));
    connect(m_okButton, &QPushButton::clicked, this, &FrmEasyDate::confirm);
    m_closeButton = new QPushButton(QStringLiteral("닫기(&C)"), this);
    m_closeButton->setObjectName(QStringLiteral("cmdClose"));
    m_closeButton->setGeometry(twipsRect(4815, 75, 1050, 420));
    FocusValidation::setCausesValidation(m_closeButton, false);   // closing always works
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    QFont labelFont(QStringLiteral("굴림"), 9);
    labelFont.setBold(true);
    for (int r = 0; r < 7; ++r) {
        auto* label = new QLabel(QString::fromUtf8(kRowLabel[r]), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(r));
        label->setFont(labelFont);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(twipsRect(45, kLabelTop[r], 420, 195));
    }

    const QFont quickFont(QStringLiteral("굴림체"), 9);
    for (int i = 0; i < QuickRanges; ++i) {
        const QuickButton& q = kQuick[i];
        m_term[i] = new QPushButton(QString::fromUtf8(q.caption), this);
        m_term[i]->setObjectName(QStringLiteral("cmdTermCng_%1").arg(i));
        m_term[i]->setFont(quickFont);
        m_term[i]->setGeometry(twipsRect(kColumn[q.column], kRowTop[q.row], q.width, 375));
        // Capturing i by value binds each button to its own preset index.
        connect(m_term[i], &QPushButton::clicked, this, [this, i] { quickRange(i); });
    }
    // Indices 2, 6, 10 and 14 are the current day, week, month and year presets in quickRange's
    // case order.
    for (int i : {2, 6, 10, 14})
        setBold(m_term[i]);
    colour(m_term[2], QColor(0, 255, 0));
    colour(m_term[10], QColor(255, 255, 0));
    colour(m_term[14], QColor(0, 255, 255));

    for (int i = 0; i < Shifts; ++i) {
        m_move[i] = new QPushButton(i % 2 == 0 ? QStringLiteral("◀") : QStringLiteral("▶"), this);
        m_move[i]->setObjectName(QStringLiteral("cmdMvDate_%1").arg(i));
        // Even indices sit in the left column and odd ones in the right, two per row, matching
        // shiftPeriod's rule of even back and odd forward.
        m_move[i]->setGeometry(twipsRect(i % 2 == 0 ? 4815 : 5355, kRowTop[i / 2], 510, 375));
        connect(m_move[i], &QPushButton::clicked, this, [this, i] { shift(i); });
    }
    // No default button: Enter acts only on the button that has the focus.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setDefault(false);

    // Load: nothing confirmed, today in both boxes, this quarter and half marked.
    m_ok = false;
    markCurrentQuarterAndHalf();
    m_box[0]->setToday();
    // The second box copies the first, so both start on today.
    m_box[1]->setBoxText(m_box[0]->boxText());
    setTabOrder();
    m_box[0]->setFocus();
}

void FrmEasyDate::markCurrentQuarterAndHalf()
{
    const QDate t = app().clock().today();
    // Quarter buttons start at index 16: month 5 gives (5 - 1) / 3 + 1 = 2, so index 17, the
    // second quarter, turns bold.
    setBold(m_term[15 + (t.month() - 1) / 3 + 1]);
    setBold(m_term[t.month() <= 6 ? 20 : 21]);
}

void FrmEasyDate::setTabOrder()
{
    // Consecutive entries are chained, so this list alone decides Tab movement; it follows the
    // grid rather than creation order, and some rows run right to left.
    QList<QWidget*> order{m_box[0], m_box[1], m_okButton, m_term[2], m_term[1], m_term[3]};
    for (int i = 4; i <= 15; ++i)
        order << m_term[i];
    order << m_term[0];
    for (int i = 0; i <= 7; ++i)
        order << m_move[i];
    order << m_closeButton << m_move[9] << m_move[8] << m_term[19] << m_term[18] << m_term[17]
          << m_term[16] << m_move[11] << m_move[10] << m_term[21] << m_term[20];
    for (int i = 22; i <= 26; ++i)
        order << m_term[i];
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void FrmEasyDate::setText(int index, const QString& text)
{
    const QDate d = DateText::parseBox(text);
    // An unparseable text is ignored, leaving both the box and m_text as they were.
    if (!d.isValid())
        return;
    m_text[index] = DateText::of(d);
    m_box[index]->setBoxText(m_text[index]);
}

void FrmEasyDate::quickRange(int index)
{
    // The range comes from the app clock's today, not from the box contents.
    const auto period = DateText::quickRange(index, app().clock().today());
    if (!period)
        return;
    m_box[0]->setBoxText(DateText::of(period->from));
    m_box[1]->setBoxText(DateText::of(period->to));
    confirm();
}

void FrmEasyDate::shift(int index)
{
    // A box whose text does not parse gives an invalid date, which shiftPeriod refuses.
    const auto period = DateText::shiftPeriod(index, DateText::parseBox(m_box[0]->boxText()),
                                              DateText::parseBox(m_box[1]->boxText()));
    if (!period)
        return;   // a box without a date, or beyond the dates a box can show
    m_box[0]->setBoxText(DateText::of(period->from));
    m_box[1]->setBoxText(DateText::of(period->to));
}

void FrmEasyDate::confirm()
{
    m_ok = true;
    // The box texts are copied as they stand, without parsing.
    m_text[0] = m_box[0]->boxText();
    m_text[1] = m_box[1]->boxText();
    accept();
}

void FrmEasyDate::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor(128, 128, 128));
    // These outlines redraw the 1800 x 390 frames that the box groups were placed inside; the
    // adjustment keeps the one-pixel pen inside the rectangle.
    p.drawRect(twipsRect(90, 90, 1800, 390).adjusted(0, 0, -1, -1));
    p.drawRect(twipsRect(1935, 90, 1800, 390).adjusted(0, 0, -1, -1));
    // The etched rule under the two boxes.
    p.drawLine(twipsToPixelsX(90), twipsToPixelsY(540), twipsToPixelsX(5900), twipsToPixelsY(540));
    p.setPen(Qt::white);
    p.drawLine(twipsToPixelsX(90), twipsToPixelsY(555), twipsToPixelsX(5900), twipsToPixelsY(555));
}
