#pragma once

#include <QString>

// Who may do what with the users: the system user "00" manages every user;
// any other user sees only the own record and may change only its password
// and its closed flag. The windows disable their controls from these answers
// and ask them again in every handler, so that no key goes round them.
class UserRights {
public:
    static QString systemUserCode() { return QStringLiteral("00"); }

    explicit UserRights(QString loginCode) : m_login(std::move(loginCode)) {}

    bool isSystemUser() const { return m_login == systemUserCode(); }
    // The search box, the query button and adding a user.
    bool canSearch() const { return isSystemUser(); }
    bool canAdd() const { return isSystemUser(); }
    // The delete button and F4 at all; a given user never when it is "00".
    bool canDelete() const { return isSystemUser(); }
    bool canDelete(const QString& code) const;
    // Opening (and saving) a user's record in the dialog.
    bool canOpen(const QString& code) const;
    // Every box besides the password and the closed flag. The record "00"
    // keeps its code, login id and name, whoever is logged in.
    bool canEditDetails(const QString& code) const;
    // The only code the list shows; empty for every user.
    QString listOnlyCode() const { return isSystemUser() ? QString() : m_login; }

private:
    QString m_login;
};
