#pragma once
// What the command tests of this folder share: a company made by the
// program's own creation, a clerk whose rows refuse every right of the keys
// and an officer whose rows grant them, a session of a user, the refusal a
// call raised and the dialogs a run showed.

#include "program_start.h"

#include "common/session/command_right.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "shell/company/company_creation.h"
#include "shell/company/company_store.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

namespace velto::test {

inline QString q(const char* text) { return QString::fromLatin1(text); }

inline constexpr char kRefused[] = "CLERK";
inline constexpr char kGranted[] = "OFFICER";

class CommandCompanyTest : public DbTest {
protected:
    static constexpr char kCompanyName[] = "RIGHTS PTE LTD";

    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q(kCompanyName), 2026);
    }

    // One PASSTBL row of the user for the key.
    void storeRight(const QString& user, const QString& key, bool access, const char* write, const char* remove)
    {
        db::Query::run(db(),
                       q("INSERT INTO PASSTBL (ID, CATEGORY, ITEMNO, ACCESS, MENU, WRITE_MODE, DELETE_MODE) "
                         "VALUES (:ID, 'PAYROLL', :ITEM, :ACCESS, :MENU, :W, :D)"),
                       {{q("ID"), user}, {q("ITEM"), ++item_}, {q("ACCESS"), access}, {q("MENU"), key},
                        {q("W"), q(write)}, {q("D"), q(remove)}});
    }
    // Every key refused to the clerk and granted to the officer.
    void storeRights(const QStringList& keys)
    {
        for (const QString& key : keys) {
            storeRight(q(kRefused), key, false, "N", "N");
            storeRight(q(kGranted), key, true, "Y", "Y");
        }
    }

    std::unique_ptr<common::Session> sessionOf(const QString& user)
    {
        auto s = std::make_unique<common::Session>();
        s->Db = &db();
        s->UserId = user;
        s->EditCycle = q("E");
        s->QueryCode = q("ALL");
        s->CompanyName = q(kCompanyName);
        s->DatabaseVersion = shell::ProgramDatabaseVersion();
        s->setPeriod(q("202603"));
        return s;
    }

private:
    int item_ = 0;
};

// Runs the call; the text of the AccessDenied it raised, empty when it
// raised none (another refusal is no rights refusal).
inline QString RefusalOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const common::AccessDenied& e) {
        return e.message();
    } catch (const std::exception&) {
    }
    return {};
}

// Closes every modal dialog as it opens; the object names (else the class
// names) of those shown.
inline QStringList CloseDialogsOf(const std::function<void()>& run)
{
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen << (d->objectName().isEmpty() ? QString::fromLatin1(d->metaObject()->className()) : d->objectName());
            d->reject();
        }
    });
    poll.start(10);
    run();
    return seen;
}

} // namespace velto::test
