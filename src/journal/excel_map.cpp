#include "journal/excel_map.h"

#include "journal/allocation.h"
#include "journal/gl_setup.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/money.h"

namespace velto::journal {

namespace {

class ExcelMapRows {
public:
    ExcelMapRows(db::Database& db, const GlSetup& setup) : db_(db), setup_(setup) {}

    void add(const QString& item, const QString& wageClass, const QString& itemType)
    {
        const bool exists = !db::Query::scalar(db_, QStringLiteral("SELECT 1 FROM EXCELMAP WHERE PAYITEM = :P"),
                                               {{QStringLiteral("P"), item}}).isNull();
        if (!exists)
            db::Query::run(db_, QStringLiteral("INSERT INTO EXCELMAP (PAYITEM, ITEM, ITEMTYPE) VALUES (:P, :I, :T)"),
                           {{QStringLiteral("P"), item}, {QStringLiteral("I"), wageClass}, {QStringLiteral("T"), itemType}});
        QString line, account, side;
        const QString category = QStringLiteral("CST");
        if (item == QLatin1String("BO")) {
            line = QStringLiteral("BO");
            if (const GlHeaderRow* h = setup_.header(QStringLiteral("D"), category, line)) {
                account = h->glCode;
                side = QStringLiteral("D");
            }
        } else {
            const auto body = setup_.bodyByItem.constFind(item);
            if (body != setup_.bodyByItem.cend() && !body->empty()) {
                line = body->front().second;
                if (const GlHeaderRow* h = setup_.header(body->front().first, category, line)) {
                    account = h->glCode;
                    side = body->front().first;
                }
            }
        }
        db::Query u(db_, QStringLiteral("UPDATE EXCELMAP SET ISVALUE = '1', LINE = :L") +
                             (side.isEmpty() ? QString() : QStringLiteral(", GLCODE = :G, DEBIT_CREDIT = :S")) +
                             QStringLiteral(" WHERE PAYITEM = :P"));
        u.bind(QStringLiteral("L"), line).bind(QStringLiteral("P"), item);
        if (!side.isEmpty())
            u.bind(QStringLiteral("G"), account).bind(QStringLiteral("S"), side);
        u.exec();
    }

private:
    db::Database& db_;
    const GlSetup& setup_;
};

} // namespace

void BuildExcelMap(db::Database& db, const GlSetup& setup, const QString& period, bool withBonusLine)
{
    db::Transaction t(db);
    // An empty RESV is no reservation.
    db::Query::run(db, QStringLiteral("DELETE FROM EXCELMAP WHERE RESV IS NULL OR RESV = ''"));
    db::Query::run(db, QStringLiteral("UPDATE EXCELMAP SET ISVALUE = ''"));
    ExcelMapRows rows(db, setup);

    db::Query aw(db, QStringLiteral("SELECT ALLOWNCE.ALLOW_CODE, ALLOWNCE.IS_FUND, SUM(P_DTRXAW.AMOUNT) FROM P_DTRXAW, ALLOWNCE "
                                    "WHERE ALLOWNCE.ALLOW_CODE = P_DTRXAW.ALLW_DED_CODE AND ALLOWNCE.[YEAR] = :Y "
                                    "AND P_DTRXAW.PERIOD = :P GROUP BY ALLOWNCE.ALLOW_CODE, ALLOWNCE.IS_FUND "
                                    "ORDER BY ALLOWNCE.ALLOW_CODE"));
    aw.bind(QStringLiteral("Y"), period.left(4)).bind(QStringLiteral("P"), period);
    struct Item { QString code, wageClass, type; };
    std::vector<Item> items;
    for (aw.open(); !aw.eof(); aw.next())
        items.push_back({aw.value(0).asString(),
                         aw.value(1).asString() == QLatin1String("N") ? QStringLiteral("NONCPFWAGE") : QStringLiteral("CPFWAGE"),
                         aw.value(2).asMoney() > Money() ? QStringLiteral("A") : QStringLiteral("D")});
    for (const Item& i : items)
        rows.add(i.code, i.wageClass, i.type);

    db::Query h(db, QStringLiteral("SELECT SUM(CPFEMPEE), SUM(BASIC), SUM(OTAMT), SUM(TOTAL_NPL), SUM(SHIFTAMT), SUM(RESTAMT), "
                                   "SUM(FWL), SUM(SDF), SUM(BANKAMT), SUM(CHEQAMT), SUM(CASHAMT) FROM P_HTRX WHERE PERIOD = :P"));
    h.bind(QStringLiteral("P"), period);
    h.open();
    auto total = [&](int i) { return h.eof() ? Money() : h.value(i).asMoney(); };
    const Money cpfEe = total(0), ot = total(2), npl = total(3), shift = total(4), rest = total(5), fwl = total(6),
                sdf = total(7), bank = total(8), cheque = total(9), cash = total(10);
    h.close();
    rows.add(QStringLiteral("BASIC"), QStringLiteral("A"), QStringLiteral("A"));
    rows.add(QStringLiteral("TOTAL_CPF"), QStringLiteral("Z"), QStringLiteral("C"));
    rows.add(QStringLiteral("CPFEMPER"), QStringLiteral("Z"), QStringLiteral("C"));
    if (withBonusLine)
        rows.add(QStringLiteral("BO"), QStringLiteral("Z"), QStringLiteral("C"));
    const Money zero;
    if (ot != zero) rows.add(QStringLiteral("OTAMT"), QStringLiteral("CPFWAGE"), QStringLiteral("A"));
    if (shift != zero) rows.add(QStringLiteral("SHIFTAMT"), QStringLiteral("CPFWAGE"), QStringLiteral("A"));
    if (rest != zero) rows.add(QStringLiteral("RESTAMT"), QStringLiteral("CPFWAGE"), QStringLiteral("A"));
    if (npl != zero) rows.add(QStringLiteral("TOTAL_NPL"), QStringLiteral("CPFWAGE"), QStringLiteral("D"));
    if (sdf != zero) rows.add(QStringLiteral("SDF"), QStringLiteral("Z"), QStringLiteral("C"));
    if (cpfEe != zero) rows.add(QStringLiteral("CPFEMPEE"), QStringLiteral("Z"), QStringLiteral("C"));
    if (fwl != zero) rows.add(QStringLiteral("FWL"), QStringLiteral("Z"), QStringLiteral("C"));
    if (bank != zero) rows.add(QStringLiteral("NETT_WAGE"), QString(), QStringLiteral("C"));
    if (cash != zero) rows.add(QStringLiteral("NETT_CASH"), QString(), QStringLiteral("C"));
    if (cheque != zero) rows.add(QStringLiteral("NETT_CHEQ"), QString(), QStringLiteral("C"));

    QStringList order;
    QStringList fieldNames;
    {
        db::Query all(db, QStringLiteral("SELECT PAYITEM, FIELDNAME FROM EXCELMAP ORDER BY ITEM, GLCODE, ITEMTYPE, PAYITEM"));
        for (all.open(); !all.eof(); all.next()) {
            order << all.value(0).asString();
            fieldNames << all.value(1).asString();
        }
    }
    db::Query col(db, QStringLiteral("UPDATE EXCELMAP SET EXCEL_COL = :C, FIELDNAME = :F WHERE PAYITEM = :P"));
    for (int n = 1; n <= order.size(); ++n) {
        const QString field = fieldNames[n - 1] == QLatin1String("PERCENT") ? fieldNames[n - 1]
                                                                            : QStringLiteral("FIELD_NO") + QString::number(n);
        col.bind(QStringLiteral("C"), ExcelMapColumn(n)).bind(QStringLiteral("F"), field).bind(QStringLiteral("P"), order[n - 1]);
        col.exec();
    }
    t.commit();
}

} // namespace velto::journal
