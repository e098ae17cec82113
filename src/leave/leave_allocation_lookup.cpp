#include "leave/leave_allocation_lookup.h"

#include "common/values/service_fraction.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <cmath>

namespace velto::leave {

namespace {

qint64 allocationYearsRaw(double years)
{
    return std::llround(years * 10000.0);
}

QDate allocationPeriodStart(const QString& period)
{
    if (period.size() < 6)
        return QDate();
    bool okY = false, okM = false;
    const int y = period.left(4).toInt(&okY);
    const int m = period.mid(4, 2).toInt(&okM);
    return okY && okM ? QDate(y, m, 1) : QDate();
}

// The band rows of a table whose CODE is the key, in CODE;ID order, under
// an extra condition of the row set in force. A run looks up the same few
// keys for every employee: the rows of a key are kept while this
// connection writes no row of the table (the leave codes and leave years
// are kept the same way).
void loadAllocationBands(db::Database& db, AllocationBandCache& cache, BandSet& set, const QString& table,
                         const QString& condition, const QString& leaveCode, const QString& key)
{
    set.table = table;
    set.rows.clear();
    set.pos = -1;
    QString sql = QStringLiteral("SELECT CODE, ID, [FROM], [TO], ENTILEMENT, BF, CURYR_BF, LEAVE_CODE FROM ") + table
                + QStringLiteral(" WHERE CODE = :KEY");
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND ") + condition;
    sql += QStringLiteral(" ORDER BY CODE, ID");
    const bool bindsCode = sql.contains(QLatin1String(":LC"));
    const QString cacheKey = QStringList{sql, key, bindsCode ? leaveCode : QString()}.join(QChar(0x1f));
    const quint64 asOf = db.lastChangeOf(table.toUpper());
    const auto kept = cache.find(cacheKey);
    if (kept != cache.end() && kept->second.asOf == asOf) {
        set.rows = kept->second.rows;
    } else {
        db::Query q(db, sql);
        q.bind(QStringLiteral("KEY"), key);
        if (bindsCode)
            q.bind(QStringLiteral("LC"), leaveCode);
        for (q.open(); !q.eof(); q.next()) {
            BandRow r;
            r.code = q.text(QStringLiteral("CODE")).trimmed();
            r.id = q.integer(QStringLiteral("ID"));
            r.from = q.dbl(QStringLiteral("FROM"));
            r.to = q.dbl(QStringLiteral("TO"));
            r.entitlement = q.dbl(QStringLiteral("ENTILEMENT"));
            r.bf = q.dbl(QStringLiteral("BF"));
            r.curYrBf = q.money(QStringLiteral("CURYR_BF"));
            r.leaveCode = q.text(QStringLiteral("LEAVE_CODE")).trimmed();
            set.rows.push_back(r);
        }
        cache[cacheKey] = AllocationBandCache::mapped_type{asOf, set.rows};
    }
    if (!set.rows.empty())
        set.pos = 0;
}

// The empty leave code of the annual bands: stored blank, or NULL where a
// row came in from elsewhere.
const QString& allocationAnnualCondition()
{
    static const QString c = QStringLiteral("(LEAVE_CODE IS NULL OR LEAVE_CODE = '')");
    return c;
}

} // namespace

// ---- leave years -------------------------------------------------------------------

LeaveYearLookup::LeaveYearLookup(db::Database& db) : db_(db) {}

void LeaveYearLookup::FindPeriod(const QString& period)
{
    const QDate d = allocationPeriodStart(period);
    if (!d.isValid())
        return;
    db::Query q(db_, QStringLiteral("SELECT START_DATE, END_DATE, CATEGORY FROM LEAVESET "
                                    "WHERE START_DATE <= :D AND END_DATE >= :D ORDER BY PERIOD, RID")
                         + db_.dialect().limit(1));
    q.bind(QStringLiteral("D"), d);
    q.open();
    if (q.eof())
        return;
    startDate = q.date(QStringLiteral("START_DATE"));
    endDate = q.date(QStringLiteral("END_DATE"));
    category = q.text(QStringLiteral("CATEGORY")).trimmed();
}

// ---- bands -----------------------------------------------------------------------------

AllocationLookup::AllocationLookup(db::Database& db, Switches switches, ui::Prompt* prompt)
    : db_(db), switches_(std::move(switches)), prompt_(prompt), leaveYears_(db)
{
}

void AllocationLookup::OpenSickLeaveAllocation(BandSet& set, bool compassionateOwnRows,
                                               const QString& sickAllocationMode, const QString& leaveCode,
                                               const QString& bandKey, bool sickLvEnt)
{
    QString condition;
    if (leaveCode == QLatin1String("CSSICK") && compassionateOwnRows) {
        condition = QStringLiteral("LEAVE_CODE = 'CSSICK'");
    } else if (sickAllocationMode != QLatin1String("0") && sickAllocationMode != QLatin1String("1") && !sickLvEnt) {
        condition.clear();   // every row
    } else if (leaveCode == QLatin1String("HOSP")) {
        condition = QStringLiteral("LEAVE_CODE = 'HOSP'");
    } else if (leaveCode == QLatin1String("SICK")) {
        condition = QStringLiteral("LEAVE_CODE = 'SICK'");
    } else {
        condition = allocationAnnualCondition();
    }
    const QString key = leaveCode == QLatin1String("SICKEXT") ? leaveCode : bandKey;
    loadAllocationBands(db_, bandCache_, set, QStringLiteral("ALLOCATE"), condition, leaveCode, key);
}

bool AllocationLookup::OpenLeaveAllocation(BandSet& set, const QString& /*sickAllocationMode*/,
                                           const QString& empNo_, const QString& leaveCode,
                                           const QString& key, const QString& column, const QString& /*period*/,
                                           qint64 serviceYears)
{
    empNo = empNo_;
    if (switches_.lvAllocation != QLatin1String("BRAXOLT")) {
        const QString condition = switches_.sickLvEnt ? allocationAnnualCondition() : QString();
        const QString at = leaveCode == QLatin1String("SICKEXT") ? leaveCode : key;
        loadAllocationBands(db_, bandCache_, set, QStringLiteral("ALLOCATE"), condition, leaveCode, at);
        return set.found();
    }
    if (leaveCode != QLatin1String("ANNU")) {
        loadAllocationBands(db_, bandCache_, set, QStringLiteral("ALLOCATE"), QString(), leaveCode, leaveCode);
        return set.found();
    }
    LookupForScheme(key, column, serviceYears);
    loadAllocationBands(db_, bandCache_, set, tableName, QString(), leaveCode, key);
    if (!set.found() && prompt_)
        prompt_->warning(QStringLiteral("Unable to locate leave scheme  : ") + key + QStringLiteral(" Table : ")
                         + tableName);
    return set.found();
}

void AllocationLookup::OpenBandsForKey(const QString& key)
{
    // Only the two band tables are ever named here.
    const QString table = tableName == QLatin1String("ALLOCATE_OLD") ? QStringLiteral("ALLOCATE_OLD")
                                                                      : QStringLiteral("ALLOCATE");
    loadAllocationBands(db_, bandCache_, own_, table, QString(), QString(), key);
}

void AllocationLookup::FindBand(qint64 serviceYears)
{
    allocatedDays = Money();
    for (const BandRow& r : own_.rows) {
        if (allocationYearsRaw(r.from) <= serviceYears && serviceYears <= allocationYearsRaw(r.to)) {
            allocatedDays = Money::fromRaw(allocationYearsRaw(columnName == QLatin1String("BF") ? r.bf : r.entitlement));
            return;
        }
    }
}

void AllocationLookup::LookupAllocatedDays(qint64 serviceYears)
{
    allocatedDays = Money();
    newTableDays = Money();
    oldTableDays = Money();
    if (switches_.lvAllocation != QLatin1String("BRAXOLT"))
        FindBand(serviceYears);
    else
        LargerOfTwoTables(serviceYears);
}

Money AllocationLookup::LargerOfTwoTables(qint64 serviceYears)
{
    tableName = QStringLiteral("ALLOCATE");
    OpenBandsForKey(bandKey);
    FindBand(serviceYears);
    newTableDays = allocatedDays;
    tableName = QStringLiteral("ALLOCATE_OLD");
    OpenBandsForKey(bandKey);
    FindBand(serviceYears);
    oldTableDays = allocatedDays;
    if (oldTableDays > newTableDays) {
        allocatedDays = oldTableDays;
        tableName = QStringLiteral("ALLOCATE_OLD");
    } else {
        allocatedDays = newTableDays;
        tableName = QStringLiteral("ALLOCATE");
    }
    return allocatedDays;
}

bool AllocationLookup::LookupForScheme(const QString& key, const QString& column, qint64 serviceYears)
{
    bandKey = key;
    columnName = column.isEmpty() ? QStringLiteral("ENTILEMENT") : column;
    service = serviceYears;
    LookupAllocatedDays(serviceYears);
    return !allocatedDays.isZero();
}

bool AllocationLookup::GetEntitlement(const QString& emp, const QString& period)
{
    leaveYears_.FindPeriod(period);
    empNo = emp;
    db::Query q(db_, QStringLiteral("SELECT HIRED_DATE, ORIGINAL_HIRED_DATE, CHANGE_DATE, OLD_LVSCHEME, "
                                    "LEAVE_SCHEME, JOB_GRADE_CODE, CATEGORY_CODE FROM EMPLOYEE WHERE EMP_NO = :E"));
    q.bind(QStringLiteral("E"), emp);
    q.open();
    if (q.eof())
        return false;
    const QDate hired = q.date(switches_.originalHireDate ? QStringLiteral("ORIGINAL_HIRED_DATE")
                                                          : QStringLiteral("HIRED_DATE"));
    const QDate change = q.date(QStringLiteral("CHANGE_DATE"));
    const QString oldScheme = q.text(QStringLiteral("OLD_LVSCHEME")).trimmed();
    const QDate start = change.isValid() && oldScheme.isEmpty() ? change : hired;
    QString scheme = q.text(QStringLiteral("LEAVE_SCHEME")).trimmed();
    if (switches_.julyCutOffBands && start.isValid() && start.month() > 6)
        scheme += QStringLiteral("_2");
    const QString& cat = leaveYears_.category;
    if (cat == QLatin1String("L"))
        OpenBandsForKey(scheme);
    else if (cat == QLatin1String("J"))
        OpenBandsForKey(q.text(QStringLiteral("JOB_GRADE_CODE")).trimmed());
    else if (cat == QLatin1String("C"))
        OpenBandsForKey(q.text(QStringLiteral("CATEGORY_CODE")).trimmed());
    else
        throw InputError(QStringLiteral("Invalid Category : ") + cat + QStringLiteral(" at the LEAVESET setting!"));
    bandKey = scheme;
    service = allocationYearsRaw(common::ServiceYearsExact(start, leaveYears_.endDate));
    LookupAllocatedDays(service);
    return !allocatedDays.isZero();
}

bool AllocationLookup::HospitalLeaveLinked()
{
    db::Query q(db_, QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = 'LEA' AND CODE = 'SICK' "
                                    "AND N1CLAIM = 'HOSP'"));
    q.open();
    return !q.eof() && !q.text(QStringLiteral("CODE")).trimmed().isEmpty();
}

void AllocationLookup::ShowAllocationTrace(const QString& userId, ui::Prompt& prompt) const
{
    if (userId.isEmpty() || userId != switches_.maintenanceUserId)
        return;
    auto days = [](Money m) { return QString::number(m.toDouble(), 'f', 2); };
    const QString crlf = QStringLiteral("\r\n");
    prompt.info(QStringLiteral("Service Days       : ") + days(Money::fromRaw(service)) + crlf
                + QStringLiteral("New Allocated Days : ") + days(newTableDays) + crlf
                + QStringLiteral("Old Allocated Days : ") + days(oldTableDays) + crlf
                + QStringLiteral("Allocated Days     : ") + days(allocatedDays) + crlf
                + QStringLiteral("CUSTOMID     : ") + switches_.lvAllocation + QStringLiteral(" SCHEME : ") + bandKey
                + crlf + QStringLiteral("Employee     : ") + empNo);
}

} // namespace velto::leave
