#include "shell/users/user_admin.h"

#include "common/values/date_routines.h"
#include "common/session/menu_access.h"
#include "common/sql/query_condition.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/prompt.h"
#include "shell/users/password_store.h"

namespace velto::shell {

using common::EditedRecord;
using db::Query;
using db::Value;

namespace {

const QString kProfileLabel = QStringLiteral("PASSWORD");
const QString kRightsLabel = QStringLiteral("Security Access menu");

struct CatalogueRow {
    QString category;
    int item;
    const char* description;
    const char* menu;
    const char* write;
    const char* del;
};

QString flag(const char* yes) { return QLatin1String(yes) == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("F"); }

QString upperId(const QString& id) { return id.trimmed().toUpper(); }

bool columnExists(db::Database& db, const char* table, const char* column)
{
    return db.columnExists(QLatin1String(table), QLatin1String(column));
}

} // namespace

UserAdmin::UserAdmin(db::Database& db, common::UserContext user, common::PeriodContext period, ui::Prompt& prompt,
                     UserAdminOptions options)
    : db_(db), user_(std::move(user)), period_(std::move(period)), prompt_(prompt), options_(std::move(options)),
      action_(db)
{
}

UserAdmin::~UserAdmin() = default;

void UserAdmin::open()
{
    db::Transaction tx(db_);
    buildCatalogue();
    pickWorkKey();
    // The editing copy of the catalogue under this screen's key.
    const bool hasCustomId = columnExists(db_, "PASSDEF", "CUSTOM_ID");
    Query ins(db_, QStringLiteral("INSERT INTO PASSWORK ([USER], CATEGORY, ITEMNO, DESCRIPTION, [OPTION], MENU, "
                                  "WRITE_MODE, DELETE_MODE, WRITE_FLAG, DELETE_FLAG) "
                                  "VALUES (:K, :C, :I, :D, :O, :M, 'N', 'N', :WF, :DF)"));
    auto add = [&](const QString& category, qint64 item, const QString& description, const QString& menu,
                   const QString& writeFlag, const QString& deleteFlag) {
        const Value exists = Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM PASSWORK WHERE [USER] = :K "
                                                               "AND CATEGORY = :C AND ITEMNO = :I"),
                                           {{"K", workKey_}, {"C", category}, {"I", item}});
        if (exists.asInt() > 0)
            return;
        ins.bind("K", workKey_).bind("C", category).bind("I", item).bind("D", description).bind("O", false)
            .bind("M", menu).bind("WF", writeFlag).bind("DF", deleteFlag);
        ins.exec();
    };
    for (const char* table : {"PASSDEF", "PASSDEF2"}) {
        const bool second = QLatin1String(table) == QLatin1String("PASSDEF2");
        if (second && (!options_.qofCatalogue || !db_.tableExists(QStringLiteral("PASSDEF2"))))
            continue;
        Query q(db_, QStringLiteral("SELECT * FROM %1 ORDER BY CATEGORY, ITEMNO").arg(QLatin1String(table)));
        for (q.open(); !q.eof(); q.next()) {
            QString category = q.text("CATEGORY").trimmed();
            qint64 item = q.integer("ITEMNO");
            if (!second) {
                if ((hasCustomId && !q.text("CUSTOM_ID").trimmed().isEmpty()) || category == QLatin1String("999"))
                    continue;
                if (q.text("MENU").trimmed() == QLatin1String("EmployeeDocument1"))
                    category = QStringLiteral("001");
            } else {
                category = QStringLiteral("Z999");
                item += 9000;
            }
            add(category, item, q.text("DESCRIPTION"), q.text("MENU").trimmed(), q.text("WRITE").trimmed(),
                q.text("DELETE").trimmed());
        }
    }
    add(QStringLiteral("001"), 50, QStringLiteral("- Activate Resignee Record"), QStringLiteral("ACTIVATE"),
        QStringLiteral("Y"), QStringLiteral("F"));
    add(QStringLiteral("004"), 110, QStringLiteral("- Job Credit Report"), QStringLiteral("JOBCREDIT"),
        QStringLiteral("F"), QStringLiteral("F"));
    tx.commit();
}

