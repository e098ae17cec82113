#include "journal/journals/vessel_journal.h"

#include "journal/gl_setup.h"
#include "journal/journals/journal_frame.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

#include <QHash>

namespace velto::journal {

namespace vessel_journal {

QString vj(const char* s) { return QString::fromLatin1(s); }

// A pay item's accounts and text (GLFILE, group "NONE").
struct VesselItemAccounts {
    QString drAccount, crAccount, descr;
};

// The amounts of a row, as pay items in the order they are posted: the
// column of the amount and of its pay item's code (null: the fixed code).
struct VesselAmount {
    const char* column;
    const char* codeColumn;
    const char* fixedCode;
};

const VesselAmount kVesselAmounts[] = {
    {"BASIC_PAY", nullptr, "BASIC"},
    {"DED_AMT1", "DED_CODE1", nullptr},
    {"DED_AMT2", "DED_CODE2", nullptr},
    {"DED_AMT3", "DED_CODE3", nullptr},
    {"DED_AMT4", "DED_CODE4", nullptr},
    {"DED_AMT5", "DED_CODE5", nullptr},
    {"OTH_EXP_AMOUNT", "OTH_EXP_CODE", nullptr},
    {"OTH_EXP_AMOUNT2", "OTH_EXP_CODE2", nullptr},
    {"OTH_EXP_AMOUNT3", "OTH_EXP_CODE3", nullptr},
    {"OTH_EXP_AMOUNT4", "OTH_EXP_CODE4", nullptr},
    {"OTH_EXP_AMOUNT5", "OTH_EXP_CODE5", nullptr},
    {"BF", nullptr, "BF$"},
    {"PETTY_AMOUNT", nullptr, "PETTY$"},
    {"ALLOTMENT_AMOUNT", nullptr, "ALLOT$"},   // with ALLOTMENT_AMOUNT2
    {"UNDRAWN", nullptr, "CF$"},
    {"SDIF", nullptr, "BACK"},
};

const QString kSuspense = QStringLiteral("SUSPENSE");

class VesselPosting {
public:
    VesselPosting(const JournalRunContext& ctx, LineStore& store) : ctx_(ctx), store_(store), setup_(*ctx.db, ctx.year)
    {
        db::Query f(*ctx.db, vj("SELECT ALLOW_DED_CODE, DR_ACCOUNT, CR_ACCOUNT, DESCR FROM GLFILE WHERE GROUP_CODE = 'NONE'"));
        for (f.open(); !f.eof(); f.next())
            items_.insert(f.value(0).asString(), {f.value(1).asString(), f.value(2).asString(), f.value(3).asString()});
    }

    // PostVesselPayItem.
    void post(const QString& empNo, const QString& vessel, const QString& item, Money amount)
    {
        const auto it = items_.constFind(item);
        if (it == items_.cend()) {
            store_.log(vj("#101 Unable to locate GL Header record. Paycode : ") + item + vj(" Employee# ") + empNo);
            return;
        }
        const VesselItemAccounts& a = it.value();
        if (a.drAccount.isEmpty())
            store_.log(vj("Class Code : NONE Undefined GL account for payitem ") + item);
        else if (a.crAccount.isEmpty())
            store_.log(vj("Class Code :  NONE Undefined GL account for payitem ") + item);
        if (a.drAccount != kSuspense)
            postSide(vj("D"), a.drAccount, a, vessel, item, amount, vj("Unable to locate GLcode : "));
        if (a.crAccount != kSuspense)
            postSide(vj("C"), a.crAccount, a, vessel, item, amount, vj("Unable to locate GLcode  : "));
    }

private:
    // One side's line: the vessel's department and cost centre (none on a
    // balance-sheet account), the side the pay item's GL identifier gives
    // the amount's sign, the amount at its size.
    void postSide(const QString& side, const QString& account, const VesselItemAccounts& a, const QString& vessel,
                  const QString& item, Money amount, const QString& missing)
    {
        const GlAccount* chart = setup_.account(account);
        if (!chart)
            store_.log(missing + account);
        // Each line takes its own vessel's codes: a vessel without a "DEP"
        // row gives none, never those of the line before.
        const QString department = setup_.codeField(vj("DEP"), vessel, vj("MAPCODE"));
        QString costCentre = setup_.codeField(vj("DEP"), vessel, vj("N1CLAIM"));
        if (chart && chart->glType == QLatin1String("B"))
            costCentre.clear();
        JournalLine l;
        l.key = {GlIdentifierSide(setup_, item, side, amount), costCentre, account, QString(), vj("USD"), item, department};
        l.description = chart ? chart->desc : QString();
        l.detail = a.descr + vj(" for ") + ctx_.period;
        store_.postMerged(MergeRules{}, l, amount.abs());
    }

