#include "journal/reference_lines.h"

#include "journal/journal_context.h"
#include "journal/line_store.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <memory>

namespace velto::journal {

ReferenceCompanyCodes CompanyReferenceCodes(const QString& mapCode, const QString& secondCode)
{
    return {mapCode, secondCode.isEmpty() ? mapCode : secondCode};
}

QString JournalDocumentNumber(const QDate& periodEnd, const QString& mapCode, int runningNumber)
{
    return QStringLiteral("SG") + periodEnd.toString(QStringLiteral("yyMM")) + mapCode.left(4)
           + QString::number(runningNumber).rightJustified(5, QLatin1Char('0'));
}

bool IsAllowanceEffective(const AllowanceRow& row, int year, int month)
{
    const int p = year * 12 + month;
    if (row.effDate.isValid()) {
        const int start = row.effDate.year() * 12 + row.effDate.month();
        const int end = row.endDate.isValid() ? row.endDate.year() * 12 + row.endDate.month() : 2999 * 12 + 12;
        return start <= p && p <= end;
    }
    if (row.startMonth == 0 && row.endMonth == 0)
        return true;
    return row.startYear * 12 + row.startMonth <= p && p <= row.endYear * 12 + row.endMonth;
}

QString EffectiveAllowanceReference(const std::vector<AllowanceRow>& rows, int year, int month)
{
    for (const AllowanceRow& r : rows)
        if (IsAllowanceEffective(r, year, month))
            return r.refNo;
    return {};
}

std::vector<AllowanceRow> LoadAllowanceRows(db::Database& db, const QString& empCode, const QString& allowCode)
{
    db::Query q(db, QStringLiteral("SELECT EFFDATE, ENDDATE, START_YEAR, START_MTH, END_YEAR, END_MTH, REF_NO FROM EMP_ALW "
                                   "WHERE EMP_NO = :E AND ALLOW_CODE = :C ORDER BY ID"));
    q.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("C"), allowCode);
    std::vector<AllowanceRow> rows;
    for (q.open(); !q.eof(); q.next()) {
        AllowanceRow r;
        r.effDate = q.value(0).isNull() ? QDate() : q.value(0).asDate();
        r.endDate = q.value(1).isNull() ? QDate() : q.value(1).asDate();
        r.startYear = int(q.value(2).asInt());
        r.startMonth = int(q.value(3).asInt());
        r.endYear = int(q.value(4).asInt());
        r.endMonth = int(q.value(5).asInt());
        r.refNo = q.value(6).asString();
        rows.push_back(std::move(r));
    }
    return rows;
}

QString AllowanceReferenceText(const QString& refNo, const QString* refCodeDesc)
{
    return refCodeDesc ? refNo + QStringLiteral(" - ") + *refCodeDesc : refNo;
}

ReferenceSources ReadReferenceSources(db::Database& db, const QString& period, const QStringList& cycles)
{
    const int year = period.left(4).toInt(), month = period.mid(4, 2).toInt();
    ReferenceSources s;
    s.loanReference = [&db, year, month](const QString& empCode, const QString& payItem) {
        return EffectiveAllowanceReference(LoadAllowanceRows(db, empCode, payItem), year, month);
    };
    if (!db.columnExists(QStringLiteral("P_DTRXAW"), QStringLiteral("REF_NO")))
        return s;
    const common::SqlFilter cyc = CycleFilter(QStringLiteral("CYCLE"), cycles);
    auto refs = std::make_shared<db::Query>(
        db, QStringLiteral("SELECT REF_NO FROM P_DTRXAW WHERE EMPCODE = :E AND PERIOD = :P AND ALLW_DED_CODE = :C") + cyc.sql
                + QStringLiteral(" ORDER BY CYCLE, NO"));
    auto codes = std::make_shared<db::Query>(db, QStringLiteral("SELECT [DESC] FROM CODE WHERE CATEGORY = 'REF' AND CODE = :C"));
    s.referenceText = [refs, codes, period, cyc](const QString& empCode, const QString& payItem) {
        db::Query& q = *refs;
        q.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("P"), period).bind(QStringLiteral("C"), payItem);
        cyc.bindTo(q);
        q.open();
        const QString ref = q.eof() ? QString() : q.value(0).asString();
        db::Query& c = *codes;
        c.bind(QStringLiteral("C"), ref);
        c.open();
        const bool described = !c.eof();
        const QString desc = described ? c.value(0).asString() : QString();
        return AllowanceReferenceText(ref, described ? &desc : nullptr);
    };
    return s;
}

ReferenceLinePoster::ReferenceLinePoster(const QDate& periodEnd, const QString& mapCode, const QString& secondCode)
    : periodEnd_(periodEnd), mapCode_(mapCode), codes_(CompanyReferenceCodes(mapCode, secondCode))
{
}

