#pragma once
// The labour market survey of the Ministry of Manpower for one quarter: the
// counts and sums of the return, collected from the employee records the
// user may see into his own work rows (`P_HIST3`), with the problems found
// in the master data in his `ERRORLOG` rows. Two return formats: "F1"
// (turnover, hours, qualification, conditions, older workers) and "F2"
// (establishment size, redundancy, lay-off, short work-week,
// qualification).

#include "platform/error.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <array>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::module {

struct ModuleRequest;

// The dates of a run as the dialog holds them.
struct SurveyDates {
    QDate asAt;          // F1: (a) as at; F2: Part I (b)
    QDate opening;       // F2: Part I (a)
    QDate periodStart;
    QDate periodEnd;
};

// The dates a format starts with in the survey year: F1 as at 31 March,
// F2 opening 31 March and as at 30 June; the period follows the as-at date.
SurveyDates SurveyDefaultDates(int year, const QString& format);
// The quarter after the as-at date: the next day to the end of the month
// two months after it.
void SurveyPeriodFromAsAt(QDate asAt, QDate& periodStart, QDate& periodEnd);
// "LABOUR MARKET SURVEY, APRIL - JUNE 2024".
QString SurveyTitle(QDate periodStart, QDate periodEnd);

// The leave year the annual leave entitlements are counted for: the first
// `LEAVESET` row that holds the date.
struct SurveyLeaveYear {
    bool found = false;
    QDate start, end;
    QString category;   // "L" leave scheme, "C" category, else job grade
};
SurveyLeaveYear ReadSurveyLeaveYear(db::Database& db, QDate date);

// The "PART4_2" category of an annual leave entitlement in days: "2" up to
// 6, "3" above 6 up to 14, "4" above 14 up to 21, "5" above 21.
QString LeaveEntitlementCategory(double days);
// The older-worker age band (0 below 40 ... 7 from 71) of a person born on
// dob, by his age in completed years at the date; -1 without a birth date
// or when born after the date.
int OlderWorkerBand(QDate dob, QDate at);

// The date check of format "F2": the opening date lies after the as-at
// date.
class SurveyDateError : public velto::Error {
public:
    using Error::Error;
};

struct OlderWorkerCounters {
    std::array<int, 8> senior{}, junior{}, rankAndFile{};
};

struct SurveyRun {
    int selected = 0;      // employees of the selection
    int processed = 0;     // employees collected before the run ended
    bool stopped = false;  // the user stopped the run half-way
    int errors = 0;        // rows written to the error log
    OlderWorkerCounters older;
    QString countText;     // "TOTAL EMPLOYEE COUNT : ..."
};

class LabourSurvey {
public:
    // year: the block's year, for the pay groups' hours per day.
    LabourSurvey(db::Database& db, QString userId, int year);

    // One run in one transaction: the user's work and error-log rows
    // emptied, the selection collected. A stop by the user keeps what was
    // collected (run.stopped); the date check of "F2" raises
    // SurveyDateError and a database error its own, both leaving the
    // user's rows as they were.
    SurveyRun collect(const QString& format, const SurveyDates& dates, const SurveyLeaveYear& leaveYear,
                      ui::Progress& progress);

    // The annual leave entitlement of an employee in the leave year, from
    // the `ALLOCATE` rows of his scheme, category or job grade.
    double annualLeaveEntitlement(const QString& schemeCode, QDate hired, const SurveyLeaveYear& leaveYear) const;

private:
    db::Database& db_;
    QString userId_;
    int year_;
};

// The survey's work rows of a user, as the printed return reads them.
class SurveyFigures {
public:
    static SurveyFigures read(db::Database& db, const QString& userId);

    // column 1..5; 0 where the row does not exist.
    Money residency(const QString& section, const QString& cls, int column) const;
    Money category(const QString& section, const QString& code, int column) const;
    Money section(const QString& section, int column) const;
    bool isEmpty() const { return rows_.isEmpty(); }

private:
    QHash<QString, std::array<Money, 5>> rows_;   // "section|class|sub"
};

// The company of the return: the block's company (code in option text 2
// when the heading is "COID"), else the year's `PAYPARA1` row. A missing
// row is shown through the prompt and leaves both texts empty.
struct SurveyCompany {
    QString registrationNo;
    QString name;
};
SurveyCompany ReadSurveyCompany(db::Database& db, const ModuleRequest& request, ui::Prompt& prompt);

// The employees of the error listing: the user's `ERRORLOG` texts.
QStringList SurveyErrorTexts(db::Database& db, const QString& userId);

// Annex A: the local employees who left through a redundancy reason in the
// period, of those the user may see (his `EMPSERV` rows), without the
// employees whose wages are hidden from him (hide-wage flag "T").
struct AnnexAEmployee {
    QDate terminated;
    QString name, citizenship, nric, type, gender, occupationGroup, education, telephone;
};
QList<AnnexAEmployee> AnnexAList(db::Database& db, const QString& userId, const QString& hideWageFlag,
                                 QDate periodStart, QDate periodEnd);

// The checking listing of the maintenance user: the employees of the
// selection with the fields the survey reads.
struct SurveyCheckRow {
    QString empNo, leaveScheme, category, jobGrade, fundLevy, reason, occupation;
    double age = 0, daysPerWeek = 0;
    QDate hired, prApproved, terminated;
};
QList<SurveyCheckRow> SurveyCheckingList(db::Database& db, const QString& userId, const QString& format,
                                         const SurveyDates& dates);

} // namespace velto::module
