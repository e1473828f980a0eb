#pragma once

#include <QString>
#include <array>

// View types of the preview control.
namespace PreviewView {
constexpr int WholePage = 0;
constexpr int Percentage = 2;
constexpr int PageWidth = 3;
constexpr int PageHeight = 4;
constexpr int MultiplePages = 5;
}

// One row of the zoom table: what "PrintZoomType" stores and the page-setup
// list offers.
struct ZoomEntry {
    const char* caption;
    int viewType;
    int percent;   // view type 2
    int across;    // view type 5
    int down;
};

constexpr int kZoomRows = 14;
constexpr int kDefaultZoomIndex = 8;   // "Page Height"
const std::array<ZoomEntry, kZoomRows>& ZoomTable();
QString ZoomCaption(int index);
