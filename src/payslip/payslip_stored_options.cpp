#include "payslip/payslip_stored_options.h"

#include "platform/db/database.h"
#include "platform/db/table.h"

namespace velto::payslip {

namespace {

struct StoredFlag {
    const char* column;
    bool PayslipStoredOptions::*field;
};

const StoredFlag storedYearFlags[] = {
    {"PAYSLIP_ANLV_FLAG", &PayslipStoredOptions::annualLeave}, {"PAYSLIP_SKLV_FLAG", &PayslipStoredOptions::sickLeave},
    {"PAYSLIP_LAST_LINE", &PayslipStoredOptions::approvalLine}, {"PAYSLIP_PRN_YTD", &PayslipStoredOptions::ytd},
    {"PAYSLIP_PRN_BNKCODE", &PayslipStoredOptions::bankCode},   {"PAYSLIP_PRN_OTRATE", &PayslipStoredOptions::otRates},
};

QString storedFlagText(bool on)
{
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

bool storedYearRow(db::Table& t, const QString& year)
{
    t.setIndex(QStringLiteral("YEAR"));
    t.open();
    return t.findKey({db::Value(year)});
}

} // namespace

PayslipStoredOptions LoadPayslipStoredOptions(db::Database& db, const QString& year)
{
    PayslipStoredOptions o;
    db::Table p1(db, QStringLiteral("PAYPARA1"));
    o.yearRow = storedYearRow(p1, year);
    if (o.yearRow) {
        o.messageFromEmployee = p1.text(QStringLiteral("PAYSLIP_MSG")) == QLatin1String("0");
        if (!p1.isNull(QStringLiteral("PAYSLIP_CTRL_SIZE")) && p1.integer(QStringLiteral("PAYSLIP_CTRL_SIZE")) != 0)
            o.paperSize = int(p1.integer(QStringLiteral("PAYSLIP_CTRL_SIZE")));
        for (const StoredFlag& f : storedYearFlags)
            o.*f.field = p1.text(QLatin1String(f.column)) == QLatin1String("T");
        o.oeaIra = p1.text(QStringLiteral("OEA_IRA"));
        bool ok = false;
        const int sort = p1.text(QStringLiteral("PAYSLIP_SORT")).trimmed().toInt(&ok);
        o.sort = ok && sort >= 0 && sort <= 11 ? sort : 0;
        if (db.columnExists(QStringLiteral("PAYPARA1"), QStringLiteral("PAYSLIP_GAP")) && !p1.isNull(QStringLiteral("PAYSLIP_GAP")))
            o.gap = int(p1.integer(QStringLiteral("PAYSLIP_GAP")));
    }
    db::Table p(db, QStringLiteral("PAYPARA"));
    p.open();
    if (p.eof())
        return o;
    o.format = int(p.integer(QStringLiteral("NUMERIC5")));
    o.currentMonthBalance = p.text(QStringLiteral("LEAVE_STATUS")) == QLatin1String("D");
    if (!p.text(QStringLiteral("CHAR1")).isEmpty())
        o.mvcOption = p.text(QStringLiteral("CHAR1"));
    // Stored inverted: a false BOOLEAN4 is a ticked "Remove Payslip Lines ?".
    o.removeLines = !p.isNull(QStringLiteral("BOOLEAN4")) && !p.boolean(QStringLiteral("BOOLEAN4"));
    o.sdf = p.boolean(QStringLiteral("BOOLEAN1"));
    o.nplRate = p.integer(QStringLiteral("NUMERIC1")) == 0;
    o.midAdvance = p.boolean(QStringLiteral("BOOLEAN5"));
    o.cpfOption = p.text(QStringLiteral("CHAR2"));
    if (o.cpfOption.isEmpty()) {
        o.cpfOption = p.boolean(QStringLiteral("BOOLEAN3")) ? QStringLiteral("1") : QStringLiteral("3");
        p.edit();
        p.setValue(QStringLiteral("CHAR2"), o.cpfOption);
        p.post();
    }
    o.printOption = p.text(QStringLiteral("CHAR5"));
    o.workingDays = p.integer(QStringLiteral("NUMERIC2")) == 1;
    return o;
}

void SavePayslipStoredOptions(db::Database& db, const QString& year, const PayslipStoredOptions& o)
{
    db::Table p1(db, QStringLiteral("PAYPARA1"));
    if (storedYearRow(p1, year)) {
        p1.edit();
        p1.setValue(QStringLiteral("PAYSLIP_MSG"), o.messageFromEmployee ? QStringLiteral("0") : QStringLiteral("1"));
        p1.setValue(QStringLiteral("PAYSLIP_CTRL_SIZE"), o.paperSize);
        p1.setValue(QStringLiteral("PAYSLIP_SORT"), QString::number(o.sort));
        if (db.columnExists(QStringLiteral("PAYPARA1"), QStringLiteral("PAYSLIP_GAP")))
            p1.setValue(QStringLiteral("PAYSLIP_GAP"), o.gap);
        for (const StoredFlag& f : storedYearFlags)
            p1.setValue(QLatin1String(f.column), storedFlagText(o.*f.field));
        p1.post();
    }
    db::Table p(db, QStringLiteral("PAYPARA"));
    p.open();
    if (p.eof())
        p.append();
    else
        p.edit();
    p.setValue(QStringLiteral("NUMERIC5"), o.format);
    p.setValue(QStringLiteral("LEAVE_STATUS"), o.currentMonthBalance ? QStringLiteral("D") : QStringLiteral("Y"));
    p.setValue(QStringLiteral("CHAR1"), o.mvcOption);
    p.setValue(QStringLiteral("BOOLEAN4"), !o.removeLines);
    p.setValue(QStringLiteral("BOOLEAN1"), o.sdf);
    p.setValue(QStringLiteral("NUMERIC1"), o.nplRate ? 0 : 1);
    p.setValue(QStringLiteral("BOOLEAN5"), o.midAdvance);
    p.setValue(QStringLiteral("CHAR2"), o.cpfOption);
    p.setValue(QStringLiteral("CHAR5"), o.printOption);
    p.setValue(QStringLiteral("NUMERIC2"), o.workingDays ? 1 : 0);
    p.post();
}

} // namespace velto::payslip
