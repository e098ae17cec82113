#include "dbupgrade/minor_version.h"

#include "dbupgrade/schema_primitives.h"

namespace velto::dbupgrade {

namespace {
const QString kMinor = QStringLiteral("MINOR_VERSION");
}

bool TUPDATE::MinorVersionBelow(Money v) const
{
    return ReadDatabaseVersion(db_, kMinor) < v;
}

bool TUPDATE::RaiseMinorVersion(Money v)
{
    if (ReadDatabaseVersion(db_, kMinor) >= v) return true;
    WriteDatabaseVersion(db_, kMinor, v);
    return false;
}

} // namespace velto::dbupgrade
