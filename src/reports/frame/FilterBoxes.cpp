/*
 * Builds and reads the widgets of a report's filter pairs. MakeFilterBox chooses a lookup box, a
 * route box, a set-up text box or a weekday combo by the filter's kind. It names the widget after
 * the filter and side and places it from the filter's twip positions. ReadFilterBox later tells
 * the widget's class with qobject_cast and returns the key and shown text the engine reads.
 */
#include "reports/frame/FilterBoxes.h"

#include "controls/HCText.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "masterdata/lookupboxes/ucRuteBox.h"
#include "platform/Twips.h"
#include "reports/engine/ReportWeekdays.h"

#include <QComboBox>
#include <QFont>

namespace report {

namespace {
// The lookup box kinds (FindType) of the record filters.
int findType(FilterBox box)
{
    // Any kind other than these three gets -1. MakeFilterBox calls this only for the three lookup
    // kinds.
    switch (box) {
    case FilterBox::Driver: return 0;
    case FilterBox::Vehicle: return 2;
    case FilterBox::Stop: return 4;
    default: return -1;
    }
}

HCText* textBox(const FilterDef& f, QWidget* panel)
{
    auto* t = new HCText(panel);
    HCTextDesign d;
    d.font = QFont(QStringLiteral("굴림"), 9.75);
    // Course numbers take at most two characters, times accept a time of day, and prices accept
    // numbers shown with separators. Other kinds keep the default design.
    switch (f.box) {
    case FilterBox::CourseNumber:
        d.maxLength = 2;
        break;
    case FilterBox::Time:
        d.acceptType = HCText::TimeOfDay;
        break;
    case FilterBox::Price:
        d.acceptType = HCText::Number;
        d.showSeparate = true;
        break;
    default:
        break;
    }
    t->readProperties(d);
    return t;
}
}

QWidget* MakeFilterBox(const FilterDef& f, int index, QWidget* panel)
{
    QWidget* box = nullptr;
    switch (f.box) {
    case FilterBox::Vehicle:
    case FilterBox::Driver:
    case FilterBox::Stop: {
        auto* u = new ucFindBox(panel);
        u->setFindType(findType(f.box));
        u->setBAddNew(true);
        u->setIMEMode(HCText::ImeHangul);
        u->setFont(QFont(QStringLiteral("굴림"), 9));
        box = u;
        break;
    }
    case FilterBox::Route:
        box = new ucRuteBox(panel);
        break;
    case FilterBox::CourseNumber:
    case FilterBox::Time:
    case FilterBox::Price:
        box = textBox(f, panel);
        break;
    case FilterBox::Weekday: {
        auto* c = new QComboBox(panel);
        c->addItems(WeekdayItems());
        // The start side selects the first item and the end side the last, so a fresh pair spans 1
        // to 7.
        c->setCurrentIndex(index == 0 ? 0 : c->count() - 1);
        box = c;
        break;
    }
    }
    // The object name is, for example, "ufCar(0)" for side 0. f.boxAt holds one position per side,
    // while both sides share f.boxSize.
    box->setObjectName(QStringLiteral("%1(%2)").arg(f.name).arg(index));
    const QPoint at = f.boxAt[index];
    box->setGeometry(twipsRect(at.x(), at.y(), f.boxSize.width(), f.boxSize.height()));
    return box;
}

FilterBoxValue ReadFilterBox(const FilterDef& f, const QWidget* box)
{
    // The casts are tried in this order and the first match decides. For lookup boxes the key and
    // the shown text differ.
    if (auto* u = qobject_cast<const ucFindBox*>(box))
        return {u->code(), u->Text()};
    if (auto* r = qobject_cast<const ucRuteBox*>(box))
        return {r->Code2(), r->Text()};
    if (auto* t = qobject_cast<const HCText*>(box))
        return {t->text(), t->text()};
    // The item number is the index plus one, so index 0 gives "1", which matches the WEEKDAY
    // numbering of the items.
    if (auto* c = qobject_cast<const QComboBox*>(box))
        return {QString::number(c->currentIndex() + 1), c->currentText()};
    // A widget of none of these classes yields a default-constructed value.
    return {};
}

}  // namespace report
