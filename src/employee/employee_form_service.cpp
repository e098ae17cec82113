/*
 * Loads, checks and saves employee records for the employee form, with the lists, bank and MVC
 * runs and defaults that go with it. The free functions at the top decide list membership, format
 * lengths of service and choose the fields a copied record takes over. The service methods share
 * the database, the logon context and a cache of pay group year windows; storeSession() reads the
 * year's settings for the EmployeeStore that does the writing. saveEmployee() does its checks and
 * the duplicate question before writing, then registers its steps in a table that
 * SaveEmployeePages works through, and ends with the password, supervisor, self-service and claim
 * follow-ups. Their order matters, since later steps read back what earlier ones stored.
 */
#include "employee/employee_form_service.h"
#include "employee/customer_variants.h"

#include "common/session/secret_seal.h"
#include "common/audit/audit.h"
#include "common/session/menu_access.h"
#include "common/sql/query_condition.h"
#include "common/values/service_length.h"
#include "common/session/stored_settings.h"
#include "employee/approval_settings.h"
#include "employee/employee_lists.h"
#include "employee/employee_page_data.h"
#include "employee/identity_check.h"
#include "employee/employee_store.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"
#include "platform/ui/scripted_prompt.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace velto::employee {

namespace {

// The codes whose write right lets the user save the employee record.
const QStringList& saveRightCodes()
{
    // One write right out of this list is enough: checkSaveRight() stops at the first code that
    // passes and refuses when none does.
    static const QStringList codes{"Employee1",      "EmployeeOtherDetail1", "EmployeeBankDetails1", "EmployeeConfirmTerm1",
                                   "CareerProgress2", "EmpsContact1",        "SpouseInfor1"};
    return codes;
}

// Years to two decimals split into whole years and the months of the
// fraction, as the service panels show them.
QString splitYears(Money years)
{
    // Two decimals, half away from zero, as the "0.00" display rounds.
    const qint64 hundredths = years.rounded(2).raw() / (Money::Scale / 100);
    // Worked example: 2.75 years gives 275 hundredths, so whole is 2, frac is 75, months is 75 *
    // 12 / 100 = 9 and the text is "2 year 9 month(s) ".
    const qint64 whole = hundredths / 100;   // towards zero, as the text before the point
    // The remainder carries the sign of the value, so it is made positive here; the sign comes
    // back through whole or through the minus below.
    const qint64 frac = std::llabs(hundredths % 100);
    const int months = int(std::lround(double(frac) * 12.0 / 100.0));
    if (whole != 0)
        return QStringLiteral("%1 year %2 month(s) ").arg(whole).arg(months);
    // With no whole year the sign would be lost, so it is put back by hand: -0.50 gives "-6
    // month(s) ". A value that rounds to no months, such as -0.04, gets no minus.
    const bool negative = hundredths < 1 && months != 0;
    return (negative ? QStringLiteral("-") : QString()) + QString::number(months) + QStringLiteral(" month(s) ");
}

// One transaction around the work: all of it is stored or none.
void runInTransaction(db::Database& db, const std::function<void()>& work)
{
    // An exception from work() skips the commit, and leaving the scope then ends the transaction
    // without storing anything.
    db::Transaction tx(db);
    work();
    tx.commit();
}

} // namespace

// Decides whether an employee belongs in the login year's list. Missing information keeps him:
// without a window, or without the date a test needs, that test cannot exclude him.
bool KeptByYearFilter(const ListedEmployee& e, const std::optional<PayGroupYearWindow>& window, int loginMonth)
{
    if (!window)
        return true;
    // A weekly year has its own first and last day, so both ends are tested. For a window of 1
    // January to 29 December 2024, a last payment on 20 December 2023 or a hire on 30 December
    // 2024 drops the employee; dates on the boundaries stay.
    if (window->weekly) {
        if (e.lastPayment.isValid() && window->start.isValid() && e.lastPayment < window->start)
            return false;
        if (e.hired.isValid() && window->end.isValid() && e.hired > window->end)
            return false;
        return true;
    }
    if (!e.lastPayment.isValid() || !window->start.isValid())
        return true;
    // Early in the year last year's December leavers still need their
    // final pay and statements.
    const QDate cut = loginMonth <= 2 ? window->start.addDays(-60) : window->start;
    // For a year starting 1 January 2024, a login in January or February moves the cut to 2
    // November 2023, so a last payment on 31 December 2023 is kept; from March on it is not.
    return e.lastPayment >= cut;
}

