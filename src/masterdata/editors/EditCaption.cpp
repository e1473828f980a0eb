/*
 * Creates a caption Panel3D under parent with a teal back colour, passed through winColor, and
 * white text.
 */
#include "masterdata/editors/EditCaption.h"

#include "platform/WinColor.h"
#include "platform/widgets/Panel3D.h"

Panel3D* EditCaptionPanel(const QString& caption, QWidget* parent)
{
    auto* p = new Panel3D(caption, parent);
    p->setBackColor(winColor(winRgb(0, 128, 128)));
    p->setForeColor(QColor(255, 255, 255));
    return p;
}
