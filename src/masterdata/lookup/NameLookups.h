#pragma once

#include "masterdata/kinds/RecordKinds.h"

#include <QString>

// The name a lookup box shows for a stored key: empty when no row has the key
// or its column is empty. Closed records are found too (old vouchers still
// name them). A failing query throws AppError to the caller's handler.
QString GetDrivName(const QString& code);
QString GetCarNo(const QString& code);
// The key is a route's sn; a key that is not a whole number names no route.
QString GetRuteName(const QString& sn);
QString GetUserName(const QString& code);
QString GetStopName(const QString& code);

// The name lookup of a kind.
QString LookupName(RecordKind kind, const QString& key);
