#include "journal/journals/casual_journals.h"

#include "common/values/date_routines.h"
#include "journal/allocation.h"
#include "journal/gl_setup.h"
#include "journal/journals/journal_frame.h"
#include "journal/sdf_rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"

#include <QHash>

namespace velto::journal {

namespace casual_journals {

QString cj(const char* s) { return QString::fromLatin1(s); }

// "JAN 2026": the month of the journal's texts.
QString MonthLabel(const JournalRunContext& ctx)
{
    return common::MonthShortUpper(ctx.month) + QLatin1Char(' ') + QString::number(ctx.year);
}

// The lines of the casual pay journal: the pay-code lines, found by side,
// cost centre, account and pay code, beside the paid-hours lines of the
// statistical posting step; the set-up's lookups with the messages they
// log.
class CasualPayLines {
public:
    explicit CasualPayLines(StatisticalFrame& frame) : frame_(frame), lines_(frame.store) {}

    // PostPayCodeLine: by side, cost centre, account and pay code.
    void post(const QString& payCode, const QString& side, const QString& costCentre, const QString& glCode,
              const QString& tag, const QString& lineText, const QString& accountText, Money amount)
    {
        lines_.post({side, costCentre, glCode, payCode}, side, costCentre, glCode, tag, lineText, payCode, payCode, accountText,
                    amount);
    }

    // The account ("GLCODE") of the pay code's GL line in the category (the
    // department, "CST" without one), or the line's "DESC".
    QString payCodeField(const QString& side, const QString& payCode, const QString& field, const QString& category)
    {
        return PayCodeHeaderField(frame_.setup(), frame_.store, side, payCode, field, category.isEmpty() ? cj("CST") : category);
    }

    // The department's own code when it is a "DEP" code; empty, and
    // logged, when it is not.
    QString departmentCode(const QString& department)
    {
        if (frame_.setup().hasCode(cj("DEP"), department))
            return department;
        frame_.store.log(cj("Unable to locate CODE. CODE : ") + department + cj(" CATEGORY : DEP"));
        return QString();
    }

private:
    StatisticalFrame& frame_;
    PayCodeLines lines_;
};

struct CasualPayRecord {
    QString empCode, cycle;
    Money basic, cpfEmployer, totalCpf, sdf, fwl, bank, cheque;
};

// One employer line of a pay record after its basic pay.
struct PayRecordLine {
    Money CasualPayRecord::*amount;
    const char* side;
    const char* accountOf;   // the pay code whose account the line takes
    const char* payCode;     // the pay code on the line
    bool onDepartment;       // the department's code as cost centre
    const char* text;        // the description before the department
    const char* shortText;   // the description on a balance-sheet account; null: always the long one
    const char* missing;     // the account must be in the chart: the message's end when it is not
};

const PayRecordLine kNettLines[] = {
    {&CasualPayRecord::bank, "C", "NETT_WAGE", "NETT", false, "NETT WAGES ", "NETT WAGES Pay Run",
     " Lines NETT_WAGE Field NETT_WAGE"},
    {&CasualPayRecord::cheque, "C", "NETT_CHEQ", "CHEQ", false, "NETT WAGES (CHEQUE) ", "NETT WAGES (CHEQUE) Pay Run",
     " Lines NETT_WAGE Field NETT_WAGE"},
};

const PayRecordLine kEmployerLines[] = {
    {&CasualPayRecord::cpfEmployer, "D", "CPFEMPER", "CPFEMPER", true, "EMPLOYER CPF ", nullptr, nullptr},
    {&CasualPayRecord::sdf, "D", "SDF", "SDF", true, "SDL ", nullptr, nullptr},
    {&CasualPayRecord::fwl, "D", "FWL", "FWL", true, "FWL ", nullptr, nullptr},
    {&CasualPayRecord::totalCpf, "C", "TOTAL_CPF", "CPF", false, "TOTAL CPF CONTRIBUTIONS ",
     "TOTAL CPF CONTRIBUTIONS Pay Run", " Lines TOTAL_CPF Field TOTAL_CPF"},
    {&CasualPayRecord::sdf, "C", "SDF", "SDF", false, "SDL ", "SDL  Pay Run", " Lines SDF Field SDF"},
    {&CasualPayRecord::fwl, "C", "FWL", "FWL", false, "FWL ", "FWL Pay Run", " Lines FWL Field FWL"},
};

// The casual rows of one pay record.
struct CasualRow {
    QString department;
    Money hours, amount;
};

class CasualPayRun {
public:
    CasualPayRun(const JournalRunContext& ctx) : ctx_(ctx), frame_(ctx), lines_(frame_) {}

