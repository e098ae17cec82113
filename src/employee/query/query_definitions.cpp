/*
 * Stores employee queries as a header plus ordered condition rows and turns them into SQL
 * conditions, value lists and a printed listing. One QueryDefinitions object works on one of three
 * row tables, fixed at construction; in the two profile modes the user id stands in for the query
 * code. Rows are stored one at a time by postRow, and condition() reads them back from the
 * database, so testQuery, useQuery and listing see stored rows and not pending edits. For named
 * queries, saveQuery, postRow, deleteRow and deleteQuery pass through requireChange before they
 * write.
 */
#include "employee/query/query_definitions.h"

#include "common/values/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QSet>

namespace velto::employee {

namespace {

const QString kAdhoc = QStringLiteral("AD-HOC");

// The codes a condition row may not be stored under.
bool rowCodeReserved(const QString& code)
{
    // Narrower than IsReservedQueryCode: ACTIVE, #PAYROLL and AD-HOC pass this test. The
    // comparison is case-sensitive, so a typed code must be in upper case by now, as postRow sees
    // to.
    for (const char* c : {"ALL", "TERM", "CONF", "HIRE"})
        if (code == QLatin1String(c))
            return true;
    return false;
}

// Gives operators one spelling before they are checked and stored: " LIKE " and "like" both become
// "%", and " >= " becomes ">=". Other text comes back trimmed but otherwise unchanged, so an
// unknown operator survives for checkRow to refuse.
QString normalisedOp(const QString& op)
{
    const QString o = op.trimmed();
    if (o.compare(QLatin1String("Like"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("%");
    return o;
}

// Refuses a bad row by throwing, so it has to run ahead of the SQL that stores the row. Each row
// is judged alone: "((" is accepted as an opening whether or not a later row closes it, because
// brackets pair up across rows.
void checkRow(const QueryRow& r)
{
    // The empty entry lets a row without an operator be stored.
    static const QStringList ops = {QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<="),
                                    QStringLiteral("<>"), QStringLiteral("="), QStringLiteral("%"), QString()};
    if (!ops.contains(normalisedOp(r.op)))
        throw QueryError(QStringLiteral("Invalid operator \"%1\"!").arg(r.op));
    const QString rel = r.relation.trimmed().toUpper();
    if (!rel.isEmpty() && rel != QLatin1String("AND") && rel != QLatin1String("OR"))
        throw QueryError(QStringLiteral("Invalid relation \"%1\"!").arg(r.relation));
    if (r.value.contains(QLatin1Char(';')))
        throw QueryError(QStringLiteral("Invalid delimiter [;] found!"));
    // Blanks may stand among the brackets, so "( (" passes while "(A" throws.
    for (QChar c : r.status)
        if (c != QLatin1Char('(') && !c.isSpace())
            throw QueryError(QStringLiteral("Only \"(\" may open a condition."));
    for (QChar c : r.status2)
        if (c != QLatin1Char(')') && !c.isSpace())
            throw QueryError(QStringLiteral("Only \")\" may close a condition."));
}

// The CODE category of a coded field of the value picker.
QString codeCategoryOf(const QString& field)
{
    // Columns with and without the _CODE ending can share a category: DEPARTMENT_CODE and
    // DEPARTMENT both give DEP and so offer the same codes. Keys must be in upper case, because
    // the lookup upper-cases the field name.
    static const QHash<QString, QString> map = {
        {QStringLiteral("TENURE_SERV"), QStringLiteral("TEN")},      {QStringLiteral("BENEFIT_SCHEME"), QStringLiteral("BEN")},
        {QStringLiteral("LEAVE_SCHEME"), QStringLiteral("LSC")},     {QStringLiteral("CATEGORY_CODE"), QStringLiteral("CAT")},
        {QStringLiteral("CATEGORY"), QStringLiteral("CAT")},         {QStringLiteral("DEPARTMENT_CODE"), QStringLiteral("DEP")},
        {QStringLiteral("DEPARTMENT"), QStringLiteral("DEP")},       {QStringLiteral("LOCATION_CODE"), QStringLiteral("LOC")},
        {QStringLiteral("BRANCH_CODE"), QStringLiteral("BRH")},      {QStringLiteral("DIVISION_CODE"), QStringLiteral("DIV")},
        {QStringLiteral("EDUCATION_C0DE"), QStringLiteral("EDU")},   {QStringLiteral("JOB_GRADE_CODE"), QStringLiteral("JOB")},
        {QStringLiteral("CLASSIFICATION_CODE"), QStringLiteral("CLS")}, {QStringLiteral("RELIGION_CODE"), QStringLiteral("REL")},
        {QStringLiteral("COST_CENTRE_CODE"), QStringLiteral("CST")}, {QStringLiteral("COST_CENTRE"), QStringLiteral("CST")},
        {QStringLiteral("OCCUPATION_CODE"), QStringLiteral("OCU")},  {QStringLiteral("OCCUPATION"), QStringLiteral("OCU")},
        {QStringLiteral("NATIONAL_CODE"), QStringLiteral("NAT")},    {QStringLiteral("RACE_CODE"), QStringLiteral("RAC")},
        {QStringLiteral("SECTION_CODE"), QStringLiteral("SEC")},     {QStringLiteral("COMPANY_CODE"), QStringLiteral("COM")},
        // No category is named for the supervisor; the employees are what
        // a supervisor code names.
    };
    // A field without a category gives an empty string, which valueChoices takes as "not a coded
    // field" before it tries its next case.
    return map.value(field.trimmed().toUpper());
}

// The LIST type of a field whose values come from the fixed lists.
QString listTypeOf(const QString& field)
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("SOCSO_CLASS"), QStringLiteral("CASUAL")},   {QStringLiteral("DAYRATE_FMLR_CODE"), QStringLiteral("REP")},
        {QStringLiteral("NPLRATE_FMLR_CODE"), QStringLiteral("REP")}, {QStringLiteral("SEX"), QStringLiteral("SEX")},
        {QStringLiteral("PAY_TYPE"), QStringLiteral("PAYTYPE")},     {QStringLiteral("SEX_TITLE"), QStringLiteral("TITLE")},
        {QStringLiteral("MARITAL_STATUS"), QStringLiteral("MARITAL")}, {QStringLiteral("RFUND_CODE1"), QStringLiteral("FUND")},
        {QStringLiteral("RFUND_CODE2"), QStringLiteral("FUND")},
    };
    // Empty when the field has no fixed list. valueChoices asks this before it asks for a code
    // category, so a field entered in both maps would use the fixed list.
    return map.value(field.trimmed().toUpper());
}

// The pay-group bounds of the login year: the start of January's period
// and the end of December's.
class ActivityFilter {
public:
    // The query text is set up once and bound again for each new pay group, while bounds_ keeps
    // the answers. A listing of many employees thus reads the calendar once per group, and one
    // object serves one year.
    ActivityFilter(db::Database& db, const QString& year)
        : q_(db, QStringLiteral("SELECT PERIOD, START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD IN (:P1, :P12)")),
          year_(year)
    {
    }
    // False when the employee was paid out before the year or hired after it.
    bool keeps(const QString& empNo, const QString& payGroup, QDate hired, QDate lastPaid, ui::Prompt& prompt)
    {
        // A group without calendar rows is remembered too, as a pair of invalid dates, so it is
        // not looked up again.
        auto it = bounds_.find(payGroup);
        if (it == bounds_.end()) {
            std::pair<QDate, QDate> b;
            // For the year 2024 the two periods are "202401" and "202412".
            q_.bind(QStringLiteral("G"), payGroup)
                .bind(QStringLiteral("P1"), year_ + QStringLiteral("01"))
                .bind(QStringLiteral("P12"), year_ + QStringLiteral("12"));
            for (q_.open(); !q_.eof(); q_.next()) {
                // The SQL lets only the first and the twelfth period through, so a row that does
                // not end in 01 is December's.
                if (q_.text(QStringLiteral("PERIOD")).endsWith(QLatin1String("01")))
                    b.first = q_.date(QStringLiteral("START_DATE"));
                else
                    b.second = q_.date(QStringLiteral("END_DATE"));
            }
            q_.close();
            it = bounds_.insert(payGroup, b);
        }
        const auto [start, end] = *it;
        // This stands outside the lookup, so the message comes for each employee of such a group
        // and not once per group. The message alone drops nobody.
        if (!start.isValid())
            prompt.info(QStringLiteral("Employee#") + empNo + QStringLiteral(" undefined PAY GROUP : ") + payGroup);
        // A bound the calendar lacks drops nobody.
        if (start.isValid() && lastPaid.isValid() && lastPaid < start)
            return false;
        // With bounds of 1 January and 31 December 2024, an employee last paid on 31 December 2023
        // or hired on 1 January 2025 is dropped, while one last paid on 1 January 2024 or hired on
        // 31 December 2024 stays. An employee without the date in question passes that test.
        if (end.isValid() && hired.isValid() && hired > end)
            return false;
        return true;
    }

private:
    db::Query q_;
    QString year_;
    // Keyed by pay group: the start of the first period, then the end of the twelfth. Either date
    // may be invalid.
    QHash<QString, std::pair<QDate, QDate>> bounds_;
};

} // namespace

// Compares exactly and in upper case, so callers normalise first. createQuery and saveQueryAs also
// cut the code to eight characters before asking, which is why a typed "#payroll99" is refused: it
// has become "#PAYROLL".
bool IsReservedQueryCode(const QString& code)
{
    for (const char* c : {"ALL", "#PAYROLL", "ACTIVE", "TERM", "HIRE", "CONF", "AD-HOC"})
        if (code == QLatin1String(c))
            return true;
    return false;
}

// A blank user id is refused in the profile modes because rowCode would otherwise file the rows
// under an empty code. The test reads the member, as the argument has been moved from by then.
QueryDefinitions::QueryDefinitions(db::Database& db, QueryEditorContext ctx, QueryTables tables, QString profileUserId)
    : db_(db), ctx_(std::move(ctx)), tables_(tables), profileUserId_(std::move(profileUserId))
{
    if (tables_ != QueryTables::Named && profileUserId_.trimmed().isEmpty())
        throw QueryError(QStringLiteral("A query profile needs a user id."));
}

// Yields one of three fixed names, which callers put into the SQL text with arg() because a table
// name cannot be a bound parameter. The return after the switch serves a value outside the enum.
QString QueryDefinitions::rowTable() const
{
    switch (tables_) {
    case QueryTables::Named: return QStringLiteral("QUERY");
    case QueryTables::Profile: return QStringLiteral("PQUERY");
    case QueryTables::HideWage: return QStringLiteral("CQUERY");
    }
    return QStringLiteral("QUERY");
}

// Row tables may lack the owner columns USERID and OPTION. The methods that write rows ask for
// both and leave both out of their SQL unless the two exist.
bool QueryDefinitions::rowsHave(const QString& column) const { return db_.columnExists(rowTable(), column); }

// In the profile modes the given code is ignored: for the profile user U1, "SALES" gives "U1". A
// user therefore has one filter in PQUERY and one hide-wage list in CQUERY.
QString QueryDefinitions::rowCode(const QString& code) const
{
    return tables_ == QueryTables::Named ? code : profileUserId_;
}

// Numbers the fields by column position, counted from kCatalogueFieldBase. postRow stores this
// number in FIELDNO and resolves it again at each later save of the row, so moving a column within
// the catalogue would make stored numbers point at another field.
QList<DictionaryField> CatalogueFields()
{
    // The columns a condition row can name: every column of EMPLOYEE, and
    // the EMPSERV columns the condition compares on the user's service row.
    // Secrets and long texts are no condition's business.
    static const QStringList service = {
        QStringLiteral("AGE"), QStringLiteral("LEN_OF_SVS_MTH"), QStringLiteral("OLD_SALARY"), QStringLiteral("INCREMENT_SALARY"),
        QStringLiteral("NEW_SALARY"), QStringLiteral("LEN_OF_SVS_YRS"), QStringLiteral("COMPANY"), QStringLiteral("CATEGORY"),
        QStringLiteral("SHIFT_WORKER"), QStringLiteral("UNIT"), QStringLiteral("JOB_GRADE"), QStringLiteral("JOBLEVEL"),
        QStringLiteral("SERVICE_GRADE"), QStringLiteral("FESTIVAL_ADVANCE"), QStringLiteral("TENURE_SERV"), QStringLiteral("EMPSTATUS"),
        QStringLiteral("DEPARTMENT"), QStringLiteral("OCCUPATION"), QStringLiteral("COST_CENTRE"), QStringLiteral("EXPIRY_DATE"),
        QStringLiteral("EFFECTIVE_DATE"), QStringLiteral("END_DATE"), QStringLiteral("PAYMENT_DATE")};
    QList<DictionaryField> out;
    const auto add = [&](const db::ColumnDef& c, int no) {
        const QString name = c.name.toUpper();
        if (name == QLatin1String("RID") || name.contains(QLatin1String("PASS")) || name.contains(QLatin1String("PIN"))
            || c.type == 'M' || c.type == 'B' || c.type == 'G')
            return;
        // The catalogue's type letters fold into three: D for dates, N for numbers and A for the
        // rest. valueChoices answers a D with a calendar instead of a list.
        QString type = QStringLiteral("A");
        if (c.type == 'D' || c.type == 'Y')
            type = QStringLiteral("D");
        else if (c.type == '$' || c.type == 'N' || c.type == 'I' || c.type == 'S' || c.type == '+' || c.type == 'Z')
            type = QStringLiteral("N");
        out.append({no, c.name, c.name, type});
    };
    const auto& cat = db::Catalogue::instance();
    // A table the catalogue does not know adds no fields.
    if (const db::TableDef* e = cat.find(QStringLiteral("EMPLOYEE")))
        for (int i = 0; i < e->columns().size(); ++i)
            add(e->columns()[i], kCatalogueFieldBase + i);
    // A service column is offered only when EMPLOYEE has no column of the same name. The extra
    // 1000 keeps the two number ranges apart as long as EMPLOYEE has at most 1000 columns:
    // position 3 becomes base + 3 in EMPLOYEE and base + 1003 in EMPSERV.
    if (const db::TableDef* sv = cat.find(QStringLiteral("EMPSERV")))
        for (int i = 0; i < sv->columns().size(); ++i)
            if (service.contains(sv->columns()[i].name.toUpper())
                && !(cat.find(QStringLiteral("EMPLOYEE")) && cat.find(QStringLiteral("EMPLOYEE"))->column(sv->columns()[i].name)))
                add(sv->columns()[i], kCatalogueFieldBase + 1000 + i);
    return out;
}

// Dictionary entries come first, in NO2 order, and win over the catalogue: a column named there
// keeps that heading and number. Names are compared in upper case. NO2 has to stay below
// kCatalogueFieldBase, because field() looks up any number from there upward in the catalogue.
QList<DictionaryField> QueryDefinitions::fields() const
{
    QList<DictionaryField> out;
    QSet<QString> named;
    db::Query q(db_, QStringLiteral("SELECT NO2, HEADING, FIELD, TYPE1 FROM RTABLE WHERE DATABASE1 IN ('EMPLOYEE', 'EMPSERV') "
                                    "AND NO2 > 0 ORDER BY NO2, RID"));
    for (q.open(); !q.eof(); q.next()) {
        out.append({int(q.integer(QStringLiteral("NO2"))), q.text(QStringLiteral("HEADING")).trimmed(),
                    q.text(QStringLiteral("FIELD")).trimmed(), q.text(QStringLiteral("TYPE1")).trimmed()});
        named.insert(out.last().field.toUpper());
    }
    // The company's dictionary may name few employee columns (a new company
    // names almost none): the rest are offered under their column names.
    for (const DictionaryField& f : CatalogueFields())
        if (!named.contains(f.field.toUpper()))
            out.append(f);
    return out;
}

// Resolves a number as fields() hands it out, and gives nothing for zero, a negative or an unknown
// number. When several dictionary rows share a number, the one with the lowest RID counts.
std::optional<DictionaryField> QueryDefinitions::field(int no) const
{
    if (no <= 0)
        return std::nullopt;
    if (no >= kCatalogueFieldBase) {
        for (const DictionaryField& f : CatalogueFields())
            if (f.no == no)
                return f;
        return std::nullopt;
    }
    db::Query q(db_, QStringLiteral("SELECT NO2, HEADING, FIELD, TYPE1 FROM RTABLE WHERE DATABASE1 IN ('EMPLOYEE', 'EMPSERV') "
                                    "AND NO2 = :N ORDER BY RID"));
    q.bind(QStringLiteral("N"), no);
    q.open();
    if (q.eof())
        return std::nullopt;
    return DictionaryField{no, q.text(QStringLiteral("HEADING")).trimmed(), q.text(QStringLiteral("FIELD")).trimmed(),
                           q.text(QStringLiteral("TYPE1")).trimmed()};
}

QList<QueryHeader> QueryDefinitions::headers() const
{
    QList<QueryHeader> out;
    // Profile and HideWage share the header table PQUERYHD although their rows live in different
    // tables. Owner and option stay empty here.
    if (tables_ != QueryTables::Named) {
        db::Query q(db_, QStringLiteral("SELECT CODE, DESCRIPTION FROM PQUERYHD WHERE CODE = :C"));
        q.bind(QStringLiteral("C"), profileUserId_);
        for (q.open(); !q.eof(); q.next())
            out.append({q.text(QStringLiteral("CODE")).trimmed(), q.text(QStringLiteral("DESCRIPTION")).trimmed(), {}, {}});
        return out;
    }
    // Selects the user's own exclusive queries and those that are shared or have no owner. The
    // NULL tests are spelled out because in SQL a NULL [OPTION] makes [OPTION] <> 'E' unknown
    // rather than true, and such a query would drop out of the list.
    db::Query q(db_, QStringLiteral("SELECT CODE, DESCRIPTION, USERID, [OPTION] FROM QUERYHD WHERE (USERID = :U AND [OPTION] = 'E') "
                                    "OR USERID IS NULL OR USERID = '' OR [OPTION] IS NULL OR [OPTION] <> 'E' ORDER BY CODE"));
    q.bind(QStringLiteral("U"), ctx_.userId);
    for (q.open(); !q.eof(); q.next()) {
        QueryHeader h{q.text(QStringLiteral("CODE")).trimmed(), q.text(QStringLiteral("DESCRIPTION")).trimmed(),
                      q.text(QStringLiteral("USERID")).trimmed(), q.text(QStringLiteral("OPTION")).trimmed()};
        // Headers stored under these codes are kept out of the choice. #PAYROLL, reserved for new
        // queries, is not among them.
        if (h.code == QLatin1String("ALL") || h.code == QLatin1String("TERM") || h.code == QLatin1String("CONF")
            || h.code == QLatin1String("HIRE") || h.code == QLatin1String("ACTIVE") || h.code == kAdhoc)
            continue;
        out.append(h);
    }
    return out;
}

// In named mode this also finds another user's exclusive query. It tells whether a code is taken,
// not whether the current user may work with it; requireChange decides that. In the profile modes
// the code plays no part.
std::optional<QueryHeader> QueryDefinitions::header(const QString& code) const
{
    if (tables_ != QueryTables::Named) {
        // Returns on its first turn, so it gives the first header, or falls through when there is
        // none.
        for (const QueryHeader& h : headers())
            return h;
        return std::nullopt;
    }
    db::Query q(db_, QStringLiteral("SELECT CODE, DESCRIPTION, USERID, [OPTION] FROM QUERYHD WHERE CODE = :C"));
    q.bind(QStringLiteral("C"), code.trimmed());
    q.open();
    if (q.eof())
        return std::nullopt;
    return QueryHeader{q.text(QStringLiteral("CODE")).trimmed(), q.text(QStringLiteral("DESCRIPTION")).trimmed(),
                       q.text(QStringLiteral("USERID")).trimmed(), q.text(QStringLiteral("OPTION")).trimmed()};
}

// A named query without an owner may be changed by everybody, one with an owner by that user or a
// query administrator.
bool QueryDefinitions::mayChange(const QueryHeader& h) const
{
    if (tables_ != QueryTables::Named)
        return true;
    if (ctx_.queryAdmin || h.userId.isEmpty() || h.userId == ctx_.userId)
        return true;
    return false;
}

// The order of the tests decides what a user is told: for A's exclusive query B gets "not found!",
// for A's shared one "belongs to A". An unknown code passes silently, so callers that need the
// query to exist test header() themselves.
void QueryDefinitions::requireChange(const QString& code) const
{
    if (tables_ != QueryTables::Named)
        return;
    const auto h = header(code);
    if (!h)
        return;
    // An exclusive query of another user is not even listed to this one.
    if (h->exclusive() && h->userId != ctx_.userId && !ctx_.queryAdmin)
        throw QueryError(QStringLiteral("Query ") + code + QStringLiteral(" not found!"));
    if (!mayChange(*h))
        throw QueryError(QStringLiteral("Query ") + code + QStringLiteral(" belongs to ") + h->userId
                         + QStringLiteral(": only its owner may change or delete it."));
}

// Trims, upper-cases and cuts the code before any test, so the tests see what will be stored. The
// new query belongs to the current user and is exclusive, with an empty description until
// saveQuery sets one.
QueryHeader QueryDefinitions::createQuery(const QString& typed)
{
    const QString code = typed.trimmed().toUpper().left(8);
    // Tested ahead of IsReservedQueryCode, which also holds this code but would lead to the
    // general message.
    if (code == kAdhoc)
        throw QueryError(QStringLiteral("AD-HOC is the reserved code, please use other code to create the query."));
    if (code.isEmpty())
        throw QueryError(QStringLiteral("Invalid blank Query code!"));
    if (IsReservedQueryCode(code))
        throw QueryError(QStringLiteral("Reserved Code!"));
    // The search covers all users, so a code held by somebody's exclusive query counts as taken
    // even though this user does not see it listed.
    if (header(code))
        throw QueryError(QStringLiteral("Duplicated Query Code!"));
    db::Query::run(db_, QStringLiteral("INSERT INTO QUERYHD (CODE, DESCRIPTION, USERID, [OPTION]) VALUES (:C, '', :U, 'E')"),
                   {{QStringLiteral("C"), code}, {QStringLiteral("U"), ctx_.userId}});
    return QueryHeader{code, {}, ctx_.userId, QStringLiteral("E")};
}

// Stores the description and the sharing; the conditions stay as postRow left them. An
// administrator who saves another user's query changes its description, while the sharing keeps
// its stored value. In the profile modes the description and the flag are not used, and only the
// header's existence is ensured.
void QueryDefinitions::saveQuery(const QString& typed, const QString& description, bool exclusive)
{
    const QString code = typed.trimmed().toUpper();
    if (code.isEmpty())
        throw QueryError(QStringLiteral("Empty Query Name not allowed !"));
    if (tables_ != QueryTables::Named) {
        ensureProfileHeader();
        return;
    }
    const auto h = header(code);
    if (!h)
        throw QueryError(QStringLiteral("Query ") + code + QStringLiteral(" not found!"));
    requireChange(code);
    // Only the creator moves a query between exclusive and shared.
    const QString option = h->userId == ctx_.userId ? (exclusive ? QStringLiteral("E") : QString()) : h->option;
    // Where the rows repeat the header's owner and option, both updates have to take effect
    // together, or rows and header would disagree about who owns the query.
    db::Transaction t(db_);
    db::Query::run(db_, QStringLiteral("UPDATE QUERYHD SET DESCRIPTION = :D, [OPTION] = :O WHERE CODE = :C"),
                   {{QStringLiteral("D"), description.left(30)}, {QStringLiteral("O"), option}, {QStringLiteral("C"), code}});
    if (rowsHave(QStringLiteral("USERID")) && rowsHave(QStringLiteral("OPTION")))
        db::Query::run(db_, QStringLiteral("UPDATE QUERY SET USERID = :U, [OPTION] = :O WHERE CODE = :C"),
                       {{QStringLiteral("U"), h->userId}, {QStringLiteral("O"), option}, {QStringLiteral("C"), code}});
    t.commit();
}

// Copies the stored header and rows, so edits still pending in a grid are not part of the copy.
// Description, owner and option come from the source query, not from the current user. The caller
// gets the code as stored: "sales2024x" comes back as "SALES202".
QString QueryDefinitions::saveQueryAs(const QString& code, const QString& answer)
{
    if (tables_ != QueryTables::Named)
        throw QueryError(QStringLiteral("A query profile cannot be copied."));
    const QString to = answer.trimmed().left(8).toUpper();
    if (to.isEmpty())
        throw QueryError(QStringLiteral("Invalid blank Query code!"));
    if (IsReservedQueryCode(to))
        throw QueryError(QStringLiteral("Reserved Code!"));
    const auto from = header(code);
    if (!from)
        throw QueryError(QStringLiteral("Query ") + code + QStringLiteral(" not found!"));
    if (header(to))
        throw QueryError(QStringLiteral("Duplicated Query Code!"));
    // Decided once for the whole copy, so the statement text and the parameters bound for each row
    // agree.
    const bool owners = rowsHave(QStringLiteral("USERID")) && rowsHave(QStringLiteral("OPTION"));
    db::Transaction t(db_);
    db::Query::run(db_, QStringLiteral("INSERT INTO QUERYHD (CODE, DESCRIPTION, USERID, [OPTION]) VALUES (:C, :D, :U, :O)"),
                   {{QStringLiteral("C"), to}, {QStringLiteral("D"), from->description}, {QStringLiteral("U"), from->userId},
                    {QStringLiteral("O"), from->option}});
    // One statement is bound and run again for every row. ID is not among its columns; the rows go
    // in as rows() reads them, and that sequence matters because a relation joins a row to the one
    // after it.
    db::Query ins(db_, owners ? QStringLiteral("INSERT INTO QUERY (CODE, STATUS, FIELDNO, DESCRIPTION, FIELD, TYPE, OP, VALUE, STATUS2, "
                                               "RELATION, USERID, [OPTION]) VALUES (:C, :S, :N, :D, :F, :T, :OP, :V, :S2, :R, :U, :O)")
                             : QStringLiteral("INSERT INTO QUERY (CODE, STATUS, FIELDNO, DESCRIPTION, FIELD, TYPE, OP, VALUE, STATUS2, "
                                               "RELATION) VALUES (:C, :S, :N, :D, :F, :T, :OP, :V, :S2, :R)"));
    for (const QueryRow& r : rows(code)) {
        ins.bind(QStringLiteral("C"), to).bind(QStringLiteral("S"), r.status).bind(QStringLiteral("N"), r.fieldNo)
            .bind(QStringLiteral("D"), r.description).bind(QStringLiteral("F"), r.field).bind(QStringLiteral("T"), r.type)
            .bind(QStringLiteral("OP"), r.op).bind(QStringLiteral("V"), r.value).bind(QStringLiteral("S2"), r.status2)
            .bind(QStringLiteral("R"), r.relation);
        // Only the longer statement contains :U and :O.
        if (owners)
            ins.bind(QStringLiteral("U"), from->userId).bind(QStringLiteral("O"), from->option);
        ins.exec();
    }
    t.commit();
    return to;
}

// A blank or unknown code is ignored, so deleting a query twice is no error. A query the user may
// not change still throws through requireChange.
void QueryDefinitions::deleteQuery(const QString& typed)
{
    if (tables_ != QueryTables::Named)
        throw QueryError(QStringLiteral("A query profile is deleted with its user."));
    const QString code = typed.trimmed().toUpper();
    if (code.isEmpty() || !header(code))
        return;
    requireChange(code);
    // Conditions and header go in one transaction, so that neither is left behind without the
    // other.
    db::Transaction t(db_);
    db::Query::run(db_, QStringLiteral("DELETE FROM QUERY WHERE CODE = :C"), {{QStringLiteral("C"), code}});
    db::Query::run(db_, QStringLiteral("DELETE FROM QUERYHD WHERE CODE = :C"), {{QStringLiteral("C"), code}});
    t.commit();
}

// May be called repeatedly, as the insert happens only when no header is found. Because both
// profile modes use this table, whichever is saved first creates the header for the other as well.
void QueryDefinitions::ensureProfileHeader()
{
    if (tables_ == QueryTables::Named)
        return;
    if (!db::Query::scalar(db_, QStringLiteral("SELECT CODE FROM PQUERYHD WHERE CODE = :C"), {{QStringLiteral("C"), profileUserId_}})
             .isNull())
        return;
    db::Query::run(db_, QStringLiteral("INSERT INTO PQUERYHD (CODE, DESCRIPTION) VALUES (:C, 'QUERY')"),
                   {{QStringLiteral("C"), profileUserId_}});
}

QList<QueryRow> QueryDefinitions::rows(const QString& code) const
{
    QList<QueryRow> out;
    // The order carries meaning, since each row's relation joins it to the next row; RID settles
    // equal IDs. The table name fills %1, while the code stays a bound parameter.
    db::Query q(db_, QStringLiteral("SELECT * FROM %1 WHERE CODE = :C ORDER BY ID, RID").arg(rowTable()));
    q.bind(QStringLiteral("C"), rowCode(code));
    for (q.open(); !q.eof(); q.next()) {
        QueryRow r;
        r.id = q.integer(QStringLiteral("ID"));
        r.status = q.text(QStringLiteral("STATUS")).trimmed();
        r.fieldNo = int(q.integer(QStringLiteral("FIELDNO")));
        r.description = q.text(QStringLiteral("DESCRIPTION")).trimmed();
        r.field = q.text(QStringLiteral("FIELD")).trimmed();
        r.type = q.text(QStringLiteral("TYPE")).trimmed();
        r.op = q.text(QStringLiteral("OP")).trimmed();
        // Unlike the other texts, the value is not trimmed, so stored blanks reach the grid and a
        // copied query unchanged.
        r.value = q.text(QStringLiteral("VALUE"));
        r.status2 = q.text(QStringLiteral("STATUS2")).trimmed();
        r.relation = q.text(QStringLiteral("RELATION")).trimmed();
        out.append(r);
    }
    return out;
}

// Updates the row when its id is above zero and otherwise inserts a new one. The caller has to
// keep the returned id for the next save, because posting the same row again without it would add
// a second row.
qint64 QueryDefinitions::postRow(const QString& typed, QueryRow row)
{
    const QString code = rowCode(typed.trimmed().toUpper());
    if (code.isEmpty())
        throw QueryError(QStringLiteral("Invalid blank Query code!"));
    if (rowCodeReserved(code))
        throw QueryError(QStringLiteral("Reserved Code!"));
    // Only a named query has an owner to pass on to its rows; in the profile modes both owner
    // values stay empty.
    std::optional<QueryHeader> h;
    if (tables_ == QueryTables::Named) {
        h = header(code);
        if (!h)
            throw QueryError(QStringLiteral("Query ") + code + QStringLiteral(" not found!"));
        requireChange(code);
    }
    // Normalised ahead of the check and the SQL, so the table holds one spelling: "like" is stored
    // as "%" and " or " as "OR".
    row.op = normalisedOp(row.op);
    row.relation = row.relation.trimmed().toUpper();
    // The dictionary has the last word: for a known number, the heading, field and type the caller
    // passed are replaced. With number 0 they are stored as passed.
    if (auto f = field(row.fieldNo)) {
        row.description = f->heading;
        row.field = f->field;
        row.type = f->type;
    } else if (row.fieldNo != 0) {
        // A number the dictionary does not know compares nothing.
        row.field.clear();
        row.description.clear();
        row.type.clear();
    }
    checkRow(row);
    const QString table = rowTable();
    const bool owners = rowsHave(QStringLiteral("USERID")) && rowsHave(QStringLiteral("OPTION"));
    const QString userId = h ? h->userId : QString();
    const QString option = h ? h->option : QString();
    QList<std::pair<QString, db::Value>> params = {
        {QStringLiteral("C"), code},          {QStringLiteral("S"), row.status},  {QStringLiteral("N"), row.fieldNo},
        {QStringLiteral("D"), row.description}, {QStringLiteral("F"), row.field}, {QStringLiteral("T"), row.type},
        {QStringLiteral("OP"), row.op},       {QStringLiteral("V"), row.value},   {QStringLiteral("S2"), row.status2},
        {QStringLiteral("R"), row.relation}};
    // Added only when the SQL below contains these two parameters. :ID likewise joins the list
    // only for the update, since the insert has no such parameter.
    if (owners)
        params += {{QStringLiteral("U"), userId}, {QStringLiteral("O"), option}};
    const QString ownerSet = owners ? QStringLiteral(", USERID = :U, [OPTION] = :O") : QString();
    if (row.id > 0) {
        params.append({QStringLiteral("ID"), row.id});
        // Here %1 takes the table and %2 the optional owner columns. Code and ID must both match,
        // so an id that belongs to another query's row changes nothing.
        db::Query u(db_, QStringLiteral("UPDATE %1 SET STATUS = :S, FIELDNO = :N, DESCRIPTION = :D, FIELD = :F, TYPE = :T, OP = :OP, "
                                        "VALUE = :V, STATUS2 = :S2, RELATION = :R%2 WHERE CODE = :C AND ID = :ID")
                             .arg(table, ownerSet));
        for (const auto& [n, v] : params)
            u.bind(n, v);
        u.exec();
        return row.id;
    }
    db::Transaction t(db_);
    db::Query ins(db_, QStringLiteral("INSERT INTO %1 (CODE, STATUS, FIELDNO, DESCRIPTION, FIELD, TYPE, OP, VALUE, STATUS2, RELATION%2) "
                                      "VALUES (:C, :S, :N, :D, :F, :T, :OP, :V, :S2, :R%3)")
                           .arg(table, owners ? QStringLiteral(", USERID, [OPTION]") : QString(),
                                owners ? QStringLiteral(", :U, :O") : QString()));
    for (const auto& [n, v] : params)
        ins.bind(n, v);
    ins.exec();
    // The insert names no ID, so the new one is read back as the highest under this code, inside
    // the same transaction. This relies on IDs growing with each insert.
    const qint64 id = db::Query::scalar(db_, QStringLiteral("SELECT MAX(ID) FROM %1 WHERE CODE = :C").arg(table),
                                        {{QStringLiteral("C"), code}})
                          .asInt();
    t.commit();
    return id;
}

// The id counts only together with the code, so an id that is no longer there or belongs to
// another query deletes nothing. The header stays even when the last condition goes.
void QueryDefinitions::deleteRow(const QString& typed, qint64 id)
{
    const QString code = rowCode(typed.trimmed().toUpper());
    if (tables_ == QueryTables::Named)
        requireChange(code);
    db::Query::run(db_, QStringLiteral("DELETE FROM %1 WHERE CODE = :C AND ID = :ID").arg(rowTable()),
                   {{QStringLiteral("C"), code}, {QStringLiteral("ID"), id}});
}

// Builds the condition from the rows as stored at this moment, so callers with an edited row must
// post it first. Throws QueryError when the query ends in a dangling relation.
common::SqlFilter QueryDefinitions::condition(const QString& typed) const
{
    const QString code = rowCode(typed.trimmed().toUpper());
    const QList<common::QueryLine> lines = common::LoadQueryLines(db_, rowTable(), code);
    // The last row that compares something ends the condition: an AND or
    // OR after it would join nothing.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        // Rows without a field are passed over, and the first row with a field, counted from the
        // end, decides. Take a row A with AND, a row B with OR and then a blank row: B's OR is
        // refused, while A's AND is fine because B follows it.
        if (it->field.trimmed().isEmpty())
            continue;
        if (!it->relation.trimmed().isEmpty())
            throw QueryError(QStringLiteral("The last condition of query ") + code + QStringLiteral(" ends with ")
                             + it->relation.trimmed() + QStringLiteral(": clear it to end the query."));
        break;
    }
    return common::BuildUserQueryFilter(db_, lines, code, QStringLiteral("F"), ctx_.condition);
}