void UserAdmin::buildCatalogue()
{
    if (options_.variant.recreatesSurveyRow)
        Query::run(db_, QStringLiteral("DELETE FROM PASSDEF WHERE MENU = 'LabourMarketSurvey1'"));
    QList<CatalogueRow> rows;
    if (options_.processClaimEntitlementShown)
        rows.append({"0064", 192, "- Process Claim Entitlement", "ProcessClaimEntitlement1", "", ""});
    if (options_.enhancedLeaveTableShown)
        rows.append({"00704", 184, "- Enhanced Leave Table Setup", "LVMATRIX", "", ""});
    rows += QList<CatalogueRow>{
        {"0061", 1119, "Claim Records", "ClaimRecord", "", ""},
        {"0061", 1120, "- Claim Report - Landscape", "ClaimReport1", "", ""},
        {"0061", 1121, "- Claim Costing Report", "ClaimReport2", "", ""},
        {"0061", 1123, "- Claim Report - YTD/GST/GL", "YTDClaimSummaryReport1", "", ""},
        {"0061", 1124, "- Petty Cash Report", "PettyCashReport1", "", ""},
        {"0061", 1125, "- Payment Advice Report", "CashChequeReport1", "", ""},
        {"0061", 1126, "- Bank Giro - Claim Records", "BankGiroClaimRecords1", "", ""},
        {"0061", 1127, "- Claim - GL Setup", "GLCLSETUP", "", ""},
        {"0061", 1128, "- Claim - GL interface", "CLAIMINTERFACE", "", ""},
        {"00701", 190, "- Exchange Rate Setup", "EXRATE", "Y", ""},
        {"004", 68, "- Leave Costing Report  [Landscape]", "LVCOSTSC", "", ""},
        {"004", 100, "- Labour Market Survey", "LabourMarketSurvey1", "", ""},
        {"0063", 151, "- Employee Document", "EmployeeDocument1", "Y", "Y"},
        {"0063", 180, "- Import Career Data", "CAREERIMP", "Y", "Y"},
        {"00701", 204, "- CUSTOM PROGRAM2", "CUSTOMPROGRAM1", "Y", ""},
        {"00701", 206, "- CUSTOM PROGRAM3", "CUSTOMPROGRAM2", "Y", ""},
        {"00701", 207, "- Company Setup", "CompanySetup1", "Y", "Y"},
        {"0063", 208, "- Attendance Report", "ATTNREPORT", "", ""},
        {"004", 101, "- Payslip Password", "PAYSLIP_PWD", "", ""},
    };
    if (options_.variant.offersLeaveDeductionReport)
        rows.append({"004", 69, "- Leave Deduction Report", "mniLVDEDRPT", "", ""});
    if (options_.zolbrakCatalogue)
        rows.append({"00701", 191, "- Mandatory Feld Setup", "FIELDSETUP", "Y", ""});
    if (options_.checkNric) {
        rows.append({"00701", 192, "- Email Profile Setup", "EMAILSETUP", "Y", ""});
        rows.append({"00701", 193, "- Lock/Unlock Bank file", "LOCKBANK", "Y", ""});
    }
    Query find(db_, QStringLiteral("SELECT COUNT(*) FROM PASSDEF WHERE CATEGORY = :C AND ITEMNO = :I"));
    Query ins(db_, QStringLiteral("INSERT INTO PASSDEF (CATEGORY, ITEMNO, MENU, DESCRIPTION, [WRITE], [DELETE]) "
                                  "VALUES (:C, :I, :M, :D, :W, :X)"));
    Query upd(db_, QStringLiteral("UPDATE PASSDEF SET DESCRIPTION = :D, [WRITE] = :W, [DELETE] = :X "
                                  "WHERE CATEGORY = :C AND ITEMNO = :I"));
    for (const CatalogueRow& r : rows) {
        find.bind("C", r.category).bind("I", r.item);
        find.open();
        const bool exists = find.value(0).asInt() > 0;
        find.close();
        Query& q = exists ? upd : ins;
        q.bind("C", r.category).bind("I", r.item).bind("D", QString::fromLatin1(r.description))
            .bind("W", flag(r.write)).bind("X", flag(r.del));
        if (!exists)
            q.bind("M", QString::fromLatin1(r.menu));
        q.exec();
    }
}

void UserAdmin::pickWorkKey()
{
    for (int n = 1;; ++n) {
        const QString key = QStringLiteral("USER%1").arg(n);
        if (Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM PASSWORK WHERE [USER] = :K"), {{"K", key}}).asInt() == 0) {
            workKey_ = key;
            return;
        }
    }
}

QList<WorkRight> UserAdmin::workRights() const
{
    QList<WorkRight> out;
    Query q(db_, QStringLiteral("SELECT * FROM PASSWORK WHERE [USER] = :K ORDER BY CATEGORY, ITEMNO"));
    q.bind("K", workKey_);
    for (q.open(); !q.eof(); q.next())
        out.append({q.text("CATEGORY"), int(q.integer("ITEMNO")), q.text("DESCRIPTION"), q.text("MENU"),
                    q.boolean("OPTION"), q.text("WRITE_MODE"), q.text("DELETE_MODE"), q.text("WRITE_FLAG"),
                    q.text("DELETE_FLAG")});
    return out;
}