// Gives callers outside this file the same years and months wording that the age and service texts
// below use.
QString ServiceText(Money years) { return splitYears(years); }

// Age at the login period, counted in calendar months; the day of birth plays no part. An invalid
// date gives an empty text.
QString AgeText(QDate dob, const QString& loginPeriod)
{
    if (!dob.isValid())
        return {};
    // Both ends are turned into month numbers and the last month is counted in full. Born May
    // 1990, period 202403: 24291 - 23885 + 1 = 407 months.
    const int months = (loginPeriod.left(4).toInt() * 12 + loginPeriod.mid(4, 2).toInt())
                       - (dob.year() * 12 + dob.month()) + 1;
    // The multiplication comes before the division to keep the fraction: 407 months become 33.92
    // years to two decimals, shown as "33 year 11 month(s) ".
    return splitYears(Money::fromRaw(qint64(months) * Money::Scale / 12));
}

// Length of service from a start date to the login period. An invalid start gives an empty text
// rather than a zero length.
QString ServiceFromDate(QDate start, const QString& loginPeriod)
{
    if (!start.isValid())
        return {};
    return splitYears(common::ServiceYearsAtPeriod(loginPeriod, start));
}

// Tells which EMPLOYEE columns a copied record must not take over, chiefly what identifies or
// reaches one person: numbers, addresses, contacts and bank details. The test ignores case, and
// the SPOUSE_ prefix covers spouse columns that the list does not name.
bool CopyFieldSkips(const QString& column)
{
    static const QStringList skipped{
        "EMP_NO",        "SPOUSE_POSTAL",   "DOB",          "NEW_IC",          "E_PASS",           "FUND_AC_NO",
        "INCOME_TAX_AC_NO", "EMP_PASS_AC_NO", "PASSPORT_NO", "CONFIRM_ON_DATE", "CONFIRM_DUE_DATE", "PASSPORT_EXPIRE_DATE",
        "PASSPORT_ISSUE_DATE", "EMP_ALIAS", "ADDR1",        "ADDR2",           "ADDR3",            "SURNAME",
        "ADDRO1",        "ADDRO2",          "ADDRO3",       "OPOSTAL_CODE",    "TEL_NO",           "MOBILE_PHONE",
        "PAGER_NO",      "EMAIL_AC_NO",     "EMERGENCY_CONTACT", "EMG_ADDRESS1", "EMG_ADDRESS2",    "EMG_ADDRESS3",
        "EMG_ALIAS",     "EMG_ADDR21",      "EMG_ADDR22",   "EMG_ADDR23",      "EMG_POSTAL2",      "EMG_CONTACT_RELATION",
        "EMG_TEL",       "EMG_TEL2",        "EMG_ID",       "EMG_POSTAL",      "POSTAL_CODE",      "BANK_ID",
        "BANK_BRANCH_CODE", "BANK_AC_NO",   "REFERENCE_NO", "PARTICULARS"};
    const QString c = column.toUpper();
    return c.startsWith(QLatin1String("SPOUSE_")) || skipped.contains(c);
}

// Collects what a new record takes from an existing one. It walks the table's actual columns, so a
// column added to EMPLOYEE with a copied type is taken over unless CopyFieldSkips() names it.
EmployeeFields CopyFieldValues(db::Database& db, const db::Record& source)
{
    EmployeeFields out;
    for (const db::ColumnInfo& c : db.columnInfo(QStringLiteral("EMPLOYEE"))) {
        if (CopyFieldSkips(c.name))
            continue;
        // Text, whole and decimal numbers, amounts and time stamps are
        // copied; dates, flags, memos and pictures stay as the new record
        // has them.
        switch (c.type) {
        case 'C': case 'I': case 'Z': case 'N': case '$': case 'Y':
            out.insert(c.name, source.value(c.name));
            break;
        default:
            break;
        }
    }
    return out;
}

EmployeeFormService::EmployeeFormService(db::Database& db, const EmployeeFormContext& ctx)
    : db_(db), ctx_(ctx), hiddenWage_(db, ctx.hideWageQueryCondition)
{
}

EmployeeFormService::~EmployeeFormService() = default;

