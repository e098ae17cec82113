#include "journal/casual_cost_codes.h"

#include "common/values/date_routines.h"
#include "journal/gl_setup.h"
#include "journal/journal_context.h"
#include "journal/line_store.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <algorithm>
#include <numeric>

namespace velto::journal {

std::vector<CostCentreRow> CasualHourRows(db::Database& db, const QString& empCode, const QString& period,
                                          const QStringList& cycles)
{
    const common::SqlFilter cyc = CycleFilter(QStringLiteral("CYCLE"), cycles);
    db::Query q(db, QStringLiteral("SELECT DEPARTMENT_CODE, SUM([HOUR]) FROM CASUAL WHERE EMPCODE = :E AND PERIOD = :P") + cyc.sql
                        + QStringLiteral(" GROUP BY DEPARTMENT_CODE ORDER BY DEPARTMENT_CODE"));
    q.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("P"), period);
    cyc.bindTo(q);
    std::vector<CostCentreRow> rows;
    std::vector<Money> hours;
    for (q.open(); !q.eof(); q.next()) {
        rows.push_back({q.value(0).asString(), QString(), Money(), q.value(1).asMoney()});
        hours.push_back(rows.back().manDays);
    }
    const std::vector<Money> percents = PercentsOfManDays(hours);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].percent = percents[i];
    return rows;
}

CasualCostCodes::CasualCostCodes(db::Database& db, int year, int month) : year_(year), month_(month)
{
    db::Query q(db, QStringLiteral("SELECT CODE, COMPANY_CODE, PERCENTS FROM GLCSTCODE ORDER BY RID"));
    for (q.open(); !q.eof(); q.next())
        addCompany(q.value(0).asString(), q.value(1).asString(), q.value(2).asMoney());
}

void CasualCostCodes::addCompany(const QString& department, const QString& company, Money percent)
{
    companies_[department].push_back({company, percent});
}

QString CasualCostCodes::textStart() const
{
    return QStringLiteral("Casual Labour for ") + common::MonthShortUpper(month_) + QLatin1Char(' ') + QString::number(year_);
}

void CasualCostCodes::split(const GlSetup& setup, const GlLineRow& line, const QString& empCode, const QString& item,
                            Money amount, const std::vector<CostCentreRow>& rows, const QString& lastDepartment,
                            bool trialBalance, LineStore& store) const
{
    if (amount == Money() || rows.empty())
        return;
    std::vector<Money> percents;
    for (const CostCentreRow& r : rows)
        percents.push_back(r.percent);
    const std::vector<Money> shares = SplitByPercent(amount, percents);
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString& department = rows[i].costCentre;
        const auto found = companies_.constFind(department);
        if (found == companies_.cend() || found->empty()) {
            store.log(QStringLiteral("ERROR 9001 [GLCSTCODE] Unable to locate Code : ") + department);
            continue;
        }
        std::vector<Money> companyPercents;
        for (const Company& c : *found)
            companyPercents.push_back(c.percent);
        const std::vector<Money> parts = SplitByPercent(shares[i], companyPercents);
        for (size_t j = 0; j < found->size(); ++j) {
            QString code = department, company = (*found)[j].company;
            QString centreText = setup.codeField(QStringLiteral("CST"), code, QStringLiteral("DESC"));
            const QString category = code + QLatin1Char('-') + company;
            LookupContext look{empCode, category, item};
            const GlHeaderRow* header = LocateGlHeaderLine(setup, line, look, store);
            if (!header)
                continue;
            const GlAccount* account = setup.account(header->glCode);
            QString text = textStart() + QLatin1Char(' ') + lastDepartment;
            if (!IsProfitLossAccount(setup, header->glCode, category, store)) {
                code.clear();
                company.clear();
                centreText.clear();
                text = textStart() + QLatin1Char(' ') + line.desc;
            }
            JournalLine l;
            l.key = {line.side, code, header->glCode, QString(), QString(), line.line, company};
            l.empCode = empCode;
            l.description = account ? account->desc : QString();
            l.detail = text;
            l.costCentreDesc = centreText;
            const int at = store.findMergeLine(MergeRules{trialBalance, {}, {}}, l);
            if (!store.post(at, l, parts[j]))
                continue;
            // The texts are the last posting's, as the description is.
            JournalLine& posted = store.lines()[size_t(at < 0 ? int(store.lines().size()) - 1 : at)];
            posted.detail = text;
            posted.costCentreDesc = centreText;
        }
    }
}

void CasualCostCodes::postTotals(Money cpfTotal, Money sdfTotal, LineStore& store) const
{
    std::vector<JournalLine>& lines = store.lines();
    std::vector<size_t> order(lines.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lines[a].key < lines[b].key; });
    int next = 1;
    for (size_t i : order)
        lines[i].journalLineNo = next++;
    auto credit = [&](Money total, const char* what, int lineNo) {
        if (total == Money())
            return;
        JournalLine l;
        l.key.side = QStringLiteral("C");
        l.key.glLine = QStringLiteral("@999");
        l.detail = textStart() + QLatin1String(what);
        l.journalLineNo = lineNo;
        l.amount = total;
        l.credit = total;
        store.append(l);
    };
    credit(cpfTotal, " Total CPF", next + 100);
    credit(Money::fromUnits(sdfTotal.raw() / Money::Scale), " Total SDF", next + 101);
}

} // namespace velto::journal
