#pragma once

#include "platform/MessageService.h"

#include <QString>

class AppError;

// The program's message boxes. An empty title means the application title.

// Any box: the answer is one of MsgAnswer.
int MsgBox(const QString& text, MsgIcon icon = MsgIcon::None,
           MsgButtons buttons = MsgButtons::Ok, const QString& title = QString(),
           int defaultButton = 0);

void MsgInfo(const QString& prompt, const QString& title = QString());
void MsgWarn(const QString& prompt, const QString& title = QString());
// 6 (Yes) or 7 (No); the default button is No unless defaultYes.
int MsgYesNo(const QString& prompt, const QString& title = QString(), bool defaultYes = false);
// Called from a failure handler with the failure that was caught.
void MsgErr(const QString& prompt, long errorNumber, const QString& errorDescription);
void MsgErr(const QString& prompt, const AppError& error);

// The kinds of owner that the unexpected-error box names.
enum class OwnerKind { Module, Form, UserControl, ClassModule };

// "Error n (desc) in procedure P of Module|Form|User Control|Class Module owner"
QString unexpectedErrorText(long number, const QString& description, const QString& procedure,
                            OwnerKind kind, const QString& owner);
void ShowUnexpectedError(long number, const QString& description, const QString& procedure,
                         OwnerKind kind, const QString& owner);
void ShowUnexpectedError(const std::exception& error, const QString& procedure, OwnerKind kind,
                         const QString& owner);