// Lists the employees for the login year in two passes: SQL narrows by user, cut date and the
// user's own filter, then KeptByYearFilter() applies each pay group's window, which the query does
// not know.
QList<ListedEmployee> EmployeeFormService::employeeList()
{
    common::SqlFilter f = common::SqlFilter::constant(BuildYearEmployeeSql());
    f.params.append({QStringLiteral("USERID"), ctx_.user.userId});
    f.params.append({QStringLiteral("CUTDATE"), YearListCutDate(ctx_.loginPeriod())});
    // The user's filter must be joined on before the order clause is added; text appended after
    // "order by" would not be a condition any more.
    f.append(ctx_.employeeFilter);
    f.appendText(QStringLiteral(" order by employee.emp_no"));
    db::Query q(db_);
    f.applyTo(q);
    QList<ListedEmployee> rows;
    for (q.open(); !q.eof(); q.next()) {
        ListedEmployee e{q.text(QStringLiteral("EMP_NO")), q.text(QStringLiteral("EMP_NAME")),
                         q.text(QStringLiteral("PAY_GROUP")), q.value(QStringLiteral("HIRED_DATE")).asDate(),
                         q.value(QStringLiteral("LAST_PAYMENT_DATE")).asDate()};
        // yearWindow() is asked for each row, but its cache means that a pay group costs one query
        // however many employees it has.
        if (KeptByYearFilter(e, yearWindow(e.payGroup), ctx_.loginMonth()))
            rows.push_back(e);
    }
    return rows;
}