// Tries the query by opening it in the database without reading an employee. True means that the
// SQL was accepted, not that somebody matches; false means that there is no condition to try.
bool QueryDefinitions::testQuery(const QString& typed)
{
    const QString code = rowCode(typed.trimmed().toUpper());
    // Rows with neither a value nor a field number are removed from the table for good, so a
    // caller that displays the rows has to load them again afterwards.
    db::Query::run(db_, QStringLiteral("DELETE FROM %1 WHERE CODE = :C AND (VALUE IS NULL OR VALUE = '') "
                                       "AND (FIELDNO IS NULL OR FIELDNO = 0)").arg(rowTable()),
                   {{QStringLiteral("C"), code}});
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.EMP_NO, "
                       "EMPLOYEE.EMP_NAME FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = "));
    // Restricting EMPSERV to this user matters for the row count: otherwise an employee would come
    // back once for each user who has a service row for him.
    f.appendText(f.addParam(ctx_.userId));
    common::SqlFilter cond;
    try {
        cond = condition(typed);
    } catch (const velto::Error& e) {
        throw QueryError(e.message() + QStringLiteral(" Invalid Query String Found ! "));
    }
    // Without this return the bare join would open without trouble and an empty query would pass
    // as valid.
    if (cond.sql.isEmpty() && cond.params.isEmpty())
        return false;
    f.append(cond);
    db::Query q(db_);
    f.applyTo(q);
    // Errors from building the condition and from opening the query get the same ending; this one
    // adds the SQL, as the database has just refused that text.
    try {
        q.open();
    } catch (const velto::Error& e) {
        throw QueryError(e.message() + QStringLiteral(" Invalid Query String Found ! ") + q.sql());
    }
    return true;
}

