// The strict program's company creation: a new company gets its
// administrator ADMIN with the password the user types in the company
// window (after the master password), and ADMIN logs on with it.
#include "acceptance.h"

#include "editions/strict/strict_edition.h"
#include "shell/users/forms/TFormNewPassword.h"

#include <QLineEdit>
#include <QPushButton>

namespace velto::acceptance {
namespace {

constexpr const char* AdminPassword = "Admin#Own-26";

class StrictLogonTest : public AcceptanceTest {
protected:
    void SetUp() override
    {
        AcceptanceTest::SetUp();
        useEdition(editions::StrictEdition());
    }
};

TEST_P(StrictLogonTest, CreatedCompanyGetsItsAdministratorWithThePasswordTyped)
{
    // The administrator's own dialog, after the master password's.
    QString caption;
    test::Repeating admin([&] {
        auto* f = test::shownTopLevel<shell::TFormNewPassword>();
        if (!f || !caption.isEmpty() || f->windowTitle() != QLatin1String("Company Administrator Password"))
            return;
        caption = f->windowTitle();
        type(f->findChild<QLineEdit*>(QStringLiteral("EditNewPassword")), QLatin1String(AdminPassword));
        type(f->findChild<QLineEdit*>(QStringLiteral("EditConfirmPassword")), QLatin1String(AdminPassword));
        press(f->findChild<QPushButton*>(QStringLiteral("BtnOK")));
    });
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"));
    ASSERT_EQ(caption, QStringLiteral("Company Administrator Password")) << prompt().texts().join(QLatin1String(" | ")).toStdString();

    // The typed password logs ADMIN on.
    bool in = false;
    const QString period = currentPeriod();
    EXPECT_TRUE(logOn(QStringLiteral("ACME"), QStringLiteral("ADMIN"), QLatin1String(AdminPassword), period,
                      [&](shell::TFormMain& main) { in = main.isVisible(); }))
        << prompt().texts().join(QLatin1String(" | ")).toStdString();
    EXPECT_TRUE(in);
}

VELTO_ACCEPTANCE_SUITE(StrictLogonTest);

} // namespace
} // namespace velto::acceptance
