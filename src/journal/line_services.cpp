#include "journal/line_services.h"

#include "journal/gl_setup.h"
#include "journal/journal_context.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::journal {

SummaryLine& SummaryJournal::line(const QString& group, const QString& costCentre, const QString& glLine,
                                  const QString& sequence, bool& found)
{
    for (SummaryLine& l : lines_)
        if (l.group == group && l.costCentre == costCentre && l.glLine == glLine && l.sequence == sequence) {
            found = true;
            return l;
        }
    found = false;
    lines_.push_back(SummaryLine{group, costCentre, glLine, sequence, {}, {}, {}, Money()});
    return lines_.back();
}

void SummaryJournal::AddSummaryLine(const QString& group, const QString& description, Money amount,
                                    const QString& costCentre, const QString& codeCategory, const QString& sequence,
                                    const QString& glLine)
{
    const QString seq = sequence.isEmpty() ? QStringLiteral("999") : sequence;
    bool found = false;
    SummaryLine& l = line(group, costCentre, glLine, seq, found);
    if (!found) {
        l.description = description;
        if (setup_.hasCode(codeCategory, costCentre))
            l.costCentreDesc = setup_.codeField(codeCategory, costCentre, QStringLiteral("DESC"));
    }
    l.amount += amount;
}

void SummaryJournal::AddSummaryLineByCode(const QString& glCode, const QString& description, const QString& sequence,
                                          const QString& glLine, const QString& costCentre, const QString& group,
                                          Money amount, const QString& payItem, const QString& glFileDescr)
{
    QString g = group, desc = description;
    if (const GlAccount* a = setup_.account(glCode); a && a->control == QLatin1String("T")) {
        g = payItem;
        desc += QStringLiteral(" - ") + glFileDescr;
    }
    if (sequence.isEmpty())
        throw velto::Error(QStringLiteral("Undefined Line#. GLcode : ") + glCode);
    bool found = false;
    SummaryLine& l = line(g, costCentre, glLine, sequence, found);
    if (!found) {
        l.description = desc;
        l.glCode = glCode;
        if (setup_.hasCode(QStringLiteral("CST"), costCentre))
            l.costCentreDesc = setup_.codeField(QStringLiteral("CST"), costCentre, QStringLiteral("DESC"));
    }
    l.amount += amount;
}

void SummaryJournal::write(db::Database& db, const QString& userId) const
{
    db::Query::run(db, QStringLiteral("DELETE FROM GLCOST2 WHERE USERID = :U"), {{QStringLiteral("U"), userId}});
    db::Query ins(db, QStringLiteral("INSERT INTO GLCOST2 (USERID, CHAR1, COST_CENTRE, GLLINE, LINE, GLCODE, GLDESC, CST_DESC, AMOUNT) "
                                     "VALUES (:U, :G, :CC, :GL, :L, :CODE, :D, :CD, :A)"));
    for (const SummaryLine& l : lines_) {
        ins.bind(QStringLiteral("U"), userId).bind(QStringLiteral("G"), l.group).bind(QStringLiteral("CC"), l.costCentre)
            .bind(QStringLiteral("GL"), l.glLine).bind(QStringLiteral("L"), l.sequence).bind(QStringLiteral("CODE"), l.glCode)
            .bind(QStringLiteral("D"), l.description).bind(QStringLiteral("CD"), l.costCentreDesc)
            .bind(QStringLiteral("A"), l.amount);
        ins.exec();
    }
}

QString CompanyDepartmentCode(const QString& companyCode)
{
    return companyCode.size() >= 3 ? companyCode.left(3) : companyCode.rightJustified(3, QLatin1Char('0'));
}

void AddCpfDistribution(db::Database& db, const QString& userId, const QString& costCentre, const QString& companyCode,
                        Money amount)
{
    const QString dept = CompanyDepartmentCode(companyCode);
    const int changed = db::Query::run(
        db, QStringLiteral("UPDATE P_HIST3 SET COL_VAL1 = COL_VAL1 + :A WHERE USERID = :U AND DEPT_CODE = :D "
                           "AND CAT_CODE = 'NONE' AND CST_CODE = :CC"),
        {{QStringLiteral("A"), amount}, {QStringLiteral("U"), userId}, {QStringLiteral("D"), dept}, {QStringLiteral("CC"), costCentre}});
    if (changed == 0)
        db::Query::run(db, QStringLiteral("INSERT INTO P_HIST3 (USERID, DEPT_CODE, CAT_CODE, CST_CODE, COL_VAL1) "
                                          "VALUES (:U, :D, 'NONE', :CC, :A)"),
                       {{QStringLiteral("U"), userId}, {QStringLiteral("D"), dept}, {QStringLiteral("CC"), costCentre},
                        {QStringLiteral("A"), amount}});
}

QString MappedUserDescription(db::Database& db, const GlSetup& setup, const QString& userId, const QString& description,
                              const QString& glLineDesc, const QString& period, const QString& jobLevel,
                              const QString& categoryCode)
{
    return MappedUserText(MappedUserId(db, userId), setup, description, glLineDesc, period, jobLevel, categoryCode);
}

std::optional<QString> MappedUserId(db::Database& db, const QString& userId)
{
    if (!db.columnExists(QStringLiteral("PASS"), QStringLiteral("MAP_USERID")))
        return std::nullopt;
    db::Query q(db, QStringLiteral("SELECT MAP_USERID FROM PASS WHERE ID = :U"));
    q.bind(QStringLiteral("U"), userId);
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.value(0).asString();
}

QString MappedUserText(const std::optional<QString>& mapUserId, const GlSetup& setup, const QString& description,
                       const QString& glLineDesc, const QString& period, const QString& jobLevel,
                       const QString& categoryCode)
{
    if (!mapUserId)
        return description;
    return *mapUserId + glLineDesc + period.mid(4, 2) + jobLevel
           + setup.codeField(QStringLiteral("CAT"), categoryCode, QStringLiteral("MAPCODE"));
}

Money EmployeePayItemTotal(db::Database& db, const QString& empCode, const QString& period, const QString& item)
{
    return db::Query::scalar(db, QStringLiteral("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE EMPCODE = :E AND PERIOD = :P "
                                                "AND ALLW_DED_CODE = :C"),
                             {{QStringLiteral("E"), empCode}, {QStringLiteral("P"), period}, {QStringLiteral("C"), item}})
        .asMoney();
}

EmployerCpfTotals::EmployerCpfTotals(db::Database& db, const QString& period, const QStringList& cycles)
{
    const common::SqlFilter cyc = CycleFilter(QStringLiteral("CYCLE"), cycles);
    db::Query q(db, QStringLiteral("SELECT EMPCODE, EMPLOYERCPF, OWCPFEMPER, AWCPFEMPER FROM YTDEMPL WHERE PERIOD = :P") + cyc.sql);
    q.bind(QStringLiteral("P"), period);
    cyc.bindTo(q);
    for (q.open(); !q.eof(); q.next()) {
        auto& r = rows_[q.value(0).asString().toUpper()];
        r[QStringLiteral("CPFEMPER")] += q.value(1).asMoney();
        r[QStringLiteral("#OWCPFER")] += q.value(2).asMoney();
        r[QStringLiteral("#AWCPFER")] += q.value(3).asMoney();
    }
}

Money EmployerCpfTotals::total(const QString& empCode, const QString& column) const
{
    const auto it = rows_.constFind(empCode.toUpper());
    return it == rows_.cend() ? Money() : it.value().value(column.toUpper());
}

} // namespace velto::journal
