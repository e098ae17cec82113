#include "common/records/cost_centre_year.h"
#include "common/customer_variants.h"

#include "common/session/customer_profile.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

namespace velto::common {

int InitEmployeeCostCentreYear(db::Database& company, const db::Record& employee, const QString& year,
                               const CustomerProfile& customer, ui::Progress& progress)
{
    const QString empNo = employee.text(QStringLiteral("EMP_NO"));
    if (!db::Query::scalar(company, QStringLiteral("SELECT EMPCODE FROM COSTCTR WHERE EMPCODE = :E") + company.dialect().limit(1),
                           {{QStringLiteral("E"), empNo}})
             .isNull())
        return 0;

    QString department;
    if (Variants::of(customer).costCentreByCompany)
        department = employee.text(QStringLiteral("COMPANY_CODE"));
    if (!GetCustomSetting(company, QStringLiteral("COSTCTR"), QStringLiteral("FIELD")).isEmpty()) {
        // The column comes from a setting: only a column of the employee
        // table is read.
        const QString column = GetCustomSetting(company, QStringLiteral("COSTCTR"), QStringLiteral("FIELDDESC")).trimmed();
        if (!db::isSafeIdentifier(column) || !company.columnExists(QStringLiteral("EMPLOYEE"), column))
            throw Error(QStringLiteral("COSTCTR/FIELDDESC does not name an employee column: ") + column);
        department = employee.text(column);
    }

    // A record field keeps what fits its column.
    for (const db::ColumnInfo& c : company.columnInfo(QStringLiteral("COSTCTR")))
        if (c.name.compare(QLatin1String("DEPARTMENT"), Qt::CaseInsensitive) == 0 && c.width > 0)
            department.truncate(c.width);

    db::Query insert(company, QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, DEPARTMENT, PERCENT) "
                                             "VALUES (:E, :P, :C, :D, 100)"));
    int added = 0;
    progress.start(12, QStringLiteral("Initialize Cost Centre "));
    struct End {
        ui::Progress& p;
        ~End() { p.end(); }
    } end{progress};
    for (int month = 1; month <= 12; ++month) {
        progress.step();
        insert.bind(QStringLiteral("E"), empNo);
        insert.bind(QStringLiteral("P"), year + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
        insert.bind(QStringLiteral("C"), employee.text(QStringLiteral("COST_CENTRE_CODE")));
        insert.bind(QStringLiteral("D"), department);
        insert.exec();
        ++added;
    }
    return added;
}

} // namespace velto::common
