#pragma once

#include "reports/engine/ReportDefinition.h"

namespace report {

// A filter pair as the definitions write it: name, kind, panel, then each
// box's label text, label place and box place (twips in the panel).
inline FilterDef filterPair(const QString& name, FilterBox box, ReportPanel panel,
                            const QString& startLabel, QPoint startLabelAt, QPoint startBoxAt,
                            const QString& endLabel, QPoint endLabelAt, QPoint endBoxAt,
                            QSize size = {2130, 330})
{
    FilterDef f;
    f.name = name;
    f.box = box;
    f.panel = panel;
    f.labels[0] = startLabel;
    f.labels[1] = endLabel;
    f.labelAt[0] = startLabelAt;
    f.labelAt[1] = endLabelAt;
    f.boxAt[0] = startBoxAt;
    f.boxAt[1] = endBoxAt;
    f.boxSize = size;
    return f;
}

inline FilterDef withHeader(FilterDef f, const QString& label, BoxPart startTest, BoxPart endTest,
                            HeaderPart::Shape shape)
{
    f.header = {label, startTest, endTest, shape};
    return f;
}

}  // namespace report