// Finds where the login year begins for a pay group, and for weekly pay also where it ends. An
// empty result means the group has no set-up for the year, which KeptByYearFilter() treats as no
// restriction.
std::optional<PayGroupYearWindow> EmployeeFormService::yearWindow(const QString& payGroup)
{
    // The stored value may itself be empty, so the iterator is compared and not the value; a group
    // known to have no window is not looked up again. Set-up changed later is not seen by a
    // service that has already cached the group.
    const auto it = windows_.constFind(payGroup);
    if (it != windows_.constEnd())
        return *it;
    std::optional<PayGroupYearWindow> w;
    const int year = ctx_.loginYear().toInt();
    // The weekly window comes from the year header, as its year need not match the calendar
    // months.
    if (payGroup == QLatin1String("WEEKLY")) {
        db::Query q(db_, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_HDR WHERE PAY_GROUP = :G AND YEAR = :Y"));
        q.bind(QStringLiteral("G"), payGroup);
        q.bind(QStringLiteral("Y"), year);
        q.open();
        if (!q.eof())
            w = PayGroupYearWindow{true, q.value(QStringLiteral("START_DATE")).asDate(),
                                   q.value(QStringLiteral("END_DATE")).asDate()};
    } else {
        db::Query q(db_, QStringLiteral("SELECT START_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P"));
        q.bind(QStringLiteral("G"), payGroup);
        // Other groups start the year with their first period: login period 202403 looks up
        // "202401". The end date stays null, because the test for these groups does not use it.
        q.bind(QStringLiteral("P"), ctx_.loginYear() + QStringLiteral("01"));
        q.open();
        if (!q.eof())
            w = PayGroupYearWindow{false, q.value(QStringLiteral("START_DATE")).asDate(), QDate()};
    }
    windows_.insert(payGroup, w);
    return w;
}

// The dates of the login period for a pay group; two null dates when the period is not set up, so
// callers must test them for validity.
std::pair<QDate, QDate> EmployeeFormService::loginPeriodOf(const QString& payGroup)
{
    db::Query q(db_, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P"));
    q.bind(QStringLiteral("G"), payGroup);
    q.bind(QStringLiteral("P"), ctx_.loginPeriod());
    q.open();
    if (q.eof())
        return {};
    return {q.value(QStringLiteral("START_DATE")).asDate(), q.value(QStringLiteral("END_DATE")).asDate()};
}

// Answers without raising on a view-only user, for whom the menu rights are not even looked at.
// checkSaveRight() relies on this to try one code after another.
bool EmployeeFormService::hasRight(const QString& menuCode, const QString& mode) const
{
    if (ctx_.user.viewsOnly())
        return false;
    return common::CheckMenuAccess(db_, ctx_.user, false, QStringLiteral("Employee"), menuCode, mode);
}

void EmployeeFormService::checkSaveRight() const
{
    for (const QString& code : saveRightCodes())
        if (hasRight(code, QStringLiteral("W")))
            return;
    throw common::AccessDenied(QStringLiteral("Employee Write Access Denied!"));
}

// Refuses changes to the one employee number held in the user's access lock. An empty number
// passes, which is how saveEmployee() lets a new employee through.
void EmployeeFormService::checkNotAccessLocked(const QString& empNo) const
{
    if (!empNo.isEmpty() && empNo == ctx_.user.accessLock)
        throw common::AccessDenied(QStringLiteral("Modify Record is denied by access control !"));
}

// Returns whether the caller may go on with the change. A new record has no number and so nothing
// pending; otherwise the user chooses between overwriting the self-service changes and stopping.
bool EmployeeFormService::confirmPendingChanges(const QString& empNo, ui::Prompt& prompt)
{
    if (empNo.isEmpty())
        return true;
    try {
        if (!HasPendingSelfServiceChanges(db_, empNo))
            return true;
        const ui::Button answer =
            prompt.ask(QStringLiteral("There are information pending for approval.Select Yes to overwrite the pending "
                                      "information? No to cancel the current update."),
                       {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Question);
        // Any answer but Yes, including a closed question that yields the No default, leaves the
        // pending changes as they are.
        if (answer != ui::Button::Yes) {
            prompt.error(QStringLiteral("Please log on to the ZUV to approve the pending record."));
            return false;
        }
        OverwritePendingSelfServiceChanges(db_, empNo);
    } catch (const velto::Error& e) {
        prompt.error(QString::fromUtf8(e.what()));
    }
    return true;
}

// Passes the user's hide-wage mode and the employee's flag to the shared check, which also holds
// the query condition given in the constructor.
bool EmployeeFormService::wagesHidden(const QString& empNo, const QString& hideFlag)
{
    return hiddenWage_.WageHiddenFromUser(empNo, ctx_.user.userId, ctx_.user.hideWage, hideFlag);
}

void EmployeeFormService::rebuildBankAccounts(const QString& empNo)
{
    // The bank page's right guards every change of an employee's accounts.
    if (ctx_.user.viewsOnly())
        throw common::AccessDenied(QStringLiteral("Employee Write Access Denied!"));
    // The return value is not used, so a refusal can stop the rebuild only by an exception. It has
    // to come before the transaction, while nothing is changed.
    common::CheckMenuAccess(db_, ctx_.user, true, QStringLiteral("Employee"), QStringLiteral("EmployeeBankDetails1"),
                            QStringLiteral("W"));
    checkNotAccessLocked(empNo);
    EmployeeStore store(db_, storeSession());
    runInTransaction(db_, [&] {
        // The audit lines and the delete share the transaction, so the trail never records a
        // removal that was rolled back.
        common::AuditTables audit(db_);
        common::AppendAuditDet(audit.TableAuditHD, ctx_.user, ctx_.period, QStringLiteral("Update The Bank Account"),
                               empNo);
        db::Query rows(db_, QStringLiteral("SELECT BANK_CODE, BANK_ID, BANK_AC_NO FROM EMP_BNK WHERE EMP_CODE = :E "
                                           "ORDER BY BANK_CODE"));
        rows.bind(QStringLiteral("E"), empNo);
        // The old accounts are written to the audit before they are deleted; afterwards their
        // numbers could no longer be read from EMP_BNK.
        for (rows.open(); !rows.eof(); rows.next())
            common::AppendAuditDtl(audit.TableAuditDet, audit.TableAuditHD,
                                   QStringLiteral("*DELETE EMP_BNK ") + rows.text(QStringLiteral("BANK_CODE")),
                                   rows.text(QStringLiteral("BANK_ID")) + QLatin1Char(' ')
                                       + rows.text(QStringLiteral("BANK_AC_NO")),
                                   QString());
        rows.close();
        db::Query::run(db_, QStringLiteral("DELETE FROM EMP_BNK WHERE EMP_CODE = :E"), {{"E", empNo}});
        // Runs after the delete, so the master account is synchronised against an employee with no
        // account rows left.
        store.syncMasterBankAccount(empNo, false);
    });
}

// Synchronises the accounts of many employees, each in its own transaction. Stopping or failing
// part-way keeps those already done, and the result counts the ones finished.
int EmployeeFormService::synchroniseBankAccounts(const QStringList& empNos, ui::Progress& progress)
{
    EmployeeStore store(db_, storeSession());
    int done = 0;
    progress.start(int(empNos.size()), QStringLiteral("Global Update BANK ACCOUNT"));
    for (const QString& empNo : empNos) {
        if (!progress.step())
            break;
        runInTransaction(db_, [&] { store.syncMasterBankAccount(empNo, false); });
        ++done;
    }
    progress.end();
    return done;
}

// Recalculates the MVC of the listed employees, one transaction each, and returns the notices
// gathered on the way. Stopping through the progress window keeps what was already recalculated.
QStringList EmployeeFormService::globalMvcRecalculation(const QStringList& empNos, ui::Progress& progress)
{
    EmployeeStore store(db_, storeSession());
    db::Query employee(db_, QStringLiteral("SELECT TERMINATION_DATE FROM EMPLOYEE WHERE EMP_NO = :E"));
    const QDate oldLeavers(2013, 1, 1);
    QStringList notices;
    // Declared outside the loop so that one flag serves the whole run instead of starting afresh
    // with each employee.
    bool capShown = false;
    for (const QString& empNo : empNos) {
        employee.bind(QStringLiteral("E"), empNo);
        employee.open();
        const bool found = !employee.eof();
        const QDate left = found ? employee.date(QStringLiteral("TERMINATION_DATE")) : QDate();
        // The same query object is bound again for the next employee, so it is closed before any
        // path leaves this pass.
        employee.close();
        // Leavers before 1 January 2013 are passed over without a progress step; a leaver on that
        // very day is still processed, as is an employee with no termination date.
        if (left.isValid() && left < oldLeavers)
            continue;
        progress.start(100, QStringLiteral("Process Employee#") + empNo);
        if (!progress.step())
            break;
        if (!found)
            notices << QStringLiteral("unable to locate employee#") + empNo;
        runInTransaction(db_, [&] { notices << store.recalculateMvc(empNo, capShown); });
    }
    progress.end();
    return notices;
}

// Gathers the defaults for a new employee: customer settings, the year's retirement age and
// probation, and the formulas of pay group STD. Where a row is missing, the members keep the
// values they were constructed with.
NewEmployeeContext EmployeeFormService::newEmployeeContext(QDate today) const
{
    NewEmployeeContext n;
    n.userId = ctx_.user.userId;
    n.today = today;
    n.takeCustomer(ctx_.customer);
    {
        db::Query q(db_, QStringLiteral("SELECT RETIRE_AGE, PROBATION_PRD FROM PAYPARA1 WHERE YEAR = :Y"));
        q.bind(QStringLiteral("Y"), ctx_.loginYear());
        q.open();
        if (!q.eof()) {
            n.retireAge = q.value(QStringLiteral("RETIRE_AGE")).asDouble();
            n.probationPrd = q.value(QStringLiteral("PROBATION_PRD")).asDouble();
        }
    }
    db::Query g(db_, QStringLiteral("SELECT DAILR_RATE_FORMULA, NPL_FORMULA, OT_FORMULA, DAY_WORKPERWEEK, HOUR_WORKPERYEAR "
                                    "FROM PGRP_HDR WHERE PAY_GROUP = :G AND YEAR = :Y"));
    g.bind(QStringLiteral("G"), QStringLiteral("STD"));
    // The year is bound as a number for PGRP_HDR, while PAYPARA1 above takes it as text.
    g.bind(QStringLiteral("Y"), ctx_.loginYear().toInt());
    g.open();
    if (!g.eof())
        n.stdPayGroup = PayGroupDefaults{g.text(QStringLiteral("DAILR_RATE_FORMULA")), g.text(QStringLiteral("NPL_FORMULA")),
                                         g.text(QStringLiteral("OT_FORMULA")),
                                         g.value(QStringLiteral("DAY_WORKPERWEEK")).asDouble(),
                                         g.value(QStringLiteral("HOUR_WORKPERYEAR")).asDouble()};
    return n;
}

// Builds the session that an EmployeeStore works under. The settings are read afresh on each call,
// so a store sees them as they stood when it was created.
EmployeeSession EmployeeFormService::storeSession() const
{
    EmployeeSession s;
    s.userId = ctx_.user.userId;
    s.loginPeriod = ctx_.loginPeriod();
    s.customer = ctx_.customer;
    db::Query q(db_, QStringLiteral("SELECT MVC, NVCROUND, CODE9, NVCCAP, DEF_MVCP, SATURDAY_FULL FROM PAYPARA1 WHERE YEAR = :Y"));
    q.bind(QStringLiteral("Y"), ctx_.loginYear());
    q.open();
    if (!q.eof()) {
        s.mvc.scheme = q.text(QStringLiteral("MVC"));
        s.mvc.rounding = q.text(QStringLiteral("NVCROUND"));
        s.mvc.basis = q.text(QStringLiteral("CODE9"));
        s.mvc.cap = q.value(QStringLiteral("NVCCAP")).asMoney();
        s.mvc.defaultPercent = q.value(QStringLiteral("DEF_MVCP")).asMoney();
        s.applyHolidays = q.text(QStringLiteral("SATURDAY_FULL")) == QLatin1String("T");
    }
    // Set after the query because it depends on the basis just read: either "M" in CODE9 or the
    // customer's variant is enough.
    s.mvc.baseIsNewSalary = s.mvc.basis == QLatin1String("M") || Variants::of(ctx_.customer).mvcOnNewSalary;
    s.calendarDisabled =
        common::GetCustomSetting(db_, QStringLiteral("TMS"), QStringLiteral("TMS_WORKGROUP")) == QLatin1String("Y");
    return s;
}

bool EmployeeFormService::mayUnlockCodes() const
{
    // The empty test matters: without it a blank master user in the settings would match a user
    // whose own id is blank.
    return ctx_.enabledF9 || (!ctx_.masterUserId.isEmpty() && ctx_.user.userId == ctx_.masterUserId);
}

QString EmployeeFormService::datePattern() const
{
    const QString fallback = QStringLiteral("dd/MM/yyyy");
    // A company database may lack this column, and the select would then fail, so its presence is
    // checked first.
    if (!db_.columnExists(QStringLiteral("PAYPARA1"), QStringLiteral("G_DATEFORMAT")))
        return fallback;
    const QString stored = db::Query::scalar(db_, QStringLiteral("SELECT G_DATEFORMAT FROM PAYPARA1 WHERE YEAR = :Y"),
                                             {{QStringLiteral("Y"), ctx_.loginYear()}})
                               .asString()
                               .trimmed();
    // The stored format is written in another notation and is converted to Qt's; a blank one falls
    // back to day, month and year.
    return stored.isEmpty() ? fallback : common::QtDateFormatOf(stored);
}

// Names the employee column by which leave is grouped: "C" for category, "L" for leave scheme, and
// job grade for anything else, a blank setting included.
QString EmployeeFormService::leaveGroupingField() const
{
    const QString c = LatestLeaveGrouping(db_);
    if (c == QLatin1String("C"))
        return QStringLiteral("CATEGORY_CODE");
    if (c == QLatin1String("L"))
        return QStringLiteral("LEAVE_SCHEME");
    return QStringLiteral("JOB_GRADE_CODE");
}

namespace {

// The steps of a save as the ordered posting sees them: whether each has
// something to store, and storing it.
class EmployeeSaveStepTable : public PaySetupPages {
public:
    // Registers a step as two callbacks, run later by the posting. They may capture locals of
    // saveEmployee() by reference because the table lives no longer than that call. Registering a
    // step twice replaces the first.
    void on(PaySetupStep step, std::function<bool()> pending, std::function<void()> post)
    {
        steps_[step] = {std::move(pending), std::move(post)};
    }
    bool pending(PaySetupStep step) const override
    {
        // A step that was never registered counts as having nothing to store.
        const auto it = steps_.find(step);
        return it != steps_.end() && it->second.first();
    }
    // Posting an unregistered step throws std::out_of_range, so pending() has to be asked first.
    void post(PaySetupStep step) override { steps_.at(step).second(); }
    void cancel(PaySetupStep) override {}

private:
    std::map<PaySetupStep, std::pair<std::function<bool()>, std::function<void()>>> steps_;
};

} // namespace

// Saves a new or changed employee with his pages. Checks raise before anything is written; a
// refused duplicate NRIC returns with declined set. The result carries the employee number, which
// for a new employee is known only after the first step, and the leave values as stored.
EmployeeSaveResult EmployeeFormService::saveEmployee(const EmployeeSaveRequest& request, EmployeeSaveTargets& targets,
                                                     PayGroupCalendarSource* calendar, LeaveEntitlementService* leave,
                                                     ui::Prompt& prompt)
{
    const bool created = request.created;
    if (request.editing || created)
        checkSaveRight();
    checkNotAccessLocked(created ? QString() : request.empNo);
    // Checked here as well as where it is typed: a number may reach the
    // record without being typed (the duplicate check's entry, a copied
    // record).
    if (created || request.identityNumberEdited)
        CheckEmployeeIdentityNumber(request.record, request.identityCheckLetterOverridden);
    NewEmployee added = request.newEmployee;
    // The form stores nothing on a page change, so the mandatory fields
    // are always checked here, before anything is written.
    if (Variants::of(ctx_.customer).checksMandatoryFields) {
        const QDate until = request.periodEnd.isValid() ? request.periodEnd : QDate::currentDate();
        // A new employee has no career rows yet, so his salary is taken from the entry: an old
        // salary of 3000 with an increment of 200 is checked as 3200. For an existing one it is
        // read as of the period end, or today if none is given.
        CheckMandatoryFields(db_, created ? added.fields : request.record,
                             created ? added.oldSalary + added.incrementAmt : CareerSalaryOn(db_, request.empNo, until));
    }

    if (created)
        checkSalaryNotNegative(added.oldSalary, added.oldSalary + added.incrementAmt);
    if (created || request.changed.contains(QStringLiteral("SEX")) || request.changed.contains(QStringLiteral("DOB")))
        checkSexAndBirthDate(request.record);

    EmployeeSaveResult result;
    result.empNo = request.empNo;
    // Two employees may share a number (a re-hire under a new code), so the
    // user decides; he sees who has it.
    if (created || request.identityNumberEdited) {
        const QString ic = request.record.value(QStringLiteral("NEW_IC")).asString().trimmed();
        // An existing employee is left out of the search by his own number; otherwise he would be
        // reported as sharing with himself.
        const QList<IdentityMatch> shared =
            EmployeesSharingIdentity(db_, QStringLiteral("NRIC"), ic, created ? QString() : request.empNo);
        if (!shared.isEmpty()) {
            QStringList who;
            for (const IdentityMatch& m : shared)
                who << m.empNo.trimmed() + QLatin1Char(' ') + m.empName.trimmed();
            if (!prompt.confirm(QStringLiteral("NRIC/FIN %1 is already used by employee %2.\nSave this record with "
                                               "the same NRIC/FIN?")
                                    .arg(ic, who.join(QStringLiteral(", "))))) {
                // Returning here is clean for the database: the transaction is not open yet and no
                // step has run.
                result.declined = true;
                return result;
            }
        }
    }

    // A new employee is stored whole or not at all: a page that fails
    // half-way takes back his record and the pages stored before it.
    std::optional<db::Transaction> whole;
    // An existing employee gets no enclosing transaction here, so for him this method does not
    // take back steps stored before a failure.
    if (created)
        whole.emplace(db_);
    EmployeeStore store(db_, storeSession(), calendar);
    // A reference, not a copy: the Employee step fills in the new number, and the callbacks below,
    // which capture it by reference, then use that number.
    QString& empNo = result.empNo;
    const QString grouping = leaveGroupingField();
    std::optional<bool> leaveFlag;
    EmployeeSaveStepTable steps;

    steps.on(
        PaySetupStep::Employee, [&] { return created || request.recordEdited; },
        [&] {
            if (created) {
                store.create(added);
                empNo = added.fields.value(QStringLiteral("EMP_NO")).asString().trimmed();
            } else if (!request.changed.isEmpty()) {
                const QString notice = store.save(empNo, request.changed);
                // The record can be edited with no changed fields listed; then the store is left
                // alone but the target below is still called.
                if (!notice.isEmpty())
                    prompt.info(notice);
            }
            targets.store(PaySetupStep::Employee, empNo);
        });
    // These pages know themselves whether they were changed. The step is captured by value because
    // the loop variable is gone by the time the callbacks run.
    for (PaySetupStep s : {PaySetupStep::Employment, PaySetupStep::Misc, PaySetupStep::Career, PaySetupStep::MasterBank,
                           PaySetupStep::WeeklyPattern, PaySetupStep::BankRows, PaySetupStep::Allowances})
        steps.on(
            s, [&targets, s] { return targets.modified(s); }, [&targets, &empNo, s] { targets.store(s, empNo); });
    // Reads the database on each call, so it returns what is stored at that moment and not what
    // the form shows.
    auto storedText = [&](const char* column) { return StoredEmployeeText(db_, empNo, QLatin1String(column)); };
    steps.on(
        PaySetupStep::ServiceProrate, [&] { return !storedText("SERVICE_CODE").isEmpty(); },
        [&] { EnsureServiceProrateRow(db_, storedText("SERVICE_CODE")); });
    steps.on(
        PaySetupStep::LeaveEntitlement,
        [&] {
            if (!leave)
                return false;
            const EmployeeFields now = StoredEmployeeFields(db_, empNo);
            LeaveRecalcCase c;
            c.addedInForm = created;
            c.farludeDivisionP = Variants::of(ctx_.customer).recalculatesDivisionPLeave
                                 && now.value(QStringLiteral("DIVISION_CODE")).asString().trimmed() == QLatin1String("P");
            // The decision is kept for the post callback, which dereferences it, so pending must
            // have run first. What counts is whether a value is present: a contained false still
            // asks for a recalculation and is passed on as false.
            leaveFlag = leaveRecalcNeeded(request.leaveWatch, LeaveWatch::of(now, grouping), c);
            return leaveFlag.has_value();
        },
        [&] {
            // A company without its leave set-up yet (a new one) still keeps
            // its employees: the user is told why no entitlement was made.
            try {
                RecalculateLeaveEntitlement(*leave, Variants::of(ctx_.customer).leaveNotRecalculatedOnSave, ctx_.loginPeriod(), empNo, grouping,
                                            storedText("SEX"), *leaveFlag, prompt);
            } catch (const ui::UnexpectedPrompt&) {
                throw;
            } catch (const velto::Error& e) {
                prompt.warning(e.message());
            }
        });

    result.steps = SaveEmployeePages(steps, true);
    // Taken from the stored record after all steps, so it can serve as the comparison base for a
    // following save.
    result.leaveWatch = LeaveWatch::of(StoredEmployeeFields(db_, empNo), grouping);

    // The e-payslip program reads the password from the record: a blank
    // one is given out once, here.
    const bool complex = common::GetCustomSetting(db_, QStringLiteral("PAYROLL"), QStringLiteral("COMPLEXPASSWORD"))
                         == QLatin1String("YES");
    // An empty result means that no password was given out, and then there is nothing to copy for
    // the mail.
    if (!GiveEPayslipPassword(db_, empNo, complex, Variants::of(ctx_.customer).generatesPortalPassword, prompt, ctx_.passwordSeal.get())
             .isEmpty())
        CopyPayslipPasswordForMail(db_, empNo, ctx_.customer, ctx_.loginPeriod());
    // For a new employee just a set flag matters, as there is no earlier state to undo. For an
    // existing one any change counts, so clearing the flag is applied too.
    const bool supervisorChanged = request.created
        ? request.newEmployee.fields.value(QStringLiteral("IS_EPF_OLD")).asString().trimmed() == QLatin1String("T")
        : request.changed.contains(QStringLiteral("IS_EPF_OLD"));
    if (supervisorChanged)
        result.supervisor = ApplySupervisorFlag(db_, empNo, ctx_.period.companyCode);
    UpdateSelfServiceUser(db_, empNo, ctx_.period.companyCode, prompt);
    // The claim module's approval flows follow his supervisors or the
    // company's default approvers.
    SyncClaimApprovalFlows(db_, empNo, ctx_.customer, ctx_.period.companyCode);
    SyncOtGroupRows(db_, empNo, ctx_.customer, ctx_.loginPeriod());
    SyncClaimApproverUser(db_, empNo, ctx_.customer, ctx_.period.companyCode, prompt);
    // Committed after the follow-ups above, so a failure in any of them also takes back the new
    // employee.
    if (whole)
        whole->commit();
    // Comes after the commit, so a failure here cannot undo a new employee. It needs both a claim
    // service and the ENTITLEMENT setting "Y".
    if (claims_ && common::GetCustomSetting(db_, QStringLiteral("CLAIM"), QStringLiteral("ENTITLEMENT")) == QLatin1String("Y"))
        claims_->recalculateEmployee(empNo);
    return result;
}

// Writes one audit entry with the old and new status, and nothing when they are equal. The header
// is appended first because the detail line is written with reference to it.
void AuditTerminationStatusChange(db::Database& db, const EmployeeFormContext& ctx, const QString& empNo,
                                  const QString& before, const QString& after)
{
    if (before == after)
        return;
    common::AuditTables audit(db);
    common::AppendAuditDet(audit.TableAuditHD, ctx.user, ctx.period, QStringLiteral("UPDATE EMPLOYEE"), empNo);
    common::AppendAuditDtl(audit.TableAuditDet, audit.TableAuditHD, QStringLiteral("Change TERMINATION_STATUS"), before,
                           after);
}

} // namespace velto::employee
