#include "payengine/run_setup.h"

#include "common/values/date_routines.h"
#include "payengine/customer_variants.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

SetupRow::ColumnIndex::ColumnIndex(const QStringList& names)
{
    size_t n = 8;
    while (n < size_t(names.size()) * 2)
        n *= 2;
    slots_.resize(n);
    for (int i = 0; i < names.size(); ++i)
        insert(names[i], i);
}

size_t SetupRow::ColumnIndex::hashOf(QStringView name)
{
    // FNV-1a over the UTF-16 units: column names are short.
    size_t h = 14695981039346656037ull;
    for (const QChar c : name) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    return h;
}

void SetupRow::ColumnIndex::insert(const QString& name, int position)
{
    if (size_t(count_ + 1) * 2 > slots_.size())
        grow();
    const size_t mask = slots_.size() - 1;
    for (size_t i = hashOf(name) & mask;; i = (i + 1) & mask) {
        Entry& e = slots_[i];
        if (e.position < 0) {
            e.name = name;
            e.position = position;
            ++count_;
            return;
        }
        if (e.name == name) {
            e.position = position;
            return;
        }
    }
}

void SetupRow::ColumnIndex::grow()
{
    std::vector<Entry> old = std::move(slots_);
    slots_.assign(std::max<size_t>(8, old.size() * 2), Entry());
    count_ = 0;
    for (Entry& e : old)
        if (e.position >= 0)
            insert(e.name, e.position);
}

int SetupRow::ColumnIndex::find(QStringView name) const
{
    if (slots_.empty())
        return -1;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hashOf(name) & mask;; i = (i + 1) & mask) {
        const Entry& e = slots_[i];
        if (e.position < 0)
            return -1;
        if (QStringView(e.name) == name)
            return e.position;
    }
}

QStringList SetupRow::ColumnIndex::keys() const
{
    QStringList names;
    for (const Entry& e : slots_)
        if (e.position >= 0)
            names << e.name;
    return names;
}

SetupRow::ColumnIndex SetupRow::ColumnIndex::with(const QString& name, int position) const
{
    ColumnIndex copy = *this;
    copy.insert(name, position);
    return copy;
}

std::shared_ptr<const SetupRow::ColumnIndex> SetupRow::indexOf(const QStringList& columns)
{
    QStringList upper;
    upper.reserve(columns.size());
    for (const QString& c : columns)
        upper << c.toUpper();
    return std::make_shared<const ColumnIndex>(upper);
}

SetupRow SetupRow::fromRecord(const db::Record& record, const QStringList& columns)
{
    SetupRow row;
    row.index_ = indexOf(columns);
    row.values_.reserve(columns.size());
    for (const QString& c : columns)
        row.values_.append(record.value(c));
    return row;
}

SetupRow SetupRow::fromQuery(const db::Query& query, const std::shared_ptr<const ColumnIndex>& index)
{
    SetupRow row;
    row.index_ = index;
    const int n = int(index->size());
    row.values_.reserve(n);
    for (int i = 0; i < n; ++i)
        row.values_.append(query.value(i));
    return row;
}

int SetupRow::find(const QString& column) const
{
    if (!index_)
        return -1;
    // Steps name columns in upper case: a lookup as given finds them
    // without making a copy of the name.
    if (const int at = index_->find(column); at >= 0)
        return at;
    for (const QChar c : column)
        if (c.isLower())
            return index_->find(column.toUpper());
    return -1;
}

db::Value SetupRow::value(const QString& column) const
{
    const int at = find(column);
    return at >= 0 ? values_.value(at) : db::Value();
}

void SetupRow::set(const QString& column, const db::Value& v)
{
    if (const int at = find(column); at >= 0) {
        values_[at] = v;
        return;
    }
    // A new column: this row gets an index of its own.
    const int position = int(values_.size());
    index_ = std::make_shared<const ColumnIndex>(index_ ? index_->with(column.toUpper(), position)
                                                         : ColumnIndex().with(column.toUpper(), position));
    values_.append(v);
}

