#pragma once
// The customer codes of an installation and a company, in one typed value.
//
// Customer-specific behaviour is switched by comparing these codes with fixed
// codes. Code asks the profile by name (`customer.is("KU")`,
// `customer.id1Is("GL")`, or a named test below) instead of comparing
// setting texts of its own. All comparisons are exact and case-sensitive;
// an empty code matches nothing.

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::common {

class CustomerProfile {
public:
    // The customer code: first the settings file's SETTING/CUSTOMID, then
    // replaced by `PARAMETER` of the `CUSTOM` row "CUSTOMID" when that row
    // exists.
    QString CustomerId;
    QString CustomerIdValue;   // `PARAMETER_VALUE` of the "CUSTOMID" row
    // `PARAMETER` / `PARAMETER_VALUE` of the `CUSTOM` rows "CUSTOMID1" to
    // "CUSTOMID6" (there is no fifth).
    QString CustomId1, CustomId1Value;
    QString CustomId2, CustomId2Value;
    QString CustomId3, CustomId3Value;
    QString CustomId4, CustomId4Value;
    QString CustomId6, CustomId6Value;
    // `PARAMETER_VALUE` of the `CUSTOM` row "GLID": the general-ledger variant.
    QString GlId;

    // --- tests by code -------------------------------------------------
    bool is(const QString& code) const { return matches(CustomerId, code); }
    bool id1Is(const QString& code) const { return matches(CustomId1, code); }
    bool id2Is(const QString& code) const { return matches(CustomId2, code); }
    bool id3Is(const QString& code) const { return matches(CustomId3, code); }
    bool id4Is(const QString& code) const { return matches(CustomId4, code); }
    bool id6Is(const QString& code) const { return matches(CustomId6, code); }
    bool glIs(const QString& code) const { return matches(GlId, code); }

    // --- named tests used in several places ----------------------------
    // Random employee passwords need no special character.
    bool standardPasswordRules() const { return id2Is(QStringLiteral("STDPWD")) || is(QStringLiteral("STDPWD")) || is(QStringLiteral("DRUVAK")); }
    // Employee selection and leave allocation use `ORIGINAL_HIRED_DATE`.
    bool originalHireDate() const { return id1Is(QStringLiteral("ZOLBRAK")) || id3Is(QStringLiteral("ORIGINAL_HIRED_DATE")); }
    // The last value of every employee field is kept in `LASTUPDREC`.
    bool keepsLastUpdateRecord() const { return id1Is(QStringLiteral("ZUNWELOR")); }
    // An empty e-payslip password is generated when the employee is saved.
    bool generatesPortalPassword() const { return id2Is(QStringLiteral("GENERATE_EPWD")); }

    // Takes the codes of one `CUSTOM` row by its `PROGRAM`; rows of other
    // kinds are ignored. Later rows of the same kind replace earlier ones.
    void applyCustomRow(const QString& program, const QString& parameter, const QString& value);
    // Walks every `CUSTOM` row in table order through applyCustomRow().
    void loadCustomRows(db::Database& db);

private:
    static bool matches(const QString& have, const QString& code) { return !code.isEmpty() && have == code; }
};

} // namespace velto::common
