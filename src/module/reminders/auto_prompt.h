#pragma once
// The auto-prompting reminders: the rules of `AUTOSET` turned, for a
// cut-off month, into the user's reminder rows in `PROMPT` (service-year
// awards, free-field and employee dates, CPF age-band and PR year changes,
// birthdays, leave, career, training, benefit, demerit and child-care
// reminders), and the "AUTO PROMPTING REPORT" printed from them.
//
// Each build replaces only its own user's rows, in one transaction: a
// failed or cancelled build leaves the rows of the build before.

#include "platform/db/value.h"
#include "platform/report/report.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::module {

// One row of `AUTOSET`.
struct AutoPromptRule {
    QString rptType;       // "SVS", "FREE", "OTH"
    QString repCode;
    QString repDesc;
    bool enabled = false;
    QString option;
    int prdMth = 0;        // service awards: months in advance; CPF age bands: one band age
    double value = 0;      // years of service, months in advance, an age or a point threshold
    QString fieldName;
    QString databaseName;
    qint64 rid = 0;
};

// The rule code whose reminders print in their own section.
inline constexpr const char* kChildCareSubmissionCode = "15";

// The rows every company has: inserted where missing.
void SeedAutoPromptRules(db::Database& db);

// The rules of one family ("SVS", "FREE", "OTH"), by code.
QList<AutoPromptRule> AutoPromptRules(db::Database& db, const QString& rptType);
// Writes the rule back by its RID; a rule without RID is added. A new
// service-year award looks at HIRED_DATE of EMPLOYEE unless it says
// otherwise. Returns the RID.
qint64 SaveAutoPromptRule(db::Database& db, AutoPromptRule rule);
void RemoveAutoPromptRule(db::Database& db, qint64 rid);
// The defaults of a rule added while a family is selected.
AutoPromptRule NewAutoPromptRule(const QString& rptType);

// The CPF age bands the contribution rates change at: the rates of the
// band above apply from the month after the birthday month.
const QList<int>& CpfAgeBands();

// The months from one date's month to another's, days ignored.
int MonthsBetween(QDate from, QDate to);

struct AutoPromptParams {
    QString userId;
    int year = 0;            // the cut-off month
    int month = 0;
};

struct AutoPromptResult {
    int reminders = 0;       // main list rows (every rule but the child-care submissions)
    int childCare = 0;       // child-care submission rows
    bool cancelled = false;  // the progress was stopped: nothing was written
};

// One employee as the rules see him: the columns of the employee query.
class ReminderEmployee {
public:
    db::Value value(const QString& column) const;
    bool has(const QString& column) const { return values_.contains(column.toUpper()); }
    QString text(const QString& c) const { return value(c).asString().trimmed(); }
    QDate date(const QString& c) const { return value(c).asDate(); }
    bool flag(const QString& c) const;
    void set(const QString& column, const db::Value& v) { values_.insert(column.toUpper(), v); }

private:
    QHash<QString, db::Value> values_;
};

// One reminder before it is written.
struct Reminder {
    QString descr1;
    QDate date1, date2;
    QString description;
    bool withCodes = true;   // company and department descriptions filled in
};

// Rebuilds the user's reminders for the cut-off month. Raises the
// database's error or the rule's; a rule naming a column the employee
// query does not carry stops the build.
AutoPromptResult BuildPromptList(db::Database& db, const AutoPromptParams& params, ui::Progress& progress);

// The rules' evaluation for one cut-off month: what they read once (the
// windows of rules "OTH" "07" and "09", the child-care leave unit, which of
// the other tables the company keeps) and each rule's reminders for one
// employee.
class ReminderRules {
public:
    ReminderRules(db::Database& db, const AutoPromptParams& params);

    QList<Reminder> evaluate(const AutoPromptRule& rule, const ReminderEmployee& employee) const;

    db::Database& db() const { return db_; }
    const AutoPromptParams& params() const { return params_; }
    QDate periodStart() const { return start_; }
    QDate periodEnd() const { return end_; }
    // The window from the period start to `months` after its month's end.
    QDate windowEnd(double months) const;
    bool vaccinationOn() const { return vaccinationOn_; }
    bool appraisalOn() const { return appraisalOn_; }
    QDate vaccinationEnd() const { return vaccinationEnd_; }
    QDate appraisalEnd() const { return appraisalEnd_; }
    bool childCareInHours() const { return childCareHours_; }
    bool hasTable(const QString& table) const;

private:
    db::Database& db_;
    AutoPromptParams params_;
    QDate start_, end_;
    bool vaccinationOn_ = false, appraisalOn_ = false, childCareHours_ = false;
    QDate vaccinationEnd_, appraisalEnd_;
    mutable QHash<QString, bool> tables_;
};

struct AutoPromptReportParams {
    QString userId;
    QString companyHeading;
    bool landscape = false;   // the layout with the company column
    bool withoutChildCareLeave = false;   // no enhanced child-care leave sections
    int year = 0, month = 0;  // the month of the child-care leave balances
};

// The user's main reminder rows (every rule but the child-care submissions).
int MainReminderCount(db::Database& db, const QString& userId);

// "AUTO PROMPTING REPORT" over the user's reminders.
report::PreparedReport AutoPromptReport(db::Database& db, const AutoPromptReportParams& params);

} // namespace velto::module
