#pragma once
// The layout "CPFPALN" of the layout-driven CPF submission file that a
// company starts with (cpf_pal_layout.csv.inc): its CPFRET rows, which the
// company may change afterwards.

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::cpf {

struct CpfLayoutSeedRow {
    QString fieldType, formulaCode;
    int colFrom = 0, colTo = 0;
    QString desc, value;
};
inline constexpr const char* BuiltInCpfPalLayoutCode = "CPFPALN";
const QList<CpfLayoutSeedRow>& BuiltInCpfPalLayout();

// Writes the built-in rows under the layout's code when the company holds
// no row of that code. Returns the rows written.
int AddMissingCpfPalLayout(db::Database& db);

// What refuses a file whose layout has no rows: where the layout and the
// employer's CPF account are kept.
QString CpfLayoutMissingMessage(const QString& layoutCode);
// Where the CPF account of a submission kind ("", "MSO", "VOL") is kept.
QString CpfAccountWindowText(const QString& kind);

} // namespace velto::cpf
