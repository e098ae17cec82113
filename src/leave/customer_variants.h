#pragma once
// What the customer codes change in leave (applications, the leave
// calendar, entitlements, the ledger and the year end), asked of the
// customer profile in one place (Variants::of): a leave context answers
// them (LeaveContext::variants()), an entitlement engine keeps them for its
// run; the rest reads these flags, never the codes.

#include "common/session/customer_profile.h"

namespace velto::leave {

struct Variants {
    // Korean leave rules: entitlements, monthly shares and carries rounded
    // down to one decimal, the allocation table's encashment percentage,
    // the first year's sick leave prorated by working days and computed
    // only in the year the entitlement starts.
    bool koreanLeave = false;
    // Compassionate sick leave (CSSICK) is entitled and computed like annual
    // leave, by band and proration.
    bool compassionateSickComputed = false;
    // The year end's current-year remainder, under "current with
    // accumulated", goes to the earned-leave banks.
    bool carryToEarnedLeaveBanks = false;
    // Hour codes are entered in hours, written one row per working day and
    // corrected by the pay group's shift hours; shift workers keep their
    // own calendar rule; an hour method refuses a days entry.
    bool hourLeavePerWorkingDay = false;
    // An hour entry within one day's hours ends on its start date.
    bool hourEntryEndsWithinDay = false;
    // An hour entry keeps the end date given.
    bool hourEntryKeepsEndDate = false;
    // The allocation table of a company without CURYR_BF is kept in hours.
    bool allocationTableInHours = false;
    // No-pay hour leave (NPLHOUR) keeps the days it covers.
    bool hourNoPayKeepsDays = false;
    // Annual leave is spread over the months of the leave year by slots:
    // no new-scheme months, the leave window from the anniversary, a
    // termination before the 15th counts to the month before.
    bool annualLeaveByMonthSlots = false;
    // Service runs to the termination date, or to today: years by days over
    // 365.25, and nothing is prorated.
    bool serviceToTerminationOrToday = false;
    // Extended maternity leave (EMATE) is the code's own days, not four
    // weeks of the employee's working days.
    bool extendedMaternityAsCoded = false;
    // Extended maternity leave counts calendar days.
    bool extendedMaternityCalendarDays = false;
    // A leave month of a scheme starting mid-month is its calendar month.
    bool leaveMonthIsCalendarMonth = false;
    // Several leave schemes in a year: the cut-off code is 88, service from
    // the scheme change, leave taken counted by month.
    bool multiSchemeYear = false;
    // The service dates of a scheme follow the hire and change dates as
    // named (the customer code itself, not its second code).
    bool multiSchemeServiceDates = false;
    // Service counts from the hire date (with the cut-off).
    bool serviceFromHireDate = false;
    // The child-care matrices of the two enhanced schemes.
    bool childCareMatrixXqv = false;
    bool childCareMatrixKzv = false;
    // Child leave gives its three days whatever the service.
    bool childLeaveThreeDaysAlways = false;
    // Enhanced child-care leave by the customer's own child matrix.
    bool customExtendedChildCare = false;
    // Enhanced child-care leave for children of any citizenship.
    bool childCareAnyCitizenship = false;
    // The child-care grant by service months stands, whatever the year's
    // blocks and terminations.
    bool childCareGrantByServiceMonths = false;
    // No check of the confirmation date before annual leave, and the
    // entitlement window's check button is hidden.
    bool noConfirmationCheck = false;
    // Half days are told apart by their own AM/PM rule.
    bool ownAmPmRule = false;
    // The flexible child-care scheme's days replace the code's.
    bool flexibleChildCareScheme = false;
    // Bands of an entitlement starting after June take the "_2" key.
    bool julyCutOffBands = false;
    // The cut-off applies to the date methods as well.
    bool cutOffForDateMethods = false;
    // The cut-off applies to scheme groups with an anniversary method.
    bool cutOffForSchemeGroups = false;
    // Full entitlement up front where the location's code says so.
    bool fullEntitlementByLocation = false;
    // The Hong Kong location: its carry rule and the sick leave window.
    bool hongKongLocation = false;
    // Band years count from the entitlement start, by whole months.
    bool serviceYearsFromEntitlementStart = false;
    // Entitlements rounded by the year's current method.
    bool roundEntitlementByMethod = false;
    // Division "P" has no entitlement.
    bool divisionPWithoutEntitlement = false;
    // The outside leave log is kept.
    bool keepsOutsideLeaveLog = false;
    // The day column of a leave application may be edited.
    bool dayEditable = false;

