#pragma once
// The GL set-up forms, one per table the journal reads: accounts (GLCODE),
// GL options (GLPARA), lines with their pay items (GLLINE, GLBODY), the
// account of a line per category (GLHEADER), cost-centre accounts of pay
// items (GLTYPE), detailed pay-item accounts (GLFILE), supplementary
// accounts (GLSUPP), bank accounts (GL_BANKSOURCE), cost-centre codes
// (CTRSETUP), exchange rates (EXRATE), the pay-item column map
// (EXCELMAP) and the column mappings of the mapped table report
// (COLUMN_TO_XLS_MAP_SETUP).

#include "journal/forms/gl_setup_form.h"

#include <functional>

namespace velto::journal {

// "GL Table": the accounts. Its buttons open the forms of the GL options,
// the bank accounts, the pay-item column map, the export layouts, the
// column mappings and the PGP parameters, with the same right.
class TFormGLTABLE : public GlSetupForm {
    Q_OBJECT
public:
    TFormGLTABLE(db::Database& db, ui::Prompt& prompt, bool writable, const QString& glId, QWidget* parent = nullptr);
    // Shows the forms the buttons open (modally when not set; tests).
    void setShowForm(std::function<void(QDialog&)> show) { show_ = std::move(show); }
    // How the GL options form seals the secrets it stores.
    void setSecretSealer(std::function<QString(const QString&)> seal) { seal_ = std::move(seal); }

private:
    void openForm(QDialog& form);
    QString glId_;
    std::function<void(QDialog&)> show_;
    std::function<QString(const QString&)> seal_;
};

// Whether the GL option of that GL ID and key is a secret kept sealed.
bool IsSealedGlSecret(const QString& glId, const QString& key);

// The GL options of the GL IDs and export layouts (new rows: the
// company's GL ID). The external journal database's password (GLORA
// DBPASSWORD) is written sealed by sealSecret; without it the form refuses
// to write one in clear.
class TFormGLPARA : public GlSetupForm {
    Q_OBJECT
public:
    TFormGLPARA(db::Database& db, ui::Prompt& prompt, bool writable, const QString& glId,
                std::function<QString(const QString&)> sealSecret = {}, QWidget* parent = nullptr);
};

// The export layouts' cell rows (OUTGL_D): which cell of the exported
// journal receives what (new rows: the GL ID's export layout).
class TFormGLLayout : public GlSetupForm {
    Q_OBJECT
public:
    TFormGLLayout(db::Database& db, ui::Prompt& prompt, bool writable, const QString& layoutId, QWidget* parent = nullptr);
};

// "Line Setup": the lines of each side and the pay items of a line.
class TformGLine : public GlSetupForm {
    Q_OBJECT
public:
    // year "YYYY": the year of the command.
    TformGLine(db::Database& db, ui::Prompt& prompt, bool writable, const QString& year, QWidget* parent = nullptr);
    const QString& yearText() const { return year_; }

private:
    QString year_;
};

// "Detailed General Ledger(Dr) Setup" / "Summary General Ledger(Cr) Setup":
// the account of each line by category on the side of the option ("D" or
// "C"; any other option shows both sides).
class TFormGL : public GlSetupForm {
    Q_OBJECT
public:
    TFormGL(db::Database& db, ui::Prompt& prompt, bool writable, const QString& option, QWidget* parent = nullptr);
};

// "Allowance/Cost Centre Mapping Setup".
class TFormGLTYPE : public GlSetupForm {
    Q_OBJECT
public:
    TFormGLTYPE(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent = nullptr);
};

// "General Setup for Pay items": the debit and credit account of a pay
// item by group.
class TFormGLDTL : public GlSetupForm {
    Q_OBJECT
public:
    TFormGLDTL(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent = nullptr);
};

// "GL Account Mapping Table Setup".
class TFormGLSUPP : public GlSetupForm {
    Q_OBJECT
public:
    TFormGLSUPP(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent = nullptr);
};

// The bank account of each company and paying bank.
class TFormGLBankSource : public GlSetupForm {
    Q_OBJECT
public:
    TFormGLBankSource(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent = nullptr);
};

// "Cost Centre Mapping Table".
class TFormCtrSetup : public GlSetupForm {
    Q_OBJECT
public:
    TFormCtrSetup(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent = nullptr);
};

// "Exchange Rate Setup".
class TFormExchange : public GlSetupForm {
    Q_OBJECT
public:
    TFormExchange(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent = nullptr);
};

// The pay items' columns of the GL pivot sheet.
class TFormExcelMap : public GlSetupForm {
    Q_OBJECT
public:
    TFormExcelMap(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent = nullptr);
};

// The column mappings of the mapped table report: for a mapping group, the
// table to take and each column of it with its caption and place.
class TFormColumnMapSetup : public GlSetupForm {
    Q_OBJECT
public:
    TFormColumnMapSetup(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent = nullptr);
};

} // namespace velto::journal
