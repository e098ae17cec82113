#include "common/session/customer_profile.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

namespace velto::common {

CustomerProfile::CustomerProfile(const CustomerCodes& codes)
    : CustomerId(codes.customerId), CustomerIdValue(codes.customerIdValue), CustomId1(codes.customId1),
      CustomId1Value(codes.customId1Value), CustomId2(codes.customId2), CustomId2Value(codes.customId2Value),
      CustomId3(codes.customId3), CustomId3Value(codes.customId3Value), CustomId4(codes.customId4),
      CustomId4Value(codes.customId4Value), CustomId6(codes.customId6), CustomId6Value(codes.customId6Value),
      GlId(codes.glId)
{
}

void CustomerProfile::takeFirstCustomerCode(db::Database& db)
{
    const db::Value code = db::Query::scalar(
        db, QStringLiteral("SELECT PARAMETER FROM CUSTOM WHERE PROGRAM = 'CUSTOMID' ORDER BY RID") + db.dialect().limit(1));
    if (!code.isNull())
        CustomerId = code.asString();
}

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