void UserAdmin::setRight(const QString& menu, RightKind kind, bool on)
{
    switch (kind) {
    case RightKind::Read:
        Query::run(db_, QStringLiteral("UPDATE PASSWORK SET [OPTION] = :O WHERE [USER] = :K AND MENU = :M"),
                   {{"O", on}, {"K", workKey_}, {"M", menu}});
        break;
    case RightKind::Write:
        Query::run(db_, QStringLiteral("UPDATE PASSWORK SET WRITE_MODE = :V WHERE [USER] = :K AND MENU = :M "
                                       "AND WRITE_FLAG = 'Y'"),
                   {{"V", on ? "Y" : "N"}, {"K", workKey_}, {"M", menu}});
        break;
    case RightKind::Delete:
        Query::run(db_, QStringLiteral("UPDATE PASSWORK SET DELETE_MODE = :V WHERE [USER] = :K AND MENU = :M "
                                       "AND DELETE_FLAG = 'Y'"),
                   {{"V", on ? "Y" : "N"}, {"K", workKey_}, {"M", menu}});
        break;
    }
}

void UserAdmin::setAll(RightKind kind, bool on)
{
    if (kind == RightKind::Read) {
        Query::run(db_, QStringLiteral("UPDATE PASSWORK SET [OPTION] = :O WHERE [USER] = :K"), {{"O", on}, {"K", workKey_}});
        return;
    }
    const QString mode = kind == RightKind::Write ? QStringLiteral("WRITE_MODE") : QStringLiteral("DELETE_MODE");
    const QString flagCol = kind == RightKind::Write ? QStringLiteral("WRITE_FLAG") : QStringLiteral("DELETE_FLAG");
    // "Y" only where the row offers the right, "N" everywhere else.
    Query::run(db_, QStringLiteral("UPDATE PASSWORK SET %1 = CASE WHEN %2 = 'Y' AND :ON = 1 THEN 'Y' ELSE 'N' END "
                                   "WHERE [USER] = :K").arg(mode, flagCol),
               {{"ON", on ? 1 : 0}, {"K", workKey_}});
}

void UserAdmin::clearRights()
{
    Query::run(db_, QStringLiteral("UPDATE PASSWORK SET [OPTION] = :O, WRITE_MODE = 'N', DELETE_MODE = 'N' WHERE [USER] = :K"),
               {{"O", false}, {"K", workKey_}});
}

EditedRecord UserAdmin::newUser(int defaultPrinterIndex)
{
    EditedRecord r = EditedRecord::blank(db_, QStringLiteral("PASS"));
    auto setIf = [&](const char* col, const Value& v) {
        if (r.field(QLatin1String(col)))
            r.set(QLatin1String(col), v);
    };
    if (defaultPrinterIndex >= 0 && defaultPrinterIndex <= 9)
        setIf("PRINTER", QString::number(defaultPrinterIndex));
    setIf("HIDEWAGE", "N");
    setIf("QUERY", "N");
    setIf("AUDIT", "T");
    setIf("VIEWDATA", "N");
    setIf("ENABLED_AUTO", "F");
    setIf("ACCESS_LOCK", "F");
    setIf("BACKUP", "A");
    setIf("EFF_DATE", QDate::currentDate());
    setIf("RENEW_PERIOD", 6);
    setIf("LOCK_BASIC", "F");
    setIf("ENABLED_CAREER", "F");
    setIf("ALLOW_VIEW", "F");
    // A new user starts with every right the catalogue offers.
    Query::run(db_, QStringLiteral("UPDATE PASSWORK SET [OPTION] = :O WHERE [USER] = :K"), {{"O", true}, {"K", workKey_}});
    Query::run(db_, QStringLiteral("UPDATE PASSWORK SET WRITE_MODE = 'Y' WHERE [USER] = :K AND WRITE_FLAG = 'Y'"), {{"K", workKey_}});
    Query::run(db_, QStringLiteral("UPDATE PASSWORK SET DELETE_MODE = 'Y' WHERE [USER] = :K AND DELETE_FLAG = 'Y'"), {{"K", workKey_}});
    return r;
}

std::optional<EditedRecord> UserAdmin::loadUser(const QString& idIn)
{
    const QString id = upperId(idIn);
    db::Table t(db_, QStringLiteral("PASS"));
    t.setIndex(QStringLiteral("ID"));
    t.open();
    if (id.isEmpty() || !t.findKey({id}))
        return std::nullopt;
    EditedRecord r = EditedRecord::capture(db_, t);
    loadRights(id);
    return r;
}

