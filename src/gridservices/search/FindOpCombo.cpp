/*
 * Fills a QComboBox or an HCCombo with the same four operator texts from one shared list, so both
 * kinds of box show the same items in the same order and an index means the same operator in each.
 */
#include "gridservices/search/FindOpCombo.h"

#include "core/forms/FormHelpers.h"
#include "controls/HCCombo.h"

#include <QComboBox>
#include <QStringList>

namespace {
const QStringList& operatorTexts()
{
    static const QStringList texts{
        QStringLiteral("*s*: 검색어를 포함"), QStringLiteral("s* : 검색어로 시작"),
        QStringLiteral("*s : 검색어로 끝남"), QStringLiteral("=  : 검색어와 일치")};
    return texts;
}

// The opened list is wider than the box so that the descriptions show whole.
constexpr int ListWidthTwips = 2500;
constexpr int ListHeightTwips = 2000;
}

void FillFindOpCombo(QComboBox* cmb, int index)
{
    cmb->clear();
    cmb->addItems(operatorTexts());
    // An index outside 0 to 3 leaves nothing selected (-1).
    cmb->setCurrentIndex(index >= 0 && index < cmb->count() ? index : -1);
    CmbSetSize(cmb, ListWidthTwips, ListHeightTwips);
}

void FillFindOpCombo(HCCombo* cmb, int index)
{
    cmb->Clear();
    for (const QString& text : operatorTexts())
        cmb->AddItem(text);
    cmb->setListIndex(index >= 0 && index < cmb->listCount() ? index : -1);
    cmb->SetListSize(ListWidthTwips, ListHeightTwips);
}