RunSwitches RunSwitches::fromCustomValues(const QHash<QString, QString>& values)
{
    auto v = [&values](const char* module, const char* parameter) {
        return values.value(QLatin1String(module) + QLatin1Char('|') + QLatin1String(parameter));
    };
    const QString yes = QStringLiteral("YES");
    RunSwitches s;
    s.leaveProcessCancel = v("LEAVE", "PROCESS_CANCEL") == yes;
    s.prorateAllowanceMode = v("PAYROLL", "PRORATE_ALLW");
    s.guaranteedOt = v("PAYROLL", "GUARENTEEDOT") == yes;
    s.guaranteedOtCode = v("PAYROLL", "GUARENTEEDCD").trimmed();
    s.fixedAmount = v("PAYROLL", "FIXED_AMT") == yes;
    s.sdf = v("PAYROLL", "SDF") == yes;
    s.cpfOnAllowances = v("PAYROLL", "CPFALLOW") == yes;
    s.autoNpl = v("AUTONPL", "AUTONPL") == QLatin1String("AUTONPL");
    s.eClaimCycle = v("ECLAIM", "CYCLE");
    s.servicePointRestDay = v("PAYROLL", "SERVICE_POINT_RD") == yes;
    s.eClaim = v("ECLAIM", "ECLAIM") == yes;
    s.eClaimDefaultCycle = v("ECLAIM", "DEFAULT_CYCLE");
    s.anniversaryLeave = v("LEAVE", "ENTITLEMENT") == QLatin1String("ANNIVERSARY");
    s.fundNonPayable = v("PAYROLL", "IS_FUND_NONPY") == yes;
    s.insurancePlan = v("PAYROLL", "INSURANCE_PLAN");
    s.benefitCapping = v("PAYROLL", "CAPPING");
    s.otRate = v("PAYROLL", "OTRATE");
    s.payCode = v("PAYROLL", "PAYCODE");
    s.nplOw = v("PAYROLL", "IS_NPL_OW");
    s.weekly = v("PAYROLL", "WEEKLY") == yes || v("WEEKLY", "WEEKLY") == QLatin1String("WEEKLY");
    s.formulaItemsByWorkDays = v("VORKEN", "SRS") == QLatin1String("VORKEN");
    s.cpfMaxOverAccount = v("PAYROLL", "GETCPFMAX") == yes;
    s.srs = v("VORKEN", "SRS") == QLatin1String("VORKEN");
    if (const QString c = v("VORKEN", "SRSER"); !c.isEmpty()) s.srsEmployerCode = c;
    if (const QString c = v("VORKEN", "SRSEE"); !c.isEmpty()) s.srsEmployeeCode = c;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key().startsWith(QLatin1String("CFUNDS|")))
            s.communityFunds = true;
    return s;
}

const SetupRow* RunSetup::allowance(const QString& code) const
{
    const auto it = allowanceCodes.constFind(code);
    return it == allowanceCodes.constEnd() ? nullptr : &*it;
}

const PayGroupWindow* RunSetup::window(const QString& payGroup) const
{
    const auto it = windows.constFind(payGroup);
    return it == windows.constEnd() ? nullptr : &*it;
}

const PayGroupWindow* RunSetup::previousWindow(const QString& payGroup) const
{
    const auto it = previousWindows.constFind(payGroup);
    return it == previousWindows.constEnd() ? nullptr : &*it;
}

const PayGroupWindow* RunSetup::periodWindow(const QString& payGroup, const QString& period) const
{
    const auto it = periodWindows.constFind(payGroup + QLatin1Char('|') + period);
    return it == periodWindows.constEnd() ? nullptr : &*it;
}

std::optional<const PayGroupWindow*> RunSetup::keyedPeriodWindow(const db::Database& db, const QString& payGroup,
                                                                 const QString& period) const
{
    if (!wholePeriods.contains(period) || !stillAsRead(db, QStringLiteral("PGRP_TRX"), payGroupPeriodWrites))
        return std::nullopt;
    const auto it = keyedPeriodWindows.constFind(payGroup + QLatin1Char('|') + period);
    return it == keyedPeriodWindows.constEnd() ? nullptr : &*it;
}

bool RunSetup::stillAsRead(const db::Database& db, const QString& table, quint64 writesWhenRead) const
{
    return db.lastWriteTo(table) == (&db == readOn ? writesWhenRead : 0);
}

const PayGroupWindow* RunSetup::weeklyWindow(const QString& period, int week) const
{
    const auto it = weeklyWindows.constFind(period + QLatin1Char('|') + QString::number(week));
    return it == weeklyWindows.constEnd() ? nullptr : &*it;
}

std::optional<Money> RunSetup::dailyHoursFor(const QString& payTypeKey) const
{
    for (const SetupRow& r : dailyHours)
        if (r.text(QStringLiteral("DAY_DESC")) == payTypeKey)
            return r.money(QStringLiteral("DAILY_HOUR"));
    return std::nullopt;
}

const SetupRow* RunSetup::otCeiling(const QString& code, const QString* otType) const
{
    for (const SetupRow& r : otCeilings) {
        const db::Value c = r.value(QStringLiteral("CODE"));
        if (c.isNull() || c.asString() != code)
            continue;
        if (otType && r.has(QStringLiteral("OTTYPE"))) {
            const db::Value t = r.value(QStringLiteral("OTTYPE"));
            if (t.isNull() || t.asString() != *otType)
                continue;
        }
        return &r;
    }
    return nullptr;
}

