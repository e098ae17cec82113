#include "journal/glfile_drivers.h"

#include "journal/gl_setup.h"
#include "journal/journal_context.h"
#include "journal/line_store.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <algorithm>

namespace velto::journal {

std::vector<GlFileRow> ReadGlFileRows(db::Database& db)
{
    std::vector<GlFileRow> rows;
    db::Query q(db, QStringLiteral("SELECT ALLOW_DED_CODE, GROUP_CODE, DR_ACCOUNT, CR_ACCOUNT, DESCR FROM GLFILE "
                                   "ORDER BY ALLOW_DED_CODE, GROUP_CODE"));
    for (q.open(); !q.eof(); q.next())
        rows.push_back({q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                        q.value(4).asString()});
    return rows;
}

GlFileDriver::GlFileDriver(const JournalRunContext& ctx, const GlSetup& setup, std::vector<GlFileRow> rows, GlFileLines& lines,
                           GlFileState& state, LineStore& store)
    : ctx_(ctx), setup_(setup), rows_(std::move(rows)), lines_(lines), state_(state), store_(store)
{
    classified_ = ctx.variants.glFileClassified || !ctx.options.categoryOption.isEmpty();
    byCurrentClassification_ = ctx.variants.glFileByCurrentClassification || !ctx.options.categoryOption.isEmpty();
}

const GlFileRow* GlFileDriver::rowOf(const QString& item, const QString& group) const
{
    for (const GlFileRow& r : rows_)
        if (r.item == item && r.group == group)
            return &r;
    return nullptr;
}

const GlFileRow* GlFileDriver::firstRowOf(const QString& item) const
{
    for (const GlFileRow& r : rows_)
        if (r.item == item)
            return &r;
    return nullptr;
}

void GlFileDriver::post(const GlFileDriverEmployee& e)
{
    if (classified_)
        postClassified(e);
    else
        postByItem(e);
}

void GlFileDriver::split(const GlFileDriverEmployee& e, const GlFileRow& row, const QString& item, Money amount,
                         const QString& currency)
{
    std::vector<Money> percents;
    Money total;
    for (const CostCentreRow& r : e.costCentres) {
        percents.push_back(r.percent);
        total += r.percent;
    }
    const std::vector<Money> shares = SplitByPercent(amount, percents);
    for (size_t i = 0; i < shares.size(); ++i) {
        const CostCentreRow& cc = e.costCentres[i];
        if (ctx_.variants.accountPairLines)
            lines_.PostAccountPairLines(row, e.e, cc.costCentre, cc.department, shares[i]);
        else if (ctx_.variants.currencyPairLines)
            lines_.PostCurrencyPairLines(row, e.e, cc.costCentre, cc.department, shares[i], currency);
        else
            postDistributionLine(e, cc, item, shares[i]);
    }
    if (total != Money::fromUnits(100))
        store_.log(QStringLiteral("Empcode ") + e.e.empCode + QStringLiteral(" CostCtr must be 100% !"));
}

void GlFileDriver::postByItem(const GlFileDriverEmployee& e)
{
    // The entries are numbered from 1 for each employee.
    state_.entryNumber = 0;
    state_.entryLineNumber = 0;
    for (const GlFileRow& r : rows_) {
        GlFileRow row = r;
        if (row.item == QLatin1String("MSO"))
            row.item = QStringLiteral("ANLV_BAL");
        const std::optional<Money> amount = e.summaryAmount ? e.summaryAmount(row.item) : std::nullopt;
        if (amount && *amount != Money())
            split(e, row, row.item, *amount, e.e.currency);
    }
    for (const GlFileItem& item : e.items) {
        const GlFileRow* row = firstRowOf(item.code);
        if (row && item.amount != Money())
            split(e, *row, item.code, item.amount, item.currency.isEmpty() ? e.e.currency : item.currency);
    }
}

void GlFileDriver::postClassified(const GlFileDriverEmployee& e)
{
    const QString& column = ctx_.options.categoryOption == QLatin1String("CAT") ? e.e.category : e.classification;
    const QString current = column.isEmpty() ? QStringLiteral("NONE") : column;
    static const char* const kSummaryItems[] = {"BASIC", "TOTAL_NPL", "CPFEMPER", "CPFEMPEE", "OTAMT",
                                                "SHIFTAMT", "RESTAMT", "SDF", "FWL", "ANLV_BAL"};
    for (const char* code : kSummaryItems) {
        const QString item = QLatin1String(code);
        const std::optional<Money> amount = e.summaryAmount ? e.summaryAmount(item) : std::nullopt;
        if (!amount || *amount == Money())
            continue;
        if (const GlFileRow* row = rowOf(item, current))
            split(e, *row, item, *amount, e.e.currency);
        else
            store_.log(QStringLiteral("#101 Unable to locate GL Header record for Classification Code : ") + column
                       + QStringLiteral(" Paycode : ") + item + QStringLiteral(" Employee# ") + e.e.empCode);
    }
    for (const GlFileItem& item : e.items) {
        const QString currency = item.currency.isEmpty() ? e.e.currency : item.currency;
        const GlFileRow* row = nullptr;
        if (byCurrentClassification_) {
            row = rowOf(item.code, current);
            if (!row)
                store_.log(QStringLiteral("#101 Unable to locate GL Header record for Classification Code : ") + current
                           + QStringLiteral(" Paycode : ") + item.code + QStringLiteral(" Employee# ") + e.e.empCode);
        } else {
            row = rowOf(item.code, e.classification);
            if (!row)
                row = rowOf(item.code, QStringLiteral("NONE"));
            if (!row)
                store_.log(QStringLiteral("#102 Unable to locate GL Header record for Classification Code : NONE Paycode : ")
                           + item.code + QStringLiteral(" Employee# ") + e.e.empCode);
        }
        if (!row)
            continue;
        const bool claimed = std::any_of(e.claims.begin(), e.claims.end(), [&](const GlFileClaim& c) { return c.item == item.code; });
        if (claimed)
            postClaims(e, *row, item.code, item.amount, current, currency);
        else if (item.amount != Money())
            split(e, *row, item.code, item.amount, currency);
    }
}

void GlFileDriver::postDistributionLine(const GlFileDriverEmployee& e, const CostCentreRow& costCentre, const QString& item,
                                        Money share)
{
    const GlTypeRow* type = nullptr;
    for (const GlTypeRow& t : setup_.glTypes)
        if (t.item == item && (!ctx_.variants.glFileTypeByCostCentre || t.costCentreCode == costCentre.costCentre)) {
            type = &t;
            break;
        }
    JournalLine l;
    l.key.side = QStringLiteral("X");
    l.key.costCentre = type ? type->useCostCentre : costCentre.costCentre;
    l.key.account = item;
    l.empCode = e.glCategory;
    store_.postMerged(MergeRules{}, l, share, e.glCategory);
}

void GlFileDriver::postClaims(const GlFileDriverEmployee& e, const GlFileRow& row, const QString& item, Money payAmount,
                              const QString& classification, const QString& currency)
{
    if (e.costCentres.empty())
        store_.log(QStringLiteral("Unable to locate COSTCTR Employee#") + e.e.empCode);
    const QString ownCc = e.costCentres.empty() ? QString() : e.costCentres.front().costCentre;
    const QString ownDept = e.costCentres.empty() ? QString() : e.costCentres.front().department;
    Money claimTotal;
    for (const GlFileClaim& c : e.claims) {
        if (c.item != item)
            continue;
        const QString cc = c.costCentre.isEmpty() ? ownCc : c.costCentre;
        if (!ctx_.variants.glFileClaimGstPairs) {
            if (c.employer != Money())
                lines_.PostCurrencyPairLines(row, e.e, cc, ownDept, c.employer, currency);
        } else {
            const Money net = c.employer - c.gst;
            if (net != Money()) {
                lines_.PostAccountPairLines(row, e.e, cc, QString(), net);
                if (const GlFileRow* gst = rowOf(QStringLiteral("GST$"), classification))
                    lines_.PostAccountPairLines(*gst, e.e, cc, QString(), c.gst);
                else
                    store_.log(QStringLiteral("Employee# ") + e.e.empCode + QStringLiteral(" Unable to locate [GST$]  Classification Code : ")
                               + classification);
            }
        }
        claimTotal += c.employer;
    }
    if (claimTotal != payAmount)
        store_.log(QStringLiteral("Field# ") + item + QStringLiteral(" Employee# ") + e.e.empCode
                   + QStringLiteral(" claim amount not tally with the payroll amount!"));
}

} // namespace velto::journal
