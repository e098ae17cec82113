#include "journal/journals/event_journals.h"

#include "journal/allocation.h"
#include "journal/gl_setup.h"
#include "journal/journals/journal_frame.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"

#include <QHash>
#include <QSet>

namespace velto::journal {

namespace {

QString ev(const char* s) { return QString::fromLatin1(s); }

// The lines of the event journal, found by side, cost centre, account, line
// text, employee text and account text; the lookups of its set-up, each
// logging what it cannot find.
class EventPosting {
public:
    EventPosting(const JournalRunContext& ctx, LineStore& store)
        : ctx_(ctx), store_(store), setup_(*ctx.db, ctx.year), lines_(store)
    {
        db::Query a(*ctx.db, ev("SELECT ALLOW_CODE FROM ALLOWNCE WHERE YEAR = :Y"));
        a.bind(ev("Y"), ctx.period.left(4));
        for (a.open(); !a.eof(); a.next())
            payItems_ << a.value(0).asString();
    }

    // PostEventLine.
    void post(const QString& lineCode, const QString& side, const QString& costCentre, const QString& glCode,
              const QString& lineText, QString empText, const QString& accountText, Money amount)
    {
        if (lineCode == QLatin1String("SDF"))
            empText = ev("SDF");
        lines_.post({side, costCentre, glCode, lineText, empText, accountText}, side, costCentre, glCode, costCentre, lineText,
                    lineCode, empText, accountText, amount);
    }

    // "GLCODE", "ITEMTEXT" of the pay code's header line in category "CST",
    // or "DESC" of its GL line.
    QString payCodeField(const QString& side, const QString& payCode, const QString& field)
    {
        return PayCodeHeaderField(setup_, store_, side, payCode, field, ev("CST"));
    }

    QString codeField(const QString& category, const QString& code, const QString& field)
    {
        if (!setup_.hasCode(category, code)) {
            store_.log(ev("Unable to locate CODE. CODE : ") + code + ev(" CATEGORY : ") + category);
            return QString();
        }
        return setup_.codeField(category, code, field);
    }

    bool checkPayItem(const QString& code)
    {
        if (payItems_.contains(code))
            return true;
        store_.log(ev("Unable to locate ALLOWNCE. CODE : ") + code);
        return false;
    }

    // PostAllocatedDebit: the amount over the allocation's rows, each on the
    // row's account cost centre.
    void postAllocated(const QString& payCode, Money amount, const std::vector<CostCentreRow>& rows, const QString& cycle,
                       const QString& empCode)
    {
        const QString lineCode = payCode == QLatin1String("SDF") ? ev("SDF") : QString();
        std::vector<Money> percents;
        for (const CostCentreRow& r : rows)
            percents.push_back(r.percent);
        const std::vector<Money> shares = rows.empty() ? std::vector<Money>() : SplitByPercent(amount, percents);
        Money posted;
        const bool employerCost = payCode == QLatin1String("FWL") || payCode == QLatin1String("SDF")
                                  || payCode == QLatin1String("TOTAL_CPF");
        for (size_t i = 0; i < rows.size(); ++i) {
            posted += shares[i];
            const QString cc = codeField(ev("CST"), rows[i].costCentre, ev("MAPCODE"));
            const QString claim = codeField(ev("CST"), rows[i].costCentre, ev("N1CLAIM"));
            const QString lineText = ev("CL_") + claim + QLatin1Char('_') + cycle;
            const QString gl = payCodeField(ev("D"), payCode, ev("GLCODE"));
            const QString desc = payCodeField(ev("D"), payCode, ev("DESC"));
            const QString accountText = (employerCost ? ev("CL_") + claim + QLatin1Char(' ') : QString()) + desc
                                        + QLatin1Char('_') + cycle + QLatin1Char('_') + monthText();
            post(lineCode, ev("D"), cc, gl, lineText, QString(), accountText, shares[i]);
        }
        if (posted != amount)
            store_.log(ev("AMOUNT NOT TALLIED. PAYCODE : ") + payCode + ev(" EMPLOYEE : ") + empCode);
    }