std::vector<SetupRow> readSetupRows(db::Database& db, const QString& sql,
                                    std::initializer_list<std::pair<QString, db::Value>> params)
{
    db::Query q(db, sql);
    for (const auto& [name, v] : params)
        q.bind(name, v);
    q.open();
    const auto index = SetupRow::indexOf(q.columnNames());
    std::vector<SetupRow> rows;
    for (; !q.eof(); q.next())
        rows.push_back(SetupRow::fromQuery(q, index));
    q.close();
    return rows;
}

namespace {

PayGroupWindow windowOf(const SetupRow& r)
{
    PayGroupWindow w;
    w.payGroup = r.text(QStringLiteral("PAY_GROUP"));
    w.period = r.text(QStringLiteral("PERIOD"));
    w.start = r.date(QStringLiteral("START_DATE"));
    w.mid = r.date(QStringLiteral("MID_DATE"));
    w.end = r.date(QStringLiteral("END_DATE"));
    w.total = r.money(QStringLiteral("TOTAL"));
    w.row = r;
    return w;
}

std::optional<SetupRow> companyRowOf(db::Database& db, int year)
{
    auto rows = readSetupRows(db, QStringLiteral("SELECT * FROM PAYPARA1 WHERE YEAR=:YEAR ORDER BY RID"),
                         {{QStringLiteral("YEAR"), QString::number(year)}});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

} // namespace

RunSetup loadRunSetup(db::Database& db, const QString& period, const QString& runCode,
                      const common::CustomerProfile& customer)
{
    RunSetup s;
    s.period = period;
    s.runCode = runCode;
    s.year = period.left(4).toInt();
    const db::ConnectionSettings& cs = db.settings();
    s.databaseLocation = cs.engine == db::Engine::SQLite ? cs.path : cs.database;
    const QString year = QString::number(s.year);

    auto general = readSetupRows(db, QStringLiteral("SELECT * FROM PAYPARA ORDER BY RID"));
    if (!general.empty())
        s.generalParameters = general.front();
    s.companyParameters = companyRowOf(db, s.year);
    s.previousYearParameters = companyRowOf(db, s.year - 1);
    s.nextYearParameters = companyRowOf(db, s.year + 1);

    const QString previous = common::PrevPeriod(period);
    // The year's first and last periods are read whole too: the loop asks
    // each employee's group for them (the workers on connections of their
    // own, each a statement and a round trip at its first employees).
    s.wholePeriods = {period, previous, year + QStringLiteral("01"), year + QStringLiteral("12")};
    s.payGroupPeriodWrites = db.lastWriteTo(QStringLiteral("PGRP_TRX"));
    for (const SetupRow& r : readSetupRows(db, QStringLiteral("SELECT * FROM PGRP_TRX WHERE PERIOD=:P1 OR PERIOD=:P2 "
                                                         "OR PERIOD=:P3 OR PERIOD=:P4 OR YEAR=:YEAR OR YEAR=:YEAR1 ORDER BY RID"),
                                      {{QStringLiteral("P1"), period}, {QStringLiteral("P2"), previous},
                                       {QStringLiteral("P3"), s.wholePeriods.at(2)}, {QStringLiteral("P4"), s.wholePeriods.at(3)},
                                       {QStringLiteral("YEAR"), s.year}, {QStringLiteral("YEAR1"), s.year - 1}})) {
        const PayGroupWindow w = windowOf(r);
        // The first row of a key wins, as a keyed lookup finds it.
        const QString periodKey = w.payGroup + QLatin1Char('|') + w.period;
        if (s.wholePeriods.contains(w.period) && !s.keyedPeriodWindows.contains(periodKey))
            s.keyedPeriodWindows.insert(periodKey, w);
        // The other maps hold the rows of the two periods and the two years.
        const qint64 rowYear = r.integer(QStringLiteral("YEAR"));
        if (w.period != period && w.period != previous && (r.value(QStringLiteral("YEAR")).isNull()
                                                           || (rowYear != s.year && rowYear != s.year - 1)))
            continue;
        if (w.period == period && !s.windows.contains(w.payGroup))
            s.windows.insert(w.payGroup, w);
        if (w.period == previous && !s.previousWindows.contains(w.payGroup))
            s.previousWindows.insert(w.payGroup, w);
        if (!s.periodWindows.contains(periodKey))
            s.periodWindows.insert(periodKey, w);
        if (w.payGroup == QLatin1String("WEEKLY")) {
            const QString key = w.period + QLatin1Char('|') + w.total.toString(0);
            if (!s.weeklyWindows.contains(key))
                s.weeklyWindows.insert(key, w);
        }
    }

    s.readOn = &db;
    s.allowanceWrites = db.lastWriteTo(QStringLiteral("ALLOWNCE"));
    QHash<QString, QString> formulas;
    for (SetupRow& r : readSetupRows(db, QStringLiteral("SELECT * FROM ALLOWNCE WHERE YEAR=:YEAR ORDER BY ALLOW_CODE, RID"),
                                {{QStringLiteral("YEAR"), year}})) {
        const QString code = r.text(QStringLiteral("ALLOW_CODE"));
        // A code's last row gives its formula, as the formulas' own read of
        // the year's rows takes it.
        formulas.insert(code, r.text(QStringLiteral("ACTUAL_FORMULA")));
        if (!s.allowanceCodes.contains(code))
            s.allowanceCodes.insert(code, std::move(r));
    }
    s.overtimeTypes = readSetupRows(db, QStringLiteral("SELECT * FROM PPARA_OT WHERE YEAR=:YEAR ORDER BY OTTYPE, OT_DESC, RID"),
                               {{QStringLiteral("YEAR"), year}});
    s.shiftTypes = readSetupRows(db, QStringLiteral("SELECT * FROM PPARA_SF WHERE YEAR=:YEAR ORDER BY SHIFT_STATUS, SHIFT_DESC, RID"),
                            {{QStringLiteral("YEAR"), year}});
    s.dailyHours = readSetupRows(db, QStringLiteral("SELECT * FROM PPARA_DR WHERE YEAR=:YEAR ORDER BY DAY_DESC, RID"),
                            {{QStringLiteral("YEAR"), year}});
    s.restDayTypes = readSetupRows(db, QStringLiteral("SELECT * FROM PPARA_RD WHERE YEAR=:YEAR ORDER BY RID"),
                              {{QStringLiteral("YEAR"), year}});
    s.prorationCodes = readSetupRows(db, QStringLiteral("SELECT * FROM PPARA_PR ORDER BY RID"));
    // Older databases have no work-code table.
    if (db.tableExists(QStringLiteral("YRCODE")))
        for (const SetupRow& r : readSetupRows(db, QStringLiteral("SELECT * FROM YRCODE ORDER BY RID"))) {
            const QString key = r.text(QStringLiteral("YRCODE")) + QLatin1Char('|') + r.text(QStringLiteral("CODE"));
            if (!s.yearWorkingDays.contains(key))
                s.yearWorkingDays.insert(key, r.money(QStringLiteral("VALUE")));
        }
    s.cpfRates = readSetupRows(db, QStringLiteral("SELECT * FROM CPFNEW2 WHERE YEAR=:YEAR ORDER BY CPF_CAT, CPF_AGE_TYPE, RID"),
                          {{QStringLiteral("YEAR"), year}});
    if (db.tableExists(QStringLiteral("OTCEILING")))
        s.otCeilings = readSetupRows(db, QStringLiteral("SELECT * FROM OTCEILING ORDER BY RID"));
    if (db.tableExists(QStringLiteral("BOTABLE")))
        s.unionItemCode = db::Query::scalar(db, QStringLiteral("SELECT UNIONCODE FROM BOTABLE WHERE UNIONCODE<>'' "
                                                               "ORDER BY RID")).asString().trimmed();
    if (db.tableExists(QStringLiteral("FORMULA")))
        s.formulaSources = payengine::ReadFormulaVariableSources(db);
    if (db.tableExists(QStringLiteral("ADVANCE")))
        s.formulaTexts = payengine::FormulaItemTexts{std::move(formulas), payengine::ReadAdvanceMemos(db)};
    if (db.tableExists(statutory::CommunityFundTableForPeriod(period)))
        s.communityFundRanges = statutory::LoadCommunityFundRanges(db, period);
    QHash<QString, QString> customValues;
    for (const SetupRow& r : readSetupRows(db, QStringLiteral("SELECT MODULE, PARAMETER, PARAMETER_VALUE FROM CUSTOM ORDER BY RID"))) {
        const QString key = r.text(QStringLiteral("MODULE")) + QLatin1Char('|') + r.text(QStringLiteral("PARAMETER"));
        if (!customValues.contains(key))
            customValues.insert(key, r.text(QStringLiteral("PARAMETER_VALUE")));
    }
    s.switches = RunSwitches::fromCustomValues(customValues);
    s.switches.cpfOnAllowanceItems = s.switches.cpfOnAllowances || Variants::of(customer).cpfOnAllowanceItems;
    // Whether CPF is computed on allowance items is the switch above.
    s.customer = RunCustomerOf(customer, s.switches.cpfOnAllowances);
    return s;
}

} // namespace velto::payrun