    StatisticalFrame& frame() { return frame_; }

    void postRecord(const CasualPayRecord& r, const std::vector<CasualRow>& rows)
    {
        frame_.empCode = r.empCode;
        const GlSetup& setup = frame_.setup();
        Money casualTotal;
        QString department;
        for (const CasualRow& c : rows) {
            department = c.department;
            frame_.category = department;
            casualTotal += c.amount;
            const QString account = lines_.payCodeField(cj("D"), cj("BASIC"), cj("GLCODE"), department);
            const QString costCentre = lines_.departmentCode(department);
            lines_.post(cj("BASIC"), cj("D"), costCentre, account, cj("1000"),
                        cj("BASIC SALARIES ") + department + QLatin1Char(' ') + setup.codeField(cj("DEP"), department, cj("DESC"))
                            + cj(" Pay Run"),
                        QString(), c.amount);
            if (c.hours != Money()) {
                frame_.post(cj("D"), cj("HOUR"), cj("Actual Paid Hrs "), department, QString(), c.hours, cj("HOUR"), cj("7000"),
                            cj("Unable to locate LINE : HOUR D/R : D"));
                frame_.post(cj("C"), cj("HOUR"), cj("HOUR"), department, QString(), c.hours, cj("HOUR"), cj("7000"),
                            cj("Unable to locate LINE : HOUR D/R : C "));
            }
        }
        if (r.basic != casualTotal)
            frame_.store.log(cj("ERROR 1009. Employee# : ") + r.empCode + cj(" CYCLE : ") + r.cycle
                             + cj(" Basic Salaries not tally!"));
        frame_.category = department;
        for (const PayRecordLine& l : kNettLines)
            postLine(l, r, department);
        // The allocation of the period: the casual hours by department.
        std::vector<CostCentreRow> alloc;
        for (const CasualRow& c : rows) {
            auto same = std::find_if(alloc.begin(), alloc.end(), [&](const CostCentreRow& a) { return a.costCentre == c.department; });
            if (same == alloc.end())
                alloc.push_back({c.department, QString(), Money(), c.hours});
            else
                same->manDays += c.hours;
        }
        std::sort(alloc.begin(), alloc.end(), [](const CostCentreRow& a, const CostCentreRow& b) { return a.costCentre < b.costCentre; });
        if (alloc.empty())
            frame_.store.log(cj("No record available on the E_CASUAL. EMPLOYEE : ") + r.empCode);
        allocations.push_back({r.empCode, std::move(alloc)});
        for (const PayRecordLine& l : kEmployerLines)
            postLine(l, r, department);
    }

    std::vector<std::pair<QString, std::vector<CostCentreRow>>> allocations;

private:
    void postLine(const PayRecordLine& l, const CasualPayRecord& r, const QString& department)
    {
        const Money amount = r.*(l.amount);
        if (amount == Money())
            return;
        const GlSetup& setup = frame_.setup();
        const QString side = cj(l.side);
        const QString account = lines_.payCodeField(side, cj(l.accountOf), cj("GLCODE"), department);
        const GlAccount* chart = setup.account(account);
        if (l.missing && !chart) {
            frame_.store.log(cj("Unable to locate GLcode :") + account + cj(l.missing));
            return;
        }
        const bool balanceSheet = chart && chart->glType == QLatin1String("B");
        const QString text = l.shortText && balanceSheet
            ? cj(l.shortText)
            : cj(l.text) + department + QLatin1Char(' ') + setup.codeField(cj("DEP"), department, cj("DESC")) + cj(" Pay Run");
        const QString costCentre = l.onDepartment ? lines_.departmentCode(department) : QString();
        const QString accountText =
            lines_.payCodeField(side, cj(l.accountOf), cj("DESC"), department) + QLatin1Char('_') + r.cycle + cj("_1000");
        lines_.post(cj(l.payCode), side, costCentre, account, cj("1000"), text, accountText, amount);
    }

