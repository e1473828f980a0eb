#include "gridservices/print/cFpPreview.h"

cFpPreview::cFpPreview(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("cFpPreview"));
}

void cFpPreview::SetAppName(const QString& name)
{
    m_appName = name;
}
