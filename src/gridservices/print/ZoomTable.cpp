/*
 * Holds the fixed list of preview zoom choices, built on first call, whose row index is what is
 * stored and passed around. ZoomCaption gives a row's caption, or an empty string for an index
 * outside 0 to 13.
 */
#include "gridservices/print/ZoomTable.h"

const std::array<ZoomEntry, kZoomRows>& ZoomTable()
{
    // The row order is the stored index, so reordering changes what saved values mean.
    // Multiple-page rows give across by down, for example "Four Pages" is 2 x 2.
    static const std::array<ZoomEntry, kZoomRows> table = {{
        {"200%", PreviewView::Percentage, 200, 0, 0},
        {"150%", PreviewView::Percentage, 150, 0, 0},
        {"100%", PreviewView::Percentage, 100, 0, 0},
        {"75%", PreviewView::Percentage, 75, 0, 0},
        {"50%", PreviewView::Percentage, 50, 0, 0},
        {"25%", PreviewView::Percentage, 25, 0, 0},
        {"10%", PreviewView::Percentage, 10, 0, 0},
        {"Page Width", PreviewView::PageWidth, 0, 0, 0},
        {"Page Height", PreviewView::PageHeight, 0, 0, 0},
        {"Whole Page", PreviewView::WholePage, 0, 0, 0},
        {"Two Pages", PreviewView::MultiplePages, 0, 2, 1},
        {"Three Pages", PreviewView::MultiplePages, 0, 3, 1},
        {"Four Pages", PreviewView::MultiplePages, 0, 2, 2},
        {"Six Pages", PreviewView::MultiplePages, 0, 3, 2},
    }};
    return table;
}

QString ZoomCaption(int index)
{
    return index >= 0 && index < kZoomRows ? QString::fromLatin1(ZoomTable()[size_t(index)].caption)
                                           : QString();
}
