#include "journal/forms/gl_setup_forms.h"

#include "journal/forms/pgp_setup_form.h"

#include "common/session/secret_seal.h"
#include "journal/account_formula.h"
#include "journal/customer_variants.h"
#include "module/library_data.h"
#include "platform/db/table.h"
#include "platform/error.h"

#include <QPushButton>

#include <memory>

namespace velto::journal {

namespace {

QString gs(const char* s) { return QString::fromLatin1(s); }

const QStringList kSides{gs("D"), gs("C")};
const QStringList kYesNo{gs("Y"), gs("N")};

} // namespace

bool IsSealedGlSecret(const QString& glId, const QString& key)
{
    return glId.trimmed().compare(gs("GLORA"), Qt::CaseInsensitive) == 0
        && key.trimmed().compare(gs("DBPASSWORD"), Qt::CaseInsensitive) == 0;
}

TFormGLTABLE::TFormGLTABLE(db::Database& db, ui::Prompt& prompt, bool writable, const QString& glId, QWidget* parent)
    : GlSetupForm(db, prompt, writable, gs("TFormGLTABLE"), gs("GL Table"), parent), glId_(glId)
{
    QStringList types{gs("P"), gs("B")};
    if (Variants::of(glId, QString()).debtorAndAssetAccountTypes)
        types << gs("V") << gs("F");
    GlGridSpec s;
    s.table = gs("GLCODE");
    s.columns = {CodeColumn("GLCODE", "GL Code", 16), TextColumn("DESC", "Description", 36),
                 ChoiceColumn("GLTYPE", "Type", types), CodeColumn("CONTROL", "Control", 8),
                 TextColumn("SEQ", "Seq", 5), CodeColumn("DR_KEY", "Dr Key", 5), CodeColumn("CR_KEY", "Cr Key", 5),
                 CodeColumn("TAX_CODE", "Tax Code", 8), CodeColumn("PROFIT_CENTER", "Profit Centre", 12),
                 CodeColumn("DOCUMENT_TYPE", "Doc Type", 8),   CodeColumn("SEGMENT1", "Segment 1", 8),
                 CodeColumn("SEGMENT2", "Segment 2", 8),       CodeColumn("SEGMENT3", "Segment 3", 8),
                 CodeColumn("SEGMENT4", "Segment 4", 8),       CodeColumn("SEGMENT5", "Segment 5", 8),
                 CodeColumn("SEGMENT6", "Segment 6", 8),       TextColumn("FORMULA", "Formula", 40)};
    s.required = {gs("GLCODE")};
    // A formula is kept only when it reads: the journal would otherwise
    // find it wrong on every line of the account.
    s.beforeWrite = [formula = std::make_shared<AccountFormula>()](db::Table& row) {
        const QString text = row.value(gs("FORMULA")).asString();
        if (text.trimmed().isEmpty())
            return;
        const QString why = formula->check(text);
        if (!why.isEmpty())
            throw InputError(gs("The formula of GL Code ") + row.value(gs("GLCODE")).asString().trimmed()
                             + gs(" cannot be read. ") + why);
    };
    addGrid(s);
    connect(addButton(gs("btnGLPARA"), gs("GL &Parameters")), &QPushButton::clicked, this, [this] {
        TFormGLPARA f(database(), this->prompt(), this->writable(), glId_, seal_, this);
        openForm(f);
    });
    connect(addButton(gs("btnBankSource"), gs("&Bank Accounts")), &QPushButton::clicked, this, [this] {
        TFormGLBankSource f(database(), this->prompt(), this->writable(), this);
        openForm(f);
    });
    connect(addButton(gs("btnExcelMap"), gs("Pay Item &Columns")), &QPushButton::clicked, this, [this] {
        TFormExcelMap f(database(), this->prompt(), this->writable(), this);
        openForm(f);
    });
    connect(addButton(gs("btnColumnMap"), gs("Column &Mapping")), &QPushButton::clicked, this, [this] {
        TFormColumnMapSetup f(database(), this->prompt(), this->writable(), this);
        openForm(f);
    });
    connect(addButton(gs("btnPgpSetup"), gs("P&GP Setup")), &QPushButton::clicked, this, [this] {
        TFormPgpSetup f(database(), this->prompt(), this->writable(), seal_, this);
        openForm(f);
    });
    connect(addButton(gs("btnLayout"), gs("Export &Layout")), &QPushButton::clicked, this, [this] {
        // The layout the GL ID exports with, as its options say now.
        TFormGLLayout f(database(), this->prompt(), this->writable(),
                        module::LibraryData::GetGlParam(database(), glId_, gs("ID")), this);
        openForm(f);
    });
}

void TFormGLTABLE::openForm(QDialog& form)
{
    if (show_)
        show_(form);
    else
        form.exec();
}

TFormGLPARA::TFormGLPARA(db::Database& db, ui::Prompt& prompt, bool writable, const QString& glId,
                         std::function<QString(const QString&)> sealSecret, QWidget* parent)
    : GlSetupForm(db, prompt, writable, gs("TFormGLPARA"), gs("GL Parameters"), parent)
{
    GlGridSpec s;
    s.table = gs("GLPARA");
    s.index = gs("CODE");
    s.columns = {CodeColumn("CODE", "GL ID", 10), CodeColumn("KEY", "Key", 16), TextColumn("PARAMETER", "Parameter", 40),
                 TextColumn("DESC", "Description", 30)};
    s.required = {gs("CODE"), gs("KEY")};
    s.beforeWrite = [seal = std::move(sealSecret)](db::Table& row) {
        if (!IsSealedGlSecret(row.value(gs("CODE")).asString(), row.value(gs("KEY")).asString()))
            return;
        const QString value = row.value(gs("PARAMETER")).asString();
        if (value.isEmpty() || common::SecretSeal::isSealed(value))
            return;
        if (!seal)
            throw InputError(gs("The password cannot be kept sealed here."));
        row.setValue(gs("PARAMETER"), seal(value));
    };
    addGrid(s);
    // A new option is one of the company's GL ID until the user types
    // another code.
    connect(&rows(), &ui::RecordController::appended, this, [this, glId] {
        rows().cursor().setValue(gs("CODE"), glId);
    });
}

TFormGLLayout::TFormGLLayout(db::Database& db, ui::Prompt& prompt, bool writable, const QString& layoutId,
                             QWidget* parent)
    : GlSetupForm(db, prompt, writable, gs("TFormGLLayout"), gs("Export Layout"), parent)
{
    GlGridSpec s;
    s.table = gs("OUTGL_D");
    s.columns = {CodeColumn("CODE", "Layout ID", 10),      CodeColumn("FIELDTYPE", "Field", 3),
                 CodeColumn("CELL", "Cell", 10),           TextColumn("DESC", "Description", 30),
                 CodeColumn("FORMULA_CODE", "Formula", 10), TextColumn("VALUE", "Value", 30),
                 TextColumn("COL_FROM", "From", 5),        TextColumn("COL_TO", "To", 5),
                 TextColumn("FORMAT", "Format", 16)};
    s.required = {gs("CODE"), gs("FIELDTYPE")};
    addGrid(s);
    connect(&rows(), &ui::RecordController::appended, this, [this, layoutId] {
        rows().cursor().setValue(gs("CODE"), layoutId);
    });
}

TformGLine::TformGLine(db::Database& db, ui::Prompt& prompt, bool writable, const QString& year, QWidget* parent)
    : GlSetupForm(db, prompt, writable, gs("TformGLine"), gs("Line Setup"), parent), year_(year)
{
    GlGridSpec lines;
    lines.table = gs("GLLINE");
    lines.columns = {ChoiceColumn("DEBIT_CREDIT", "Dr/Cr", kSides), CodeColumn("LINE", "Line", 8),
                     TextColumn("DESC", "Description", 36), TextColumn("HEADER", "Header", 20),
                     TextColumn("SEQNO", "Seq", 5), CodeColumn("CONTROL", "Control", 8),
                     CodeColumn("ACTIVITY_CODE", "Activity", 8)};
    lines.required = {gs("DEBIT_CREDIT"), gs("LINE")};
    addGrid(lines);
    GlGridSpec items;
    items.table = gs("GLBODY");
    items.columns = {CodeColumn("ALLOW_DED_CODE", "Pay Item", 12)};
    items.required = {gs("ALLOW_DED_CODE")};
    items.gridName = gs("wwDBGrid2");
    items.navigatorName = gs("wwDBNavigator2");
    addGrid(items, gs("Pay items of the line"));
    linkGrids(0, 1, {gs("DEBIT_CREDIT"), gs("LINE")}, {gs("DEBIT_CREDIT"), gs("LINE")});
}

TFormGL::TFormGL(db::Database& db, ui::Prompt& prompt, bool writable, const QString& option, QWidget* parent)
    : GlSetupForm(db, prompt, writable, gs("TFormGL"),
                  option == QLatin1String("C")   ? gs("Summary General Ledger(Cr) Setup")
                  : option == QLatin1String("D") ? gs("Detailed General Ledger(Dr) Setup")
                                                 : gs("General Ledger Setup"),
                  parent)
{
    GlGridSpec s;
    s.table = gs("GLHEADER");
    const bool oneSide = kSides.contains(option);
    if (oneSide)
        s.fixed = {{gs("DEBIT_CREDIT"), db::Value(option)}};
    else
        s.columns << ChoiceColumn("DEBIT_CREDIT", "Dr/Cr", kSides);
    s.columns << CodeColumn("CATEGORY", "Category", 10) << CodeColumn("LINE", "Line", 8)
              << CodeColumn("GLCODE", "GL Code", 16) << TextColumn("DESC", "Description", 30)
              << CodeColumn("CR_GLCODE", "Cr GL Code", 16) << CodeColumn("PROFIT_CENTER", "Profit Centre", 12)
              << CodeColumn("IOCODE", "IO Code", 10) << CodeColumn("COST_CENTRE", "Cost Centre", 10)
              << TextColumn("ASSIGNMENT", "Assignment", 12) << TextColumn("ITEMTEXT", "Item Text", 20);
    s.required = {gs("DEBIT_CREDIT"), gs("CATEGORY"), gs("LINE"), gs("GLCODE")};
    addGrid(s);
}

TFormGLTYPE::TFormGLTYPE(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent)
    : GlSetupForm(db, prompt, writable, gs("TFormGLTYPE"), gs("Allowance/Cost Centre Mapping Setup"), parent)
{
    GlGridSpec s;
    s.table = gs("GLTYPE");
    s.columns = {CodeColumn("COST_CENTRE_CODE", "Cost Centre", 10), CodeColumn("ALLOW_DED_CODE", "Pay Item", 12),
                 CodeColumn("GLCODE", "GL Code", 16), ChoiceColumn("USE_COSTCENTRE", "Use Cost Centre", kYesNo),
                 ChoiceColumn("BREAKITEM", "Break Item", kYesNo)};
    s.required = {gs("ALLOW_DED_CODE"), gs("GLCODE")};
    addGrid(s);
}

TFormGLDTL::TFormGLDTL(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent)
    : GlSetupForm(db, prompt, writable, gs("TFormGLDTL"), gs("General Setup for Pay items"), parent)
{
    GlGridSpec s;
    s.table = gs("GLFILE");
    s.columns = {CodeColumn("ALLOW_DED_CODE", "Pay Item", 12), CodeColumn("GROUP_CODE", "Group", 10),
                 TextColumn("DESCR", "Description", 30), CodeColumn("DR_ACCOUNT", "Dr Account", 16),
                 CodeColumn("CR_ACCOUNT", "Cr Account", 16), CodeColumn("TYPE", "Type", 6),
                 ChoiceColumn("DEFAULT", "Default", kYesNo)};
    s.required = {gs("ALLOW_DED_CODE")};
    addGrid(s);
}

TFormGLSUPP::TFormGLSUPP(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent)
    : GlSetupForm(db, prompt, writable, gs("TFormGLSUPP"), gs("GL Account Mapping Table Setup"), parent)
{
    GlGridSpec s;
    s.table = gs("GLSUPP");
    s.columns = {CodeColumn("COST_CENTRE", "Cost Centre", 10), CodeColumn("STD_GL", "Standard GL", 16),
                 CodeColumn("SUPP_GL", "Supplementary GL", 16), TextColumn("DESC", "Description", 30)};
    s.required = {gs("COST_CENTRE"), gs("STD_GL"), gs("SUPP_GL")};
    addGrid(s);
}

TFormGLBankSource::TFormGLBankSource(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent)
    : GlSetupForm(db, prompt, writable, gs("TFormGLBankSource"), gs("Bank Accounts"), parent)
{
    GlGridSpec s;
    s.table = gs("GL_BANKSOURCE");
    s.columns = {CodeColumn("COMPANY", "Company", 8), CodeColumn("BANKID", "Bank", 4),
                 CodeColumn("CURRENCY_CODE", "Currency", 6), CodeColumn("GLCODE", "GL Code", 16),
                 TextColumn("DESC", "Description", 30)};
    s.required = {gs("BANKID"), gs("GLCODE")};
    addGrid(s);
}

TFormCtrSetup::TFormCtrSetup(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent)
    : GlSetupForm(db, prompt, writable, gs("TFormCtrSetup"), gs("Cost Centre Mapping Table"), parent)
{
    GlGridSpec s;
    s.table = gs("CTRSETUP");
    s.columns = {CodeColumn("CODE", "Cost Centre", 10),   CodeColumn("COSTCTR", "GL Cost Centre", 12),
                 CodeColumn("PROFIT_CENTER", "Profit Centre", 12), CodeColumn("IOCODE", "IO Code", 10),
                 CodeColumn("PLATFORM", "Platform", 10),   CodeColumn("GEOGRAPHY", "Geography", 10),
                 CodeColumn("PROFIT_CENTER1", "Profit Centre 2", 12), TextColumn("DESC", "Description", 30)};
    s.required = {gs("CODE")};
    addGrid(s);
}

TFormExchange::TFormExchange(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent)
    : GlSetupForm(db, prompt, writable, gs("TFormExchange"), gs("Exchange Rate Setup"), parent)
{
    GlGridSpec s;
    s.table = gs("EXRATE");
    s.index = gs("CURR2");
    ui::GridColumn rate = TextColumn("EX_RATE", "Exchange Rate", 12);
    rate.kind = ui::CellKind::Number;
    rate.decimals = 6;
    s.columns = {CodeColumn("CURR", "Currency", 6), CodeColumn("EXCODE", "To Currency", 6),
                 CodeColumn("PERIOD", "Period", 6), rate};
    s.required = {gs("CURR"), gs("EXCODE"), gs("PERIOD")};
    addGrid(s);
}

TFormExcelMap::TFormExcelMap(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent)
    : GlSetupForm(db, prompt, writable, gs("TFormExcelMap"), gs("Pay Item Columns"), parent)
{
    GlGridSpec s;
    s.table = gs("EXCELMAP");
    s.columns = {CodeColumn("PAYITEM", "Pay Item", 12), CodeColumn("FIELDNAME", "Field", 16),
                 CodeColumn("LINE", "Line", 8), ChoiceColumn("DEBIT_CREDIT", "Dr/Cr", kSides),
                 CodeColumn("GLCODE", "GL Code", 16), CodeColumn("EXCEL_COL", "Column", 4)};
    s.required = {gs("PAYITEM")};
    addGrid(s);
}

TFormColumnMapSetup::TFormColumnMapSetup(db::Database& db, ui::Prompt& prompt, bool writable, QWidget* parent)
    : GlSetupForm(db, prompt, writable, gs("TFormColumnMapSetup"), gs("Column Mapping Setup"), parent)
{
    GlGridSpec s;
    s.table = gs("COLUMN_TO_XLS_MAP_SETUP");
    s.index = gs("GROUP_CODE");
    // The group may stay blank: the export layout's report reads that group.
    s.columns = {CodeColumn("GROUP_CODE", "Group", 20),       CodeColumn("TABLE_NAME", "Table", 30),
                 CodeColumn("COLUMN_NAME", "Column", 30),     TextColumn("EXCEL_COLUMN_NAME", "Caption", 40),
                 TextColumn("COLUMN_ORDER", "Order", 5)};
    s.required = {gs("TABLE_NAME"), gs("COLUMN_NAME")};
    addGrid(s);
}

} // namespace velto::journal
