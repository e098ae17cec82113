#pragma once
// Service bands: which ALLOCATE (or ALLOCATE_OLD) rows hold the entitlement
// of a leave code and band key, and the entitlement at a length of service.
// One lookup per user of it (the entitlement engine, the report modules);
// each owns its own leave-year lookup.

#include "leave/leave_entitlement_engine.h"

#include <QDate>
#include <QString>
#include <map>
#include <vector>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::leave {

// The leave year that holds a period, by LEAVESET rows in PERIOD order
// (schemes not considered). A period no row holds keeps the last values.
class LeaveYearLookup {
public:
    explicit LeaveYearLookup(db::Database& db);
    void FindPeriod(const QString& period);

    QDate startDate, endDate;
    QString category;

private:
    db::Database& db_;
};

// The band rows of each lookup a band lookup made, by its statement and
// key, with the table's last change through the connection when read.
struct KeptBands {
    quint64 asOf = 0;
    std::vector<BandRow> rows;
};
using AllocationBandCache = std::map<QString, KeptBands>;

// The employee values the band lookup needs at a period.
struct AllocationEmployee {
    QDate entitlementStart;    // CHANGE_DATE when OLD_LVSCHEME is empty and it is set, else the hire date
    QString leaveScheme;       // with "_2" under CUTOFFJULY for a start after June
    QString jobGrade, category;
};

class AllocationLookup {
public:
    struct Switches {
        bool sickLvEnt = false;
        bool originalHireDate = false;
        QString lvAllocation;   // "BRAXOLT": the larger of two tables
        bool julyCutOffBands = false;   // a start after June takes the scheme's "_2" bands
        QString maintenanceUserId;
    };
    AllocationLookup(db::Database& db, Switches switches, ui::Prompt* prompt = nullptr);

    // The band rows of a sick-type code (or of every code when bands do not
    // depend on the code), positioned on the key ("SICKEXT" on its own rows;
    // "CSSICK" too with compassionateOwnRows).
    void OpenSickLeaveAllocation(BandSet& set, bool compassionateOwnRows, const QString& sickAllocationMode,
                                 const QString& leaveCode, const QString& bandKey, bool sickLvEnt);
    // The same for annual leave and the remaining codes, with the two-table
    // rule for "ANNU"; returns whether the key has rows.
    bool OpenLeaveAllocation(BandSet& set, const QString& sickAllocationMode, const QString& empNo,
                             const QString& leaveCode, const QString& bandKey, const QString& column,
                             const QString& period, qint64 serviceYears);
    // The lookup's own rows: the key's bands of the current table.
    void OpenBandsForKey(const QString& key);
    // The first open band whose FROM..TO holds the service (no open end).
    void FindBand(qint64 serviceYears);
    void LookupAllocatedDays(qint64 serviceYears);
    Money LargerOfTwoTables(qint64 serviceYears);
    bool LookupForScheme(const QString& bandKey, const QString& column, qint64 serviceYears);
    // The annual entitlement of an employee at a period (report modules).
    bool GetEntitlement(const QString& empNo, const QString& period);
    bool HospitalLeaveLinked();
    void ShowAllocationTrace(const QString& userId, ui::Prompt& prompt) const;

    // Results of the last lookup.
    Money allocatedDays;
    qint64 service = 0;        // years x 10000
    Money newTableDays, oldTableDays;
    QString bandKey;
    QString empNo;
    QString tableName = QStringLiteral("ALLOCATE");
    QString columnName = QStringLiteral("ENTILEMENT");

    LeaveYearLookup& leaveYears() { return leaveYears_; }

private:
    db::Database& db_;
    Switches switches_;
    ui::Prompt* prompt_;
    LeaveYearLookup leaveYears_;
    BandSet own_;
    AllocationBandCache bandCache_;
};

} // namespace velto::leave
