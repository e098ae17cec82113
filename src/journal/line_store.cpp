#include "journal/line_store.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::journal {

namespace {

// CHAR3 and CHAR5, where the key holds them, are left out of the hash: they
// are compared, and seldom tell two keys apart.
size_t lineKeyHash(const JournalLineKey& k, const QString& identity)
{
    size_t h = 0;
    for (const QString* t : {&k.side, &k.costCentre, &k.account, &k.char1, &k.char2, &k.glLine, &k.department, &identity})
        h = JournalTextHash(*t, h);
    return h;
}

} // namespace

LineStore::MergeKey LineStore::mergeIdentity(const JournalLine& l, const QString& identity) const
{
    MergeKey m{l.key, identity, {}, {}};
    if (withChar3Char5_) {
        m.char3 = l.char3;
        m.char5 = l.char5;
    }
    return m;
}

int LineStore::findMergeLine(const MergeRules& rules, const JournalLine& posting, const QString& identity) const
{
    if (rules.trialBalance)
        return -1;
    const QString& line = posting.key.glLine;
    if (line == QLatin1String("LN") || line == QLatin1String("CX") || line == QLatin1String("CH"))
        return -1;
    if (rules.separateFlag == QLatin1String("Y") || rules.accountControl == QLatin1String("Y"))
        return -1;
    return withChar3Char5_ ? lineOfKey(lineKeyHash(posting.key, identity), posting.key, identity, posting.char3, posting.char5)
                           : lineOfKey(lineKeyHash(posting.key, identity), posting.key, identity, QString(), QString());
}

int LineStore::lineOfKey(size_t hash, const JournalLineKey& key, const QString& identity, const QString& char3,
                         const QString& char5) const
{
    const auto [from, to] = index_.equal_range(hash);
    for (auto it = from; it != to; ++it) {
        const MergeKey& m = identities_[size_t(it->second)];
        if (m.key == key && m.identity == identity && m.char3 == char3 && m.char5 == char5)
            return it->second;
    }
    return -1;
}

bool LineStore::post(int at, const JournalLine& posting, Money amount, const QString& identity)
{
    if (amount == Money())
        return false;
    if (at < 0) {
        JournalLine l = posting;
        l.amount = amount;
        append(l, identity);
        return true;
    }
    JournalLine& l = lines_[size_t(at)];
    l.description = posting.description;
    l.amount += amount;
    l.headcount += posting.headcount;
    return true;
}

int LineStore::append(const JournalLine& line, const QString& identity)
{
    MergeKey id = mergeIdentity(line, identity);
    lines_.push_back(line);
    const int at = int(lines_.size()) - 1;
    // The first line of a key stays the one a later posting finds.
    const size_t hash = lineKeyHash(id.key, id.identity);
    if (lineOfKey(hash, id.key, id.identity, id.char3, id.char5) < 0)
        index_.emplace(hash, at);
    identities_.push_back(std::move(id));
    return at;
}

bool LineStore::postMerged(const MergeRules& rules, const JournalLine& posting, Money amount, const QString& identity)
{
    return post(findMergeLine(rules, posting, identity), posting, amount, identity);
}

bool LineStore::postForeign(int at, const JournalLine& posting, Money amount, double rate, const QString& identity)
{
    if (amount == Money())
        return false;
    if (at < 0) {
        JournalLine l = posting;
        l.foreignAmount = Money();
        l.amount = Money();
        at = append(l, identity);
    } else {
        lines_[size_t(at)].description = posting.description;
    }
    JournalLine& l = lines_[size_t(at)];
    l.exRate = rate;
    l.foreignAmount += amount;
    l.amount = l.foreignAmount.mul(rate, 2);
    return true;
}

void LineStore::rebuildIndex()
{
    index_.clear();
    for (size_t i = 0; i < identities_.size(); ++i) {
        const MergeKey& m = identities_[i];
        const size_t hash = lineKeyHash(m.key, m.identity);
        if (lineOfKey(hash, m.key, m.identity, m.char3, m.char5) < 0)
            index_.emplace(hash, int(i));
    }
}

void LineStore::clear(db::Database& db, const QString& userId)
{
    db::Query::run(db, QStringLiteral("DELETE FROM GLCOST WHERE USERID = :USERID"), {{QStringLiteral("USERID"), userId}});
    db::Query::run(db, QStringLiteral("DELETE FROM ERRORLOG WHERE USERID = :USERID"), {{QStringLiteral("USERID"), userId}});
}

void LineStore::write(db::Database& db, const QString& userId) const
{
    clear(db, userId);
    writeMore(db, userId);
}

