/*
 * Wraps a ucFindBox set to FindType 3, with its own code panel hidden, and puts an outer panel in
 * front of it. The outer panel shows course_m.code3 for the chosen sn. The inner box's AfterFind
 * is re-emitted, then the outer panel is refreshed by a query on success or cleared when the inner
 * key is empty. Key, name and enabled state all live in the inner box.
 */
#include "masterdata/lookupboxes/ucRuteBox.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/db/DataAccess.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "platform/Twips.h"
#include "platform/widgets/Panel3D.h"

#include <QLineEdit>

namespace {
const int CodePanelTwips = 735;
const int GapTwips = 50;
}

ucRuteBox::ucRuteBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ucRuteBox"));
    pnlRuteCode = new Panel3D(this);
    pnlRuteCode->setObjectName(QStringLiteral("pnlRuteCode"));
    pnlRuteCode->setBevelOuter(Panel3D::Bevel::Inset);
    ufRoute = new ucFindBox(this);
    ufRoute->setObjectName(QStringLiteral("ufRoute"));
    ufRoute->setFindType(3);
    // The inner box's panel would show the sn, so it is hidden and the outer panel shows code3
    // instead.
    ufRoute->setCodeShow(false);
    ufRoute->setBAddNew(false);
    ufRoute->setFont(QFont(QStringLiteral("굴림"), 9));
    setFocusProxy(ufRoute->txtName);
    setFocusPolicy(ufRoute->txtName->focusPolicy());
    resize(twipsToPixelsX(3885), twipsToPixelsY(360));
    ufRoute->move(twipsToPixelsX(CodePanelTwips + GapTwips), 0);
    layOut();
    connect(ufRoute, &ucFindBox::AfterFind, this, &ucRuteBox::innerAfterFind);
}

bool ucRuteBox::Enabled() const
{
    return ufRoute->Enabled();
}

void ucRuteBox::SetEnabled(bool enabled)
{
    ufRoute->SetEnabled(enabled);
}

QString ucRuteBox::code() const
{
    return ufRoute->code();
}

void ucRuteBox::setCode(const QString& code)
{
    ufRoute->setCode(code);
    // A non-empty key does not query code3 here; only FindName and a successful search refresh the
    // panel.
    if (code.isEmpty())
        pnlRuteCode->setCaption(QString());
}

QString ucRuteBox::Text() const
{
    return ufRoute->Text();
}

void ucRuteBox::setText(const QString& text)
{
    ufRoute->setText(text);
    if (text.isEmpty())
        pnlRuteCode->setCaption(QString());
}

void ucRuteBox::FindName(const QString& CCode, const QString& sParam)
{
    ufRoute->FindName(CCode, sParam);
    // The panel is refreshed only after the inner box has stored the key, because refreshCode
    // reads that key.
    refreshCode();
}

QString ucRuteBox::Code2() const
{
    return pnlRuteCode->caption();
}

void ucRuteBox::innerAfterFind(bool succ)
{
    // AfterFind handlers run before the panel is refreshed, so during the signal Code2 still holds
    // the previous value.
    emit AfterFind(succ);
    if (succ)
        refreshCode();
    else if (ufRoute->code().isEmpty())
        pnlRuteCode->setCaption(QString());
}

void ucRuteBox::refreshCode()
{
    if (ufRoute->code().isEmpty())
        return;
    // A key that is not a number converts to 0 and is queried as sn 0.
    const qlonglong sn = ufRoute->code().trimmed().toLongLong();
    try {
        pnlRuteCode->setCaption(
            GetSQLValue(QStringLiteral("SELECT code3 FROM course_m WHERE sn = ?"), {sn}).toString());
    } catch (const AppError& e) {
        // On a query error the panel keeps the caption it had before.
        ShowUnexpectedError(e.number(), e.description(), QStringLiteral("RefreshCode"),
                            OwnerKind::UserControl, QStringLiteral("ucRuteBox"));
    }
}

void ucRuteBox::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layOut();
}

void ucRuteBox::layOut()
{
    // For example, the 3885-twip default leaves the route box 3885 - 785 = 3100 twips wide; a
    // control narrower than 785 twips is not laid out.
    if (ufRoute->x() >= width())
        return;
    const int h = height();
    pnlRuteCode->setGeometry(0, 0, twipsToPixelsX(CodePanelTwips), h);
    const int left = twipsToPixelsX(CodePanelTwips + GapTwips);
    ufRoute->setGeometry(left, 0, width() - left, h);
}
