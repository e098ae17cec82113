#pragma once
// The user-defined report tests' company: the register fixture's paid March
// 2020 (E001 .. E005, E005's wages hidden in hide-wage mode "T") with the
// report tables and a small field catalogue.

#include "register_fixture.h"
#include "reports/report_params.h"
#include "reports/udr/definitions.h"
#include "reports/udr/run_options.h"

#include <QTemporaryDir>

namespace velto::test {

// Catalogue items of the fixture.
enum UdrItem {
    ItemName = 1,       // EMPLOYEE.EMP_NAME, text 20
    ItemDept = 2,       // EMPLOYEE.DEPARTMENT_CODE, text 8
    ItemHired = 3,      // EMPLOYEE.HIRED_DATE
    ItemCpfMax = 4,     // EMPLOYEE.CPF_MAX, number
    ItemDeptDesc = 5,   // CODE "DEP" of EMPSERV.DEPARTMENT
    ItemBasic = 500,    // P_HTRX BASIC, hidden wage
    ItemNett = 501,     // P_HTRX NETT_WAGE
    ItemTrans = 1001,   // ALLW TRANS AMOUNT
    ItemMeal = 1002,    // ALLW MEAL AMOUNT
};

class UdrDbTest : public RegisterDbTest {
protected:
    void SetUp() override;

    void addCatalogueItem(int no, const QString& heading, const QString& database1, const QString& field, const QString& code,
                 int width, const QString& type, const QString& hideWage = QStringLiteral("F"));
    // A stored report made through the design service: each column an item
    // (or a computed operation with its operand columns) and a printed width.
    struct Col {
        int item;
        QString heading;
        int width;
        int from = 0;
        int to = 0;
        QString fixAllw = QString();
    };
    void storeReport(const QString& code, const QString& title, const QList<Col>& cols, const QString& type = QStringLiteral("T"));

    reports::ReportSession session() const;
    reports::udr::UdrRunOptions options(const QString& code) const;

    QTemporaryDir out_;
};

} // namespace velto::test