void ReferenceLinePoster::setCompany(const QString& mapCode, const QString& secondCode)
{
    mapCode_ = mapCode;
    codes_ = CompanyReferenceCodes(mapCode, secondCode);
}

void ReferenceLinePoster::appendLinesTo(LineStore& store) const
{
    for (const ReferenceLine& r : lines_) {
        JournalLine l = r.line;
        l.cptId = r.cptId;
        l.docDesc = r.docDesc;
        store.append(l);
    }
}

void ReferenceLinePoster::writeDetails(db::Database& db, const QString& userId) const
{
    db::Query ins(db, QStringLiteral(
        "INSERT INTO GLCOST2 (USERID, CHAR1, CHAR2, DEBIT_CREDIT, GLCODE, COST_CENTRE, GLLINE, AMOUNT, DEBIT, CREDIT, "
        "GLDESC, DESCR, CST_DESC, DOC_DESC, CPTID, REC_TYPE, EMPCODE, EMP_NAME) VALUES (:U, :C1, :C2, :DC, :GL, :CC, :LINE, "
        ":AMOUNT, :DEBIT, :CREDIT, :GLDESC, :DESCR, :DOC, :DOCDESC, :CPTID, 'D', :EMP, :NAME)"));
    for (const ReferenceDetail& d : details_) {
        ins.bind(QStringLiteral("U"), userId)
            .bind(QStringLiteral("C1"), d.char1)
            .bind(QStringLiteral("C2"), d.char2)
            .bind(QStringLiteral("DC"), d.side)
            .bind(QStringLiteral("GL"), d.account)
            .bind(QStringLiteral("CC"), d.costCentre)
            .bind(QStringLiteral("LINE"), d.glLine)
            .bind(QStringLiteral("AMOUNT"), d.amount)
            .bind(QStringLiteral("DEBIT"), d.debit)
            .bind(QStringLiteral("CREDIT"), d.credit)
            .bind(QStringLiteral("GLDESC"), d.description)
            .bind(QStringLiteral("DESCR"), d.description)
            .bind(QStringLiteral("DOC"), d.docNumber)
            .bind(QStringLiteral("DOCDESC"), d.docDesc)
            .bind(QStringLiteral("CPTID"), d.cptId)
            .bind(QStringLiteral("EMP"), d.empCode)
            .bind(QStringLiteral("NAME"), d.empName);
        ins.exec();
    }
}

QString ReferenceLinePoster::nextDocumentNumber()
{
    return JournalDocumentNumber(periodEnd_, mapCode_, ++running_);
}

void ReferenceLinePoster::post(const ReferencePosting& p)
{
    const bool apart = p.recordType == QLatin1String("L") || p.recordType == QLatin1String("R")
                       || p.recordType == QLatin1String("E");
    ReferenceLine* line = nullptr;
    if (!apart)
        for (ReferenceLine& l : lines_) {
            const JournalLineKey& k = l.line.key;
            if (k.side == p.side && k.costCentre == p.costCentre && k.account == p.account && k.char1 == codes_.char1
                && k.char2 == codes_.char2 && k.glLine == p.glLine) {
                line = &l;
                break;
            }
        }
    if (!line) {
        ReferenceLine n;
        n.line.key = {p.side, p.costCentre, p.account, codes_.char1, codes_.char2, p.glLine, QString()};
        n.line.costCentreDesc = nextDocumentNumber();
        n.cptId = p.assignment;
        if (p.recordType == QLatin1String("L"))
            n.docDesc = p.loanReference;
        else if (p.recordType == QLatin1String("E") || p.recordType == QLatin1String("M"))
            n.cptId = QStringLiteral("S") + p.empCode;
        else if (p.recordType == QLatin1String("R"))
            n.docDesc = p.referenceText;
        lines_.push_back(std::move(n));
        line = &lines_.back();
    }
    const Money amount = p.amount.rounded(2);
    line->line.amount += amount;
    line->line.description = p.description;

    ReferenceDetail d;
    d.char1 = codes_.char1;
    d.char2 = codes_.char2;
    d.side = p.side;
    d.account = p.account;
    d.costCentre = p.costCentre;
    d.glLine = p.glLine;
    d.amount = amount;
    if (p.side == QLatin1String("D"))
        d.debit = amount.abs();
    else
        d.credit = amount.abs();
    d.description = p.description;
    d.docNumber = line->line.costCentreDesc;
    d.docDesc = line->docDesc;
    d.cptId = line->cptId;
    d.empCode = p.empCode;
    d.empName = p.empName;
    details_.push_back(std::move(d));
}

} // namespace velto::journal
