/*
 * Finds the name stored for a key by running one single-value query with the key bound as a
 * parameter. Each record kind has its own table and name column, and LookupName picks the lookup
 * for a kind.
 */
#include "masterdata/lookup/NameLookups.h"

#include "core/db/DataAccess.h"

namespace {
QString lookup(const QString& sql, const QVariant& key)
{
    return GetSQLValue(sql, {key}).toString();
}
}

QString GetDrivName(const QString& code)
{
    return lookup(QStringLiteral("SELECT name FROM driver WHERE code = ?"), code);
}

QString GetCarNo(const QString& code)
{
    return lookup(QStringLiteral("SELECT carno FROM car WHERE code = ?"), code);
}

QString GetRuteName(const QString& sn)
{
    bool ok = false;
    // A route key is trimmed and must parse as a whole number; otherwise the result is empty and
    // no query runs.
    const qlonglong number = sn.trimmed().toLongLong(&ok);
    if (!ok)
        return QString();
    return lookup(QStringLiteral("SELECT csname FROM course_m WHERE sn = ?"), number);
}

QString GetUserName(const QString& code)
{
    return lookup(QStringLiteral("SELECT name FROM local_user WHERE code = ?"), code);
}

QString GetStopName(const QString& code)
{
    return lookup(QStringLiteral("SELECT stname FROM station WHERE code = ?"), code);
}

QString LookupName(RecordKind kind, const QString& key)
{
    switch (kind) {
    case RecordKind::Driver:
        return GetDrivName(key);
    case RecordKind::User:
        return GetUserName(key);
    case RecordKind::Vehicle:
        return GetCarNo(key);
    case RecordKind::Route:
        return GetRuteName(key);
    case RecordKind::Stop:
        return GetStopName(key);
    }
    // A kind with no case above gets an empty name.
    return QString();
}
