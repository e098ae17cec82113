// The employer's share of the employees' claims: on the lines of their pay
// items, coded from EMPMISC, or with their GST.

#include "journal/pay_period_run.h"

namespace velto::journal::payperiod {

void PayPeriodRun::makeClaimPoster()
{
    ClaimRules r;
    r.variants = ctx_.variants.claims;
    r.subClaim = opt_.subClaimOn;
    r.gstOn = opt_.gstOn;
    r.gstAccount = opt_.gstCode;
    r.mapCodes = glOptions_.value(QStringLiteral("MAPCODE")) == QLatin1String("YES");
    r.profitCentre = glOptions_.value(QStringLiteral("PCTR"));
    r.lineTextOption = glOptions_.value(QStringLiteral("ALLOW_CT")) == QLatin1String("YES");
    claimPoster_ = std::make_unique<EmployerClaimPoster>(
        r, setup_, store_, [this](const ClaimLine& c) { postClaimLine(c, false); },
        [this](const ClaimLine& c) { postClaimLine(c, true); });
}

// The employer's share of the employee's claims of the item, posted by the
// claim lines in place of the item's amount.
void PayPeriodRun::postItemClaims(const EmployeeRow& e, size_t lineIndex, const QString& item, Money paid,
                                  const std::vector<const EmployerClaim*>& claims)
{
    const ClaimEmployee ce{e.empCode, e.codeAt(kCodeEmpName), e.codeAt(kCodeSection), e.codeAt(kCodeCostCentre), category_,
                           e.costCentres.empty() ? nullptr : &e.costCentres.front()};
    claimEmployee_ = &e;
    claimItem_ = item;
    if (claimLinesByItem_)
        claimPoster_->post(ce, item, paid, claims);
    else
        claimPoster_->postTaxCoded(ce, setup_.lines[lineIndex], item, paid, claims);
}

// A claim's line as the GL line mode makes its lines: the line builder
// ("T"), the generic poster ("NEW", for the claims it takes), else a line
// of the claim's key.
void PayPeriodRun::postClaimLine(const ClaimLine& c, bool generic)
{
    if (c.amount.isZero())
        return;
    const EmployeeRow& e = *claimEmployee_;
    const CostCentreRow* alloc = e.costCentres.empty() ? nullptr : &e.costCentres.front();
    const GlLineRow* line = setup_.line(c.side, c.lineCode);
    const PosterPosting pp{c.side, c.costCentre, c.account, c.lineCode, line ? line->control : QString(), c.description,
                           claimItem_, category_, alloc ? alloc->costCentre : QString(), alloc ? alloc->department : QString(),
                           std::nullopt, c.amount, c.header};
    int at = -1;
    if (builder_ && !generic) {
        at = builder_->post(posterEmployee(e), pp);
    } else if (poster_ && generic) {
        at = poster_->post(posterEmployee(e), pp);
    } else {
        const GlAccount* a = setup_.account(c.account);
        if (!a)
            store_.log(QStringLiteral("Unable to locate GLcode :") + c.account + QStringLiteral(" Category : ") + category_);
        JournalLine l;
        l.key = {c.side, a && a->glType == QLatin1String("P") ? c.costCentre : QString(), c.account, QString(), QString(),
                 c.lineCode, QString()};
        l.description = c.description;
        if (ctx_.trialBalance())
            l.empCode = e.empCode;
        at = store_.findMergeLine(MergeRules{ctx_.trialBalance(), QString(), a ? a->control : QString()}, l);
        store_.post(at, l, c.amount);
        at = at < 0 ? int(store_.lines().size()) - 1 : at;
    }
    if (at >= 0 && at < int(store_.lines().size()) && !c.gstType.isEmpty())
        store_.lines()[size_t(at)].gstType = c.gstType;
}

// The claims as lines coded from the employees' EMPMISC codes.
void PayPeriodRun::postClaimGstLines()
{
    std::vector<CodedClaim> claims;
    for (const ClaimRow& c : claims_)
        claims.push_back({c.empCode, c.item, c.costCentre, c.employer, c.gst});
    PostClaimGstLines(
        setup_, claims,
        [&](const QString& emp) -> const CodedEmployee* {
            const auto at = employeeAt_.constFind(emp);
            if (at == employeeAt_.cend())
                return &codedEmployees().of(emp, QString(), {});
            const EmployeeRow& e = employees_[at.value()];
            return &codedEmployees().of(emp, e.code("CATEGORY_CODE"), e.costCentres);
        },
        opt_.gstCode, {opt_.fundOption, opt_.projectOption}, store_);
}

CodedEmployees& PayPeriodRun::codedEmployees()
{
    if (!codedEmployees_)
        codedEmployees_ = std::make_unique<CodedEmployees>(db_);
    return *codedEmployees_;
}

// The employer's share of the approved claims, on the line of the claim's
// pay item, with its GST on the GST account when the GL ID has one.
void PayPeriodRun::postMedicalClaimLines()
{
    // The employer's claims of each employee and item against what the pay
    // records paid of the item: a difference is an error line.
    QList<std::pair<QString, Money>> claimTotals;
    for (const ClaimRow& c : claims_) {
        const QString key = c.empCode + QChar(0x1f) + c.item;
        auto t = std::find_if(claimTotals.begin(), claimTotals.end(), [&](const auto& r) { return r.first == key; });
        if (t == claimTotals.end())
            claimTotals.append({key, c.employer});
        else
            t->second += c.employer;
    }
    for (const auto& [key, total] : claimTotals) {
        const QString emp = key.section(QChar(0x1f), 0, 0), item = key.section(QChar(0x1f), 1);
        const auto at = employeeAt_.constFind(emp);
        const Money* paid = at == employeeAt_.cend() ? nullptr : employees_[at.value()].item(item);
        if (!paid || *paid != total)
            store_.log(QStringLiteral("Field# ") + item + QStringLiteral(" Employee# ") + emp
                       + QStringLiteral(" claim amount not tally with the payroll amount!"));
    }
    for (const ClaimRow& c : claims_) {
        const auto at = employeeAt_.constFind(c.empCode);
        const EmployeeRow* e = at == employeeAt_.cend() ? nullptr : &employees_[at.value()];
        const QString category = e ? employeeCategory(*e) : QStringLiteral("CST");
        const auto body = setup_.bodyByItem.constFind(c.item);
        const GlHeaderRow* header = body == setup_.bodyByItem.cend() || body->empty()
            ? nullptr
            : setup_.header(body->front().first, category, body->front().second);
        if (!header) {
            // Never a claim left out of the journal unsaid.
            store_.log(QStringLiteral("Glcode undefined for item ") + c.item);
            continue;
        }
        const QString side = body->front().first;
        QString cc = c.costCentre, account = header->glCode, empText;
        if (const GlTypeRow* t = [&]() -> const GlTypeRow* {
                for (const GlTypeRow& r : setup_.glTypes)
                    if (r.costCentreCode == c.costCentre && r.item.isEmpty())
                        return &r;
                return nullptr;
            }()) {
            account = t->glCode;
            if (account.isEmpty())
                store_.log(QStringLiteral("Undefined GLCode! [AdsTableGLTYPE]"));
            cc = t->useCostCentre;
            if (t->breakItem == QLatin1String("T"))
                empText = c.item;
        }
        if (side == QLatin1String("C") && !opt_.allowanceDetail)
            cc.clear();
        const GlAccount* acct = setup_.account(account);
        JournalLine l;
        l.key.side = side;
        l.key.account = account;
        l.description = acct ? acct->desc : QString();
        if (!opt_.gstCode.isEmpty()) {
            l.key.costCentre = e ? e->codeAt(kCodeCostCentre) : QString();
            l.key.department = QStringLiteral("0000");
            l.project = c.costCentre;
            store_.postMerged(MergeRules{}, l, c.employer - c.gst, c.costCentre);
            JournalLine tax;
            tax.key.side = side;
            tax.key.account = opt_.gstCode;
            tax.key.department = QStringLiteral("0000");
            tax.project = QStringLiteral("000");
            if (const GlAccount* g = setup_.account(opt_.gstCode))
                tax.description = g->desc;
            store_.postMerged(MergeRules{}, tax, c.gst);
        } else {
            l.key.costCentre = cc;
            l.empCode = empText;
            store_.postMerged(MergeRules{}, l, c.employer, empText);
        }
    }
}

// A claim item of the project journal: the pay item less its claims' GST,
// the GST posted on the GST account by business type and project.
Money PayPeriodRun::postProjectClaimGst(const EmployeeRow& e, const QString& item, Money amount)
{
    Money employer, gst;
    for (const EmployerClaim* c : claimsOf_.value(e.empCode + QChar(0x1f) + item)) {
        employer += c->employer;
        gst += c->gst;
    }
    if (amount < employer)
        store_.log(QStringLiteral("Employee# ") + e.empCode + QStringLiteral(" Claim#") + item + QStringLiteral(" not tally!"));
    PostProjectGstLine(setup_, invoiceTypes_, opt_.gstCode, e.businessType, e.projectCentre, gst, store_);
    return amount - gst;
}

} // namespace velto::journal::payperiod
