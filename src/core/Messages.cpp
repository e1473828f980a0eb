/*
 * Builds every box as a MessageRequest and hands it to the current context's message service, so
 * that service decides what is shown and what answer comes back. The helpers differ only in icon,
 * buttons, title and how the text is put together.
 */
#include "core/Messages.h"

#include "core/AppContext.h"
#include "core/AppError.h"

int MsgBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title,
           int defaultButton)
{
    MessageRequest request;
    request.title = title.isEmpty() ? app().gAppTitle : title;
    request.text = text;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return app().messages().show(request);
}

void MsgInfo(const QString& prompt, const QString& title)
{
    MsgBox(prompt, MsgIcon::Information, MsgButtons::Ok, title);
}

void MsgWarn(const QString& prompt, const QString& title)
{
    MsgBox(prompt, MsgIcon::Exclamation, MsgButtons::Ok, title);
}

int MsgYesNo(const QString& prompt, const QString& title, bool defaultYes)
{
    // The default button is given by position: 0 picks Yes, 1 picks No.
    const int answer = MsgBox(prompt, MsgIcon::Question, MsgButtons::YesNo, title,
                              defaultYes ? 0 : 1);
    // Any answer other than Yes, such as a box closed without a choice, counts as No.
    return answer == MsgYes ? MsgYes : MsgNo;
}

void MsgErr(const QString& prompt, long errorNumber, const QString& errorDescription)
{
    // The prompt comes first, then on two further lines the error number and the description,
    // under a fixed error title instead of the application title.
    MsgBox(prompt + QStringLiteral("\r\n오류번호 : ") + QString::number(errorNumber)
               + QStringLiteral("\r\n오류내용 : ") + errorDescription,
           MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("오류"));
}

void MsgErr(const QString& prompt, const AppError& error)
{
    MsgErr(prompt, error.number(), error.description());
}

QString unexpectedErrorText(long number, const QString& description, const QString& procedure,
                            OwnerKind kind, const QString& owner)
{
    QString kindText;
    // A kind outside the four cases leaves the kind text empty.
    switch (kind) {
    case OwnerKind::Module: kindText = QStringLiteral("Module"); break;
    case OwnerKind::Form: kindText = QStringLiteral("Form"); break;
    case OwnerKind::UserControl: kindText = QStringLiteral("User Control"); break;
    case OwnerKind::ClassModule: kindText = QStringLiteral("Class Module"); break;
    }
    // Example: 5, "Bad", "Save", Form and "frmMain" read "Error 5 (Bad) in procedure Save of Form
    // frmMain".
    return QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" (")
           + description + QStringLiteral(") in procedure ") + procedure
           + QStringLiteral(" of ") + kindText + QLatin1Char(' ') + owner;
}

void ShowUnexpectedError(long number, const QString& description, const QString& procedure,
                         OwnerKind kind, const QString& owner)
{
    MsgBox(unexpectedErrorText(number, description, procedure, kind, owner));
}

void ShowUnexpectedError(const std::exception& error, const QString& procedure, OwnerKind kind,
                         const QString& owner)
{
    // An AppError keeps its own number; any other exception is shown as number 5 with its what()
    // text read as UTF-8.
    if (const auto* e = dynamic_cast<const AppError*>(&error))
        ShowUnexpectedError(e->number(), e->description(), procedure, kind, owner);
    else
        ShowUnexpectedError(5, QString::fromUtf8(error.what()), procedure, kind, owner);
}