    const JournalRunContext& ctx_;
    LineStore& store_;
    GlSetup setup_;
    QHash<QString, VesselItemAccounts> items_;
};

} // namespace vessel_journal

using namespace vessel_journal;

JournalResult PostVesselCostJournal(const JournalRunContext& ctx, ui::Progress& progress)
{
    db::Database& db = *ctx.db;
    {
        const db::Value opt = db::Query::scalar(db, vj("SELECT PARAMETER FROM GLPARA WHERE CODE = :C AND [KEY] = 'FWLOPT'"),
                                                {{vj("C"), ctx.glId}});
        if (!opt.isNull()) {
            const QString v = opt.asString().trimmed();
            if (v != QLatin1String("Y") && v != QLatin1String("N"))
                throw Error(vj("FWL indicator must be either 'Y' or 'N' "));
        }
    }
    LineStore store;
    return RunKeepingLines(ctx, store, [&] {
        VesselPosting posting(ctx, store);
        QString columns;
        for (const VesselAmount& a : kVesselAmounts) {
            columns += vj(", VESSEL_COST.") + vj(a.column);
            if (a.codeColumn)
                columns += vj(", VESSEL_COST.") + vj(a.codeColumn);
        }
        common::SqlFilter cond = EmployeeConditions(ctx);
        const QString category = ctx.choices.category.trimmed();
        QString categorySql;
        if (!category.isEmpty())
            categorySql = vj(" AND EMPLOYEE.CATEGORY_CODE = :VESSEL_CATEGORY");
        db::Query q(db, vj("SELECT VESSEL_COST.EMP_NO, VESSEL_COST.VESSEL_CODE, VESSEL_COST.ALLOTMENT_AMOUNT2") + columns
                            + vj(" FROM EMPLOYEE, VESSEL_COST, EMPSERV WHERE EMPLOYEE.EMP_NO = VESSEL_COST.EMP_NO "
                                 "AND VESSEL_COST.PERIOD = :PERIOD AND EMPSERV.USERID = :USERID "
                                 "AND EMPLOYEE.EMP_NO = EMPSERV.EMP_NO")
                            + categorySql + cond.sql + vj(" ORDER BY VESSEL_COST.EMP_NO, VESSEL_COST.RID"));
        q.bind(vj("PERIOD"), ctx.period).bind(vj("USERID"), ctx.userId());
        if (!category.isEmpty())
            q.bind(vj("VESSEL_CATEGORY"), category);
        cond.bindTo(q);
        struct Row {
            QString empNo, vessel;
            std::vector<std::pair<QString, Money>> items;
        };
        std::vector<Row> rows;
        for (q.open(); !q.eof(); q.next()) {
            Row r{q.value(0).asString(), q.value(1).asString(), {}};
            int at = 3;
            for (const VesselAmount& a : kVesselAmounts) {
                Money amount = q.value(at++).asMoney();
                const QString code = a.codeColumn ? q.value(at++).asString() : vj(a.fixedCode);
                if (QLatin1String(a.column) == QLatin1String("ALLOTMENT_AMOUNT"))
                    amount += q.value(2).asMoney();
                r.items.push_back({code, amount});
            }
            rows.push_back(std::move(r));
        }
        {
            ui::ProgressScope scope(progress, int(rows.size()), vj("Process GL in process."));
            for (const Row& r : rows) {
                if (!progress.step())
                    break;
                progress.setText(vj("Process GL in process. Employee# ") + r.empNo);
                for (const auto& [code, amount] : r.items)
                    if (amount != Money())
                        posting.post(r.empNo, r.vessel, code, amount);
            }
        }
        for (JournalLine& l : store.lines()) {
            if (l.side() == QLatin1String("D"))
                l.debit = l.amount;
            else
                l.credit = l.amount;
        }
        return FinishJournal(ctx, store);
    });
}

} // namespace velto::journal