void UserAdmin::loadRights(const QString& id)
{
    Query rights(db_, QStringLiteral("SELECT MENU, ACCESS, WRITE_MODE, DELETE_MODE FROM PASSTBL WHERE ID = :ID"));
    rights.bind("ID", id);
    Query upd(db_, QStringLiteral("UPDATE PASSWORK SET [OPTION] = :O, WRITE_MODE = :W, DELETE_MODE = :D "
                                  "WHERE [USER] = :K AND MENU = :M"));
    for (rights.open(); !rights.eof(); rights.next()) {
        upd.bind("O", rights.boolean("ACCESS")).bind("W", rights.text("WRITE_MODE")).bind("D", rights.text("DELETE_MODE"))
            .bind("K", workKey_).bind("M", rights.text("MENU"));
        upd.exec();
    }
}

void UserAdmin::resetPassword(EditedRecord& profile)
{
    profile.set(QStringLiteral("APPLYPWD"), "F");
    profile.set(QStringLiteral("PASSWORD"), QString());
    profile.set(QStringLiteral("LOCKED"), false);
    profile.set(QStringLiteral("ACCESSNUM"), 0);
    profile.set(QStringLiteral("ACCESS_DATE"), Value());
    prompt_.info(QStringLiteral("Password Reset to blank !"));
}

void UserAdmin::updateExpiry(EditedRecord& profile)
{
    const QDate eff = profile.value(QStringLiteral("EFF_DATE")).asDate();
    const qint64 renew = profile.value(QStringLiteral("RENEW_PERIOD")).asInt();
    if (eff.isValid() && renew != 0)
        profile.set(QStringLiteral("EXPIRED_DATE"), common::AddMonthsClamped(int(renew), eff));
}

void UserAdmin::checkBeforeStore(EditedRecord& profile, bool newPassword, const QString& typedPassword)
{
    const QString id = upperId(profile.value(QStringLiteral("ID")).asString());
    const common::QueryConditionContext ctx{period_.editPeriod, QStringLiteral("dd/MM/yyyy")};
    if (profile.value(QStringLiteral("HIDEWAGE")).asString() == QLatin1String("Q")
        && common::BuildUserQueryFilter(db_, QStringLiteral("CQUERY"), id, QStringLiteral("F"), ctx).isEmpty())
        throw InputError(QStringLiteral("Undefined Hide Wages Query Access found!"));
    if (profile.value(QStringLiteral("QUERY")).asString() == QLatin1String("T")
        && common::BuildUserQueryFilter(db_, QStringLiteral("PQUERY"), id, QStringLiteral("F"), ctx).isEmpty())
        throw InputError(QStringLiteral("Undefined Query Access found!"));
    if (!newPassword && profile.value(QStringLiteral("PASSWORD")).asString().trimmed().isEmpty())
        throw InputError(QStringLiteral("Invalid Blank password!"));
    if (!profile.value(QStringLiteral("EFF_DATE")).asDate().isValid())
        throw InputError(QStringLiteral("Please enter the Password Effective Date!"));
    updateExpiry(profile);
    if (id.isEmpty())
        throw InputError(QStringLiteral("Invalid blank ID!"));
    if (id.compare(QLatin1String("MASTER"), Qt::CaseInsensitive) == 0
        || (!options_.maintenanceUserId.isEmpty() && id.compare(options_.maintenanceUserId.trimmed(), Qt::CaseInsensitive) == 0))
        throw InputError(QStringLiteral("Master ID denied !"));
    if (options_.passwordParameterPage && newPassword && options_.minPassword > 0
        && typedPassword.size() < options_.minPassword)
        throw InputError(QStringLiteral("Passwords must be at least %1 Characters!").arg(options_.minPassword));
}

void UserAdmin::writeProfile(const EditedRecord& profile, const QString& keyId)
{
    QStringList cols, params, sets;
    QList<std::pair<QString, Value>> binds;
    int n = 0;
    for (const common::AuditField& f : profile.fields) {
        if (!db::isSafeIdentifier(f.name) || !db_.columnExists(QStringLiteral("PASS"), f.name))
            continue;
        const QString p = QStringLiteral("P%1").arg(n++);
        cols << QLatin1Char('[') + f.name + QLatin1Char(']');
        params << QLatin1Char(':') + p;
        sets << QStringLiteral("[%1] = :%2").arg(f.name, p);
        binds.append({p, f.newValue});
    }
    Query q(db_);
    if (profile.inserting())
        q.setSql(QStringLiteral("INSERT INTO PASS (%1) VALUES (%2)").arg(cols.join(", "), params.join(", ")));
    else {
        q.setSql(QStringLiteral("UPDATE PASS SET %1 WHERE ID = :KEYID").arg(sets.join(", ")));
        q.bind("KEYID", keyId);
    }
    for (const auto& [name, v] : binds)
        q.bind(name, v);
    q.exec();
}