// Only puts the result together; making it the session's query is left to the caller. With a login
// filter in force, code "SALES" gives the active code "SALES (AR)" and the status "Query: SALES
// (AR)", while the plain code stays "SALES". An invalid condition throws, so no half-filled
// activation is returned.
QueryActivation QueryDefinitions::useQuery(const QString& typed, const QString& description) const
{
    QueryActivation a;
    a.code = typed.trimmed().toUpper();
    a.activeCode = a.code + (ctx_.loginEmployeeFilter.isEmpty() ? QString() : QStringLiteral(" (AR)"));
    a.statusText = QStringLiteral("Query: ") + a.activeCode;
    a.condition = condition(a.code);
    a.description = description;
    return a;
}

// Applies the login filter and the year's activity test but no query condition: the picker offers
// the employees the user may see, not those the query selects.
QList<QStringList> QueryDefinitions::visibleEmployees(bool byName, ui::Prompt& prompt) const
{
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.HIRED_DATE, EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.PAY_GROUP "
                       "FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = "));
    // The blank keeps the parameter's name apart from the filter text that follows.
    f.appendText(f.addParam(ctx_.userId) + QLatin1Char(' '));
    f.append(ctx_.loginEmployeeFilter);
    // Must be appended after the filter, as ORDER BY ends the statement. The employee number
    // settles the order of equal names.
    f.appendText(byName ? QStringLiteral(" ORDER BY EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO") : QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    db::Query q(db_);
    f.applyTo(q);
    ActivityFilter activity(db_, ctx_.loginYear());
    QList<QStringList> out;
    const QString fmt = ctx_.condition.dateFormat;
    for (q.open(); !q.eof(); q.next()) {
        const QString no = q.text(QStringLiteral("EMP_NO")).trimmed();
        const QDate hired = q.date(QStringLiteral("HIRED_DATE"));
        const QDate last = q.date(QStringLiteral("LAST_PAYMENT_DATE"));
        if (!activity.keeps(no, q.text(QStringLiteral("PAY_GROUP")).trimmed(), hired, last, prompt))
            continue;
        const QString name = q.text(QStringLiteral("EMP_NAME")).trimmed();
        const QString h = hired.isValid() ? hired.toString(fmt) : QString();
        const QString l = last.isValid() ? last.toString(fmt) : QString();
        // The sorted column comes first. The order of the cells has to match the headings that
        // valueChoices sets for EMP_NO and EMP_NAME.
        out.append(byName ? QStringList{name, no, h, l} : QStringList{no, name, h, l});
    }
    return out;
}

