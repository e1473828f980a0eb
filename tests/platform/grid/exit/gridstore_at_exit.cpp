// A grid store that lives until the program's exit handlers, created after
// the program started (as a benchmark's static table of stores is). Its
// blocks must be given back without anything that may already be gone.
#include "platform/grid/GridStore.h"

#include <memory>

namespace {
std::unique_ptr<GridStore> lastingStore;
}

int main()
{
    lastingStore = std::make_unique<GridStore>();
    lastingStore->setMaxCols(3);
    lastingStore->setMaxRows(2000);
    for (int r = 1; r <= 2000; ++r)
        lastingStore->setText(1 + r % 3, r, QString::number(r % 17));
    return 0;
}