    const JournalRunContext& ctx_;
    StatisticalFrame frame_;
    CasualPayLines lines_;
};

// Each line on its side at its size.
void FillSides(LineStore& store)
{
    for (JournalLine& l : store.lines()) {
        if (l.side() == QLatin1String("D"))
            l.debit = l.amount;
        else
            l.credit = l.amount.abs();
        l.amount = l.amount.abs();
    }
}

} // namespace casual_journals

using namespace casual_journals;

JournalResult PostCasualPayJournal(const JournalRunContext& ctx, ui::Prompt& prompt, ui::Progress& progress)
{
    CasualPayRun run(ctx);
    LineStore& store = run.frame().store;
    return RunKeepingLines(ctx, store, [&] {
        db::Database& db = *ctx.db;
        // The SDF of the whole period, every pay run and employee, whose
        // cents the rounding takes off.
        const Money sdfTotal = db::Query::scalar(db, cj("SELECT SUM(SDF) FROM P_HTRX WHERE PERIOD = :P"),
                                                 {{cj("P"), ctx.period}}).asMoney();
        const common::SqlFilter cond = CycleFilter(cj("P_HTRX.CYCLE"), ctx.cycles, EmployeeConditions(ctx));
        db::Query pay(db, cj("SELECT P_HTRX.EMPCODE, P_HTRX.CYCLE, P_HTRX.BASIC, P_HTRX.CPFEMPER, P_HTRX.TOTAL_CPF, P_HTRX.SDF, "
                             "P_HTRX.FWL, P_HTRX.BANKAMT, P_HTRX.CHEQAMT + P_HTRX.CASHAMT FROM P_HTRX, EMPLOYEE, EMPSERV "
                             "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :USERID "
                             "AND EMPLOYEE.EMP_NO = P_HTRX.EMPCODE AND P_HTRX.PERIOD = :PERIOD")
                              + cond.sql
                              + cj(" ORDER BY P_HTRX.EMPCODE, P_HTRX.CYCLE"));
        pay.bind(cj("USERID"), ctx.userId()).bind(cj("PERIOD"), ctx.period);
        cond.bindTo(pay);
        std::vector<CasualPayRecord> records;
        for (pay.open(); !pay.eof(); pay.next())
            records.push_back({pay.value(0).asString(), pay.value(1).asString(), pay.value(2).asMoney(), pay.value(3).asMoney(),
                               pay.value(4).asMoney(), pay.value(5).asMoney(), pay.value(6).asMoney(), pay.value(7).asMoney(),
                               pay.value(8).asMoney()});
        db::Query casual(db, cj("SELECT DEPARTMENT_CODE, [HOUR], AMOUNT FROM CASUAL "
                                "WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C ORDER BY RID"));
        {
            ui::ProgressScope scope(progress, int(records.size()), cj("Processing Casual record!"));
            for (const CasualPayRecord& r : records) {
                if (!progress.step())
                    break;
                std::vector<CasualRow> rows;
                casual.bind(cj("E"), r.empCode).bind(cj("P"), ctx.period).bind(cj("C"), r.cycle);
                for (casual.open(); !casual.eof(); casual.next())
                    rows.push_back({casual.value(0).asString(), casual.value(1).asMoney(), casual.value(2).asMoney()});
                casual.close();
                run.postRecord(r, rows);
            }
        }
        if (ctx.choices.selectPeriod == kAllPayRuns)
            RoundSdfLines(store, sdfTotal, prompt);
        FillSides(store);
        if (ctx.choices.startedByPreview)
            return FinishJournal(ctx, store);
        return FinishJournal(ctx, store, [&] {
            for (auto& [emp, rows] : run.allocations)
                ReplaceCostCentreRows(db, emp, ctx.period, rows);
        });
    });
}

JournalResult PostCasualHoursAllocation(const JournalRunContext& ctx, ui::Progress& progress)
{
    LineStore store;
    return RunKeepingLines(ctx, store, [&] {
        db::Database& db = *ctx.db;
        GlSetup setup(db, ctx.year);
        const MergeRules rules{ctx.trialBalance(), {}, {}};
        // PostCasualHoursLine: the hours to 2 decimals added to the line of
        // the key, the texts of the last call.
        auto postLine = [&](const QString& side, const QString& account, const QString& costCentre, const QString& company,
                            const QString& lineCode, const QString& lineText, const QString& accountText,
                            const QString& costCentreText, Money hours) {
            JournalLine l;
            l.key = {side, costCentre, account, company, QString(), lineCode, company};
            int at = store.findMergeLine(rules, l);
            if (at < 0)
                at = store.append(l);
            JournalLine& line = store.lines()[size_t(at)];
            line.amount += hours.rounded(2);
            line.detail = lineText;
            line.description = accountText;
            line.costCentreDesc = costCentreText;
            if (side == QLatin1String("D"))
                line.debit = line.amount;
            else
                line.credit = line.amount;
        };
        const common::SqlFilter cond = CycleFilter(cj("CASUAL.CYCLE"), ctx.cycles, EmployeeConditions(ctx));
        db::Query q(db, cj("SELECT CASUAL.DEPARTMENT_CODE, SUM(CASUAL.[HOUR]) FROM CASUAL, EMPLOYEE, EMPSERV "
                           "WHERE EMPLOYEE.EMP_NO = CASUAL.EMPCODE AND EMPLOYEE.EMP_NO = EMPSERV.EMP_NO "
                           "AND EMPSERV.USERID = :USERID AND CASUAL.PERIOD = :PERIOD "
                           "AND (EMPLOYEE.SOCSO_CLASS = 0 OR EMPLOYEE.SOCSO_CLASS = 1)")
                            + cond.sql
                            + cj(" GROUP BY CASUAL.DEPARTMENT_CODE ORDER BY CASUAL.DEPARTMENT_CODE"));
        q.bind(cj("USERID"), ctx.userId()).bind(cj("PERIOD"), ctx.period);
        cond.bindTo(q);
        std::vector<std::pair<QString, Money>> departments;
        for (q.open(); !q.eof(); q.next())
            departments.push_back({q.value(0).asString(), q.value(1).asMoney()});
        const QString month = MonthLabel(ctx);
        // A department's companies in the order they were entered: the last
        // takes the rest of the hours.
        db::Query shares(db, cj("SELECT COMPANY_CODE, GLCODE, PERCENTS FROM GLCSTCODE WHERE CODE = :CODE ORDER BY RID"));
        Money grandTotal;
        {
            ui::ProgressScope scope(progress, int(departments.size()), cj("Process Casual Hours....."));
            for (const auto& [department, hours] : departments) {
                if (!progress.step())
                    break;
                std::vector<std::tuple<QString, QString, Money>> companies;
                shares.bind(cj("CODE"), department);
                for (shares.open(); !shares.eof(); shares.next())
                    companies.push_back({shares.value(0).asString(), shares.value(1).asString(), shares.value(2).asMoney()});
                shares.close();
                std::vector<Money> percents;
                for (const auto& c : companies)
                    percents.push_back(std::get<2>(c));
                const std::vector<Money> parts = SplitByPercent(hours, percents);
                for (size_t i = 0; i < companies.size(); ++i) {
                    const auto& [company, account, percent] = companies[i];
                    const GlAccount* chart = setup.account(account);
                    postLine(cj("D"), account, department, company, cj("1"), cj("Casual Labour for ") + month + QLatin1Char(' ') + department,
                             chart ? chart->desc : QString(), setup.codeField(cj("CST"), department, cj("DESC")), parts[i]);
                    postLine(cj("C"), setup.codeField(cj("COM"), company, cj("MAPCODE")), QString(), company, cj("2"),
                             cj("Casual Labour for ") + month + cj(" Total Hours for ") + company,
                             cj("Total Hour for ") + setup.codeField(cj("COM"), company, cj("DESC")), QString(), parts[i]);
                }
                grandTotal += hours;
            }
        }
        postLine(cj("C"), QString(), QString(), QString(), cj("@999"), cj("Casual Labour for ") + month + cj(" Total Hours"),
                 cj("Grand Total - Hours"), QString(), grandTotal);
        return FinishJournal(ctx, store);
    });
}

} // namespace velto::journal
