#include "leave/leave_year_setup.h"

#include "common/audit/audit.h"
#include "common/values/date_routines.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/leave_entitlement_run_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

namespace velto::leave {

// ---- values and rules ----------------------------------------------------------

bool LeaveYearSetup::anniversaryMethod() const
{
    return prorateMethod == QLatin1String("A") || prorateMethod == QLatin1String("B")
        || prorateMethod == QLatin1String("Z");
}

QDate EndDateOfLeaveYear(QDate start)
{
    if (!start.isValid())
        return {};
    return common::MonthEndDate(QDate(start.year(), start.month(), 1).addDays(338));
}

QDate NormalisedStartDate(QDate start, const QString& prorateMethod)
{
    if (!start.isValid() || prorateMethod == QLatin1String("J"))
        return start;
    return QDate(start.year(), start.month(), 1);
}

bool IsValidCutOffDay(int day)
{
    return (day >= 0 && day < 32) || day == 50 || (day >= 95 && day <= 99);
}

QString AllocationKeyField(const QString& category)
{
    if (category == QLatin1String("C"))
        return QStringLiteral("CATEGORY_CODE");
    if (category == QLatin1String("L"))
        return QStringLiteral("LEAVE_SCHEME");
    return QStringLiteral("JOB_GRADE_CODE");
}

const QList<CodedChoice>& ProrateMethodChoices()
{
    static const QList<CodedChoice> list{
        {"M", "Service Month"},
        {"N", "Service Month - (Entitle in 1st month)"},
        {"F", "Full Entitlement"},
        {"D", "Calendar Day"},
        {"C", "Calendar Day - (Entitle in 1st month)"},
        {"E", "Calendar Day - Full"},
        {"V", "Service Year - Full"},
        {"Y", "Service Year"},
        {"J", "Service Year - Financial"},
        {"X", "Service Year - up to Last Financial Yrs"},
        {"S", "Service Year - (cut off July)"},
        {"A", "Anniversary  -Full"},
        {"B", "Anniversary  -1st Prorate & 2nd Full"},
        {"Z", "Anniversary  "},
        {"W", "Working Day - (Entitle in 1st month)"},
        {"U", "Service Month - OXVU"}};
    return list;
}

const QList<CodedChoice>& CurrentMethodChoices()
{
    static const QList<CodedChoice> list{
        {"P", "Prorate"},
        {"R", "Round"},
        {"A", "Round up (1.01 => 2.00)"},
        {"Q", "Quarterly"},
        {"K", "Half (>= 0.25 & <= 0.75)"},
        {"G", "Half ( < 0.5 := 0 or >= 0.5 := 1)  "},
        {"L", "Half ( < 0.5 := 0 or > 0.5 := 0.5)"},
        {"X", "Half ( > 0.5 := 1 or <= 0.5  := 0.5)"},
        {"Z", "Half ( >0.5 := 1 or < 0.5 := 0 or 0.5:=0.5)"},
        {"S", "Half  >0.5 := 1 or < 0.25 := 0 or (>=0.25 or <= 0.5 = 0.5)"},
        {"W", "Haf < 0.25 =0 or <= 0.74 = 0.75 or >= 0.75 = 1"},
        {"V", "0..0.24=0 or 0.25..0.74=0.5 or > 0.75=1"},
        {"H", "Half"},
        {"F", "Full"},
        {"N", "None"},
        {"C", "Round Down"}};
    return list;
}

const QList<CodedChoice>& CategoryChoices()
{
    static const QList<CodedChoice> list{{"C", "Category"}, {"J", "Job Grade "}, {"L", "Leave Scheme"}};
    return list;
}

const QList<CodedChoice>& AlternateChoices()
{
    static const QList<CodedChoice> list{{"Y", "Yes"}, {"N", "No"}};
    return list;
}

const QList<CodedChoice>& LeaveEntitlementChoices()
{
    static const QList<CodedChoice> list{{"A", "All"},
                                         {"C", "One Year(Without B/F)"},
                                         {"M", "Maximum Day C/F (Allocation)"},
                                         {"P", "Maximum Day C/F (By Percentage)"}};
    return list;
}

const QList<CodedChoice>& SickProrateChoices()
{
    static const QList<CodedChoice> list{{"Y", "Yes"}, {"N", "No"}, {"H", "Pro-rate Sick & Hospitalisation"}};
    return list;
}

const QList<CodedChoice>& LeaveAdjustmentChoices()
{
    static const QList<CodedChoice> list{{"T", "Yes"}, {"F", "No"}};
    return list;
}

const QList<CodedChoice>& PaternityExpiryChoices()
{
    static const QList<CodedChoice> list{{"G", "Global"}, {"I", "Individual"}};
    return list;
}

const QList<CodedChoice>& PaternityWeekChoices()
{
    static const QList<CodedChoice> list{{"2", "2 Weeks"}, {"4", "4 Weeks"}};
    return list;
}

const QList<CodedChoice>& InitRoundChoices()
{
    static const QList<CodedChoice> list{{"0", "Round "}, {"1", "Not Round"}};
    return list;
}

const QList<CodedChoice>& InitCarryForwardChoices()
{
    static const QList<CodedChoice> list{{"0", "All (Balance Leave)"},
                                         {"1", "One Year(Without B/F)"},
                                         {"2", "Maximum Days C/F(Manual)"},
                                         {"3", "Maximum Day C/F (Allocation)"},
                                         {"4", "None"},
                                         {"5", "Maximum Day C/F (By Percentage)"},
                                         {"6", "Maximum Day C/F (Allocation By Service Year)"}};
    return list;
}

void LeaveYearCarryOptions::applyTo(EntitlementRunOptions& options, const QString& newYear) const
{
    options.carryMethod = carryMethod;
    options.roundCarry = roundCarry;
    options.maximumCarry = maximumCarry.left(6);
    options.carryExcludesAdjustment = carryExcludesAdjustment;
    options.convertForfeitToLieu = convertForfeitToLieu;
    options.lieuCode = lieuCode.left(8);
    options.graceMonths = graceMonths;
    options.initializeEntitlement = initializeEntitlement;
    options.newYear = newYear;
}

// ---- the service -------------------------------------------------------------------

namespace {

// The audit lines of a LEAVESET row: the columns in the order the audit
// writes them, each with its label and its value (a column the window does
// not bind reads empty).
struct LysAuditField {
    const char* column;
    const char* label;
};

const LysAuditField kLysAuditFields[] = {
    {"PERIOD", "PERIOD"},
    {"START_DATE", "START_DATE"},
    {"END_DATE", "END_DATE"},
    {"METHOD_C_A", "Prorate Sick Leave"},
    {"CUT_OFF_DATE", "Leave Cut Off Day"},
    {"LEAVE_ENTITLEMENT", "Leave B/F method "},
    {"PRORATE_METHOD", "Prorate Entitlement"},
    {"CURRENT_METHOD", "Current Leave "},
    {"CATEGORY", "Entitlement by"},
    {"ALTERNATE", " Saturday  as Full day"},
    {"SCHEME", "SCHEME"},
    {"INIT_CF", "INIT_CF"},
    {"INIT_ADJU", "INIT_ADJU"},
    {"INIT_DAY", "INIT_DAY"},
    {"INIT_ROUND", "INIT_ROUND"},
    {"LEAVE_ADJUSTMENT", "LEAVE_ADJUSTMENT"},
    {"PATERNITY_EXPIRY_DATE", "PATERNITY_EXPIRY_DATE"},
    {"PATERNITY_WEEKS", "PATERNITY_WEEKS"},
    {"PATERNITY_EFFECTIVE_DATE", "PATERNITY_EFFECTIVE_DATE"},
};

// The value of a column of the row as it is stored (and audited).
db::Value lysValue(const LeaveYearSetup& v, const QString& column, bool schemeBound)
{
    if (column == QLatin1String("PERIOD"))
        return v.period;
    if (column == QLatin1String("START_DATE"))
        return v.startDate;
    if (column == QLatin1String("END_DATE"))
        return v.endDate;
    if (column == QLatin1String("METHOD_C_A"))
        return v.methodCA;
    if (column == QLatin1String("CUT_OFF_DATE"))
        return v.cutOffDate;
    if (column == QLatin1String("LEAVE_ENTITLEMENT"))
        return v.leaveEntitlement;
    if (column == QLatin1String("PRORATE_METHOD"))
        return v.prorateMethod;
    if (column == QLatin1String("CURRENT_METHOD"))
        return v.currentMethod;
    if (column == QLatin1String("CATEGORY"))
        return v.category;
    if (column == QLatin1String("ALTERNATE"))
        return v.alternate;
    if (column == QLatin1String("SCHEME"))
        return schemeBound ? db::Value(v.scheme) : db::Value();
    if (column == QLatin1String("INIT_CF"))
        return v.initCf;
    if (column == QLatin1String("INIT_ADJU"))
        return v.initAdju;
    if (column == QLatin1String("INIT_DAY"))
        return v.initDay;
    if (column == QLatin1String("INIT_ROUND"))
        return v.initRound;
    if (column == QLatin1String("PATERNITY_EXPIRY_DATE"))
        return v.paternityExpiryDate;
    if (column == QLatin1String("LEAVE_ADJUSTMENT"))
        return v.leaveAdjustment ? db::Value(*v.leaveAdjustment) : db::Value();
    if (column == QLatin1String("PATERNITY_WEEKS"))
        return v.paternityWeeks ? db::Value(*v.paternityWeeks) : db::Value();
    if (column == QLatin1String("PATERNITY_EFFECTIVE_DATE"))
        return v.paternityEffectiveDate ? db::Value(*v.paternityEffectiveDate) : db::Value();
    return {};
}

QString lysText(const db::Value& v) { return common::AuditValueText(v).trimmed(); }

} // namespace

LeaveYearSetupService::LeaveYearSetupService(const LeaveContext& ctx, common::SqlFilter employeeFilter)
    : ctx_(ctx)
    , employeeFilter_(std::move(employeeFilter))
{
    db::Database& db = ctx_.database();
    hasLeaveAdjustment_ = db.columnExists(QStringLiteral("LEAVESET"), QStringLiteral("LEAVE_ADJUSTMENT"));
    hasPaternityWeeks_ = db.columnExists(QStringLiteral("LEAVESET"), QStringLiteral("PATERNITY_WEEKS"));
    hasPaternityEffectiveDate_ = db.columnExists(QStringLiteral("LEAVESET"), QStringLiteral("PATERNITY_EFFECTIVE_DATE"));
}

LeaveYearSetupService::~LeaveYearSetupService() = default;

bool LeaveYearSetupService::startDateEditable(const std::optional<LeaveYearKey>& stored) const
{
    if (ctx_.isMaintenanceUser() || anniversaryMode())
        return true;
    if (!canWrite())
        return false;
    if (!stored)
        return true;
    const std::optional<LeaveYearSetup> year = find(*stored);
    return !year || !hasLeaveRecords(*year);
}

bool LeaveYearSetupService::hasLeaveRecords(const LeaveYearSetup& year) const
{
    if (!year.startDate.isValid())
        return false;
    const QDate end = year.endDate.isValid() ? year.endDate : EndDateOfLeaveYear(year.startDate);
    return db::Query::scalar(ctx_.database(), QStringLiteral("SELECT COUNT(*) FROM LEAV_TRX WHERE [DATE] >= :S AND [DATE] <= :E"),
                             {{QStringLiteral("S"), year.startDate}, {QStringLiteral("E"), end}})
               .asInt()
           > 0;
}

LeaveYearSetup LeaveYearSetupService::readRow(const db::Record& r) const
{
    LeaveYearSetup v;
    v.period = r.text(QStringLiteral("PERIOD")).trimmed();
    v.startDate = r.date(QStringLiteral("START_DATE"));
    v.endDate = r.date(QStringLiteral("END_DATE"));
    v.scheme = r.text(QStringLiteral("SCHEME")).trimmed();
    v.methodCA = r.text(QStringLiteral("METHOD_C_A")).trimmed();
    v.cutOffDate = int(r.integer(QStringLiteral("CUT_OFF_DATE")));
    v.leaveEntitlement = r.text(QStringLiteral("LEAVE_ENTITLEMENT")).trimmed();
    v.prorateMethod = r.text(QStringLiteral("PRORATE_METHOD")).trimmed();
    v.currentMethod = r.text(QStringLiteral("CURRENT_METHOD")).trimmed();
    v.category = r.text(QStringLiteral("CATEGORY")).trimmed();
    v.alternate = r.text(QStringLiteral("ALTERNATE")).trimmed();
    v.initCf = int(r.integer(QStringLiteral("INIT_CF")));
    v.initAdju = int(r.integer(QStringLiteral("INIT_ADJU")));
    v.initDay = int(r.integer(QStringLiteral("INIT_DAY")));
    v.initRound = int(r.integer(QStringLiteral("INIT_ROUND")));
    v.paternityExpiryDate = r.text(QStringLiteral("PATERNITY_EXPIRY_DATE")).trimmed();
    if (hasLeaveAdjustment_)
        v.leaveAdjustment = r.text(QStringLiteral("LEAVE_ADJUSTMENT")).trimmed();
    if (hasPaternityWeeks_)
        v.paternityWeeks = int(r.integer(QStringLiteral("PATERNITY_WEEKS")));
    if (hasPaternityEffectiveDate_)
        v.paternityEffectiveDate = r.date(QStringLiteral("PATERNITY_EFFECTIVE_DATE"));
    return v;
}

QList<LeaveYearSetup> LeaveYearSetupService::years() const
{
    QList<LeaveYearSetup> list;
    db::Query q(ctx_.database(), QStringLiteral("SELECT * FROM LEAVESET ORDER BY PERIOD, SCHEME, RID"));
    for (q.open(); !q.eof(); q.next())
        list.append(readRow(q));
    return list;
}

std::optional<LeaveYearSetup> LeaveYearSetupService::find(const LeaveYearKey& key) const
{
    db::Query q(ctx_.database(),
                QStringLiteral("SELECT * FROM LEAVESET WHERE PERIOD = :P AND SCHEME = :S ORDER BY RID"));
    q.bind(QStringLiteral("P"), key.period.trimmed()).bind(QStringLiteral("S"), key.scheme.trimmed());
    q.open();
    if (q.eof())
        return std::nullopt;
    return readRow(q);
}

std::optional<LeaveYearSetup> LeaveYearSetupService::covering(const QString& period) const
{
    const QDate day = QDate(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
    if (!day.isValid())
        return std::nullopt;
    db::Query q(ctx_.database(), QStringLiteral("SELECT * FROM LEAVESET WHERE START_DATE <= :D AND END_DATE >= :D "
                                                "ORDER BY PERIOD, SCHEME, RID"));
    q.bind(QStringLiteral("D"), day);
    q.open();
    if (q.eof())
        return std::nullopt;
    return readRow(q);
}

LeaveYearSetup LeaveYearSetupService::newYear(const QString& period) const
{
    LeaveYearSetup v;
    v.period = period.trimmed();
    if (hasLeaveAdjustment_)
        v.leaveAdjustment = QStringLiteral("T");
    if (hasPaternityWeeks_)
        v.paternityWeeks = 0;
    if (hasPaternityEffectiveDate_)
        v.paternityEffectiveDate = QDate();
    v.category = QStringLiteral("C");
    return v;
}

LeaveYearSetup LeaveYearSetupService::prepareNewYear(const QString& period) const
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT * FROM LEAVESET WHERE PERIOD = :P ORDER BY SCHEME, RID"));
    q.bind(QStringLiteral("P"), period.trimmed());
    q.open();
    if (!q.eof())
        return readRow(q);
    return newYear(period);
}

QStringList LeaveYearSetupService::schemeGroups() const
{
    QStringList list;
    db::Query q(ctx_.database(), QStringLiteral("SELECT N1CLAIM FROM CODE WHERE CATEGORY = :CAT GROUP BY N1CLAIM "
                                                "ORDER BY N1CLAIM"));
    q.bind(QStringLiteral("CAT"), QStringLiteral("LSC"));
    for (q.open(); !q.eof(); q.next()) {
        const QString g = q.text(QStringLiteral("N1CLAIM")).trimmed();
        if (!g.isEmpty())
            list << g;
    }
    return list;
}

LeaveYearSetup LeaveYearSetupService::validate(const LeaveYearSetup& values, LeaveYearSetupMode mode) const
{
    if (!canWrite()) {
        if (mode == LeaveYearSetupMode::NewYear)
            throw Error(QString::fromLatin1(NewYearRightsMessage));
        throw Error(QStringLiteral("Code Write Access Denied!"));
    }
    LeaveYearSetup v = values;
    v.period = v.period.trimmed();
    v.scheme = anniversaryMode() ? v.scheme.trimmed() : QString();
    // The leave year's code is the key its entitlement rows and holidays
    // hang on: a row without one could never be found again.
    if (v.period.isEmpty())
        throw InputError(QStringLiteral("Please enter the Annual Code of the leave year!"));
    if (!v.startDate.isValid())
        throw InputError(QStringLiteral("Please enter the start date of the leave year!"));
    if (!IsValidCutOffDay(v.cutOffDate))
        throw InputError(QString::fromLatin1(CutOffDayMessage));
    v.endDate = EndDateOfLeaveYear(v.startDate);
    if (!hasLeaveAdjustment_)
        v.leaveAdjustment.reset();
    if (!hasPaternityWeeks_)
        v.paternityWeeks.reset();
    if (!hasPaternityEffectiveDate_)
        v.paternityEffectiveDate.reset();
    return v;
}

LeaveYearSaveResult LeaveYearSetupService::save(const LeaveYearSetup& values, const std::optional<LeaveYearKey>& original,
                                                LeaveYearSetupMode mode, const LeaveYearCarryOptions& carry,
                                                ui::Prompt& prompt, ui::Progress& progress)
{
    const LeaveYearSetup v = validate(values, mode);
    LeaveYearSaveResult result;
    db::Database& db = ctx_.database();
    if (mode == LeaveYearSetupMode::NewYear) {
        // The roll-over has copied the coming year's row before it asks.
        std::optional<LeaveYearKey> stored = original;
        if (!stored && find({v.period, v.scheme}))
            stored = LeaveYearKey{v.period, v.scheme};
        // The row and the initialisation it asks for are one step of the
        // roll-over: a failure of either leaves neither.
        db::Transaction t(db);
        writeRow(v, stored, result);
        initialise(v, carry, prompt, progress);
        t.commit();
        return result;
    }
    {
        db::Transaction t(db);
        writeRow(v, original, result);
        t.commit();
    }
    recompute(prompt, progress, result);
    return result;
}

void LeaveYearSetupService::writeRow(const LeaveYearSetup& v, const std::optional<LeaveYearKey>& original,
                                     LeaveYearSaveResult& result)
{
    db::Database& db = ctx_.database();
    const bool schemeBound = anniversaryMode();
    const LeaveYearKey key{v.period, v.scheme};

    std::optional<LeaveYearSetup> before;
    qint64 rid = 0;
    if (original) {
        db::Query q(db, QStringLiteral("SELECT * FROM LEAVESET WHERE PERIOD = :P AND SCHEME = :S ORDER BY RID"));
        q.bind(QStringLiteral("P"), original->period.trimmed()).bind(QStringLiteral("S"), original->scheme.trimmed());
        q.open();
        if (!q.eof()) {
            before = readRow(q);
            rid = q.integer(QStringLiteral("RID"));
        }
    }
    // Moving a year that holds leave would move its days to another year.
    if (before && before->startDate != v.startDate && !startDateEditable(original))
        throw InputError(QStringLiteral("Leave year ") + before->period
                         + QStringLiteral(" has leave records: only the maintenance user may change its start date!"));
    {
        db::Query dup(db, QStringLiteral("SELECT RID FROM LEAVESET WHERE PERIOD = :P AND SCHEME = :S AND RID <> :R"));
        dup.bind(QStringLiteral("P"), key.period).bind(QStringLiteral("S"), key.scheme).bind(QStringLiteral("R"), rid);
        dup.open();
        if (!dup.eof())
            throw InputError(QStringLiteral("Leave year ") + key.period
                             + (key.scheme.isEmpty() ? QString() : QStringLiteral(" / ") + key.scheme)
                             + QStringLiteral(" already exists!"));
    }

    QStringList columns;
    for (const LysAuditField& f : kLysAuditFields) {
        const QString c = QLatin1String(f.column);
        if (c == QLatin1String("SCHEME") && !schemeBound && before)
            continue;   // never written outside anniversary mode; a new row has none
        if ((c == QLatin1String("LEAVE_ADJUSTMENT") && !hasLeaveAdjustment_)
            || (c == QLatin1String("PATERNITY_WEEKS") && !hasPaternityWeeks_)
            || (c == QLatin1String("PATERNITY_EFFECTIVE_DATE") && !hasPaternityEffectiveDate_))
            continue;
        columns << c;
    }
    auto valueOf = [&](const QString& c) {
        if (c == QLatin1String("SCHEME"))
            return db::Value(v.scheme);
        return lysValue(v, c, true);
    };
    if (before) {
        QStringList sets;
        for (const QString& c : columns)
            sets << QStringLiteral("[%1] = :%1").arg(c);
        db::Query u(db, QStringLiteral("UPDATE LEAVESET SET ") + sets.join(QStringLiteral(", "))
                            + QStringLiteral(" WHERE RID = :RID"));
        for (const QString& c : columns)
            u.bind(c, valueOf(c));
        u.bind(QStringLiteral("RID"), rid);
        u.exec();
    } else {
        QStringList names, params;
        for (const QString& c : columns) {
            names << QStringLiteral("[%1]").arg(c);
            params << QLatin1Char(':') + c;
        }
        db::Query i(db, QStringLiteral("INSERT INTO LEAVESET (") + names.join(QStringLiteral(", "))
                            + QStringLiteral(") VALUES (") + params.join(QStringLiteral(", ")) + QLatin1Char(')'));
        for (const QString& c : columns)
            i.bind(c, valueOf(c));
        i.exec();
        result.inserted = true;
    }
    result.key = key;

    // The field-change log: a new row names every field, a changed row the
    // period it belongs to and then each field whose text changed.
    common::UserAuditWriter audit(db);
    const QString user = ctx_.user.userId;
    const QString table = QStringLiteral("LEAVESET");
    if (!before) {
        for (const LysAuditField& f : kLysAuditFields) {
            audit.write(user, QStringLiteral("NEW"), table, QLatin1String(f.label), db::Value(),
                        lysValue(v, QLatin1String(f.column), schemeBound), nullptr, nullptr);
            ++result.auditLines;
        }
    } else {
        audit.write(user, QStringLiteral("CHANGE"), table, before->period, before->period, db::Value(), nullptr,
                    nullptr);
        ++result.auditLines;
        for (const LysAuditField& f : kLysAuditFields) {
            const QString c = QLatin1String(f.column);
            const db::Value old = lysValue(*before, c, schemeBound);
            const db::Value now = lysValue(v, c, schemeBound);
            if (lysText(old) == lysText(now))
                continue;
            audit.write(user, QStringLiteral("CHANGE"), table, QLatin1String(f.label), old, now, nullptr, nullptr);
            ++result.auditLines;
        }
    }
    audit.flush();
}

void LeaveYearSetupService::recompute(ui::Prompt& prompt, ui::Progress& progress, LeaveYearSaveResult& result)
{
    const QList<ui::Button> yesNo{ui::Button::Yes, ui::Button::No};
    if (prompt.ask(QStringLiteral("Do you want to recalculate the leave entitlement ?"), yesNo, ui::Button::Yes,
                   ui::Icon::Information)
        != ui::Button::Yes)
        return;
    LeaveEntitlementEngine engine(ctx_, prompt, progress);
    engine.options.period = engine.state.period = ctx_.period.editPeriod;
    engine.options.employeeFilter = employeeFilter_;
    engine.options.firstCode = engine.options.lastCode = QStringLiteral("ANNU");
    if (!engine.LoadLeaveYearSetup(engine.settings().schemeGroupMode))
        throw Error(QStringLiteral("Unable to Locate Leave Entitlement Setup! Period : ") + ctx_.period.editPeriod);
    if (prompt.ask(QStringLiteral("Do you wish to proceed with the Annual Leave calculation?"), yesNo,
                   ui::Button::Yes, ui::Icon::Information)
        == ui::Button::Yes) {
        engine.state.keyColumn = AllocationKeyField(engine.state.yearRow.category);
        engine.SetLeaveCode(QStringLiteral("ANNU"));
        // The question asked for the annual leave to be worked out: without
        // this the run keeps each employee's figure, none for a new year.
        engine.options.recomputeAnnual = true;
        engine.RecalculateEntitlements();
        result.recomputed = true;
        const QString failed = RunFailureText(engine.runLog);
        if (!failed.isEmpty())
            throw Error(failed);
    }
    prompt.info(QStringLiteral(" - COMPLETED - "));
}

void LeaveYearSetupService::initialise(const LeaveYearSetup& saved, const LeaveYearCarryOptions& carry,
                                       ui::Prompt& prompt, ui::Progress& progress)
{
    db::Database& db = ctx_.database();
    {
        // The engine reads the leave year by its code; a row of another
        // scheme group than these is not one it would find.
        db::Query q(db, QStringLiteral("SELECT COUNT(*) FROM LEAVESET WHERE PERIOD = :P AND SCHEME IN "
                                       "(:S0, :S1, :S2, :S3, :S4)"));
        q.bind(QStringLiteral("P"), saved.period)
            .bind(QStringLiteral("S0"), QString())
            .bind(QStringLiteral("S1"), QStringLiteral("C"))
            .bind(QStringLiteral("S2"), QStringLiteral("A"))
            .bind(QStringLiteral("S3"), QStringLiteral("Pro-rate"))
            .bind(QStringLiteral("S4"), QStringLiteral("Full"));
        q.open();
        if (q.eof() || q.value(0).asInt() == 0)
            prompt.warning(QStringLiteral("Unable to locate Leave Setup : Error Code A0001 "));
    }
    LeaveEntitlementEngine engine(ctx_, prompt, progress);
    engine.options.period = engine.state.period = ctx_.period.editPeriod;
    engine.options.employeeFilter = employeeFilter_;
    engine.options.firstCode = engine.options.lastCode = QStringLiteral("ANNU");
    carry.applyTo(engine.options, saved.period);
    engine.state.keyColumn = AllocationKeyField(saved.category);
    engine.InitializeLeaveYear();
    const QString failed = RunFailureText(engine.runLog);
    if (!failed.isEmpty())
        throw Error(failed);
}

// ---- holidays ---------------------------------------------------------------------------

namespace {

PublicHoliday lysHolidayOf(const db::Record& r)
{
    PublicHoliday h;
    h.finPeriod = r.text(QStringLiteral("FINPERIOD")).trimmed();
    h.date = r.date(QStringLiteral("DATE"));
    h.desc = r.text(QStringLiteral("DESC")).trimmed();
    h.state = r.text(QStringLiteral("STATE")).trimmed();
    return h;
}

} // namespace

QList<PublicHoliday> LeaveYearSetupService::holidays(const LeaveYearSetup& year, const QString& region) const
{
    QList<PublicHoliday> list;
    if (!year.startDate.isValid())
        return list;
    const QDate end = year.endDate.isValid() ? year.endDate : EndDateOfLeaveYear(year.startDate);
    QString sql = QStringLiteral("SELECT FINPERIOD, [DATE], [DESC], STATE FROM PUBLIC WHERE [DATE] >= :D1 AND "
                                 "[DATE] <= :D2");
    if (!region.trimmed().isEmpty())
        sql += QStringLiteral(" AND COALESCE(STATE, '') = :S");
    sql += QStringLiteral(" ORDER BY [DATE], STATE, RID");
    db::Query q(ctx_.database(), sql);
    q.bind(QStringLiteral("D1"), year.startDate).bind(QStringLiteral("D2"), end);
    if (!region.trimmed().isEmpty())
        q.bind(QStringLiteral("S"), region.trimmed());
    for (q.open(); !q.eof(); q.next())
        list.append(lysHolidayOf(q));
    return list;
}

PublicHoliday LeaveYearSetupService::newHoliday(const LeaveYearSetup& year, const QString& region) const
{
    PublicHoliday h;
    h.finPeriod = year.period;
    h.state = region.trimmed().toUpper().left(8);
    return h;
}

void LeaveYearSetupService::saveHoliday(const LeaveYearSetup& year, const PublicHoliday& holiday,
                                        const std::optional<PublicHoliday>& original)
{
    if (!canWrite())
        throw Error(QStringLiteral("Code Write Access Denied!"));
    const QDate end = year.endDate.isValid() ? year.endDate : EndDateOfLeaveYear(year.startDate);
    if (!holiday.date.isValid() || !year.startDate.isValid() || holiday.date < year.startDate || holiday.date > end)
        throw InputError(QStringLiteral("Input date must within the Financial Date range!"));
    PublicHoliday h = holiday;
    h.finPeriod = (h.finPeriod.trimmed().isEmpty() ? year.period : h.finPeriod).trimmed().left(4);
    h.desc = h.desc.trimmed().left(25);
    h.state = h.state.trimmed().toUpper().left(8);
    db::Database& db = ctx_.database();
    db::Transaction t(db);
    qint64 rid = 0;
    if (original) {
        db::Query q(db, QStringLiteral("SELECT RID FROM PUBLIC WHERE FINPERIOD = :F AND [DATE] = :D AND COALESCE(STATE, '') = :S"));
        q.bind(QStringLiteral("F"), original->finPeriod.trimmed())
            .bind(QStringLiteral("D"), original->date)
            .bind(QStringLiteral("S"), original->state.trimmed());
        q.open();
        if (!q.eof())
            rid = q.integer(QStringLiteral("RID"));
    }
    db::Query dup(db, QStringLiteral("SELECT RID FROM PUBLIC WHERE FINPERIOD = :F AND [DATE] = :D AND COALESCE(STATE, '') = :S "
                                     "AND RID <> :R"));
    dup.bind(QStringLiteral("F"), h.finPeriod).bind(QStringLiteral("D"), h.date).bind(QStringLiteral("S"), h.state);
    dup.bind(QStringLiteral("R"), rid);
    dup.open();
    if (!dup.eof())
        throw InputError(QStringLiteral("Public holiday ") + h.date.toString(QStringLiteral("dd/MM/yyyy"))
                         + QStringLiteral(" already exists!"));
    if (rid) {
        db::Query::run(db, QStringLiteral("UPDATE PUBLIC SET FINPERIOD = :F, [DATE] = :D, [DESC] = :E, STATE = :S "
                                          "WHERE RID = :R"),
                       {{QStringLiteral("F"), h.finPeriod},
                        {QStringLiteral("D"), h.date},
                        {QStringLiteral("E"), h.desc},
                        {QStringLiteral("S"), h.state},
                        {QStringLiteral("R"), rid}});
    } else {
        db::Query::run(db, QStringLiteral("INSERT INTO PUBLIC (FINPERIOD, [DATE], [DESC], STATE) VALUES (:F, :D, :E, :S)"),
                       {{QStringLiteral("F"), h.finPeriod},
                        {QStringLiteral("D"), h.date},
                        {QStringLiteral("E"), h.desc},
                        {QStringLiteral("S"), h.state}});
    }
    t.commit();
}

void LeaveYearSetupService::deleteHoliday(const PublicHoliday& holiday)
{
    if (!canWrite())
        throw Error(QStringLiteral("Code Delete Access Denied!"));
    db::Query::run(ctx_.database(),
                   QStringLiteral("DELETE FROM PUBLIC WHERE FINPERIOD = :F AND [DATE] = :D AND COALESCE(STATE, '') = :S"),
                   {{QStringLiteral("F"), holiday.finPeriod.trimmed()},
                    {QStringLiteral("D"), holiday.date},
                    {QStringLiteral("S"), holiday.state.trimmed()}});
}

QList<HolidayRegion> LeaveYearSetupService::regions() const
{
    QList<HolidayRegion> list;
    db::Query q(ctx_.database(), QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = :C ORDER BY CODE"));
    q.bind(QStringLiteral("C"), QStringLiteral("PRV"));
    for (q.open(); !q.eof(); q.next())
        list.append({q.text(QStringLiteral("CODE")).trimmed(), q.text(QStringLiteral("DESC")).trimmed()});
    return list;
}

bool LeaveYearSetupService::regionExists(const QString& code) const
{
    return !db::Query::scalar(ctx_.database(), QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = :C AND CODE = :K"),
                              {{QStringLiteral("C"), QStringLiteral("PRV")}, {QStringLiteral("K"), code.trimmed()}})
                .isNull();
}

} // namespace velto::leave