    // Employees are selected, and served, by their original hire date.
    bool originalHireDate = false;
    // The computation's own band lookup of compassionate sick leave
    // (CSSICK) reads that code's rows alone.
    bool compassionateSickOwnBandsComputed = false;

    static Variants of(const common::CustomerProfile& c)
    {
        Variants v;
        v.koreanLeave = c.id1Is(QStringLiteral("KOREA"));
        v.compassionateSickComputed = c.id2Is(QStringLiteral("INDIA"));
        v.originalHireDate = c.originalHireDate();
        v.compassionateSickOwnBandsComputed = c.id1Is(QStringLiteral("INDIA"));
        v.carryToEarnedLeaveBanks = v.compassionateSickComputed;
        const bool dorvik = c.is(QStringLiteral("DORVIK"));
        const bool tesquilo = c.is(QStringLiteral("TESQUILO"));
        v.hourLeavePerWorkingDay = dorvik || tesquilo;
        v.hourEntryEndsWithinDay = tesquilo;
        v.hourEntryKeepsEndDate = dorvik;
        v.allocationTableInHours = dorvik;
        v.hourNoPayKeepsDays = dorvik;
        v.annualLeaveByMonthSlots = c.is(QStringLiteral("KRUVEND"));
        v.serviceToTerminationOrToday = c.is(QStringLiteral("GANTROVELMUSKIRE"));
        v.extendedMaternityAsCoded = c.id3Is(QStringLiteral("EMATE56")) || c.id1Is(QStringLiteral("EMATE56"));
        const bool nurvex = c.is(QStringLiteral("NURVEX"));
        v.extendedMaternityCalendarDays = nurvex;
        v.leaveMonthIsCalendarMonth = nurvex;
        v.multiSchemeYear = c.id2Is(QStringLiteral("MULTI_SCHEME"));
        v.multiSchemeServiceDates = c.is(QStringLiteral("MULTI_SCHEME"));
        v.serviceFromHireDate = v.multiSchemeYear || c.is(QStringLiteral("BRELLOXAN"));
        v.childCareMatrixXqv = c.id1Is(QStringLiteral("XQV"));
        v.childCareMatrixKzv = c.id1Is(QStringLiteral("KZV"));
        v.childLeaveThreeDaysAlways = c.id1Is(QStringLiteral("CHILDLVE3DAYS"));
        v.customExtendedChildCare = c.id6Is(QStringLiteral("CUSTOM_ECHILD"));
        v.childCareAnyCitizenship = c.is(QStringLiteral("VORKEN"));
        v.childCareGrantByServiceMonths = c.id2Is(QStringLiteral("VORKEN"));
        v.noConfirmationCheck = c.id1Is(QStringLiteral("FOZ"));
        v.ownAmPmRule = c.id2Is(QStringLiteral("FOZ"));
        v.flexibleChildCareScheme = c.id6Is(QStringLiteral("FCL"));
        v.julyCutOffBands = c.id6Is(QStringLiteral("CUTOFFJULY"));
        v.cutOffForDateMethods = c.id6Is(QStringLiteral("LVCUTOFF"));
        v.cutOffForSchemeGroups = c.id6Is(QStringLiteral("CUTOFF"));
        v.fullEntitlementByLocation = c.id4Is(QStringLiteral("FULL_ENT"));
        v.hongKongLocation = c.id3Is(QStringLiteral("HK"));
        v.serviceYearsFromEntitlementStart = c.id2Is(QStringLiteral("CALVERD"));
        v.roundEntitlementByMethod = c.is(QStringLiteral("KEDRIL")) || c.is(QStringLiteral("ROUND_LEAVE"));
        v.divisionPWithoutEntitlement = c.is(QStringLiteral("FARLUDE"));
        v.keepsOutsideLeaveLog = c.id3Is(QStringLiteral("ZJK"));
        v.dayEditable = c.id1Is(QStringLiteral("DEKAVO"));
        return v;
    }
};

} // namespace velto::leave
