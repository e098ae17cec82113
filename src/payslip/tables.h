#pragma once
// Tables owned by the payslips: the per-user payslip line table `PAYSLIP`,
// the e-payslip rows `TPAYSLIP` (and the customer copy `TPAYSLIP_BRIMOL`),
// the custom payslip library's lines `CUSTOM_PAYSLIP`, the kept pay date
// `PAYSLIP_PAYDATE`, the e-payslip mailing marks `EPAYSLIP_SENT` and the yearly
// earnings work rows `P_HIST4`.

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::payslip {

// Adds the tables to the catalogue; safe to call more than once.
void registerPayslipTables();

// Makes a payslip table of the catalogue in a company made before it.
void EnsurePayslipTable(db::Database& db, const QString& name);

} // namespace velto::payslip
