#include "gridservices/search/modTemplate.h"

#include "platform/grid/GridUnits.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStringList>

void FillFindOpCombo(QComboBox* cmb, int index)
{
    cmb->clear();
    cmb->addItems({QStringLiteral("*s*: 검색어를 포함"), QStringLiteral("s* : 검색어로 시작"),
                   QStringLiteral("*s : 검색어로 끝남"), QStringLiteral("=  : 검색어와 일치")});
    cmb->setCurrentIndex(index >= 0 && index < cmb->count() ? index : -1);
    // The opened list is wider than the box so that the descriptions show
    // whole; its 2000 twips hold all four items.
    cmb->view()->setMinimumWidth(GridUnits::twipsToPixels(2500));
    cmb->setMaxVisibleItems(cmb->count());
}
