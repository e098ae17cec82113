/*
 * Checks the form that transfers a user's password profile to another company's database. The
 * target is a separate SQLite file: the form writes through a connection that the test's opener
 * callback returns, and the test reads the result through its own connection to the same file. The
 * callback also records whether it was given a company code or a typed path. Prompt answers are
 * queued before the click, because the transfer asks its questions while the click is being
 * handled.
 */
#include "admin_fixture.h"
#include "support/qt_print.h"
#include "platform/ui/progress.h"
#include "shell/users/forms/TfrmTransferPass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace velto::shell;

namespace {

class FormTransferTest : public test::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        target_ = db::Database::openSqlite(dir_.filePath("T.db"));
        // The target gets its tables from the shared catalogue, so their columns follow the same
        // definitions as the program's own.
        for (const char* t : {"PASS", "PASSTBL", "CQUERY", "PQUERYHD", "PQUERY", "PAYPARA1"})
            target_->createTable(db::Catalogue::instance().get(QLatin1String(t)));
        // Holds the hash of the master password that the test later types into the form. It is put
        // in the target database, not in the source.
        db::Query::run(*target_, "INSERT INTO PAYPARA1 ([YEAR], MASTER) VALUES ('2024', :M)", {{"M", HashPassword("tm")}});
        // The user exists only in the source, so finding the id in the target later proves the
        // transfer.
        db::Query::run(db(), "INSERT INTO PASS (ID, PASS_NAME) VALUES ('TANU', 'Tan')");
    }
    void TearDown() override
    {
        target_.reset();
        AdminDbTest::TearDown();
    }

    // Declared before the database so that it is destroyed after it: the file is closed before its
    // directory is removed.
    QTemporaryDir dir_;
    std::unique_ptr<db::Database> target_;
    ui::CountingProgress progress;
    // Every call of the opener in order, prefixed with code: or path:.
    QStringList opened;
};

TEST_P(FormTransferTest, CompanyOrTypedPath)
{
    // Each call opens a new connection to the same file, whatever it was asked for; the test
    // judges the request by the recorded text.
    TfrmTransferPass form(db(), prompt(), progress, {{"ACME", "Acme Pte Ltd"}, {"BETA", "Beta Ltd"}},
                          [&](const QString& c, bool isPath) {
                              opened << (isPath ? "path:" : "code:") + c;
                              return db::Database::openSqlite(dir_.filePath("T.db"));
                          },
                          "TANU");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Transfer User ID and Password Setting Utility"));
    EXPECT_TRUE(form.findChild<QLineEdit*>("EditUserID")->isReadOnly());
    EXPECT_EQ(form.findChild<QLineEdit*>("EditMasterPwd")->echoMode(), QLineEdit::Password);

    // Pressed with no company chosen, so the form must stop at its message.
    QTest::mouseClick(form.findChild<QPushButton*>("BtnStartTransfer"), Qt::LeftButton);
    EXPECT_EQ(prompt().shown().last().text, QStringLiteral("Please select the valid company !"));

    auto* company = form.findChild<QComboBox*>("ComboTargetCompany");
    // Index 1 is the second company of the list, and the name box has to follow the choice.
    company->setCurrentIndex(1);
    EXPECT_EQ(form.findChild<QLineEdit*>("EditCompanyName")->text(), QStringLiteral("Beta Ltd"));
    QTest::keyClicks(form.findChild<QLineEdit*>("EditMasterPwd"), "tm");
    prompt().answerYes();
    QTest::mouseClick(form.findChild<QPushButton*>("BtnStartTransfer"), Qt::LeftButton);
    EXPECT_EQ(prompt().shown().last().text, QStringLiteral("- COMPLETED -"));
    EXPECT_EQ(opened.last(), QStringLiteral("code:BETA"));
    // Read through the test's own connection, so the row has really reached the file.
    EXPECT_EQ(db::Query::scalar(*target_, "SELECT PASS_NAME FROM PASS WHERE ID = 'TANU'").asString(), QStringLiteral("Tan"));

    // Ticking this empties the company list and turns the box into a field for a typed path.
    form.findChild<QCheckBox*>("ChkConnectionString")->setChecked(true);
    EXPECT_EQ(company->count(), 0);
    company->setEditText("/srv/data/COMPANY/BETA/BETA.db");
    // Even with No as the queued answer the opener has been called with the path, which is all
    // that this part checks.
    prompt().answerNo();
    QTest::mouseClick(form.findChild<QPushButton*>("BtnStartTransfer"), Qt::LeftButton);
    EXPECT_EQ(opened.last(), QStringLiteral("path:/srv/data/COMPANY/BETA/BETA.db"));
}

VELTO_DB_TEST_SUITE(FormTransferTest);

} // namespace
