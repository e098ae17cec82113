#include "journal/layouts.h"

#include "journal/gl_setup.h"
#include "journal/line_store.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

#include <QDate>

namespace velto::journal {

QString DayStamp(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.0");
}

QHash<QString, EmpMiscCodes> ReadEmpMiscCodes(db::Database& db)
{
    QHash<QString, EmpMiscCodes> rows;
    db::Query q(db, QStringLiteral("SELECT EMP_NO, CHAR1, CHAR2, CHAR10, CHAR8 FROM EMPMISC"));
    for (q.open(); !q.eof(); q.next())
        rows.insert(q.value(0).asString().trimmed(),
                    {q.value(1).asString(), q.value(2).asString(), q.value(3).asString(), q.value(4).asString()});
    return rows;
}

LayoutWriter::Rules LayoutRulesOf(const JournalRunContext& ctx, bool maintenanceUser)
{
    LayoutWriter::Rules r;
    r.glLineMode = ctx.options.glLineMode;
    r.trialBalance = ctx.trialBalance();
    r.grouping = ctx.choices.itemChoice;
    r.year = ctx.year;
    r.month = ctx.month;
    r.bonusTextOfEmployerCpf = ctx.variants.layoutBonusText;
    r.noLineNorChars = ctx.variants.layoutNoLineNorChars;
    r.noChars = ctx.variants.layoutNoChars;
    r.firstCentreMessage = ctx.variants.layoutFirstCentreMessage;
    r.showFirstCentre = maintenanceUser && !r.firstCentreMessage.isEmpty();
    return r;
}

namespace {

const QString& columnOf(const JournalLine& l, int column)
{
    switch (column) {
    case kColSide: return l.key.side;
    case kColCostCentre: return l.key.costCentre;
    case kColGlCode: return l.key.account;
    case kColChar1: return l.key.char1;
    case kColChar2: return l.key.char2;
    case kColGlLine: return l.key.glLine;
    case kColDepartment: return l.key.department;
    default: return l.empCode;
    }
}

void setColumn(JournalLine& l, int column, const QString& v)
{
    switch (column) {
    case kColSide: l.key.side = v; break;
    case kColCostCentre: l.key.costCentre = v; break;
    case kColGlCode: l.key.account = v; break;
    case kColChar1: l.key.char1 = v; break;
    case kColChar2: l.key.char2 = v; break;
    case kColGlLine: l.key.glLine = v; break;
    case kColDepartment: l.key.department = v; break;
    default: l.empCode = v; break;
    }
}

// The amount added to the line's side column, never negative.
void addBySide(JournalLine& l, const QString& side, Money rounded)
{
    if (side == QLatin1String("D")) {
        l.debit += rounded.abs();
        l.credit = Money();
    } else {
        l.debit = Money();
        l.credit += rounded.abs();
    }
}

QDate monthEnd(int year, int month)
{
    const QDate first(year, month, 1);
    return first.addDays(first.daysInMonth() - 1);
}

} // namespace

QString LayoutWriter::keyOf(const JournalLine& l) const
{
    QString k;
    for (int c : keyColumns_)
        k += columnOf(l, c) + QChar(0x1f);
    return k;
}

int LayoutWriter::find(const KeyValues& key)
{
    const std::vector<JournalLine>& lines = store_.lines();
    for (; indexed_ < lines.size(); ++indexed_) {
        const QString k = keyOf(lines[indexed_]);
        if (!index_.contains(k))
            index_.insert(k, int(indexed_));
    }
    QString wanted;
    for (const auto& kv : key)
        wanted += kv.second + QChar(0x1f);
    const auto it = index_.constFind(wanted);
    if (it == index_.constEnd())
        return -1;
    if (keyOf(lines[size_t(it.value())]) == wanted)
        return it.value();
    // The line indexed first has changed its key since: the first line
    // that has the key now is the one.
    for (size_t i = 0; i < lines.size(); ++i)
        if (keyOf(lines[i]) == wanted) {
            index_.insert(wanted, int(i));
            return int(i);
        }
    index_.remove(wanted);
    return -1;
}

void LayoutWriter::remember(int at)
{
    const QString k = keyOf(store_.lines()[size_t(at)]);
    const auto it = index_.constFind(k);
    if (it == index_.constEnd() || keyOf(store_.lines()[size_t(it.value())]) != k || it.value() > at)
        index_.insert(k, at);
}

int LayoutWriter::appendLine(const KeyValues& key)
{
    JournalLine l;
    for (const auto& [column, value] : key)
        setColumn(l, column, value);
    const int at = store_.append(l);
    // Lines the store holds are indexed as found; this one by what it
    // carries once posted.
    indexed_ = store_.lines().size();
    return at;
}

int LayoutWriter::post(const LayoutEmployee& e, const LayoutPosting& p)
{
    if (keyColumns_.empty()) {
        switch (layout_) {
        case LineLayout::SubAccount:
            keyColumns_ = {kColSide, kColCostCentre, kColGlCode, kColGlLine};
            break;
        case LineLayout::CompanyFlag:
            keyColumns_ = {kColSide, kColCostCentre, kColGlCode, kColGlLine, kColDepartment};
            break;
        case LineLayout::ProjectSegment:
            keyColumns_ = {kColSide, kColCostCentre, kColGlCode, kColChar1, kColChar2, kColGlLine};
            if (rules_.grouping == 0)
                keyColumns_.push_back(kColEmpCode);
            break;
        case LineLayout::PayCode:
        case LineLayout::PeriodStamp:
        case LineLayout::MappedCentre:
            keyColumns_ = {kColSide, kColCostCentre, kColGlCode, kColChar1, kColChar2, kColGlLine};
            break;
        default:
            keyColumns_ = {kColSide, kColCostCentre, kColGlCode, kColChar1, kColChar2, kColGlLine, kColDepartment};
            break;
        }
    }
    int at = -1;
    switch (layout_) {
    case LineLayout::None: return -1;
    case LineLayout::EmpMiscChar: at = postEmpMiscChar(e, p); break;
    case LineLayout::MappedSegment: at = postMappedSegment(e, p); break;
    case LineLayout::SubAccount: at = postSubAccount(e, p); break;
    case LineLayout::ProjectSegment: at = postProjectSegment(e, p, false); break;
    case LineLayout::MappedCentre: at = postProjectSegment(e, p, true); break;
    case LineLayout::CompanyFlag: at = postCompanyFlag(e, p); break;
    case LineLayout::PayCode: at = postPayCode(e, p, false); break;
    case LineLayout::PeriodStamp: at = postPayCode(e, p, true); break;
    }
    if (at >= 0)
        remember(at);
    return at;
}

namespace {

struct AccountAt {
    QString glType, control, desc;
    bool found = false;
};

AccountAt lookUp(const GlSetup& setup, const QString& glCode, LineStore& store)
{
    AccountAt a;
    if (const GlAccount* g = setup.account(glCode)) {
        a = {g->glType, g->control, g->desc, true};
    } else {
        store.log(QStringLiteral("Unable to locate GLcode :") + glCode);
    }
    return a;
}

void checkBlankCostCentre(const AccountAt& a, const LayoutPosting& p, const LayoutEmployee& e, LineStore& store)
{
    if (a.glType == QLatin1String("P") && p.side == QLatin1String("D") && p.costCentre.isEmpty())
        store.log(QStringLiteral(" Invalid blank Cost Centre Employee# ") + e.empCode + QStringLiteral(" GLline : ") + p.lineCode
                  + QStringLiteral(" GLcode ") + p.glCode + QStringLiteral(" Field ") + p.payItem);
}

// Profit-and-loss accounts take the cost centre's accounting code; the
// others no cost centre.
QString mappedCostCentre(const GlSetup& setup, const AccountAt& a, const QString& costCentre)
{
    return a.glType == QLatin1String("P") ? setup.mapCostCentre(costCentre) : QString();
}

bool keptApart(const QString& glLine, const QString& control, bool byGlLine)
{
    return control == QLatin1String("Y") || (byGlLine && glLine == QLatin1String("CH"));
}

} // namespace

int LayoutWriter::postEmpMiscChar(const LayoutEmployee& e, const LayoutPosting& p)
{
    const AccountAt a = lookUp(setup_, p.glCode, store_);
    if (!e.hasMisc)
        store_.log(QStringLiteral("Unable to locate Employee# ") + e.empCode + QStringLiteral(" in EMPMISC"));
    QString c1 = e.miscChar1, c2 = e.miscChar2;
    const QString cc = mappedCostCentre(setup_, a, p.costCentre);
    QString glLine = p.bodyItem == QLatin1String("SDF") || p.side == QLatin1String("D") ? p.lineCode : QStringLiteral("50");
    if (p.side == QLatin1String("C") || a.glType == QLatin1String("B"))
        c1.clear(), c2.clear();
    if (rules_.noLineNorChars)
        c1.clear(), c2.clear(), glLine.clear();
    if (rules_.noChars)
        c1.clear(), c2.clear();
    const QString control = rules_.trialBalance ? QStringLiteral("Y") : a.control;
    const KeyValues key{{kColSide, p.side}, {kColCostCentre, cc}, {kColGlCode, p.glCode}, {kColChar1, c1},
                        {kColChar2, c2},    {kColGlLine, glLine}, {kColDepartment, QString()}};
    int at = keptApart(glLine, control, false) ? -1 : find(key);
    if (at < 0) {
        at = appendLine(key);
        JournalLine& l = store_.lines()[size_t(at)];
        if (p.side == QLatin1String("D")) {
            l.description = glLine == QLatin1String("BO")
                                ? (rules_.bonusTextOfEmployerCpf ? QStringLiteral("CPF EMPLOYER (BONUS)")
                                                                 : QStringLiteral("Employer'CPF for Bonus"))
                                : p.lineDesc;
            l.detail = setup_.hasCode(QStringLiteral("CST"), p.allocCostCentre)
                           ? setup_.codeField(QStringLiteral("CST"), p.allocCostCentre, QStringLiteral("DESC"))
                           : p.allocCostCentre;
        } else {
            l.description = QStringLiteral("Credit items");
            l.detail = p.lineDesc;
        }
    }
    JournalLine& l = store_.lines()[size_t(at)];
    l.amount += p.amount;
    if (rules_.noChars && setup_.hasCode(QStringLiteral("CST"), p.allocCostCentre))
        l.costCentreDescription = setup_.codeField(QStringLiteral("CST"), p.allocCostCentre, QStringLiteral("DESC"));
    if (rules_.trialBalance)
        l.empCode = e.empCode;
    return at;
}

int LayoutWriter::postMappedSegment(const LayoutEmployee& e, const LayoutPosting& p)
{
    const AccountAt a = lookUp(setup_, p.glCode, store_);
    checkBlankCostCentre(a, p, e, store_);
    QString cc, c1, c2, dept;
    const QString glLine = p.lineCode;
    if (a.glType == QLatin1String("P")) {
        auto mapped = [&](const char* category, const QString& code, QString& into) {
            if (setup_.hasCode(QLatin1String(category), code))
                into = setup_.codeField(QLatin1String(category), code, QStringLiteral("MAPCODE"));
        };
        mapped("DEP", e.department, cc);
        mapped("JOB", e.jobGrade, c1);
        mapped("OCU", e.occupation, dept);
        mapped("CAT", e.category, c2);
    }
    // The account's fixed segments win over the mapped values; a segment
    // the code does not reach is empty and wins too.
    auto segment = [&](int from, int size, const char* placeholder, QString& into) {
        const QString s = p.glCode.mid(from, size);
        if (s != QLatin1String(placeholder))
            into = s;
    };
    segment(6, 4, "XXXX", dept);
    segment(11, 4, "XXXX", cc);
    segment(16, 3, "XXX", c2);
    segment(20, 3, "XXX", c1);
    const QString glCode = p.glCode.left(5);
    const KeyValues key{{kColSide, p.side}, {kColCostCentre, cc}, {kColGlCode, glCode}, {kColChar1, c1},
                        {kColChar2, c2},    {kColGlLine, glLine}, {kColDepartment, dept}};
    int at = keptApart(glLine, a.control, false) ? -1 : find(key);
    if (at < 0) {
        at = appendLine(key);
        store_.lines()[size_t(at)].description = p.lineDesc;
    }
    store_.lines()[size_t(at)].amount += p.amount.rounded(2);
    return at;
}

int LayoutWriter::postSubAccount(const LayoutEmployee& e, const LayoutPosting& p)
{
    const QDate postingDate = monthEnd(rules_.year, rules_.month);
    const AccountAt a = lookUp(setup_, p.glCode, store_);
    checkBlankCostCentre(a, p, e, store_);
    const QString cc = mappedCostCentre(setup_, a, p.costCentre);
    QString glCode = p.glCode, desc = a.desc;
    if (a.glType == QLatin1String("P") && setup_.hasCode(QStringLiteral("CST"), cc)) {
        const QString map = setup_.codeField(QStringLiteral("CST"), cc, QStringLiteral("MAPCODE"));
        if (!map.trimmed().isEmpty())
            glCode += QLatin1Char('.') + map;
        const QString centre = setup_.codeField(QStringLiteral("CST"), cc, QStringLiteral("DESC"));
        if (!centre.isEmpty())
            desc = a.desc + QStringLiteral(" - ") + centre;
    }
    const QString glLine = rules_.glLineMode == QLatin1String("T") ? p.lineCode : p.glLineValue;
    const KeyValues key{{kColSide, p.side}, {kColCostCentre, cc}, {kColGlCode, glCode}, {kColGlLine, glLine}};
    int at = keptApart(glLine, a.control, true) ? -1 : find(key);
    if (at < 0) {
        at = appendLine(key);
        JournalLine& l = store_.lines()[size_t(at)];
        l.detail = p.lineDesc;
        l.description = desc;
        l.key.char1 = postingDate.toString(QStringLiteral("yyyy-MM-dd"));
        if (glCode != p.glCode)
            l.chartAccount = p.glCode;
    }
    JournalLine& l = store_.lines()[size_t(at)];
    const Money r = p.amount.rounded(2);
    l.amount += r;
    addBySide(l, p.side, r);
    return at;
}

int LayoutWriter::postProjectSegment(const LayoutEmployee& e, const LayoutPosting& p, bool mappedCentre)
{
    const AccountAt a = lookUp(setup_, p.glCode, store_);
    const QString glLine = rules_.glLineMode == QLatin1String("T") ? p.lineCode : p.glLineValue;
    int year = rules_.year;
    if (p.payItem == QLatin1String("BONU"))
        --year;
    const QString yearText = QString::number(year);
    KeyValues key{{kColSide, p.side}, {kColCostCentre, p.costCentre}, {kColGlCode, p.glCode},
                  {kColChar1, yearText}, {kColChar2, QString()}, {kColGlLine, glLine}};
    if (!mappedCentre && rules_.grouping == 0)
        key.push_back({kColEmpCode, e.empCode});
    int at = keptApart(glLine, a.control, true) ? -1 : find(key);
    if (at < 0)
        at = appendLine(key);
    JournalLine& l = store_.lines()[size_t(at)];
    if (a.glType != QLatin1String("B")) {
        const QStringList parts = p.segment.split(QLatin1Char('-'));
        l.project = parts.value(0);
        l.division = parts.value(1);
        l.location = parts.value(2);
        l.key.department = parts.value(3);
        l.costCentreDescription = e.payName;
        if (!mappedCentre)
            l.empCode = e.empCode;
    } else {
        l.project.clear();
        l.division.clear();
        l.location.clear();
        l.key.department.clear();
        l.costCentreDescription.clear();
        if (!mappedCentre)
            l.empCode.clear();
    }
    l.key.char1 = yearText;
    l.description = p.lineDesc;
    const Money r = p.amount.rounded(2);
    l.amount += r;
    addBySide(l, p.side, r);
    if (mappedCentre) {
        const QString map = setup_.codeField(QStringLiteral("CST"), p.costCentre, QStringLiteral("MAPCODE"));
        if (setup_.hasCode(QStringLiteral("CST"), p.costCentre))
            l.costCentreDescription = map;
        // A balance-sheet line has no cost centre to want a map code.
        if (map.isEmpty() && !p.costCentre.trimmed().isEmpty())
            store_.log(QStringLiteral("employee#") + e.empCode + QStringLiteral(" CTR ") + p.costCentre
                       + QStringLiteral(" invalid blank CTR's MAPCODE!"));
        if (rules_.showFirstCentre && !shownOnce_ && prompt_) {
            shownOnce_ = true;
            prompt_->info(rules_.firstCentreMessage + l.costCentreDescription);
        }
    }
    return at;
}

int LayoutWriter::postCompanyFlag(const LayoutEmployee& e, const LayoutPosting& p)
{
    const AccountAt a = lookUp(setup_, p.glCode, store_);
    const QString lineControl = p.lineControl.trimmed();
    const bool named = lineControl == QLatin1String("A") || lineControl == QLatin1String("N");
    const bool flagged = lineControl == QLatin1String("L") || lineControl == QLatin1String("N");
    const QString control = named || flagged ? QStringLiteral("Y") : a.control;
    const QString glLine = rules_.glLineMode == QLatin1String("T") ? p.lineCode : p.glLineValue;
    const KeyValues key{{kColSide, p.side}, {kColCostCentre, p.costCentre}, {kColGlCode, p.glCode}, {kColGlLine, glLine},
                        {kColDepartment, QString()}};
    int at = keptApart(glLine, control, true) ? -1 : find(key);
    if (at < 0)
        at = appendLine(key);
    JournalLine& l = store_.lines()[size_t(at)];
    l.description = named ? p.lineDesc + QLatin1Char('-') + e.name : p.lineDesc;
    if (flagged) {
        l.key.char2 = QStringLiteral("V");
        l.empCode = e.empCode;
    }
    const Money r = p.amount.rounded(2);
    l.amount += r;
    if (a.glType != QLatin1String("B")) {
        l.key.char1 = p.costCentre.startsWith(QLatin1Char('P')) ? QStringLiteral("I") : QStringLiteral("C");
        l.costCentreDescription = p.costCentre + QStringLiteral("SG01");
    } else {
        l.key.char1 = QStringLiteral("P");
        l.costCentreDescription = QStringLiteral("RCT009");
    }
    addBySide(l, p.side, r);
    return at;
}

int LayoutWriter::postPayCode(const LayoutEmployee& e, const LayoutPosting& p, bool periodStamp)
{
    const AccountAt a = lookUp(setup_, p.glCode, store_);
    const QString glLine = rules_.glLineMode == QLatin1String("T") ? p.lineCode : p.glLineValue;
    QString control = a.control;
    if (!periodStamp && rules_.trialBalance)
        control = QStringLiteral("Y");
    const KeyValues key{{kColSide, p.side}, {kColCostCentre, p.costCentre}, {kColGlCode, p.glCode},
                        {kColChar1, QString()}, {kColChar2, QString()}, {kColGlLine, glLine}};
    int at = keptApart(glLine, control, true) ? -1 : find(key);
    if (at < 0)
        at = appendLine(key);
    JournalLine& l = store_.lines()[size_t(at)];
    l.payCode = p.payItem;
    l.description = p.lineDesc;
    if (periodStamp) {
        const QDate first(rules_.year, rules_.month, 1);
        // A balance-sheet credit is no employee's.
        l.empCode = p.side == QLatin1String("C") && a.glType == QLatin1String("B") ? QString() : e.empCode;
        l.company = e.company;
        l.key.char2 = e.miscChar10;
        l.header = DayStamp(first);
        l.costCentreDesc = DayStamp(monthEnd(rules_.year, rules_.month));
    } else if (rules_.trialBalance) {
        l.empCode = e.empCode;
    }
    const Money r = p.amount.rounded(2);
    l.amount += r;
    addBySide(l, p.side, r);
    return at;
}

} // namespace velto::journal
