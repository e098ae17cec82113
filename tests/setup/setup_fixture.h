/*
 * Each test gets fresh tables and a session for CLERK, period 202403, and then drives real widgets
 * through key and mouse events. A modal form blocks its caller, so whenShown has to be called
 * before the code that opens it.
 */
#pragma once
// A company database with the set-up, audit and rights tables and a
// logged-on session, for the set-up forms' tests.

#include "common/session/session.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "platform/db/query.h"
#include "platform/ui/data/record_navigator.h"
#include "setup/tables.h"
#include "shell/company/tables.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace velto::test {

class SetupDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        shell::registerTables();
        createTables({"PAY_BANK", "USERAUDIT", "AUDITDET", "AUDITDTL", "PASSTBL", "EMPLOYEE"});
        session_.Db = &db();
        session_.UserId = QStringLiteral("CLERK");
        session_.setPeriod(QStringLiteral("202403"));
        session_.EditCycle = QStringLiteral("M");
    }
    void TearDown() override
    {
        // The session's data sets go first, while the database they read is still there.
        session_.closeDataSets();
        DbTest::TearDown();
    }
    void denyRight(const QString& menu, const char* column)
    {
        // A column name cannot be bound as a value, so it goes in through arg. The item number
        // rises with each call, so several denials in one test stay distinct rows.
        db::Query::run(db(), QStringLiteral("INSERT INTO PASSTBL (ID, CATEGORY, ITEMNO, MENU, %1) VALUES (:U, 'SETUP', :N, :M, 'N')")
                                 .arg(QLatin1String(column)),
                       {{"U", session_.UserId}, {"N", ++rightNo_}, {"M", menu}});
    }
    qint64 count(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> p = {})
    {
        return db::Query::scalar(db(), sql, p).asInt();
    }
    common::Session session_;
    int rightNo_ = 0;
};

inline void typeText(QLineEdit* e, const QString& text)
{
    ASSERT_TRUE(e != nullptr);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

inline void press(QPushButton* b)
{
    // A failed assertion here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(b != nullptr);
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// Runs the steps once the modal dialog of the given class is up.
template <class Dialog>
void whenShown(std::function<void(Dialog&)> steps)
{
    // The zero-delay timer fires once an event loop runs, which is the dialog's own. The steps
    // must end by closing the dialog, or the opener never returns.
    QTimer::singleShot(0, [steps] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d != nullptr) << "no modal dialog";
        steps(*d);
    });
}

} // namespace velto::test