void LineStore::writeMore(db::Database& db, const QString& userId) const
{
    db::Query ins(db, QStringLiteral(
        "INSERT INTO GLCOST (USERID, DEBIT_CREDIT, COST_CENTRE, GLCODE, CHAR1, CHAR2, CHAR3, CHAR4, CHAR5, CHAR6, "
        "CHAR7, CHAR8, GLLINE, DEPARTMENT, EMPCODE, DESCR, GLDESC, AMOUNT, DEBIT, CREDIT, POSTINGKEY, FAMOUNT, EX_RATE, NUMBER, "
        "GL_AMOUNT, JDTNUM, LINE, CST_DESC, PROJECT, FORMAT_AMOUNT, PAYCODE, COMPANY, HEADER, TAXCODE, DIVISION, LOCATION, "
        "COST_CENTRE_DESC, TRANS_NO, CONVERT_AMOUNT, CLAIM_DATE, GL_TYPE, GST_TYPE, GST, PROFIT_CENTER, COMPANY_DESC, AMOUNT_FOREIGN, EMP_NAME, "
        "ITEMTEXT, ASSIGNMENT, ISSUE, CPTID, DOC_DESC, REC_TYPE) "
        "VALUES (:USERID, :DC, :CC, :GL, :C1, :C2, :C3, :C4, :C5, :C6, :C7, :C8, :LINE, :DEPT, :EMP, "
        ":DETAIL, :DESCR, :AMOUNT, :DEBIT, :CREDIT, :PKEY, :FAMOUNT, :EXRATE, :NUMBER, :GLAMOUNT, :JDTNUM, :LINENO, :CSTDESC, :PROJECT, :FAMT, "
        ":PAYCODE, :COMPANY, :HEADER, :TAXCODE, :DIVISION, :LOCATION, :CCDESC, :TRANSNO, :CONVERT, :CLAIMDATE, :GLTYPE, :GSTTYPE, "
        ":GST, :PCTR, :COMPANYDESC, :SECOND, :EMPNAME, :ITEMTEXT, :ASSIGNMENT, :ISSUE, :CPTID, :DOCDESC, :RECTYPE)"));
    for (const JournalLine& l : lines_) {
        ins.bind(QStringLiteral("USERID"), userId)
            .bind(QStringLiteral("DC"), l.key.side)
            .bind(QStringLiteral("CC"), l.key.costCentre)
            .bind(QStringLiteral("GL"), l.key.account)
            .bind(QStringLiteral("C1"), l.key.char1)
            .bind(QStringLiteral("C2"), l.key.char2)
            .bind(QStringLiteral("C3"), l.char3)
            .bind(QStringLiteral("C4"), l.char4)
            .bind(QStringLiteral("C5"), l.char5)
            .bind(QStringLiteral("C6"), l.char6)
            .bind(QStringLiteral("C7"), l.char7)
            .bind(QStringLiteral("C8"), l.char8)
            .bind(QStringLiteral("LINE"), l.key.glLine)
            .bind(QStringLiteral("DEPT"), l.key.department)
            .bind(QStringLiteral("EMP"), l.empCode)
            .bind(QStringLiteral("DESCR"), l.description)
            .bind(QStringLiteral("DETAIL"), l.blankDetail ? QString() : l.detail.isEmpty() ? l.description : l.detail)
            .bind(QStringLiteral("AMOUNT"), l.amount)
            .bind(QStringLiteral("DEBIT"), l.debit)
            .bind(QStringLiteral("CREDIT"), l.credit)
            .bind(QStringLiteral("PKEY"), l.postingKey)
            .bind(QStringLiteral("FAMOUNT"), l.foreignAmount)
            .bind(QStringLiteral("EXRATE"), l.exRate)
            .bind(QStringLiteral("NUMBER"), qint64(l.headcount))
            .bind(QStringLiteral("GLAMOUNT"), l.side() == QLatin1String("C") ? Money() - l.credit : l.debit)
            .bind(QStringLiteral("JDTNUM"), qint64(l.journalNo))
            .bind(QStringLiteral("LINENO"), qint64(l.journalLineNo))
            .bind(QStringLiteral("CSTDESC"), l.costCentreDesc)
            .bind(QStringLiteral("PROJECT"), l.project)
            .bind(QStringLiteral("FAMT"), l.amountText)
            .bind(QStringLiteral("PAYCODE"), l.payCode)
            .bind(QStringLiteral("COMPANY"), l.company)
            .bind(QStringLiteral("HEADER"), l.header)
            .bind(QStringLiteral("TAXCODE"), l.taxCode)
            .bind(QStringLiteral("DIVISION"), l.division)
            .bind(QStringLiteral("LOCATION"), l.location)
            .bind(QStringLiteral("CCDESC"), l.costCentreDescription)
            .bind(QStringLiteral("TRANSNO"), l.transNo)
            .bind(QStringLiteral("CONVERT"), l.convertAmount)
            .bind(QStringLiteral("CLAIMDATE"), l.claimDate)
            .bind(QStringLiteral("GLTYPE"), l.glType)
            .bind(QStringLiteral("GSTTYPE"), l.gstType)
            .bind(QStringLiteral("GST"), l.gst)
            .bind(QStringLiteral("PCTR"), l.profitCentre)
            .bind(QStringLiteral("COMPANYDESC"), l.companyDesc)
            .bind(QStringLiteral("SECOND"), l.secondAmount)
            .bind(QStringLiteral("EMPNAME"), l.empName)
            .bind(QStringLiteral("ITEMTEXT"), l.itemText)
            .bind(QStringLiteral("ASSIGNMENT"), l.assignment)
            .bind(QStringLiteral("ISSUE"), l.issue)
            .bind(QStringLiteral("CPTID"), l.cptId)
            .bind(QStringLiteral("DOCDESC"), l.docDesc)
            .bind(QStringLiteral("RECTYPE"), l.recType);
        ins.exec();
    }
    db::Query log(db, QStringLiteral("INSERT INTO ERRORLOG (USERID, MSG) VALUES (:USERID, :MSG)"));
    for (const QString& m : errors_) {
        log.bind(QStringLiteral("USERID"), userId).bind(QStringLiteral("MSG"), m);
        log.exec();
    }
}

} // namespace velto::journal
