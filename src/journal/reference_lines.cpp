#include "journal/reference_lines.h"

#include "platform/db/query.h"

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

ReferenceLinePoster::ReferenceLinePoster(const QDate& periodEnd, const QString& mapCode, const QString& secondCode)
    : periodEnd_(periodEnd), mapCode_(mapCode), codes_(CompanyReferenceCodes(mapCode, secondCode))
{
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