// Goes by the row's type first and then by its field name, and the first match wins. A field of
// type D gets the calendar, SEX the LIST entries of type SEX and DEPARTMENT the CODE entries of
// category DEP; a numeric AGE matches nothing and ends as Kind::None.
ValueChoices QueryDefinitions::valueChoices(const QueryRow& row, ui::Prompt& prompt) const
{
    ValueChoices c;
    const QString field = row.field.trimmed().toUpper();
    // Runs one lookup and adds each record as trimmed texts. The width has to equal the number of
    // selected columns, which are read by position, and the number of headings set beside it.
    const auto listOf = [&](const QString& sql, const QList<std::pair<QString, db::Value>>& params, int width) {
        db::Query q(db_, sql);
        for (const auto& [n, v] : params)
            q.bind(n, v);
        for (q.open(); !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < width; ++i)
                cells << q.value(i).asString().trimmed();
            c.rows.append(cells);
        }
    };
    if (row.type.trimmed().toUpper() == QLatin1String("D")) {
        c.kind = ValueChoices::Kind::Calendar;
        return c;
    }
    c.kind = ValueChoices::Kind::List;
    if (const QString type = listTypeOf(field); !type.isEmpty()) {
        c.columns = {QStringLiteral("DESC"), QStringLiteral("VALUE")};
        // The description is shown first, so the value to take is in the second column, at index
        // 1.
        c.valueColumn = 1;
        listOf(QStringLiteral("SELECT [DESC], VALUE FROM LIST WHERE TYPE = :T ORDER BY ID, RID"), {{QStringLiteral("T"), type}}, 2);
    } else if (field == QLatin1String("PAY_GROUP")) {
        c.columns = {QStringLiteral("PAY GROUP")};
        listOf(QStringLiteral("SELECT PAY_GROUP FROM PGRP_HDR WHERE YEAR = :Y ORDER BY PAY_GROUP"),
               {{QStringLiteral("Y"), ctx_.loginYear().toInt()}}, 1);
    } else if (field == QLatin1String("EMP_NO") || field == QLatin1String("SUPERVISOR_CODE")) {
        c.columns = {QStringLiteral("EMPCODE"), QStringLiteral("NAME"), QStringLiteral("HIRE DATE"), QStringLiteral("LAST PAYMENT DATE")};
        c.rows = visibleEmployees(false, prompt);
    } else if (field == QLatin1String("FUND_LEVY")) {
        c.columns = {QStringLiteral("CLASS"), QStringLiteral("DESC")};
        listOf(QStringLiteral("SELECT CLASS, [DESC] FROM FW_LEVY WHERE YEAR = :Y ORDER BY CLASS"),
               {{QStringLiteral("Y"), ctx_.loginYear().toInt()}}, 2);
    } else if (field == QLatin1String("BANK_ID")) {
        c.columns = {QStringLiteral("BANK_ID"), QStringLiteral("BANK_BRANCH"), QStringLiteral("BANK_NAME")};
        listOf(QStringLiteral("SELECT BANK_ID, BANK_BRANCH, BANK_NAME FROM PAY_BANK ORDER BY BANK_ID, BANK_BRANCH"), {}, 3);
    } else if (const QString category = codeCategoryOf(field); !category.isEmpty()) {
        c.columns = {QStringLiteral("CODE"), QStringLiteral("DESCRIPTION")};
        listOf(QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = :C ORDER BY CODE"), {{QStringLiteral("C"), category}}, 2);
    } else if (field == QLatin1String("EMP_NAME")) {
        c.columns = {QStringLiteral("NAME"), QStringLiteral("EMPCODE"), QStringLiteral("HIRE DATE"), QStringLiteral("LAST PAYMENT DATE")};
        c.rows = visibleEmployees(true, prompt);
    } else {
        c.kind = ValueChoices::Kind::None;
    }
    return c;
}

