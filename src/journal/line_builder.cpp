#include "journal/line_builder.h"

#include "journal/gl_setup.h"
#include "journal/journal_context.h"
#include "journal/line_store.h"

#include <QLocale>

namespace velto::journal {

LineBuilder::Rules LineBuilder::RulesOf(const JournalOptions& o, bool trialBalance, const QDate& payDate,
                                        const LineBuilderVariants& variants, const PostingTexts& texts)
{
    Rules r;
    r.trialBalance = trialBalance;
    r.deptOn = o.deptOn;
    r.deptMapping = o.deptMapping;
    r.costCentreMapping = o.costCentreMapping;
    r.companyMapping = o.companyMapping;
    r.freeField = o.freeFieldOption;
    r.mapCostCentre = o.mapCostCentreOn;
    r.allowanceCostCentreMapping = o.allowanceCostCentreMapping;
    r.foreignTextDepartment = !o.foreignTextField.isEmpty();
    r.payDate = payDate;
    r.variants = variants;
    r.texts = texts;
    return r;
}

void LineBuilder::postOffset(const OffsetPosting& o, const QString& empCode)
{
    const QString key = QStringList{o.side, o.costCentre, o.account, QString(), QString(), o.glLine}.join(QChar(0x1f));
    const auto it = offsetLines_.constFind(key);
    if (it != offsetLines_.cend()) {
        store_.lines()[size_t(it.value())].amount += o.amount;
        return;
    }
    JournalLine line;
    line.key = {o.side, o.costCentre, o.account, QString(), QString(), o.glLine, QString()};
    line.description = o.description;
    if (rules_.trialBalance)
        line.empCode = empCode;
    const int at = store_.append(line, line.empCode);
    store_.lines()[size_t(at)].amount = o.amount;
    offsetLines_.insert(key, at);
}

// PostReferenceJournalLine: the GL line's control is the record type.
void LineBuilder::postReference(const PosterEmployee& e, const PosterPosting& p, const BuilderFacts& f, const BuilderLine& l)
{
    const QString company = e.companyCode;
    reference_->setCompany(setup_.codeField(QStringLiteral("COM"), company, QStringLiteral("MAPCODE")),
                           setup_.codeField(QStringLiteral("COM"), company, QStringLiteral("N1CLAIM")));
    ReferencePosting r;
    r.side = l.side;
    r.costCentre = l.costCentre;
    r.account = l.account;
    r.recordType = p.lineControl;
    r.amount = l.amount;
    r.glLine = l.glLine;
    r.description = p.description;
    r.assignment = f.header ? f.header->assignment : QString();
    r.empCode = e.empCode;
    r.empName = e.name;
    if (r.recordType == QLatin1String("L") && referenceSources_.loanReference)
        r.loanReference = referenceSources_.loanReference(e.empCode, p.payItem);
    if (r.recordType == QLatin1String("R") && referenceSources_.referenceText)
        r.referenceText = referenceSources_.referenceText(e.empCode, p.payItem);
    reference_->post(r);
}

int LineBuilder::post(const PosterEmployee& e, const PosterPosting& p, const std::optional<QString>& char1Value)
{
    const LineBuilderVariants& v = rules_.variants;
    if (p.lineCode == QLatin1String("$FWL"))
        return -1;
    // Every posting starts from the employee's codes and nothing else.
    BuilderLine l;
    l.side = p.side;
    l.account = p.account;
    l.glLine = p.lineCode;
    l.costCentre = p.costCentre;
    l.description = p.description;
    l.category = p.category;
    l.amount = p.amount;
    if (const std::optional<QString> category = CustomerCategory(v, e, p.allocCostCentre)) {
        l.category = *category;
        l.costCentre = p.allocCostCentre;
        const GlLineRow* row = setup_.line(p.side, p.lineCode);
        if (!row)
            row = setup_.line(FlipSide(p.side), p.lineCode);
        LookupContext lookup{e.empCode, l.category, p.payItem};
        if (const GlHeaderRow* h = row ? LocateGlHeaderLine(setup_, *row, lookup, store_) : nullptr)
            l.account = h->glCode;
    }
    if (l.account == QLatin1String("DUMMY"))
        return -1;
    if (!ReplaceGlLine(v, l.glLine))
        return -1;
    bool debit = l.side == QLatin1String("D"), credit = l.side == QLatin1String("C");
    // A missing account has neither type nor control: never those of the
    // account looked up before it.
    const GlAccount* acct = setup_.account(l.account);
    if (!acct)
        store_.log(QStringLiteral("Unable to locate GLcode :") + l.account + QStringLiteral(" Category : ") + l.category);
    if (l.account == QLatin1String("NA"))
        l.account.clear();
    l.accountControl = acct ? acct->control : QString();
    const GlHeaderRow* header = setup_.header(p.side, l.category, p.lineCode);
    if (!header)
        header = setup_.header(p.side, QStringLiteral("NONE"), p.lineCode);
    const BuilderFacts f{setup_, e, p, acct, acct ? acct->glType.trimmed() : QString(), header};
    const bool profitLoss = f.profitLoss();
    if (!e.hasMisc)
        store_.log(QStringLiteral("Unable to locate Employee# ") + e.empCode + QStringLiteral(" in EMPMISC"));
    l.char1 = e.miscChar1;
    l.char2 = e.miscChar2;
    if (profitLoss && debit && l.costCentre.isEmpty()) {
        store_.log(QStringLiteral(" Invalid blank Cost Centre Employee# ") + e.empCode + QStringLiteral(" GLline : ") + l.glLine
                   + QStringLiteral(" GLcode ") + l.account + QStringLiteral(" Field ") + p.payItem);
    } else if (debit) {
        l.char1.clear();
        l.char2.clear();
    }
    l.costCentre = profitLoss ? setup_.mapCostCentre(l.costCentre) : QString();
    FixBalanceSheetCentre(v, f, l);
    if (credit || p.payItem == QLatin1String("SDF")) {
        l.char1.clear();
        l.char2.clear();
    }
    SectionInAccount(v, f, l);
    if (p.lineControl == QLatin1String("E")) {
        l.description += QLatin1Char(' ') + e.name;
        l.accountControl = QStringLiteral("Y");
    }
    std::vector<OffsetPosting> offsets;
    if (DatedCentresAndOffsets(v, f, rules_.payDate, rules_.texts.debitAccount, l, offsets)) {
        for (const OffsetPosting& o : offsets)
            postOffset(o, e.empCode);
    } else if (credit || f.type == QLatin1String("B")) {
        l.char1.clear();
        l.char2.clear();
    }
    if (EmployeeCodes(v, f, l)) {
    } else if (p.lineControl == QLatin1String("Y")) {
        l.char1 = e.name;
        l.accountControl = QStringLiteral("Y");
    } else if (l.accountControl == QLatin1String("Y") && credit) {
        // The employee's sub-ledger codes on a control account's credit.
        l.char1 = e.miscChar1;
        l.char2 = e.miscChar2;
    }
    AccountTypeCodes(v, f, rules_.texts, l);
    // A rule may have turned the side.
    debit = l.side == QLatin1String("D");
    credit = l.side == QLatin1String("C");
    if (acct && !OwnPostingKeys(v))
        l.postingKey = debit ? (acct->drKey.isEmpty() ? QStringLiteral("40") : acct->drKey)
                             : (acct->crKey.isEmpty() ? QStringLiteral("50") : acct->crKey);
    CodesAfterPostingKey(v, f, l, state_);
    if (v.referenceLines && reference_) {
        postReference(e, p, f, l);
        return -1;
    }
    CodesBeforeDepartment(v, f, l);
    l.department = rules_.deptOn && profitLoss ? p.allocDepartment : QString();
    if (!rules_.deptMapping.isEmpty() && setup_.hasCode(rules_.deptMapping, l.department))
        l.department = setup_.codeField(rules_.deptMapping, l.department, QStringLiteral("MAPCODE"));
    if (!rules_.costCentreMapping.isEmpty() && setup_.hasCode(rules_.costCentreMapping, l.costCentre))
        l.department = setup_.codeField(rules_.costCentreMapping, l.costCentre, QStringLiteral("MAPCODE"));
    if (!rules_.companyMapping.isEmpty())
        l.char1 = setup_.codeField(rules_.companyMapping, e.companyCode, QStringLiteral("MAPCODE"));
    CodesAfterMappings(v, f, l);
    if (rules_.trialBalance)
        l.accountControl = QStringLiteral("Y");
    CodesByAccountControl(v, f, l);
    if (rules_.freeField == QLatin1String("CHAR1"))
        l.char1 = e.miscChar1;
    CodesAfterFreeField(v, f, l, state_, store_);
    if (rules_.trialBalance) {
        l.char1 = e.empCode;
        l.char2 = e.name.left(40);
        if (profitLoss)
            l.department = p.allocDepartment;
    }
    CodesAfterTrialBalance(v, f, rules_.texts.profitCentre, l);
    if (rules_.foreignTextDepartment && profitLoss)
        l.department = e.foreignTextValue;
    if (char1Value)
        l.char1 = *char1Value;
    if (rules_.mapCostCentre && !l.costCentre.isEmpty() && setup_.hasCode(QStringLiteral("CST"), l.costCentre))
        l.costCentre = setup_.codeField(QStringLiteral("CST"), l.costCentre, QStringLiteral("MAPCODE"));
    CodesBeforeAllowanceCentre(v, f, l);
    if (rules_.allowanceCostCentreMapping)
        l.costCentre = AllowanceCostCentre(setup_, p.payItem, l.costCentre);

    // A line's department is kept (and found) only where it is written.
    if (!WritesDepartment(v, rules_.deptOn))
        l.department.clear();
    DepartmentOfTheLine(v, f, l);
    JournalLine line;
    line.key = {l.side, l.costCentre, l.account, l.char1, l.char2, l.glLine, l.department};
    line.postingKey = l.postingKey;
    const QString identity = rules_.trialBalance ? e.empCode : QString();
    line.empCode = identity;
    const QString salaryFor = QStringLiteral(" - Salary for ") + QLocale::c().toString(rules_.payDate, QStringLiteral("MMM yyyy"));
    if (credit && l.glLine == QLatin1String("CX"))
        line.description = QStringLiteral("CHQ NO: ") + (e.chequeNumber.isEmpty() ? QString() : e.chequeNumber + QLatin1Char(' '))
                           + QLatin1Char(' ') + e.name + salaryFor;
    else if (credit && l.glLine == QLatin1String("LN"))
        line.description = l.description + QLatin1Char(' ') + e.name + salaryFor;
    else
        line.description = NewLineDescription(v, l.description, l.glLine, rules_.payDate);
    if (profitLoss)
        line.costCentreDesc = setup_.codeField(QStringLiteral("CST"), p.allocCostCentre, QStringLiteral("DESC"));
    const MergeRules merge{rules_.trialBalance, l.keepApart ? QStringLiteral("Y") : QString(), l.accountControl};
    const int at = store_.findMergeLine(merge, line, identity);
    if (at < 0)
        NewLineColumns(v, f, l, rules_.payDate, line, store_);
    // A zero amount still makes (or touches) its line.
    const Money amount = l.amount.rounded(2);
    int index = at;
    if (amount.isZero() && at < 0)
        index = store_.append(line, identity);
    else if (amount.isZero())
        store_.lines()[size_t(at)].description = line.description;
    else if (store_.post(at, line, amount, identity))
        index = at >= 0 ? at : int(store_.lines().size()) - 1;
    else
        return -1;
    CompleteLine(v, f, l, rules_.texts, rules_.payDate, state_, store_.lines()[size_t(index)]);
    return index;
}

} // namespace velto::journal
