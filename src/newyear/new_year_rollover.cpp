#include "newyear/new_year_rollover.h"

#include "common/audit/audit.h"
#include "common/session/stored_settings.h"
#include "common/values/date_routines.h"
#include "common/values/format.h"
#include "employee/cost_centre_allocation.h"
#include "employee/employee_store.h"
#include "employee/pay_group_calendar.h"
#include "leave/leave_year_setup.h"
#include "leave/leave_setup.h"
#include "newyear/cpf_rate_table.h"
#include "newyear/new_year_leave_reports.h"
#include "newyear/customer_variants.h"
#include "newyear/tables.h"
#include "newyear/year_reference_rows.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "platform/report/report.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/new_year_copy.h"

#include <QDateTime>
#include <QSet>

namespace velto::newyear {

namespace {

constexpr const char* kStepTable = "NEWYEAR_STEP";

// The progress the steps' own routines see: it shows their texts and
// never stops them half way; the roll-over stops only between steps.
class InnerProgress : public ui::Progress {
public:
    explicit InnerProgress(ui::Progress& outer) : outer_(outer) {}
    void start(int, const QString& text) override { outer_.setText(text); }
    bool step() override { return true; }
    void setText(const QString& text) override { outer_.setText(text); }
    void end() override {}

private:
    ui::Progress& outer_;
};

qint64 count(db::Database& db, const QString& sql, const QList<std::pair<QString, db::Value>>& binds)
{
    db::Query q(db, sql);
    for (const auto& [name, value] : binds)
        q.bind(name, value);
    q.open();
    return q.eof() ? 0 : q.value(0).asInt();
}

QString yearText(int year) { return QString::number(year); }

// The user left the leave-year window without proceeding: the roll-over
// ends before its first step. Not an error: nothing failed.
struct LeaveYearDeclined {};

// Every failure a routine listed instead of raising stops its step.
void raiseListed(const QStringList& failures)
{
    if (!failures.isEmpty())
        throw Error(failures.join(QLatin1Char('\n')));
}

} // namespace

const QStringList& CarryMethodTexts()
{
    static const QStringList texts{QStringLiteral("All (Balance Leave)"),
                                   QStringLiteral("One Year(Without B/F)"),
                                   QStringLiteral("Maximum Days C/F(Manual)"),
                                   QStringLiteral("Maximum Day C/F (Allocation)"),
                                   QStringLiteral("None"),
                                   QStringLiteral("Maximum Day C/F (By Percentage)"),
                                   QStringLiteral("Maximum Day C/F (Allocation By Service Year)"),
                                   QStringLiteral("Current year C/F with Accumulated B/F"),
                                   QStringLiteral("Balance C/F By Percentage")};
    return texts;
}

bool AcceptPreparedLeaveYear::confirm(NewYearLeaveYearRequest& request)
{
    request.values = request.service.validate(request.values, leave::LeaveYearSetupMode::NewYear);
    return true;
}

db::Database& NewYearContext::database() const
{
    if (!db)
        throw Error(QStringLiteral("The session has no company database."));
    return *db;
}

NewYearStepError::NewYearStepError(QString stepName, const QString& stepCaption, const QString& message)
    : Error(QStringLiteral("Initialize New Year stopped at the step \"") + stepCaption + QStringLiteral("\": ") + message
            + QStringLiteral("\nNothing of that step was kept; run Initialize New Year again to go on from it.")),
      step_(std::move(stepName))
{
}

QString NewYearSummaryText(const NewYearResult& r)
{
    QStringList lines;
    lines << QStringLiteral("Initialize New Year %1").arg(r.newYear);
    for (const NewYearStepResult& s : r.steps) {
        QString state;
        if (s.skipped)
            state = QStringLiteral("not chosen");
        else if (!s.done)
            state = QStringLiteral("not done");
        else
            state = QStringLiteral("%1 rows").arg(s.rows) + (s.earlier ? QStringLiteral(" (done before)") : QString());
        lines << s.caption + QStringLiteral(" : ") + state;
    }
    if (r.leaveYearDeclined)
        lines << QStringLiteral("The new leave year was not initialised; run Initialize New Year again to go on.");
    else if (r.cancelled)
        lines << QStringLiteral("Stopped by the user; run Initialize New Year again to go on.");
    return lines.join(QLatin1Char('\n'));
}

NewYearRollover::NewYearRollover(const NewYearContext& ctx, ui::Prompt& prompt, ui::Progress& progress,
                                 NewYearReportOutput* output)
    : ctx_(ctx), prompt_(prompt), progress_(progress), output_(output)
{
    db::Database& db = database();
    registerTables();
    if (!db.tableExists(QLatin1String(kStepTable)))
        db.createTable(db::Catalogue::instance().get(QLatin1String(kStepTable)));
    // The leave year of the session period, found as the leave set-up
    // lookup finds it (no scheme).
    db::Table leaveSet(db, QStringLiteral("LEAVESET"));
    leaveSet.setIndex(QStringLiteral("PERIOD"));
    currentLeavePeriod_ =
        common::FindLeaveSetup(db, leaveSet, ctx_.period.editPeriod, QString(), ctx_.anniversaryMode, prompt_).trimmed();
    if (!currentLeavePeriod_.isEmpty() && !leaveSet.eof())
        currentLeaveEnd_ = leaveSet.date(QStringLiteral("END_DATE"));
    buildSteps();
}

NewYearRollover::~NewYearRollover() = default;

QString NewYearRollover::newLeavePeriod() const
{
    if (currentLeavePeriod_.isEmpty())
        return QString();
    return QString::number(currentLeavePeriod_.left(4).toInt() + 1);
}

QDate NewYearRollover::asAtDate() const
{
    if (currentLeaveEnd_.isValid())
        return currentLeaveEnd_;
    return QDate(ctx_.sessionYear().toInt(), 12, 31);
}

bool NewYearRollover::parametersExist() const
{
    return count(database(), QStringLiteral("SELECT COUNT(*) FROM PAYPARA1 WHERE [YEAR] = :Y"),
                 {{QStringLiteral("Y"), yearText(newYear())}})
           > 0;
}

NewYearOptions NewYearRollover::defaultOptions() const
{
    NewYearOptions o;
    // Parameters of the new year mean an earlier roll-over; its cost-centre
    // allocations stay unless an unfinished attempt still has to make them.
    const bool resuming = count(database(), QStringLiteral("SELECT COUNT(*) FROM NEWYEAR_STEP WHERE [YEAR] = :Y"),
                                {{QStringLiteral("Y"), yearText(newYear())}})
                          > 0;
    if (parametersExist() && !resuming)
        o.initialiseCostCentres = false;
    if (Variants::of(ctx_.customer).leaveEncashment)
        o.carryMethod = 5;
    return o;
}

bool NewYearRollover::stepDone(const QString& name) const
{
    return count(database(), QStringLiteral("SELECT COUNT(*) FROM NEWYEAR_STEP WHERE [YEAR] = :Y AND STEP = :S"),
                 {{QStringLiteral("Y"), yearText(newYear())}, {QStringLiteral("S"), name}})
           > 0;
}

bool NewYearRollover::completedBefore() const
{
    return !steps_.empty() && stepDone(steps_.back().name);
}

void NewYearRollover::markDone(const QString& name, int rows)
{
    db::Query::run(database(),
                   QStringLiteral("INSERT INTO NEWYEAR_STEP ([YEAR], STEP, STEP_ROWS, USERID, DONE_AT) VALUES (:Y, :S, :R, :U, :T)"),
                   {{QStringLiteral("Y"), yearText(newYear())},
                    {QStringLiteral("S"), name},
                    {QStringLiteral("R"), rows},
                    {QStringLiteral("U"), ctx_.user.userId.left(8)},
                    {QStringLiteral("T"), QDateTime::currentDateTime()}});
}

bool NewYearRollover::holidaysKnownForNewYear(const NewYearOptions& options) const
{
    const int y = newYear();
    if (count(database(), QStringLiteral("SELECT COUNT(*) FROM PUBLIC WHERE [DATE] >= :F AND [DATE] <= :L"),
              {{QStringLiteral("F"), QDate(y, 1, 1)}, {QStringLiteral("L"), QDate(y, 12, 31)}})
        > 0)
        return true;
    if (!options.initialiseHolidays || !Variants::of(ctx_.customer).singaporeHolidays)
        return false;
    for (const BuiltInHoliday& h : BuiltInHolidays())
        if (h.mode != QLatin1Char('D') && h.date.year() == y)
            return true;
    return false;
}

void NewYearRollover::buildSteps()
{
    const auto always = [](const NewYearOptions&) { return true; };
    const auto rowsOf = [](QString sql, bool dateRange) {
        return [sql = std::move(sql), dateRange](NewYearRollover& r) {
            const int y = r.newYear();
            if (dateRange)
                return int(count(r.database(), sql, {{QStringLiteral("F"), QDate(y, 1, 1)}, {QStringLiteral("L"), QDate(y, 12, 31)}}));
            return int(count(r.database(), sql, {{QStringLiteral("Y"), yearText(y)}}));
        };
    };

    steps_.push_back({QStringLiteral("PARAMETERS"), QStringLiteral("Company parameters"),
                      [](const NewYearOptions& o) { return o.initialiseParameters; },
                      [](StepRun& s) {
                          setup::InitialiseNewYearParameters(s.rollover.database(), s.rollover.context().sessionYear(), &s.progress);
                      },
                      [](NewYearRollover& r) {
                          int n = 0;
                          for (const char* t : {"PAYPARA1", "PPARA_OT", "PPARA_SF", "PPARA_RD", "PPARA_DR", "ALLOWNCE"})
                              n += int(count(r.database(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [YEAR] = :Y").arg(QLatin1String(t)),
                                             {{QStringLiteral("Y"), yearText(r.newYear())}}));
                          return n;
                      }});
    // The holidays come before the pay groups and the calendars: both
    // mark the new year's holidays in the days they generate.
    steps_.push_back({QStringLiteral("HOLIDAYS"), QStringLiteral("Public holidays"),
                      [](const NewYearOptions& o) { return o.initialiseHolidays; },
                      [this](StepRun&) { LoadPublicHolidays(database(), prompt_, ctx_.customer, true); },
                      rowsOf(QStringLiteral("SELECT COUNT(*) FROM PUBLIC WHERE [DATE] >= :F AND [DATE] <= :L"), true)});
    steps_.push_back({QStringLiteral("PAY_PERIODS"), QStringLiteral("Pay groups and periods"),
                      [](const NewYearOptions& o) { return o.initialiseParameters; },
                      [](StepRun& s) {
                          setup::InitialiseNewYearPeriods(s.rollover.database(), s.rollover.context().sessionYear(), &s.progress);
                      },
                      [](NewYearRollover& r) {
                          db::Database& db = r.database();
                          const int y = r.newYear();
                          return int(count(db, QStringLiteral("SELECT COUNT(*) FROM PGRP_HDR WHERE [YEAR] = :Y"), {{QStringLiteral("Y"), y}})
                                     + count(db, QStringLiteral("SELECT COUNT(*) FROM PGRP_TRX WHERE [YEAR] = :Y"), {{QStringLiteral("Y"), y}})
                                     + count(db, QStringLiteral("SELECT COUNT(*) FROM GRPDAY WHERE [YEAR] = :Y"),
                                             {{QStringLiteral("Y"), yearText(y)}}));
                      }});
    steps_.push_back({QStringLiteral("CALENDARS"), QStringLiteral("Employee calendars"),
                      [](const NewYearOptions& o) { return o.initialiseCalendars; },
                      [this](StepRun&) {
                          db::Database& db = database();
                          employee::EmployeeSession session;
                          session.userId = ctx_.user.userId;
                          session.loginPeriod = ctx_.period.editPeriod;
                          session.customer = ctx_.customer;
                          session.prompt = &prompt_;
                          session.applyHolidays =
                              db::Query::scalar(db, QStringLiteral("SELECT SATURDAY_FULL FROM PAYPARA1 WHERE [YEAR] = :Y"),
                                                {{QStringLiteral("Y"), yearText(newYear())}})
                                  .asString()
                              == QLatin1String("T");
                          session.calendarDisabled =
                              common::GetCustomSetting(db, QStringLiteral("TMS"), QStringLiteral("TMS_WORKGROUP")) == QLatin1String("Y");
                          employee::SetupPayGroupCalendar calendar(db);
                          employee::EmployeeStore store(db, session, &calendar);
                          raiseListed(store.generateNewYearCalendars(newYear()));
                      },
                      [](NewYearRollover& r) {
                          const int y = r.newYear();
                          return int(count(r.database(), QStringLiteral("SELECT COUNT(*) FROM EMP_OTH WHERE [YEAR] = :Y"),
                                           {{QStringLiteral("Y"), yearText(y)}})
                                     + count(r.database(), QStringLiteral("SELECT COUNT(*) FROM EMP_CLD WHERE [DATE] >= :F AND [DATE] <= :L"),
                                             {{QStringLiteral("F"), QDate(y, 1, 1)}, {QStringLiteral("L"), QDate(y, 12, 31)}}));
                      }});
    steps_.push_back({QStringLiteral("CPF_RATES"), QStringLiteral("CPF rates"),
                      [](const NewYearOptions& o) { return o.initialiseCpf; },
                      [this](StepRun&) {
                          // Years before the first built-in set load none; a
                          // later year without its own set stops here.
                          const QList<int> years = BuiltInCpfRateYears();
                          if (!years.isEmpty() && newYear() >= years.first())
                              LoadCpfRateTable(database(), newYear());
                      },
                      rowsOf(QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = :Y"), false)});
    steps_.push_back({QStringLiteral("LEVY_ROWS"), QStringLiteral("Levy rows"),
                      [this](const NewYearOptions& o) { return o.initialiseCpf && newYear() >= 2018; },
                      [this](StepRun&) { CopyLevyTable(database(), ctx_.sessionYear().toInt()); },
                      rowsOf(QStringLiteral("SELECT COUNT(*) FROM FW_LEVY WHERE [YEAR] = :Y"), false)});
    steps_.push_back({QStringLiteral("COST_CENTRES"), QStringLiteral("Cost centre allocation"),
                      [](const NewYearOptions& o) { return o.initialiseCostCentres; },
                      [this](StepRun& s) {
                          db::Database& db = database();
                          employee::CostCentreAllocation allocation(db, ctx_.user.userId, ctx_.customer,
                                                                    employee::CostAllocationSettings::read(db, ctx_.customer));
                          raiseListed(allocation.initialiseCostCentres(ctx_.sessionYear().toInt(), s.progress));
                      },
                      [](NewYearRollover& r) {
                          const QString y = yearText(r.newYear());
                          return int(count(r.database(), QStringLiteral("SELECT COUNT(*) FROM COSTCTR WHERE PERIOD >= :F AND PERIOD <= :L"),
                                           {{QStringLiteral("F"), y + QStringLiteral("01")}, {QStringLiteral("L"), y + QStringLiteral("12")}}));
                      }});
    steps_.push_back({QStringLiteral("LEAVE_YEAR"), QStringLiteral("Leave year"), always,
                      [this](StepRun& s) {
                          copyLeaveYear();
                          initialiseLeaveYear(s.options);
                      },
                      [](NewYearRollover& r) {
                          db::Database& db = r.database();
                          const QString p = r.newLeavePeriod();
                          return int(count(db, QStringLiteral("SELECT COUNT(*) FROM LEAVESET WHERE PERIOD = :Y"), {{QStringLiteral("Y"), p}})
                                     + count(db, QStringLiteral("SELECT COUNT(*) FROM EMPENT WHERE FIN_PERIOD = :Y"), {{QStringLiteral("Y"), p}})
                                     + count(db, QStringLiteral("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = :Y"),
                                             {{QStringLiteral("Y"), QStringLiteral("_") + r.context().sessionYear()}}));
                      }});
    steps_.push_back({QStringLiteral("REPORTS"), QStringLiteral("Year-end leave reports"), always,
                      [this](StepRun&) {
                          printCarryForwardReport();
                          printPendingLeaveReport();
                      },
                      [](NewYearRollover& r) {
                          return int(count(r.database(), QStringLiteral("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = :Y"),
                                           {{QStringLiteral("Y"), QStringLiteral("_") + r.context().sessionYear()}}));
                      }});
}

void NewYearRollover::copyLeaveYear()
{
    db::Database& db = database();
    const QString current = currentLeavePeriod_;
    const QString next = newLeavePeriod();
    // The columns copied as they are: all but the key and the dates.
    static const QSet<QString> own{QStringLiteral("ID"), QStringLiteral("START_DATE"), QStringLiteral("END_DATE"),
                                   QStringLiteral("PERIOD")};
    QStringList columns;
    for (const db::ColumnInfo& c : db.columnInfo(QStringLiteral("LEAVESET")))
        if (!own.contains(c.name.toUpper()))
            columns << c.name.toUpper();

    struct Source {
        QDate start;
        QList<db::Value> values;
        QString scheme;
    };
    QList<Source> sources;
    {
        db::Query q(db, QStringLiteral("SELECT * FROM LEAVESET WHERE PERIOD = :P ORDER BY PERIOD, RID"));
        q.bind(QStringLiteral("P"), current);
        for (q.open(); !q.eof(); q.next()) {
            Source s;
            s.start = q.date(QStringLiteral("START_DATE"));
            s.scheme = q.text(QStringLiteral("SCHEME"));
            for (const QString& c : columns)
                s.values << q.value(c);
            sources << s;
        }
    }
    const db::Dialect& d = db.dialect();
    QStringList sets, names, places;
    for (int i = 0; i < columns.size(); ++i) {
        sets << d.quote(columns[i]) + QStringLiteral(" = :C%1").arg(i);
        names << d.quote(columns[i]);
        places << QStringLiteral(":C%1").arg(i);
    }
    for (const Source& s : sources) {
        // The new year's row: by scheme in anniversary mode, else the
        // first row of the period. A row there keeps its dates.
        QString find = QStringLiteral("SELECT RID FROM LEAVESET WHERE PERIOD = :P");
        QList<std::pair<QString, db::Value>> binds{{QStringLiteral("P"), next}};
        if (ctx_.anniversaryMode) {
            find += QStringLiteral(" AND SCHEME = :S");
            binds.append({QStringLiteral("S"), s.scheme});
        }
        find += QStringLiteral(" ORDER BY SCHEME, RID") + d.limit(1);
        db::Query f(db, find);
        for (const auto& [name, value] : binds)
            f.bind(name, value);
        f.open();
        const db::Value rid = f.eof() ? db::Value() : f.value(0);
        f.close();
        if (!rid.isNull()) {
            db::Query u(db, QStringLiteral("UPDATE LEAVESET SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE RID = :RID"));
            for (int i = 0; i < columns.size(); ++i)
                u.bind(QStringLiteral("C%1").arg(i), s.values[i]);
            u.bind(QStringLiteral("RID"), rid);
            u.exec();
            continue;
        }
        const QDate start = common::AddYearsClamped(1, s.start);
        const QDate end = common::MonthEndDate(start.addDays(338));
        db::Query ins(db, QStringLiteral("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE") + (names.isEmpty() ? QString() : QStringLiteral(", "))
                              + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (:P, :SD, :ED")
                              + (places.isEmpty() ? QString() : QStringLiteral(", ")) + places.join(QStringLiteral(", "))
                              + QStringLiteral(")"));
        ins.bind(QStringLiteral("P"), next).bind(QStringLiteral("SD"), start).bind(QStringLiteral("ED"), end);
        for (int i = 0; i < columns.size(); ++i)
            ins.bind(QStringLiteral("C%1").arg(i), s.values[i]);
        ins.exec();
    }
}

leave::LeaveContext NewYearRollover::leaveContext() const
{
    leave::LeaveRights rights;
    rights.write = ctx_.leaveSetupWrite;
    leave::LeaveContext lc = leave::LeaveContext::make(database(), ctx_.user, ctx_.period, ctx_.customer, rights);
    lc.maintenanceUserId = ctx_.maintenanceUserId;
    return lc;
}

leave::LeaveYearCarryOptions NewYearRollover::carryOptions(const NewYearOptions& o) const
{
    leave::LeaveYearCarryOptions carry;
    carry.carryMethod = o.carryMethod;
    carry.roundCarry = o.roundCarry;
    carry.maximumCarry = o.maximumCarry.left(6);
    carry.carryExcludesAdjustment = o.carryExcludesAdjustment;
    carry.convertForfeitToLieu = o.convertForfeitToLieu;
    carry.lieuCode = o.lieuCode.left(8);
    carry.graceMonths = o.graceMonths;
    carry.initializeEntitlement = o.initialiseEntitlement;
    return carry;
}

void NewYearRollover::confirmLeaveYear(const NewYearOptions& o)
{
    confirmedLeaveYear_.reset();
    db::Database& db = database();
    leave::LeaveYearSetupService setup(leaveContext(), ctx_.employeeConditions);
    // The coming year's row as the copy makes it, read inside a transaction
    // that is then rolled back: the user looks at it with no transaction
    // open, so nobody else waits on the company meanwhile.
    leave::LeaveYearSetup values;
    std::optional<leave::LeaveYearKey> original;
    {
        db::Transaction preview(db);
        copyLeaveYear();
        values = setup.prepareNewYear(newLeavePeriod());
        if (setup.find({values.period, values.scheme}))
            original = leave::LeaveYearKey{values.period, values.scheme};
    }
    const leave::LeaveYearKey preparedKey{values.period, values.scheme};
    InnerProgress inner(progress_);
    NewYearLeaveYearRequest request{setup, values, original, carryOptions(o), prompt_, inner};
    AcceptPreparedLeaveYear accept;
    NewYearLeaveYearConfirmation& confirmation = confirmation_ ? *confirmation_ : accept;
    if (!confirmation.confirm(request))
        throw LeaveYearDeclined();
    confirmedLeaveYear_ = ConfirmedLeaveYear{request.values, preparedKey};
}

void NewYearRollover::initialiseLeaveYear(const NewYearOptions& o)
{
    leave::LeaveYearSetupService setup(leaveContext(), ctx_.employeeConditions);
    // Saved in new-year mode: the row the user confirmed over the copy, its
    // audit lines, then the initialisation with the carry-forward.
    const leave::LeaveYearSetup prepared = setup.prepareNewYear(newLeavePeriod());
    const leave::LeaveYearKey key = confirmedLeaveYear_ ? confirmedLeaveYear_->preparedKey
                                                        : leave::LeaveYearKey{prepared.period, prepared.scheme};
    std::optional<leave::LeaveYearKey> original;
    if (setup.find(key))
        original = key;
    const leave::LeaveYearSetup values = confirmedLeaveYear_ ? confirmedLeaveYear_->values : prepared;
    InnerProgress inner(progress_);
    try {
        setup.save(values, original, leave::LeaveYearSetupMode::NewYear, carryOptions(o), prompt_, inner);
    } catch (const ui::UnexpectedPrompt&) {
        throw;
    } catch (const Error& e) {
        throw Error(QStringLiteral("The new leave year was not initialised. ") + e.message());
    }
}

NewYearResult NewYearRollover::run(const NewYearOptions& options)
{
    db::Database& db = database();
    NewYearResult result;
    result.newYear = newYear();
    result.newLeavePeriod = newLeavePeriod();
    if (currentLeavePeriod_.isEmpty())
        throw InputError(QStringLiteral("No leave year covers the period ") + ctx_.period.editPeriod
                         + QStringLiteral(". Please set up the leave year in Leave Administration first."));
    if (completedBefore())
        throw InputError(QStringLiteral("The company has been initialised for the year %1 already.").arg(newYear()));
    if (!options.initialiseParameters && !parametersExist())
        throw InputError(QStringLiteral("Please check Initialize Pay Group,Allowance,Shift,Overtime setting!"));

    const QDate asAt = asAtDate();
    if (!PendingLeaveApplications(db, ctx_.user.userId, ctx_.employeeConditions, asAt).isEmpty()) {
        const QString question = QStringLiteral("There are pending leave(s) not yet approved as at %1 ,Do you wish to "
                                                "proceed with the Initialisation of New Year?")
                                     .arg(common::formatDate(QStringLiteral("dd/mmm/yyyy"), asAt));
        if (prompt_.ask(question, {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Warning) != ui::Button::Yes)
            return result;
    }
    if (!holidaysKnownForNewYear(options)) {
        const QString question = QStringLiteral("No public holidays are held for the year %1. Do you wish to proceed "
                                                "with the Initialisation of New Year?")
                                     .arg(newYear());
        if (prompt_.ask(question, {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Warning) != ui::Button::Yes)
            return result;
    }

    {
        common::AuditTables audit(db);
        common::AppendAuditDet(audit.TableAuditHD, ctx_.user, ctx_.period,
                               QStringLiteral("Initialise New Year Period :") + ctx_.period.editPeriod, QString());
    }
    if (options.carryMethod == 2) {
        const auto max = Money::parse(options.maximumCarry.trimmed());
        if (max && *max > Money::fromUnits(180))
            throw InputError(QStringLiteral("Exceed Max Days !"));
    }
    if (!ctx_.leaveSetupWrite)
        throw InputError(QLatin1String(leave::NewYearRightsMessage));

    result.started = true;
    // The user confirms the coming leave year before any step writes: left
    // without proceeding, nothing of the year is written and the next
    // attempt asks again. The confirmed values wait for the leave-year step.
    confirmedLeaveYear_.reset();
    if (!stepDone(QStringLiteral("LEAVE_YEAR"))) {
        try {
            confirmLeaveYear(options);
        } catch (const LeaveYearDeclined&) {
            result.cancelled = result.leaveYearDeclined = true;
            for (const Step& step : steps_) {
                NewYearStepResult r;
                r.name = step.name;
                r.caption = step.caption;
                r.done = r.earlier = stepDone(step.name);
                if (r.done)
                    r.rows = step.rows(*this);
                result.steps << r;
            }
            // The applications still waiting are shown all the same.
            printPendingLeaveReport();
            return result;
        }
    }
    InnerProgress inner(progress_);
    ui::ProgressScope scope(progress_, int(steps_.size()), QStringLiteral("Initialize New Year"));
    for (Step& step : steps_) {
        NewYearStepResult r;
        r.name = step.name;
        r.caption = step.caption;
        if (!progress_.step()) {
            result.cancelled = true;
            result.steps << r;
            continue;
        }
        if (result.cancelled) {
            result.steps << r;
            continue;
        }
        progress_.setText(step.caption);
        if (stepDone(step.name)) {
            r.done = r.earlier = true;
            r.rows = step.rows(*this);
            result.steps << r;
            continue;
        }
        if (!step.applies(options)) {
            r.skipped = true;
            result.steps << r;
            continue;
        }
        StepRun run{*this, options, inner};
        try {
            if (step.name == QLatin1String("REPORTS")) {
                // The reports write nothing; their preview is not held
                // inside a transaction.
                step.run(run);
                db::Transaction t(db);
                r.rows = step.rows(*this);
                markDone(step.name, r.rows);
                t.commit();
            } else {
                db::Transaction t(db);
                step.run(run);
                r.rows = step.rows(*this);
                markDone(step.name, r.rows);
                t.commit();
            }
        } catch (const ui::UnexpectedPrompt&) {
            throw;
        } catch (const NewYearStepError&) {
            throw;
        } catch (const Error& e) {
            throw NewYearStepError(step.name, step.caption, e.message());
        } catch (const std::exception& e) {
            throw NewYearStepError(step.name, step.caption, QString::fromUtf8(e.what()));
        }
        r.done = true;
        result.steps << r;
        if (step.name == QLatin1String("LEAVE_YEAR"))
            prompt_.info(QStringLiteral("COMPLETED PROCESS !"));
    }
    result.completed = !result.cancelled;
    return result;
}

void NewYearRollover::printCarryForwardReport(bool previewOnly)
{
    if (!output_)
        return;
    const report::PreparedReport r = CarryForwardReport(database(), ctx_.sessionYear(), currentLeavePeriod_,
                                                        newLeavePeriod(), ctx_.period.companyName, ctx_.customer);
    if (previewOnly) {
        output_->show(r, QString());
        return;
    }
    if (r.rows.isEmpty())
        return;
    output_->show(r, CarryForwardArchiveName(newLeavePeriod()));
}

bool NewYearRollover::printPendingLeaveReport()
{
    const QDate asAt = asAtDate();
    const QList<PendingLeave> rows = PendingLeaveApplications(database(), ctx_.user.userId, ctx_.employeeConditions, asAt);
    if (rows.isEmpty())
        return false;
    if (output_)
        output_->show(PendingLeaveReport(rows, ctx_.sessionYear(), PendingLeaveWindowStart(asAt)),
                      PendingLeaveArchiveName(newLeavePeriod()));
    return true;
}

} // namespace velto::newyear