// Combines the query's condition with the login filter and then drops employees outside the login
// year. The result can therefore be empty for a query that testQuery accepts.
QList<QueryListedEmployee> QueryDefinitions::listing(const QString& code, bool orderByName, ui::Prompt& prompt, QString* sqlText) const
{
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.PAY_GROUP, EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.HIRED_DATE, EMPLOYEE.LAST_PAYMENT_DATE, "
                       "EMPLOYEE.TERMINATION_DATE, EMPSERV.DEPARTMENT, EMPSERV.CATEGORY FROM EMPLOYEE, EMPSERV "
                       "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = "));
    f.appendText(f.addParam(ctx_.userId));
    f.append(condition(code));
    f.appendText(QStringLiteral(" "));
    f.append(ctx_.loginEmployeeFilter);
    f.appendText(orderByName ? QStringLiteral(" ORDER BY EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO") : QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    // Filled in before the query is opened, so the caller has the text even when opening throws.
    // Each parameter follows on a line of its own as ":name = value".
    if (sqlText) {
        *sqlText = f.sql;
        for (const auto& [name, value] : f.params)
            *sqlText += QStringLiteral("\n:") + name + QStringLiteral(" = ") + value.asString();
    }
    db::Query q(db_);
    f.applyTo(q);
    ActivityFilter activity(db_, ctx_.loginYear());
    QList<QueryListedEmployee> out;
    for (q.open(); !q.eof(); q.next()) {
        QueryListedEmployee e;
        e.empNo = q.text(QStringLiteral("EMP_NO")).trimmed();
        e.empName = q.text(QStringLiteral("EMP_NAME")).trimmed();
        e.payGroup = q.text(QStringLiteral("PAY_GROUP")).trimmed();
        e.department = q.text(QStringLiteral("DEPARTMENT")).trimmed();
        e.category = q.text(QStringLiteral("CATEGORY")).trimmed();
        e.hiredDate = q.date(QStringLiteral("HIRED_DATE"));
        e.lastPaymentDate = q.date(QStringLiteral("LAST_PAYMENT_DATE"));
        e.terminationDate = q.date(QStringLiteral("TERMINATION_DATE"));
        // The year test depends on the calendar of the employee's pay group, so it runs on each
        // record read and is not part of the SQL text handed to the caller.
        if (activity.keeps(e.empNo, e.payGroup, e.hiredDate, e.lastPaymentDate, prompt))
            out.append(e);
    }
    return out;
}

