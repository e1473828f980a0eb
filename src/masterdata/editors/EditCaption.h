#pragma once

#include <QString>

class Panel3D;
class QWidget;

// The caption panel in front of an edit dialog's box: white text on the
// teal of the edit dialogs, which the form styling recolours. The caller
// places it.
Panel3D* EditCaptionPanel(const QString& caption, QWidget* parent);
