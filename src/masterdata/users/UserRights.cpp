/*
 * Combines the logged-in code with the code asked about; only the system user passes the delete
 * and detail checks.
 */
#include "masterdata/users/UserRights.h"

bool UserRights::canDelete(const QString& code) const
{
    return canDelete() && !code.isEmpty() && code != systemUserCode();
}

bool UserRights::canOpen(const QString& code) const
{
    return !code.isEmpty() && (isSystemUser() || code == m_login);
}

bool UserRights::canEditDetails(const QString& code) const
{
    return isSystemUser() && code != systemUserCode();
}
