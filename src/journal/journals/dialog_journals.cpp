#include "journal/journals/dialog_journals.h"

#include "journal/grade_accrual.h"
#include "journal/journals/casual_journals.h"
#include "journal/journals/claim_journals.h"
#include "journal/journals/event_journals.h"
#include "journal/journals/group_journals.h"
#include "journal/journals/hours_journals.h"
#include "journal/journals/leave_journals.h"
#include "journal/journals/vessel_journal.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::journal {

namespace {

QString dj(const char* s) { return QString::fromLatin1(s); }

using Runner = JournalResult (*)(const JournalRunContext&, ui::Prompt&, ui::Progress&);

// One entry of a report-type list and the journal it runs (none: a journal
// this program does not make yet).
struct ReportType {
    const char* text;
    Runner run;
};

JournalResult payPeriod(const JournalRunContext& c, ui::Prompt& p, ui::Progress& g) { return RunPayPeriodJournal(c, p, g); }
// The pay-period journal with the pay days and the overtime accrued.
JournalResult payRun(const JournalRunContext& c, ui::Prompt& p, ui::Progress& g)
{
    RunPayPeriodJournal(c, p, g);
    return PostPayDaysJournals(c, g);
}
JournalResult timeClock(const JournalRunContext& c, ui::Prompt&, ui::Progress& g) { return PostTimeClockOvertimeJournal(c, g); }
JournalResult categoryPayDays(const JournalRunContext& c, ui::Prompt&, ui::Progress& g)
{
    return PostCategoryPayDaysJournal(c, g);
}
JournalResult regularHours(const JournalRunContext& c, ui::Prompt&, ui::Progress& g) { return PostRegularHoursJournal(c, g); }
JournalResult leaveHours(const JournalRunContext& c, ui::Prompt& p, ui::Progress& g) { return PostLeaveHoursJournal(c, p, g); }
JournalResult overtimeTypes(const JournalRunContext& c, ui::Prompt&, ui::Progress& g) { return PostOvertimeTypeJournal(c, g); }
JournalResult groupLeaveTaken(const JournalRunContext& c, ui::Prompt&, ui::Progress& g) { return PostGroupLeaveTakenJournal(c, g); }
JournalResult groupRegularHours(const JournalRunContext& c, ui::Prompt&, ui::Progress& g)
{
    return PostGroupRegularHoursJournal(c, g);
}
JournalResult groupOvertime(const JournalRunContext& c, ui::Prompt&, ui::Progress& g) { return PostGroupOvertimeJournal(c, g); }
JournalResult groupLeaveAccrual(const JournalRunContext& c, ui::Prompt&, ui::Progress& g)
{
    return PostGroupLeaveAccrualJournal(c, g);
}
JournalResult groupAnnualLeave(const JournalRunContext& c, ui::Prompt&, ui::Progress& g) { return PostGroupAnnualLeaveJournal(c, g); }
JournalResult casualPay(const JournalRunContext& c, ui::Prompt& p, ui::Progress& g) { return PostCasualPayJournal(c, p, g); }
JournalResult casualHours(const JournalRunContext& c, ui::Prompt&, ui::Progress& g) { return PostCasualHoursAllocation(c, g); }
JournalResult leaveTaken(const JournalRunContext& c, ui::Prompt&, ui::Progress& g) { return PostLeaveTakenJournals(c, g); }
JournalResult leaveValue(const JournalRunContext& c, ui::Prompt&, ui::Progress& g) { return PostLeaveTakenValueJournal(c, g); }
JournalResult leaveAccrual(const JournalRunContext& c, ui::Prompt&, ui::Progress& g) { return PostLeaveAccrualJournal(c, g); }
JournalResult leaveBalance(const JournalRunContext& c, ui::Prompt&, ui::Progress& g) { return PostLeaveEntitlementJournal(c, g); }
JournalResult leaveProvision(const JournalRunContext& c, ui::Prompt& p, ui::Progress& g)
{
    return PostLeaveBalanceProvision(c, p, g);
}
JournalResult bonusAccrual(const JournalRunContext& c, ui::Prompt& p, ui::Progress& g)
{
    return PostBonusAccrualJournal(c, p, g, dj("CATEGORY_CODE"));
}

// The grade accruals leave their lines in the user's journal lines; the
// dialog shows those like any other journal's.
template <AccrualKind Kind, AccrualMode Mode>
JournalResult gradeAccrual(const JournalRunContext& c, ui::Prompt& p, ui::Progress& g)
{
    RunGradeAccrual(c, Kind, Mode, p, g);
    return ReadJournal(*c.db, c.userId());
}

const std::vector<ReportType>& reportTypes(Variants::ReportTypes kind)
{
    static const std::vector<ReportType> none;
    static const std::vector<ReportType> gel{{"PY50 - PAY RUN", payRun},
                                             {"PY52 - CASUAL LABOUR RUN", casualPay},
                                             {"PY53 - ALL LEAVE TAKEN", leaveTaken},
                                             {"JE16 - ANNUAL LEAVE BALANCE", leaveBalance},
                                             {"PY68 - Accrual OT/Shift Allowance", timeClock}};
    static const std::vector<ReportType> qzw{{"PY50(A) Main Run Report", payPeriod},
                                             {"PY50(B) All Other Leave takern ( in $)", leaveValue},
                                             {"PY51(A) Mgmt Productive Hours", categoryPayDays},
                                             {"PY51(B) R&F Productive and OT Hours", regularHours},
                                             {"PY51(B) R&F Computed and OT Hours", leaveHours},
                                             {"PY52 Accrual OT", overtimeTypes},
                                             {"PY53 Annual leave Earned/Taken", leaveAccrual}};
    static const std::vector<ReportType> jex{{"PY50(A) Main Run Report", payPeriod},
                                             {"PY50(B) All Other Leave takern ( in $)", groupLeaveTaken},
                                             {"PY51(A) Productive Hours", groupRegularHours},
                                             {"PY51(B) OT Hours", groupOvertime},
                                             {"PY53 Annual leave Earned/Taken", groupLeaveAccrual},
                                             {"PY53(B) Management AL Hour", groupAnnualLeave}};
    static const std::vector<ReportType> provisions{{"Main Run Report", payPeriod},
                                                    {"Accrued Bonus Report", bonusAccrual},
                                                    {"Accrued Leave Report", leaveProvision}};
    static const std::vector<ReportType> grade{
        {"Main Run Report", payPeriod},
        {"Provisional Annual Leave", gradeAccrual<AccrualKind::AnnualLeave, AccrualMode::Normal>},
        {"Provisional Annual Leave (Reversing)", gradeAccrual<AccrualKind::AnnualLeave, AccrualMode::Reversing>},
        {"Provisional AWS and Bonus", gradeAccrual<AccrualKind::AwsAndBonus, AccrualMode::Normal>},
        {"Provisional AWS and Bonus (Reversing)", gradeAccrual<AccrualKind::AwsAndBonus, AccrualMode::Reversing>}};
    static const std::vector<ReportType> casual{{"JN - Amt$", payPeriod}, {"JN - Hours ", casualHours}};
    switch (kind) {
    case Variants::ReportTypes::Gel: return gel;
    case Variants::ReportTypes::CasualHours: return casual;
    case Variants::ReportTypes::GradeAccruals: return grade;
    case Variants::ReportTypes::Qzw: return qzw;
    case Variants::ReportTypes::Jex: return jex;
    case Variants::ReportTypes::Provisions: return provisions;
    case Variants::ReportTypes::Standard: break;
    }
    return none;
}

bool approvedClaimsRowSet(db::Database& db)
{
    const db::Value v = db::Query::scalar(
        db, dj("SELECT PARAMETER_VALUE FROM CUSTOM WHERE PARAMETER = :P ORDER BY RID DESC") + db.dialect().limit(1),
        {{dj("P"), dj("TESQIULO_CLAIM")}});
    return v.asString() == QLatin1String("T");
}

JournalResult runSelected(const JournalRunContext& ctx, ui::Prompt& prompt, ui::Progress& progress)
{
    if (ctx.variants.eventJournal != Variants::EventJournal::None)
        return PostEventJournal(ctx, progress, ctx.variants.eventJournal == Variants::EventJournal::OtTrans);
    if (ctx.variants.vesselCostJournal)
        return PostVesselCostJournal(ctx, progress);
    switch (ctx.variants.claimJournal) {
    case Variants::ClaimJournal::Project: return PostProjectClaimJournal(ctx, prompt);
    case Variants::ClaimJournal::Wbs: return PostWbsClaimJournal(ctx, prompt);
    case Variants::ClaimJournal::Transferred: return PostTransferredClaimJournal(ctx, prompt);
    case Variants::ClaimJournal::None: break;
    }
    if (ctx.variants.approvedClaimsJournal && approvedClaimsRowSet(*ctx.db))
        return PostApprovedClaimsJournal(ctx, prompt, progress);
    const std::vector<ReportType>& types = reportTypes(ctx.variants.reportTypes);
    if (types.empty())
        return RunPayPeriodJournal(ctx, prompt, progress);
    const int at = ctx.choices.reportType;
    if (at < 0 || at >= int(types.size()))
        throw Error(dj("Choose the report type of the journal."));
    if (!types[size_t(at)].run)
        throw Error(QString::fromLatin1(types[size_t(at)].text) + dj(": this journal is not made by this version of the program."));
    return types[size_t(at)].run(ctx, prompt, progress);
}

} // namespace

QStringList ReportTypesOf(const Variants& variants)
{
    QStringList out;
    for (const ReportType& t : reportTypes(variants.reportTypes))
        out << QString::fromLatin1(t.text);
    return out;
}

JournalResult RunDialogJournal(const JournalRunContext& ctx, ui::Prompt& prompt, ui::Progress& progress)
{
    if (!ctx.db)
        throw Error(dj("The journal has no company database."));
    JournalResult r = runSelected(ctx, prompt, progress);
    if (ctx.trialBalance()) {
        const QStringList messages = CheckClaimEmployerAmounts(ctx);
        if (!messages.isEmpty()) {
            db::Query log(*ctx.db, dj("INSERT INTO ERRORLOG (USERID, MSG) VALUES (:USERID, :MSG)"));
            for (const QString& m : messages) {
                log.bind(dj("USERID"), ctx.userId()).bind(dj("MSG"), m);
                log.exec();
            }
            r.errors << messages;
        }
    }
    return r;
}

} // namespace velto::journal
