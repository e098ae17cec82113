#include "leave/leave_allocation_table.h"

#include "common/session/stored_settings.h"
#include "leave/entitlement_screen.h"
#include "leave/leave_entitlement_engine.h"
#include "platform/db/database.h"

namespace velto::leave {

AllocationFixedCode AllocationFixedCodeOf(db::Database& db, const AllocationFormMode& mode)
{
    if (mode.sickExt)
        return {QStringLiteral("SICKEXT"), QStringLiteral("Extended Sick Leave : ")};
    if (mode.leaveCode == QLatin1String("SICK")
        && common::GetCustomSetting(db, QStringLiteral("VERSIONID"), QStringLiteral("VERSIONID")) == QLatin1String("CHINA"))
        return {QStringLiteral("SICK"), QStringLiteral("Sick Leave : ")};
    return {};
}

QList<AllocationColumn> AllocationTableColumns(db::Database& db, const QString& leaveCode,
                                               const common::CustomerProfile& customer)
{
    const Variants variants = Variants::of(customer);
    const bool curYrBf = db.columnExists(QStringLiteral("ALLOCATE"), QStringLiteral("CURYR_BF"));
    if (leaveCode.isEmpty() && !curYrBf && variants.allocationTableInHours)
        return {{QStringLiteral("From"), 10}, {QStringLiteral("   To"), 12}, {QStringLiteral("  Hour"), 8},
                {QStringLiteral("[Max B/F hour ] OR \n[Entitlement %]"), 19}};
    if (leaveCode.isEmpty() && curYrBf)
        return {{QStringLiteral("From\nYears"), 10},
                {QStringLiteral("To\nYears"), 12},
                {QStringLiteral("Entitlement\nDays"), 8},
                {variants.koreanLeave ? QStringLiteral("Percent%\nEncashment")
                                                         : QStringLiteral("Current Year\nCarry Forward"),
                 8},
                {QStringLiteral("Maximum\nAccumulated BF"), 6}};
    return {{QStringLiteral(" Service Year\nFrom"), 10}, {QStringLiteral("Service Year\nTo"), 12},
            {QStringLiteral("Entitlement\nDays"), 8}, {QStringLiteral("[Max B/F day ] OR \n[Entitlement %]"), 19}};
}

void RecalculateAllocation(LeaveEntitlementEngine& engine, const AllocationBandEditor& editor, bool fixedCode,
                           const common::SqlFilter& sessionFilter)
{
    const QString code = editor.recalculationCode();
    if (!fixedCode) {
        RecalculateBandKey(engine, editor.keyKind(), editor.key(), code, sessionFilter);
        return;
    }
    // A fixed code keys no employee column: every employee the user may see.
    engine.LoadLeaveYearSetup(false);
    engine.options.employeeFilter = sessionFilter;
    engine.options.empNo.clear();
    engine.employees.clear();
    engine.options.firstCode = engine.options.lastCode = code;
    engine.options.processOtherCodes = true;
    engine.SetLeaveCode(code);
    engine.RecalculateEntitlements();
    if (engine.database().transactionDepth() > 0)
        engine.database().commit();
}

} // namespace velto::leave