// Works purely on the employees passed in and reads no database. An empty list still gives a
// report with its headings, but one without detail rows.
report::PreparedReport QueryListingReport(const QList<QueryListedEmployee>& employees, const QString& companyName,
                                          const QString& title, const QString& dateFormat)
{
    report::Report rep;
    rep.name = QStringLiteral("Query Listing");
    rep.caption = QStringLiteral("Query Report");
    rep.page.paper = report::Paper::Letter;
    rep.page.marginLeft = rep.page.marginTop = rep.page.marginRight = rep.page.marginBottom = 6.35;
    rep.previewZoom = 0.85;
    // The printable width in millimetres: portrait Letter is 215.9 wide, and two margins of 6.35
    // leave 203.2. Positions on the right are counted back from it.
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;

    report::Band& head = rep.pageHeader;
    // The two title lines stop 50 mm before the right edge. That leaves a gap of 2 mm and a block
    // of 48 mm, which holds the page number and, below it, the date (26), a gap (2) and the time
    // (20).
    report::Element& company = head.text(companyName, QRectF(0, 0, width - 50, 6));
    // Each element is completed before the next is added, so no reference has to stay valid across
    // a later addition.
    company.font.bold = true;
    company.font.points = 11;
    company.name = QStringLiteral("company");
    report::Element& t = head.text(title, QRectF(0, 7, width - 50, 6));
    t.font.bold = true;
    t.name = QStringLiteral("title");
    report::Element& page = head.add(report::ElementKind::PageOfPages, QRectF(width - 48, 0, 48, 5));
    page.text = QStringLiteral("Page %1 of %2");
    page.align = report::Align::Right;
    page.name = QStringLiteral("page");
    report::Element& date = head.add(report::ElementKind::PrintDate, QRectF(width - 48, 6, 26, 5));
    date.align = report::Align::Right;
    date.name = QStringLiteral("date");
    report::Element& time = head.add(report::ElementKind::PrintTime, QRectF(width - 20, 6, 20, 5));
    time.align = report::Align::Right;
    time.name = QStringLiteral("time");

    struct Col {
        const char* field;
        const char* heading;
        double w;
    };
    // A width of 0 means "the rest of the line". The others take 25 + 60 + 25 + 25 + 25 = 160 mm,
    // which leaves 43.2 of 203.2 for the termination date. This works only for the last column,
    // since a later one would have no room.
    const Col cols[] = {{"EMP_NO", "Employee#", 25},      {"EMP_NAME", "Name", 60},   {"DEPARTMENT", "Department", 25},
                        {"CATEGORY", "Category", 25},     {"HIRED_DATE", "Hired Date", 25},
                        {"TERMINATION_DATE", "Termination Date", 0}};
    // Headings take up 15 to 20 mm and the line below them sits at 21, so a lower height would cut
    // into them.
    head.height = 22;
    rep.detail.height = 5;
    double x = 0;
    for (const Col& c : cols) {
        const double w = c.w > 0 ? c.w : width - x;
        // Texts are 1 mm narrower than their column, which keeps neighbours apart, while x
        // advances by the full width.
        head.text(QLatin1String(c.heading), QRectF(x, 15, w - 1, 5)).name = QLatin1String(c.field) + QStringLiteral("_TITLE");
        rep.detail.field(QLatin1String(c.field), QRectF(x, 0, w - 1, 5)).name = QLatin1String(c.field);
        x += w;
    }
    head.add(report::ElementKind::Line, QRectF(0, 21, width, 0));
    rep.summary.height = 8;
    rep.summary.text(QStringLiteral("Total Employee"), QRectF(0, 2, 40, 5)).name = QStringLiteral("totalLabel");
    report::Element& total = rep.summary.add(report::ElementKind::Count, QRectF(40, 2, 25, 5));
    total.scope = -1;
    total.name = QStringLiteral("total");

    // The report is moved away here, so head and the other references into it must not be used
    // from this point on. The names must match the fields in cols, and their order is the order in
    // which the values are added below.
    report::PreparedReport prepared(std::move(rep),
                                    {QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME"), QStringLiteral("DEPARTMENT"),
                                     QStringLiteral("CATEGORY"), QStringLiteral("HIRED_DATE"), QStringLiteral("TERMINATION_DATE")});
    // A missing date, such as the termination date of an employee still in service, becomes an
    // empty cell.
    const auto text = [&](QDate d) { return d.isValid() ? common::formatDate(dateFormat, d) : QString(); };
    for (const QueryListedEmployee& e : employees)
        prepared.add({e.empNo, e.empName, e.department, e.category, text(e.hiredDate), text(e.terminationDate)});
    return prepared;
}

} // namespace velto::employee