void UserAdmin::save(EditedRecord& profile, const QString& typedId, const QString& typedPassword,
                     const QString& printerName)
{
    const QString id = upperId(typedId);
    const bool inserting = profile.inserting();
    if (inserting && Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM PASS WHERE ID = :ID"), {{"ID", id}}).asInt() > 0)
        throw InputError(QStringLiteral("Duplicated ID found!"));
    if (id.contains(QLatin1Char(' ')))
        throw InputError(QStringLiteral("Invalid blank character found in the USERID!"));
    if (profile.state == EditedRecord::State::Browse)
        return;
    if (db_.tableExists(QStringLiteral("SYSCONT"))
        && Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM SYSCONT WHERE USERID = :ID"), {{"ID", id}}).asInt() > 0)
        throw InputError(QStringLiteral("Userid already exists in Admin password setup!"));

    common::AppendAuditDet(action_, user_, period_,
                           (inserting ? QStringLiteral("Add New User Password profile : ")
                                      : QStringLiteral("Modify User Password profile : ")) + id,
                           QString());
    const QString storedId = upperId(profile.oldValue(QStringLiteral("ID")).asString());
    profile.set(QStringLiteral("ID"), id);
    if (profile.field(QStringLiteral("PRINTERNAME")))
        profile.set(QStringLiteral("PRINTERNAME"), printerName);
    profile.set(QStringLiteral("APPLYPWD"), "T");
    const bool newPassword = !typedPassword.isEmpty();
    checkBeforeStore(profile, newPassword, typedPassword);
    QString storedPassword;
    if (newPassword) {
        storedPassword = PasswordHasher(options_.passwordHashLimits).hash(typedPassword);
        profile.set(QStringLiteral("PASSWORD"), storedPassword);
    }

    db::Table audit(db_, QStringLiteral("USERAUDIT"));
    common::AuditChangedFields(db_, user_, inserting ? QStringLiteral("CREATE") : QStringLiteral("MODIFY"), kProfileLabel,
                               audit, profile);
    writeProfile(profile, inserting ? id : storedId);
    if (newPassword && options_.passwordStored)
        options_.passwordStored(db_, id, storedPassword);
    storeRights(id);
    clearRights();
    profile = *loadUser(id);
    clearRights();
    profile.state = EditedRecord::State::Browse;
}

void UserAdmin::storeRights(const QString& id)
{
    try {
        db::Transaction tx(db_);
        db::Table audit(db_, QStringLiteral("USERAUDIT"));
        audit.open();
        Query find(db_, QStringLiteral("SELECT RID, ACCESS, WRITE_MODE, DELETE_MODE FROM PASSTBL WHERE ID = :ID AND MENU = :M"));
        Query ins(db_, QStringLiteral("INSERT INTO PASSTBL (ID, MENU, CATEGORY, ITEMNO, ACCESS, WRITE_MODE, DELETE_MODE) "
                                      "VALUES (:ID, :M, :C, :I, :A, :W, :D)"));
        Query upd(db_, QStringLiteral("UPDATE PASSTBL SET CATEGORY = :C, ITEMNO = :I, ACCESS = :A, WRITE_MODE = :W, "
                                      "DELETE_MODE = :D WHERE RID = :RID"));
        for (const WorkRight& w : workRights()) {
            find.bind("ID", id).bind("M", w.menu);
            find.open();
            common::RightsRow before;
            qint64 rid = 0;
            if (find.eof()) {
                before.inserting = true;
            } else {
                rid = find.integer("RID");
                before.access = find.boolean("ACCESS");
                before.writeMode = find.text("WRITE_MODE");
                before.deleteMode = find.text("DELETE_MODE");
            }
            find.close();
            const QString writeMode = w.writeMode.trimmed().isEmpty() ? QStringLiteral("N") : w.writeMode;
            const QString deleteMode = w.deleteMode.trimmed().isEmpty() ? QStringLiteral("N") : w.deleteMode;
            common::AuditAccessRights(audit, user_.userId, id, kRightsLabel,
                                      {w.description, w.read, writeMode, deleteMode, w.writeFlag, w.deleteFlag}, before);
            Query& q = rid ? upd : ins;
            q.bind("C", w.category).bind("I", w.itemNo).bind("A", w.read).bind("W", writeMode).bind("D", deleteMode);
            if (rid)
                q.bind("RID", rid);
            else
                q.bind("ID", id).bind("M", w.menu);
            q.exec();
        }
        tx.commit();
    } catch (const velto::Error& e) {
        prompt_.error(e.message());
    }
}

bool UserAdmin::deleteUser(const QString& idIn)
{
    const QString id = upperId(idIn);
    if (!prompt_.confirm(QStringLiteral("Delete user account?")))
        return false;
    db::Table t(db_, QStringLiteral("PASS"));
    t.setIndex(QStringLiteral("ID"));
    t.open();
    if (id.isEmpty() || !t.findKey({id}))
        return false;
    EditedRecord before = EditedRecord::capture(db_, t);
    for (common::AuditField& f : before.fields)
        f.newValue = Value();
    {
        db::Transaction tx(db_);
        // Every row kept under the id goes with the user, so that a new user
        // given the same id later starts clean.
        Query::run(db_, QStringLiteral("DELETE FROM PASSTBL WHERE ID = :ID"), {{"ID", id}});
        for (const char* table : {"PQUERY", "PQUERYHD", "CQUERY"})
            if (db_.tableExists(QLatin1String(table)))
                Query::run(db_, QStringLiteral("DELETE FROM %1 WHERE CODE = :ID").arg(QLatin1String(table)), {{"ID", id}});
        if (db_.tableExists(QStringLiteral("EMPSERV")))
            Query::run(db_, QStringLiteral("DELETE FROM EMPSERV WHERE USERID = :ID"), {{"ID", id}});
        common::AppendAuditDet(action_, user_, period_, QStringLiteral("Delete User Password profile : ") + id, QString());
        db::Table audit(db_, QStringLiteral("USERAUDIT"));
        common::AuditChangedFields(db_, user_, QStringLiteral("DELETE"), kProfileLabel, audit, before);
        Query::run(db_, QStringLiteral("DELETE FROM PASS WHERE ID = :ID"), {{"ID", id}});
        tx.commit();
    }
    clearRights();
    return true;
}

std::optional<QString> UserAdmin::changeId(const QString& idIn)
{
    const QString oldId = upperId(idIn);
    if (oldId.isEmpty()
        || Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM PASS WHERE ID = :ID"), {{"ID", oldId}}).asInt() == 0)
        throw InputError(QStringLiteral("Invalid Userid !"));
    const std::optional<QString> typed = prompt_.askText(QStringLiteral("Change Userid"), QStringLiteral("Change Userid"));
    if (!typed)
        return std::nullopt;
    const QString newId = typed->left(8).toUpper();
    std::optional<QString> done;
    try {
        // The new id must be one a new user could be saved under; taking the
        // id of another user would merge the two users' rows.
        if (newId.trimmed().isEmpty())
            throw InputError(QStringLiteral("Invalid blank ID!"));
        if (newId.trimmed().contains(QLatin1Char(' ')) || newId != newId.trimmed())
            throw InputError(QStringLiteral("Invalid blank character found in the USERID!"));
        if (newId.compare(QLatin1String("MASTER"), Qt::CaseInsensitive) == 0
            || (!options_.maintenanceUserId.isEmpty() && newId.compare(options_.maintenanceUserId.trimmed(), Qt::CaseInsensitive) == 0))
            throw InputError(QStringLiteral("Master ID denied !"));
        if (newId != oldId
            && Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM PASS WHERE ID = :ID"), {{"ID", newId}}).asInt() > 0)
            throw InputError(QStringLiteral("Duplicated ID found!"));
        if (db_.tableExists(QStringLiteral("SYSCONT"))
            && Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM SYSCONT WHERE USERID = :ID"), {{"ID", newId}}).asInt() > 0)
            throw InputError(QStringLiteral("Userid already exists in Admin password setup!"));
        db::Transaction tx(db_);
        const std::initializer_list<std::pair<QString, Value>> ids{{"id", newId}, {"old_id", oldId}};
        Query::run(db_, QStringLiteral("update PQUERY set CODE=:id where CODE=:old_id"), ids);
        Query::run(db_, QStringLiteral("update CQUERY set CODE=:id where CODE=:old_id"), ids);
        Query::run(db_, QStringLiteral("update passtbl set id=:id where id=:old_id"), ids);
        Query::run(db_, QStringLiteral("update pass set id=:id where id=:old_id"), ids);
        // The profile header and the visible-employee rows move too, so
        // nothing stays behind for a later user of the old id.
        if (db_.tableExists(QStringLiteral("PQUERYHD")))
            Query::run(db_, QStringLiteral("update PQUERYHD set CODE=:id where CODE=:old_id"), ids);
        if (db_.tableExists(QStringLiteral("EMPSERV")))
            Query::run(db_, QStringLiteral("update EMPSERV set USERID=:id where USERID=:old_id"), ids);
        tx.commit();
        done = newId;
    } catch (const velto::Error& e) {
        prompt_.error(e.message());
    }
    clearRights();
    if (done)
        prompt_.info(QStringLiteral("- Change UserID completed -"));
    return done;
}

void UserAdmin::copyProfile(const QString& sourceIn, const QString& targetIn)
{
    const QString source = upperId(sourceIn);
    const QString target = upperId(targetIn);
    try {
        db::Transaction tx(db_);
        std::optional<EditedRecord> targetProfile = loadUser(target);
        db::Table src(db_, QStringLiteral("PASS"));
        src.setIndex(QStringLiteral("ID"));
        src.open();
        if (!targetProfile || source.isEmpty() || !src.findKey({source}))
            throw InputError(QStringLiteral("Invalid Userid !"));
        const bool audited = options_.variant.auditsProfileCopy;
        if (audited)
            common::AppendAuditDet(action_, user_, period_, QStringLiteral("Copy User Password profile : ") + target, source);

        for (const char* table : {"PQUERY", "CQUERY"}) {
            const QString t = QLatin1String(table);
            Query::run(db_, QStringLiteral("DELETE FROM %1 WHERE CODE = :T").arg(t), {{"T", target}});
            QStringList cols;
            for (const db::ColumnInfo& c : db_.columnInfo(t))
                if (c.name.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0
                    && c.name.compare(QLatin1String("CODE"), Qt::CaseInsensitive) != 0 && db::isSafeIdentifier(c.name))
                    cols << QLatin1Char('[') + c.name + QLatin1Char(']');
            // Rows copied in the order of their ID take new numbers.
            Query::run(db_, QStringLiteral("INSERT INTO %1 (CODE, %2) SELECT :T, %2 FROM %1 WHERE CODE = :S ORDER BY ID")
                                .arg(t, cols.join(", ")),
                       {{"T", target}, {"S", source}});
        }

        static const QStringList kept{"ID", "PASS_NAME", "PASSWORD", "ACCESS_DATE", "EFF_DATE", "RENEW_PERIOD", "EXPIRED_DATE"};
        for (common::AuditField& f : targetProfile->fields)
            if (!kept.contains(f.name.toUpper()))
                f.newValue = src.value(f.name);
        targetProfile->set(QStringLiteral("APPLYPWD"), "F");
        targetProfile->set(QStringLiteral("LOCKED"), false);
        targetProfile->set(QStringLiteral("ACCESSNUM"), 0);
        db::Table audit(db_, QStringLiteral("USERAUDIT"));
        audit.open();
        checkBeforeStore(*targetProfile, false, QString());
        if (audited)
            common::AuditChangedFields(db_, user_, QStringLiteral("MODIFY"), kProfileLabel, audit, *targetProfile);
        writeProfile(*targetProfile, target);

        Query rights(db_, QStringLiteral("SELECT MENU, ACCESS, WRITE_MODE, DELETE_MODE FROM PASSTBL WHERE ID = :S"));
        rights.bind("S", source);
        Query own(db_, QStringLiteral("SELECT RID, ACCESS, WRITE_MODE, DELETE_MODE FROM PASSTBL WHERE ID = :T AND MENU = :M"));
        Query work(db_, QStringLiteral("UPDATE PASSWORK SET [OPTION] = :O, WRITE_MODE = :W, DELETE_MODE = :D "
                                       "WHERE [USER] = :K AND MENU = :M"));
        Query upd(db_, QStringLiteral("UPDATE PASSTBL SET ACCESS = :A, WRITE_MODE = :W, DELETE_MODE = :D WHERE RID = :RID"));
        const QList<WorkRight> workRows = workRights();
        for (rights.open(); !rights.eof(); rights.next()) {
            const QString menu = rights.text("MENU");
            const bool access = rights.boolean("ACCESS");
            const QString w = rights.text("WRITE_MODE"), d = rights.text("DELETE_MODE");
            work.bind("O", access).bind("W", w).bind("D", d).bind("K", workKey_).bind("M", menu);
            work.exec();
            own.bind("T", target).bind("M", menu);
            own.open();
            if (!own.eof()) {
                common::RightsRow before{false, own.boolean("ACCESS"), own.text("WRITE_MODE"), own.text("DELETE_MODE")};
                const qint64 rid = own.integer("RID");
                own.close();
                common::RightsWorkRow after{menu, access, w, d, QStringLiteral("Y"), QStringLiteral("Y")};
                for (const WorkRight& wr : workRows)
                    if (wr.menu == menu)
                        after = {wr.description, access, w, d, wr.writeFlag, wr.deleteFlag};
                if (audited)
                    common::AuditAccessRights(audit, user_.userId, target, kRightsLabel, after, before);
                upd.bind("A", access).bind("W", w).bind("D", d).bind("RID", rid);
                upd.exec();
            } else {
                own.close();
            }
        }
        tx.commit();
        prompt_.info(QStringLiteral("Copy profile completed.!"));
    } catch (const velto::Error& e) {
        prompt_.error(e.message());
    }
}

bool UserAdmin::hasMasterSetup() const
{
    return db_.columnExists(QStringLiteral("PASS"), QStringLiteral("PELQUA_DEACTIVATION_DATE"))
        && db_.tableExists(QStringLiteral("E_SETUP0"));
}

QString UserAdmin::masterAccessId() const
{
    return Query::scalar(db_, QStringLiteral("SELECT [VALUE] FROM E_SETUP0 WHERE PARAM='MASTER_PELQUAID' "
                                             "AND CATEGORY='ACCESS_CONTROL'"))
        .asString();
}

void UserAdmin::setMasterAccessId(const QString& id)
{
    const QString value = id.trimmed().left(8);
    if (Query::run(db_, QStringLiteral("UPDATE E_SETUP0 SET [VALUE] = :V WHERE PARAM='MASTER_PELQUAID' "
                                       "AND CATEGORY='ACCESS_CONTROL'"),
                   {{"V", value}}) == 0)
        Query::run(db_, QStringLiteral("INSERT INTO E_SETUP0 (PARAM, CATEGORY, [VALUE]) "
                                       "VALUES ('MASTER_PELQUAID', 'ACCESS_CONTROL', :V)"),
                   {{"V", value}});
}

std::optional<LoggedOnUserRights> UserAdmin::close(const QString& loggedOnUserId)
{
    Query::run(db_, QStringLiteral("DELETE FROM PASSWORK WHERE [USER] = :K"), {{"K", workKey_}});
    return loggedOnUserRights(loggedOnUserId);
}

std::optional<LoggedOnUserRights> UserAdmin::loggedOnUserRights(const QString& userId) const
{
    LoggedOnUserRights r;
    QString query;
    QString printer;
    try {
        Query q(db_, QStringLiteral("SELECT HIDEWAGE, VIEWDATA, AUDIT, QUERY, PRINTER FROM PASS WHERE ID = :ID"));
        q.bind("ID", userId);
        q.open();
        if (q.eof())
            return std::nullopt;
        r.hideWage = q.text("HIDEWAGE");
        r.viewOnly = q.text("VIEWDATA");
        r.auditFlag = q.text("AUDIT");
        query = q.text("QUERY");
        printer = q.text("PRINTER");
    } catch (const velto::Error&) {
        // The screen closes whatever the read finds.
        return std::nullopt;
    }
    try {
        r.queryProfile = query == QLatin1String("T")
                             ? common::BuildUserQueryFilter(
                                   db_, QStringLiteral("PQUERY"), userId, QStringLiteral("F"),
                                   common::QueryConditionContext{period_.editPeriod, QStringLiteral("dd/MM/yyyy")})
                             : common::SqlFilter();
    } catch (const velto::Error&) {
        // A profile that cannot be built leaves the session's as it is, and
        // its printer too; the flags read above still hold.
        return r;
    }
    bool ok = false;
    const int index = printer.toInt(&ok);
    if (ok)
        r.printer = sessionPrinter(index);
    return r;
}

std::optional<SessionPrinter> UserAdmin::sessionPrinter(int index) const
{
    if (index < 0)
        return std::nullopt;
    if (options_.printers.isEmpty())
        // The list is not known here: the index is kept as stored.
        return SessionPrinter{qint16(index), std::nullopt};
    if (index >= options_.printers.size())
        index = options_.defaultPrinter;
    if (index < 0 || index >= options_.printers.size())
        return std::nullopt;
    return SessionPrinter{qint16(index), options_.printers.at(index)};
}

QStringList UserPickList(db::Database& db)
{
    QStringList items;
    db::Query q(db, QStringLiteral("SELECT ID, PASS_NAME FROM PASS ORDER BY ID"));
    for (q.open(); !q.eof(); q.next())
        items << q.text("ID") + QStringLiteral("  ") + q.text("PASS_NAME");
    return items;
}

} // namespace velto::shell
