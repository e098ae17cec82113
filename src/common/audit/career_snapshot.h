#pragma once
// The user's service row of an employee (`EMPSERV`, one row per employee
// and user) holds a snapshot of the career record (`EMP_PROS`) in force, so
// that lists, reports and runs need not walk the career history each time.
// This unit writes that snapshot: for one employee after a career change,
// and per employee during the login refresh.
//
// Older company databases lack some service-row columns; every column is
// written only when the company's `EMPSERV` has it, and read only when the
// career record has it.

#include "platform/db/schema.h"
#include "platform/db/value.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QString>
#include <map>
#include <optional>
#include <memory>
#include <vector>

namespace velto::db {
class Database;
class Query;
class Record;
}
namespace velto::ui {
class Prompt;
}

namespace velto::common {

class EmptyPayRecords;
class PayGroupPeriods;

// Column values of one `EMPSERV` row, by upper-case column name.
using ServiceRowValues = QHash<QString, db::Value>;

// Finds and writes the row of (EMP_NO, USERID): the values given are
// written, the row's other columns keep what they hold. Statements are
// prepared once per column set.
class ServiceRowWriter {
public:
    explicit ServiceRowWriter(db::Database& company);
    ~ServiceRowWriter();
    // The row's RID (0 when there is none); its COST_CENTRE and DEPARTMENT
    // go into row.
    qint64 find(const QString& empNo, const QString& userId, ServiceRowValues& row);
    // Updates the row rid, or inserts one when rid is 0.
    void post(qint64 rid, const ServiceRowValues& row);

private:
    db::Database& db_;
    std::unique_ptr<db::Query> find_;
    std::map<QString, std::unique_ptr<db::Query>> statements_;
    std::vector<QString> paramNames_;   // "P0", "P1", ...: bound on every post
};

// The session values the snapshot is computed for.
struct CareerPeriod {
    QString userId;
    QString period;       // "YYYYMM"
    QString cycle;        // "E", "M", "1".."6"
    bool copiesLatestCareer = false;   // the customer's variant: the latest record, not the one in force
    int cutOffDay = 0;    // the period's leave set-up CUT_OFF_DATE
};

class CareerSnapshot {
public:
    // Reads which optional columns the company's tables have, once.
    // emptyRecords: writes the zero pay records that the status letter of
    // a leaver of the previous period asks for.
    CareerSnapshot(db::Database& company, EmptyPayRecords& emptyRecords);
    ~CareerSnapshot();

    // After a career change: writes and posts the user's service row of the
    // employee from the given career record (salaries, codes, dates, job and
    // variable-pay columns, age, service length, status letter, gross wage,
    // last salary and supervisors). "Unable to locate paygroup : " goes
    // through prompt when the employee's pay group has no row for the period.
    // employee needs EMP_NO, PAY_GROUP, FUND_INITIAL and the dates and CPF
    // fields of the status letter, not the whole row. employment: the
    // employee's `EMPLOYMT` row (JOBLEVEL, UNIT, SERVICE_GRADE, TENURE_SERV,
    // EXPIRY_DATE, SHIFT_WORKER, FESTIVAL_ADVANCE) when the caller has read
    // it already; otherwise it is read here. serviceRid: the RID of the
    // user's row (0 for none) when the caller has read it already.
    void ApplyCareerProgression(const db::Record& employee, const db::Record& career, const CareerPeriod& at,
                                ui::Prompt& prompt, const db::Record* employment = nullptr,
                                std::optional<qint64> serviceRid = std::nullopt);

    // The `EMPLOYEE` columns ApplyCareerProgression reads, of those the
    // company's table has.
    static QStringList ProgressionEmployeeColumns(db::Database& company);

    // The login refresh's career step: the career record in force at the
    // end of the employee's pay period into row (the caller posts it); for
    // the customer "HOLVANE_DRIMSEK" the latest record whatever its dates.
    // When the pay group has no row for the period, the dates of the last
    // period found (zero dates at first) stand for it.
    void RefreshServiceRowCareer(const db::Record& employee, const CareerPeriod& at, ServiceRowValues& row);

    // The employee's latest career record into row (organisation codes,
    // variable pay, salaries and dates); an empty department or cost centre
    // reads "NONE". No career record: row unchanged.
    void CopyLatestCareer(const QString& empNo, ServiceRowValues& row);

private:
    struct Dates {
        QDate start, end, mid;
    };
    bool serviceHas(const char* column) const;
    bool careerHas(const char* column) const;
    void put(ServiceRowValues& row, const QString& column, const db::Value& v) const;
    void copy(ServiceRowValues& row, const char* serviceColumn, const db::Record& career, const char* careerColumn) const;
    void copyEmployment(const QString& empNo, ServiceRowValues& row, bool ignoreErrors);
    void copyEmploymentRow(const db::Record& employment, ServiceRowValues& row) const;
    void copyOrganisation(ServiceRowValues& row, const db::Record& career) const;
    void copyVariablePay(ServiceRowValues& row, const db::Record& career) const;
    void copySalaryChange(ServiceRowValues& row, const db::Record& career) const;
    void copyPreviousValues(ServiceRowValues& row, const db::Record& career) const;
    void copySupervisors(ServiceRowValues& row, const db::Record& career) const;
    void copyServiceDates(ServiceRowValues& row, const db::Record& career) const;
    void applyEffective(const db::Record& employee, const db::Record& career, const CareerPeriod& at,
                        ServiceRowValues& row);
    void copyLast(const db::Record& career, ServiceRowValues& row) const;
    Money grossWage(const db::Record& employee, const db::Record& career) const;

    db::Database& db_;
    EmptyPayRecords& emptyRecords_;
    QHash<QString, db::ColumnInfo> service_;   // EMPSERV columns by upper-case name
    QSet<QString> career_;           // EMP_PROS columns
    std::unique_ptr<db::Query> effectiveAt_, effectiveBefore_, nullDated_, latest_, lastIncrement_, employment_, period_;
    // Kept for the snapshot's life, so that a run over many employees
    // prepares its service-row statements once.
    std::unique_ptr<ServiceRowWriter> writer_;
    Dates lastDates_;
    QHash<QString, std::optional<Dates>> periods_;   // pay group, period, cycle -> its dates
    QHash<QString, std::optional<QDate>> periodStarts_;   // pay group, period -> its START_DATE
    // Every pay group's periods, read at the first status letter: a run
    // over many employees asks it of each.
    std::unique_ptr<PayGroupPeriods> payGroupPeriods_;
};

// Gross wage of a career record: new salary x months x percent / 100 to two
// decimals, half away from zero; months is the employee's FUND_INITIAL as a
// whole number, or 12 when it is empty or zero.
Money CareerGrossWage(Money newSalary, const QString& fundInitial, Money percent);

} // namespace velto::common
