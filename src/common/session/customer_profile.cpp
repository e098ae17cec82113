#include "common/session/customer_profile.h"

#include "platform/db/table.h"

namespace velto::common {

void CustomerProfile::applyCustomRow(const QString& program, const QString& parameter, const QString& value)
{
    if (program == QLatin1String("CUSTOMID")) {
        CustomerId = parameter;
        CustomerIdValue = value;
    } else if (program == QLatin1String("CUSTOMID1")) {
        CustomId1 = parameter;
        CustomId1Value = value;
    } else if (program == QLatin1String("CUSTOMID2")) {
        CustomId2 = parameter;
        CustomId2Value = value;
    } else if (program == QLatin1String("CUSTOMID3")) {
        CustomId3 = parameter;
        CustomId3Value = value;
    } else if (program == QLatin1String("CUSTOMID4")) {
        CustomId4 = parameter;
        CustomId4Value = value;
    } else if (program == QLatin1String("CUSTOMID6")) {
        CustomId6 = parameter;
        CustomId6Value = value;
    } else if (program == QLatin1String("GLID")) {
        GlId = value;
    }
}

void CustomerProfile::loadCustomRows(db::Database& db)
{
    // Table order: the order rows were written in.
    db::Table t(db, QStringLiteral("CUSTOM"));
    t.open();
    for (; !t.eof(); t.next())
        applyCustomRow(t.text(QStringLiteral("PROGRAM")), t.text(QStringLiteral("PARAMETER")),
                       t.text(QStringLiteral("PARAMETER_VALUE")));
}

} // namespace velto::common