    // A credit line of a pay code, without cost centre.
    void postCredit(const QString& payCode, Money amount, const QString& cycle, const QString& lineCode = {},
                    const QString& empText = {})
    {
        const QString gl = payCodeField(ev("C"), payCode, ev("GLCODE"));
        const QString lineText = ev("CL ") + payCodeField(ev("C"), payCode, ev("ITEMTEXT")) + QLatin1Char('_') + cycle;
        const QString accountText =
            payCodeField(ev("C"), payCode, ev("DESC")) + QLatin1Char('_') + cycle + QLatin1Char('_') + monthText();
        post(lineCode, ev("C"), QString(), gl, lineText, empText, accountText, amount);
    }

    QString monthText() const { return QDate(ctx_.year, ctx_.month, 15).toString(ev("MM/yyyy")); }

private:
    const JournalRunContext& ctx_;
    LineStore& store_;
    GlSetup setup_;
    QSet<QString> payItems_;
    PayCodeLines lines_;
};

} // namespace

JournalResult PostEventJournal(const JournalRunContext& ctx, ui::Progress& progress, bool otTrans)
{
    LineStore store;
    return RunKeepingLines(ctx, store, [&] {
        db::Database& db = *ctx.db;
        EventPosting events(ctx, store);
        const QString trans = otTrans ? ev("OT_TRANS") : ev("CL_TRANS");
        QHash<QString, QString> titles;
        {
            db::Query e(db, ev("SELECT E_ID, E_TITLE FROM ") + (otTrans ? ev("OT_EVENT") : ev("CL_EVENT")) + ev(" ORDER BY E_ID"));
            for (e.open(); !e.eof(); e.next())
                titles.insert(e.value(0).asString().toUpper(), e.value(1).asString().left(25));
        }
        db::Query items(db, ev("SELECT ALLW_DED_CODE, SUM(AMOUNT) FROM P_DTRXAW WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C "
                               "GROUP BY ALLW_DED_CODE ORDER BY ALLW_DED_CODE"));
        db::Query alloc(db, ev("SELECT COST_CENTRE_CODE, SUM(TOTAL_AMT) FROM ") + trans
                                + ev(" WHERE PAYPERIOD = :P AND PAYCYCLE = :C AND EMP_NO = :E GROUP BY COST_CENTRE_CODE "
                                     "ORDER BY COST_CENTRE_CODE"));
        db::Query tx(db, ev("SELECT CDATE, COST_CENTRE_CODE, TOTAL_AMT, E_ID FROM ") + trans
                             + ev(" WHERE PAYPERIOD = :P AND EMP_NO = :E AND PAYCYCLE = :C ORDER BY CDATE, RID"));
        const common::SqlFilter cond = CycleFilter(ev("P_HTRX.CYCLE"), ctx.cycles, EmployeeConditions(ctx));
        db::Query pay(db, ev("SELECT P_HTRX.BASIC, P_HTRX.EMPCODE, P_HTRX.CYCLE, P_HTRX.TOTAL_CPF, P_HTRX.SDF, P_HTRX.FWL, "
                             "P_HTRX.BANKAMT, P_HTRX.CHEQAMT + P_HTRX.CASHAMT FROM P_HTRX, EMPLOYEE, EMPSERV "
                             "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :USERID "
                             "AND EMPLOYEE.EMP_NO = P_HTRX.EMPCODE AND P_HTRX.PERIOD = :PERIOD")
                              + cond.sql
                              + ev(" ORDER BY P_HTRX.EMPCODE, P_HTRX.CYCLE"));
        pay.bind(ev("USERID"), ctx.userId()).bind(ev("PERIOD"), ctx.period);
        cond.bindTo(pay);
        struct PayRow {
            Money basic;
            QString empCode, cycle;
            Money cpf, sdf, fwl, bank, cheque;
        };
        std::vector<PayRow> records;
        for (pay.open(); !pay.eof(); pay.next())
            records.push_back({pay.value(0).asMoney(), pay.value(1).asString(), pay.value(2).asString(), pay.value(3).asMoney(),
                               pay.value(4).asMoney(), pay.value(5).asMoney(), pay.value(6).asMoney(), pay.value(7).asMoney()});

        // The allocations the run made, kept as the employees' cost centres
        // of the period by an export (a preview changes no record).
        std::vector<std::pair<QString, std::vector<CostCentreRow>>> allocations;
        ui::ProgressScope scope(progress, int(records.size()), ev("Processing Casual record!"));
        for (const PayRow& r : records) {
            if (!progress.step())
                break;
            // The events are the record's basic pay.
            Money events_total;
            tx.bind(ev("P"), ctx.period).bind(ev("E"), r.empCode).bind(ev("C"), r.cycle);
            for (tx.open(); !tx.eof(); tx.next()) {
                const Money amount = tx.value(2).asMoney();
                events_total += amount;
                const QString date = tx.value(0).asDate().toString(ev("ddMMyy"));
                const QString costCentre = tx.value(1).asString();
                const QString claim = events.codeField(ev("CST"), costCentre, ev("N1CLAIM"));
                QString title = claim;
                const QString id = tx.value(3).asString();
                if (const auto t = titles.constFind(id.toUpper()); t != titles.cend())
                    title = t.value();
                else
                    store.log(ev("Unable to locate EVENT. E_ID : ") + id + ev(" CFIELD : E_TITLE"));
                events.post(QString(), ev("D"), events.codeField(ev("CST"), costCentre, ev("MAPCODE")),
                            events.payCodeField(ev("D"), ev("BASIC"), ev("GLCODE")), ev("CL ") + claim + QLatin1Char('_') + date,
                            date, title, amount);
            }
            tx.close();
            if (r.basic != events_total)
                store.log(ev("ERROR 1009. Employee# : ") + r.empCode + ev(" CYCLE : ") + r.cycle + ev(" Basic Salaries not tally!"));
            if (r.bank != Money())
                events.postCredit(ev("NETT_WAGE"), r.bank, r.cycle);
            if (r.cheque != Money())
                events.postCredit(ev("NETT_CHEQ"), r.cheque, r.cycle);

            // The allocation of the period: the event amounts by cost centre.
            std::vector<CostCentreRow> rows;
            alloc.bind(ev("P"), ctx.period).bind(ev("C"), r.cycle).bind(ev("E"), r.empCode);
            for (alloc.open(); !alloc.eof(); alloc.next())
                rows.push_back({alloc.value(0).asString(), QString(), Money(), alloc.value(1).asMoney()});
            alloc.close();
            if (rows.empty())
                store.log(ev("No record available on the E_CASUAL. EMPLOYEE : ") + r.empCode);
            std::vector<Money> amounts;
            for (const CostCentreRow& c : rows)
                amounts.push_back(c.manDays);
            const std::vector<Money> percents = PercentsOfManDays(amounts);
            for (size_t i = 0; i < rows.size(); ++i)
                rows[i].percent = percents[i];
            allocations.push_back({r.empCode, rows});

            if (r.cpf != Money()) {
                events.postAllocated(ev("TOTAL_CPF"), r.cpf, rows, r.cycle, r.empCode);
                events.postCredit(ev("TOTAL_CPF"), r.cpf, r.cycle);
            }
            if (r.sdf != Money()) {
                events.postAllocated(ev("SDF"), r.sdf, rows, r.cycle, r.empCode);
                events.postCredit(ev("SDF"), r.sdf, r.cycle, ev("SDF"), ev("SDF"));
            }
            if (r.fwl != Money()) {
                events.postAllocated(ev("FWL"), r.fwl, rows, r.cycle, r.empCode);
                events.postCredit(ev("FWL"), r.fwl, r.cycle);
            }
            // The record's pay items, each code's total: a deduction is
            // credited at its size, an earning spread as a debit.
            items.bind(ev("E"), r.empCode).bind(ev("P"), ctx.period).bind(ev("C"), r.cycle);
            std::vector<std::pair<QString, Money>> codes;
            for (items.open(); !items.eof(); items.next())
                codes.push_back({items.value(0).asString(), items.value(1).asMoney()});
            items.close();
            for (const auto& [code, amount] : codes) {
                if (amount < Money()) {
                    events.checkPayItem(code);
                    events.postCredit(code, amount.abs(), r.cycle);
                } else if (amount > Money()) {
                    events.postAllocated(code, amount, rows, r.cycle, r.empCode);
                }
            }
        }
        // Each line on its side at its size.
        for (JournalLine& l : store.lines()) {
            if (l.side() == QLatin1String("D"))
                l.debit = l.amount;
            else
                l.credit = l.amount.abs();
            l.amount = l.amount.abs();
        }
        if (ctx.choices.startedByPreview)
            return FinishJournal(ctx, store);
        return FinishJournal(ctx, store, [&] {
            for (auto& [emp, rows] : allocations)
                ReplaceCostCentreRows(db, emp, ctx.period, rows);
        });
    });
}

} // namespace velto::journal
