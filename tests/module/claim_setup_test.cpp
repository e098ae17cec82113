// The claim set-up: a new scheme row and its allocation rows, the code
// checks of a save, the copy of a scheme, deleting, the rights, and the
// form worked through its widgets (new, save, cancel, close, the filter,
// typed codes, the GST page and a view-only opening).

#include "module/maintenance/claim_scheme_setup.h"
#include "module/maintenance/forms/THClaimSetup.h"
#include "module/maintenance/forms/maintenance_openers.h"
#include "setup_forms_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace velto;
using namespace velto::module;

namespace velto::test {
namespace {

Money m(const char* s) { return Money::parseOrThrow(QString::fromLatin1(s)); }

// The codes set up here are what the saves in these tests are checked against: BEN codes for
// schemes, MED codes for claims and a SUB code for sub claims. PLATINUM and OPTICAL are left out,
// and the refusal and code maintenance tests depend on that.
class ClaimSetupTest : public SetupFormsTest {
protected:
    void SetUp() override
    {
        SetupFormsTest::SetUp();
        code("BEN", "GOLD");
        code("BEN", "SILVER");
        code("MED", "GP");
        code("MED", "DENTAL");
        code("SUB", "XRAY");
    }
    // Each call makes a new service on the same database, so a test can hold several with
    // different rights side by side. The year 2024 is the one under which the adjustments test
    // looks for its stored row.
    ClaimSchemeSetup setup(bool write = true, bool remove = true, const QString& option = QString())
    {
        return ClaimSchemeSetup(db(), QStringLiteral("2024"), option, {write, remove});
    }
    // A stored scheme row (through the service) with its first band's
    // maximum claim.
    ClaimSchemeRow stored(ClaimSchemeSetup& s, const char* scheme, const char* claim, const char* sub = "",
                          const char* maxClaim = "0")
    {
        // The sub claim decides the claim type: an empty text gives a type 0 claim row, "XRAY"
        // gives a type 1 sub-claim row.
        ClaimSchemeRow r = s.beginNew(*sub ? 1 : 0, QString());
        r.schemeCode = QLatin1String(scheme);
        r.claimCode = QLatin1String(claim);
        r.subClaim = QLatin1String(sub);
        // The save puts the new RID into r, so the row returned below can be handed to remove() or
        // looked up by its RID.
        s.save(r);
        // beginNew() has already stored the allocation rows, so there is a first one to take: the
        // band from 0 to 99.
        ClaimAllocation first = s.allocations(r.trnNo).first();
        first.maxClaim = m(maxClaim);
        // A second-tier maximum is put on each row stored this way, so the copy test can tell a
        // tier that was left behind from one that was never there.
        first.maxClaim2 = m("7");
        s.saveAllocation(first);
        return r;
    }
    // Lists the allocation rows that hold something. Of the 20 rows of a number the blank ones are
    // filtered out, so a scheme with one band of 500 gives the single text
    // "MAX_CLAIM=500;FROM=0;TO=99".
    QStringList bands(qint64 trnNo)
    {
        return rowsWithoutRid(db(), QStringLiteral("SELECT MAX_CLAIM, [FROM], [TO] FROM MEDTBL WHERE TRNNO = %1 "
                                                   "AND ([FROM] <> 0 OR [TO] <> 0 OR MAX_CLAIM <> 0) ORDER BY ID")
                                        .arg(trnNo));
    }
};

TEST_P(ClaimSetupTest, NewRowTakesTheNextNumberWithTwentyAllocationRows)
{
    ClaimSchemeSetup s = setup();
    const ClaimSchemeRow first = s.beginNew(0, QStringLiteral("GOLD"));
    EXPECT_EQ(first.trnNo, 1);
    EXPECT_EQ(first.schemeCode, QStringLiteral("GOLD"));
    EXPECT_EQ(first.claimType, QStringLiteral("0"));
    EXPECT_EQ(first.applyPreIllness, QStringLiteral("F"));
    EXPECT_EQ(first.itemType, QStringLiteral("F"));
    // The allocation rows are in the database before the scheme row itself is saved. That is why
    // an abandoned new row has to go through cancelNew().
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEDTBL WHERE TRNNO = 1"), 20);
    const QList<ClaimAllocation> rows = s.allocations(first.trnNo);
    ASSERT_EQ(rows.size(), 20);
    EXPECT_EQ(rows.first().from, 0);
    EXPECT_EQ(rows.first().to, 99);
    // The loop starts at 1 because the first row alone carries a band; the other 19 are blank
    // lines to be filled in.
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_TRUE(rows.at(i).from == 0 && rows.at(i).to == 0 && rows.at(i).maxClaim.isZero()) << i;
    EXPECT_EQ(count("SELECT AUTO2 FROM TRNNO"), 1);

    // Cancelled, the rows go; the number stays used.
    s.cancelNew(first);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEDTBL"), 0);
    // The cancelled row had number 1, and the next one gets 2 although MEDTBL is empty again.
    // Tests that expect a certain number have to count cancelled rows too.
    EXPECT_EQ(s.beginNew(1, QString()).trnNo, 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEDTBL WHERE TRNNO = 2"), 20);
}

TEST_P(ClaimSetupTest, RunningNumberPassesOverNumbersRowsAlreadyCarry)
{
    // Rows made before the running number was kept: a new row must not
    // take their allocation rows as its own.
    run("INSERT INTO TRNNO (AUTO2) VALUES (0)");
    // Number 1 is held by a scheme row and number 2 by an allocation row without a scheme.
    // Counting up from 0, the new row has to pass both and take 3, so both tables have to be
    // looked at.
    run("INSERT INTO MEDSCH (SCHEME_CODE, CLAIM_CODE, SUBCLAIM, CLAIMTYPE, TRNNO) VALUES ('GOLD', 'GP', '', '0', 1)");
    run("INSERT INTO MEDTBL (TRNNO, MAX_CLAIM, [FROM], [TO]) VALUES (2, 300, 0, 99)");
    ClaimSchemeSetup s = setup();
    const ClaimSchemeRow r = s.beginNew(0, QString());
    EXPECT_EQ(r.trnNo, 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEDTBL WHERE TRNNO = 2"), 1);
    // The counter is moved to the number really given, 3, and not just one up from 0.
    EXPECT_EQ(count("SELECT AUTO2 FROM TRNNO"), 3);
}

TEST_P(ClaimSetupTest, SaveChecksTheCodesOfTheNewRow)
{
    // One case for each way a code can be refused, then two that are accepted. GP and XRAY do
    // exist as codes, but in another category than the one asked for, so the cases show that a
    // code is looked up within its category. An empty refusal means that the save has to succeed.
    struct Case {
        const char* name;
        int type;
        const char *scheme, *claim, *sub;
        const char* refusal;
    } cases[] = {
        {"scheme that is no benefit code", 0, "GP", "GP", "", "Invalid Scheme Code !"},
        {"claim code that is no claim code", 0, "GOLD", "XRAY", "", "Invalid Claim Code !"},
        {"sub claim without its code", 1, "GOLD", "GP", "", "Invalid Sub Claim Code !"},
        {"sub claim with a claim code for it", 1, "GOLD", "GP", "DENTAL", "Invalid Sub Claim Code !"},
        {"claim row needs no sub claim", 0, "GOLD", "GP", "", ""},
        {"sub claim of its category, typed in small letters", 1, "gold", "gp", "xray", ""},
    };
    ClaimSchemeSetup s = setup();
    for (const Case& c : cases) {
        // Each case starts a new row of its own, with its own number and 20 allocation rows, so a
        // refused case can't affect the next.
        ClaimSchemeRow r = s.beginNew(c.type, QString());
        r.schemeCode = QLatin1String(c.scheme);
        r.claimCode = QLatin1String(c.claim);
        r.subClaim = QLatin1String(c.sub);
        QString refusal;
        try {
            s.save(r);
        } catch (const InputError& e) {
            refusal = e.message();
        }
        EXPECT_EQ(refusal, QLatin1String(c.refusal)) << c.name;
        // The RID stays 0 until the row is stored. A refused save must leave it at 0, so that the
        // row still counts as new.
        EXPECT_EQ(r.rid != 0, !*c.refusal) << c.name;
        // Only refused rows are cancelled. An accepted row needs its allocation rows from here on.
        if (*c.refusal)
            s.cancelNew(r);
    }
    // The codes are kept as the code table spells them.
    EXPECT_EQ(rowsWithoutRid(db(), QStringLiteral("SELECT CLAIMTYPE, SCHEME_CODE, CLAIM_CODE, SUBCLAIM FROM MEDSCH "
                                                  "ORDER BY CLAIMTYPE")),
              (QStringList{QStringLiteral("CLAIMTYPE=0;SCHEME_CODE=GOLD;CLAIM_CODE=GP;SUBCLAIM="),
                           QStringLiteral("CLAIMTYPE=1;SCHEME_CODE=GOLD;CLAIM_CODE=GP;SUBCLAIM=XRAY")}));
    // A stored row keeps its keys; its other fields change.
    ClaimSchemeRow again = s.rows(QStringLiteral("0"), QString()).first();
    // An empty scheme lists the rows of any scheme, and type "0" leaves out the sub-claim row, so
    // the first row is the GOLD and GP one saved above.
    again.outEe = 15;
    again.limitPte = m("85.50");
    // SILVER is a valid benefit code, so the save has no reason to refuse it. The change is
    // dropped without a message, while OUT_EE and LIMIT_PTE of the same save are stored.
    again.schemeCode = QStringLiteral("SILVER");
    s.save(again);
    EXPECT_EQ(rowsWithoutRid(db(), QStringLiteral("SELECT SCHEME_CODE, OUT_EE, LIMIT_PTE FROM MEDSCH WHERE CLAIMTYPE = '0'")),
              QStringList{QStringLiteral("SCHEME_CODE=GOLD;OUT_EE=15;LIMIT_PTE=85.5")});
}

// The maxima 500, 200, 50 and 999 all differ, so a copied allocation row shows which source row it
// came from.
TEST_P(ClaimSetupTest, CopyAddsOnlyTheMissingRows)
{
    ClaimSchemeSetup s = setup(true, true, QStringLiteral("RUDA"));
    const ClaimSchemeRow gp = stored(s, "GOLD", "GP", "", "500");
    stored(s, "GOLD", "DENTAL", "", "200");
    const ClaimSchemeRow xray = stored(s, "GOLD", "GP", "XRAY", "50");
    // SILVER already has its GP row, with its own maximum.
    const ClaimSchemeRow silverGp = stored(s, "SILVER", "GP", "", "999");

    // GOLD has three rows and SILVER already has one of them, GP, so two are added: DENTAL and the
    // XRAY sub claim. The target is typed in small letters and still found.
    EXPECT_EQ(s.copyScheme(QStringLiteral("GOLD"), QStringLiteral("silver")), 2);
    const QList<ClaimSchemeRow> silver = s.rows(QString(), QStringLiteral("SILVER"));
    ASSERT_EQ(silver.size(), 3);
    for (const ClaimSchemeRow& r : silver) {
        if (r.claimType == QLatin1String("1")) {
            // A sub-claim row shares the source's allocation rows.
            EXPECT_EQ(r.trnNo, xray.trnNo);
        } else if (r.claimCode == QLatin1String("GP")) {
            // The row that was already there keeps both its number and its maximum of 999; GOLD's
            // 500 must not reach it.
            EXPECT_EQ(r.trnNo, silverGp.trnNo);
            EXPECT_EQ(bands(r.trnNo), QStringList{QStringLiteral("MAX_CLAIM=999;FROM=0;TO=99")});
        } else {
            // A claim row gets allocation rows of its own: the maximum and
            // service years, not the second tier.
            EXPECT_NE(r.trnNo, gp.trnNo);
            EXPECT_EQ(bands(r.trnNo), QStringList{QStringLiteral("MAX_CLAIM=200;FROM=0;TO=99")});
            // The source row has a second-tier maximum of 7 from stored(), so finding none here
            // shows that the copy leaves that column out.
            EXPECT_EQ(count("SELECT COUNT(*) FROM MEDTBL WHERE TRNNO = :N AND MAX_CLAIM2 <> 0", {{"N", r.trnNo}}), 0);
            // The copy has the full 20 rows, blank ones included, like a row made by beginNew().
            EXPECT_EQ(count("SELECT COUNT(*) FROM MEDTBL WHERE TRNNO = :N", {{"N", r.trnNo}}), 20);
        }
    }
    // Copying again finds nothing missing.
    EXPECT_EQ(s.copyScheme(QStringLiteral("GOLD"), QStringLiteral("SILVER")), 0);

    const int before = count("SELECT COUNT(*) FROM MEDSCH");
    // PLATINUM is in no category, and GP is a claim code but no benefit code. Both get the same
    // refusal, which ends with the code as it was typed.
    for (const char* bad : {"PLATINUM", "GP"}) {
        QString refusal;
        try {
            s.copyScheme(QStringLiteral("GOLD"), QLatin1String(bad));
        } catch (const InputError& e) {
            refusal = e.message();
        }
        EXPECT_EQ(refusal, QStringLiteral("Unable to locate Benefit code : ") + QLatin1String(bad));
    }
    // A refused copy leaves no rows behind: the number of scheme rows is the same as before the
    // two attempts.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEDSCH"), before);
}

TEST_P(ClaimSetupTest, DeleteTakesTheRowsAllocationsButNotSharedOnes)
{
    ClaimSchemeSetup s = setup();
    const ClaimSchemeRow gp = stored(s, "GOLD", "GP", "", "500");
    stored(s, "GOLD", "GP", "XRAY", "50");
    // SILVER is empty, so both rows are copied: GP with allocation rows of its own and XRAY with
    // the number of GOLD's XRAY row. The steps below need that shared number.
    s.copyScheme(QStringLiteral("GOLD"), QStringLiteral("SILVER"));
    const ClaimSchemeRow silverXray = s.rows(QStringLiteral("1"), QStringLiteral("SILVER")).first();

    s.remove(gp);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEDSCH WHERE RID = :R", {{"R", gp.rid}}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEDTBL WHERE TRNNO = :N", {{"N", gp.trnNo}}), 0);
    // The copied sub-claim row shares GOLD's allocation rows: they stay
    // while GOLD's row holds them, and go with the last row.
    s.remove(silverXray);
    EXPECT_EQ(bands(silverXray.trnNo), QStringList{QStringLiteral("MAX_CLAIM=50;FROM=0;TO=99")});
    // This was the last scheme row with the shared number, so its allocation rows now have to go
    // as well; otherwise they would stay in MEDTBL with no scheme row pointing to them.
    s.remove(s.rows(QStringLiteral("1"), QStringLiteral("GOLD")).first());
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEDTBL WHERE TRNNO = :N", {{"N", silverXray.trnNo}}), 0);
}

TEST_P(ClaimSetupTest, WithoutTheWriteRightNothingIsWritten)
{
    ClaimSchemeSetup writer = setup(true, true, QStringLiteral("RUDA"));
    const ClaimSchemeRow gp = stored(writer, "GOLD", "GP", "", "500");
    // The column is added before the first snapshot. Both snapshots read SELECT *, so adding it in
    // between would make them differ without any write.
    db().addColumn(QStringLiteral("TRNNO"), db::ColumnDef("GST", 'Z'));
    // The snapshot covers the tables that already hold rows or settings. EMPCLAIM and GSTCODE are
    // empty at this point, so a count of 0 at the end is enough for them.
    const QStringList before = rowsWithoutRid(db(), QStringLiteral("SELECT * FROM MEDTBL ORDER BY ID"))
                               + rowsWithoutRid(db(), QStringLiteral("SELECT * FROM MEDSCH"))
                               + rowsWithoutRid(db(), QStringLiteral("SELECT * FROM TRNNO"))
                               + rowsWithoutRid(db(), QStringLiteral("SELECT * FROM PAYPARA1"));

    // The delete right is given here on purpose of the check below: remove() has to be refused all
    // the same, because deleting needs the write right too.
    ClaimSchemeSetup s = setup(false, true, QStringLiteral("RUDA"));
    // Reading is still allowed without the write right. The allocation row is fetched through the
    // restricted service itself.
    ClaimAllocation band = s.allocations(gp.trnNo).first();
    band.maxClaim = m("1");
    ClaimAdjustment adj{0, QStringLiteral("E1"), QStringLiteral("GP"), m("10"), Money()};
    GstCodeRow gst{0, QStringLiteral("SR"), 9, QDate(2024, 1, 1), QDate(), QStringLiteral("Standard")};
    // save() changes the row it is given, by setting its RID, so it gets a copy and gp stays as it
    // was stored.
    ClaimSchemeRow row = gp;
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"new row", [&] { s.beginNew(0, QString()); }},
        {"save", [&] { s.save(row); }},
        {"delete", [&] { s.remove(gp); }},
        {"allocation", [&] { s.saveAllocation(band); }},
        {"adjustment", [&] { s.saveAdjustment(adj); }},
        {"GST code", [&] { s.saveGstCode(gst); }},
        {"GST rate", [&] { s.setGstRate(9); }},
        {"prorate", [&] { s.setProrateMedical(QStringLiteral("T")); }},
        {"overwrite", [&] { s.setOverwriteExceeded(QStringLiteral("T")); }},
        {"copy", [&] { s.copyScheme(QStringLiteral("GOLD"), QStringLiteral("SILVER")); }},
    };
    for (const auto& [name, write] : writes) {
        // The text starts out empty, so a write that goes through without an exception fails the
        // comparison below, under its name in the list.
        QString refusal;
        try {
            write();
        } catch (const InputError& e) {
            refusal = e.message();
        }
        EXPECT_EQ(refusal, QStringLiteral("Sorry, Access Denied!")) << name;
    }
    // prepareYear() is not in the list because it doesn't refuse: without the write right it
    // returns quietly and changes nothing. Only the second snapshot can show that, through
    // PAYPARA1.
    s.prepareYear();
    const QStringList after = rowsWithoutRid(db(), QStringLiteral("SELECT * FROM MEDTBL ORDER BY ID"))
                              + rowsWithoutRid(db(), QStringLiteral("SELECT * FROM MEDSCH"))
                              + rowsWithoutRid(db(), QStringLiteral("SELECT * FROM TRNNO"))
                              + rowsWithoutRid(db(), QStringLiteral("SELECT * FROM PAYPARA1"));
    EXPECT_EQ(after, before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPCLAIM") + count("SELECT COUNT(*) FROM GSTCODE"), 0);

    // Without the delete right, the write right does not delete either.
    ClaimSchemeSetup noDelete = setup(true, false);
    // The count of 1 on the next line is gp, which is still stored after the refused delete.
    EXPECT_THROW(noDelete.remove(gp), InputError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEDSCH"), 1);
    // With the write right, an empty overwrite switch of the year becomes "F".
    writer.prepareYear();
    EXPECT_EQ(scalar("SELECT CODE8 FROM PAYPARA1").asString(), QStringLiteral("F"));
}

// ---- the form ----

class ClaimSetupFormTest : public ClaimSetupTest {
protected:
    // Opens the form through its real opener and runs the given work on it while it is shown. An
    // ASSERT that fails inside the work leaves just that function, so the checks after open()
    // still run.
    template <class Work>
    void open(Work work, const QString& option = QString())
    {
        bool shown = false;
        OpenClaimSchemeSetup(context(QStringLiteral("CLAIMSETUP"), option), [&](QDialog& d) {
            shown = true;
            auto& form = dynamic_cast<THClaimSetup&>(d);
            EXPECT_EQ(form.objectName(), QStringLiteral("THClaimSetup"));
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Claim Setup"));
            form.show();
            work(form);
        });
        // Without this check an opener that never showed the form would skip the whole work, and
        // with it the expectations inside, and the test could pass.
        EXPECT_TRUE(shown);
    }
    // Types a code into a code box and leaves it.
    void type(THClaimSetup& form, const char* box, const char* text)
    {
        auto* b = child<QComboBox>(form, box);
        b->setEditText(QLatin1String(text));
        // Setting the text in code doesn't make Qt emit editingFinished, which normally comes from
        // Enter or from leaving the field. It is emitted by hand, as the form looks up the typed
        // code on that signal.
        emit b->lineEdit()->editingFinished();
    }
    // The cell must already have an item, since item() gives null for a cell without one. The
    // tests therefore check the row count before they edit.
    void editCell(QTableWidget* grid, int row, int column, const QString& text)
    {
        grid->setCurrentCell(row, column);
        grid->item(row, column)->setText(text);
    }
};

TEST_P(ClaimSetupFormTest, NewClaimRowThroughTheWidgetsIsSavedWithItsAllocations)
{
    open([&](THClaimSetup& form) {
        form.btnNew->click();
        ASSERT_EQ(form.mode(), THClaimSetup::Mode::Insert);
        EXPECT_TRUE(form.cbScheme->isEnabled());
        EXPECT_FALSE(form.btnNew->isEnabled());
        // The new row's 20 allocation rows are on their page at once.
        ASSERT_EQ(form.gridAllocation->rowCount(), 20);
        EXPECT_EQ(form.gridAllocation->item(0, 1)->text(), QStringLiteral("0"));
        EXPECT_EQ(form.gridAllocation->item(0, 2)->text(), QStringLiteral("99"));
        // The rows shown are already stored, although nothing has been saved yet.
        EXPECT_EQ(count("SELECT COUNT(*) FROM MEDTBL"), 20);
        // Typed in small letters; the grid and the stored row below both have to show GOLD.
        type(form, "cbScheme", "gold");
        type(form, "cbClaimCode", "GP");
        form.spOutEe->setValue(20);
        form.spInDep->setValue(35);
        form.edLimitPte->setText(QStringLiteral("120.50"));
        form.chkPreIllness->setChecked(true);
        form.PageControl1->setCurrentWidget(form.TabAllocation);
        editCell(form.gridAllocation, 0, 0, QStringLiteral("500"));
        form.btnSave->click();
        EXPECT_EQ(form.mode(), THClaimSetup::Mode::Browse) << prompt_.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(form.gridClaims->rowCount(), 1);
        EXPECT_EQ(form.gridClaims->item(0, 0)->text(), QStringLiteral("GOLD"));
        EXPECT_EQ(form.gridClaims->item(0, 3)->text(), QStringLiteral("120.50"));
        EXPECT_FALSE(form.cbScheme->isEnabled());
    });
    // The two percentages are put in different fields, 20 in OUT_EE and 35 in IN_DEP, so fields
    // that were mixed up would show. ITEMTYPE was not touched and keeps the F of a new row.
    EXPECT_EQ(rowsWithoutRid(db(), QStringLiteral("SELECT SCHEME_CODE, CLAIM_CODE, CLAIMTYPE, OUT_EE, IN_DEP, LIMIT_PTE, "
                                                  "APPLY_PREILLNESS, ITEMTYPE, TRNNO FROM MEDSCH")),
              QStringList{QStringLiteral("SCHEME_CODE=GOLD;CLAIM_CODE=GP;CLAIMTYPE=0;OUT_EE=20;IN_DEP=35;LIMIT_PTE=120.5;"
                                         "APPLY_PREILLNESS=T;ITEMTYPE=F;TRNNO=1")});
    EXPECT_EQ(bands(1), QStringList{QStringLiteral("MAX_CLAIM=500;FROM=0;TO=99")});
}

TEST_P(ClaimSetupFormTest, RefusedSaveStaysInEditAndCancelDropsTheAllocations)
{
    open([&](THClaimSetup& form) {
        form.btnNew->click();
        // The scheme box is left empty, which is what the save refuses. The claim code is valid,
        // so the message can only be about the scheme.
        type(form, "cbClaimCode", "GP");
        form.btnSave->click();
        EXPECT_EQ(prompt_.last(), QStringLiteral("Invalid Scheme Code !"));
        EXPECT_EQ(form.mode(), THClaimSetup::Mode::Insert);
        form.btnCancel->click();
        EXPECT_EQ(form.mode(), THClaimSetup::Mode::Browse);
        EXPECT_EQ(form.gridAllocation->rowCount(), 0);
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEDTBL") + count("SELECT COUNT(*) FROM MEDSCH"), 0);
    // The number given to the cancelled row stays used, as it does when the service is called
    // directly.
    EXPECT_EQ(count("SELECT AUTO2 FROM TRNNO"), 1);
}

TEST_P(ClaimSetupFormTest, ClosingWhileAddingAsksFirst)
{
    // No: the new row and its allocation rows go.
    open([&](THClaimSetup& form) {
        form.btnNew->click();
        type(form, "cbScheme", "GOLD");
        type(form, "cbClaimCode", "GP");
        // The answer has to be queued before the click, because the question is asked while the
        // click is being handled.
        prompt_.answerNo(QStringLiteral("Save Record? "));
        form.btnClose->click();
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEDTBL") + count("SELECT COUNT(*) FROM MEDSCH"), 0);
    // Yes: it is saved.
    open([&](THClaimSetup& form) {
        form.btnNew->click();
        type(form, "cbScheme", "GOLD");
        type(form, "cbClaimCode", "GP");
        prompt_.answerYes(QStringLiteral("Save Record? "));
        form.btnClose->click();
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEDSCH"), 1);
    // Twenty and not forty: these rows belong to the second opening, and the first left none
    // behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEDTBL"), 20);
    // Both queued answers have been used up, so the question was really asked each time. The row
    // counts alone would not show a form that saved or dropped the row without asking.
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
}

TEST_P(ClaimSetupFormTest, TypedCodeNotInTheListOpensItsCodeMaintenance)
{
    open([&](THClaimSetup& form) {
        form.setCodeFormShow(codeForm(false));
        form.btnNew->click();
        type(form, "cbScheme", "PLATINUM");
        // The code maintenance was closed without adding the code, so the box is emptied and no
        // unknown scheme is left in it.
        EXPECT_EQ(form.cbScheme->currentText(), QString());
        form.setCodeFormShow(codeForm(true));
        type(form, "cbScheme", "PLATINUM");
        EXPECT_EQ(form.cbScheme->currentText(), QStringLiteral("PLATINUM"));
        // The new scheme has to reach the filter's list as well as the box it was typed in.
        EXPECT_GE(form.cbFilter->findText(QStringLiteral("PLATINUM")), 0);
        type(form, "cbClaimCode", "OPTICAL");
        form.btnSave->click();
        EXPECT_EQ(form.mode(), THClaimSetup::Mode::Browse);
    });
    // Three showings: PLATINUM not added, PLATINUM added, then OPTICAL. The third, at index 2, is
    // therefore the one for a claim code.
    ASSERT_EQ(codeFormsShown_.size(), 3);
    EXPECT_TRUE(codeFormsShown_.at(0).startsWith(QStringLiteral("BEN|Benefit Table"))) << codeFormsShown_.at(0).toStdString();
    EXPECT_TRUE(codeFormsShown_.at(2).startsWith(QStringLiteral("MED|Claim Table"))) << codeFormsShown_.at(2).toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEDSCH WHERE SCHEME_CODE = 'PLATINUM' AND CLAIM_CODE = 'OPTICAL'"), 1);
}

TEST_P(ClaimSetupFormTest, ClaimTypeAndSchemeFilterChooseTheRows)
{
    ClaimSchemeSetup s = setup();
    stored(s, "GOLD", "GP");
    stored(s, "SILVER", "GP");
    stored(s, "GOLD", "GP", "XRAY");
    open([&](THClaimSetup& form) {
        // The form starts on claim rows with no filter: the GP rows of GOLD and SILVER, but not
        // the XRAY sub claim.
        EXPECT_EQ(form.gridClaims->rowCount(), 2);
        EXPECT_FALSE(form.cbSubClaim->isVisible());
        EXPECT_FALSE(form.edSubLimit->isVisible());
        form.rbSubClaim->setChecked(true);
        EXPECT_EQ(form.gridClaims->rowCount(), 1);
        EXPECT_TRUE(form.cbSubClaim->isVisible());
        EXPECT_TRUE(form.edSubLimit->isVisible());
        form.rbClaim->setChecked(true);
        type(form, "cbFilter", "GOLD");
        ASSERT_EQ(form.gridClaims->rowCount(), 1);
        EXPECT_EQ(form.gridClaims->item(0, 0)->text(), QStringLiteral("GOLD"));
        // A new row takes the filter's scheme.
        form.btnNew->click();
        EXPECT_EQ(form.cbScheme->currentText(), QStringLiteral("GOLD"));
        form.btnCancel->click();
        // Cleared, the filter lists the rows of both claim types.
        type(form, "cbFilter", "");
        // All three stored rows are listed although the claim button is still checked, so an
        // emptied filter is not the same as the state at opening, which listed two.
        EXPECT_EQ(form.gridClaims->rowCount(), 3);
    });
}

TEST_P(ClaimSetupFormTest, RightsDecideWhatTheFormOffers)
{
    // The last two fields are the outcome expected from the rights before them. A view-only
    // opening takes away writing even where the right says Y, while the Delete button follows the
    // delete right alone.
    struct Case {
        const char* name;
        const char *write, *remove;
        bool viewOnly;
        bool canWrite, canDelete;
    } cases[] = {
        {"all rights", "Y", "Y", false, true, true},
        {"no write right", "N", "Y", false, false, true},
        {"view only", "Y", "Y", true, false, true},
        {"no delete right", "Y", "N", false, true, false},
    };
    ClaimSchemeSetup s = setup();
    stored(s, "GOLD", "GP");
    for (const Case& c : cases) {
        // The rights of the previous case are removed first, so that only the row added next
        // decides.
        run("DELETE FROM PASSTBL");
        right("MedicalClaimTable2", c.write, c.remove);
        viewOnly_ = c.viewOnly;
        open([&](THClaimSetup& form) {
            EXPECT_EQ(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.TabCopy)), c.canWrite) << c.name;
            EXPECT_EQ(form.btnNew->isEnabled(), c.canWrite) << c.name;
            EXPECT_EQ(form.btnEdit->isEnabled(), c.canWrite) << c.name;
            EXPECT_EQ(form.btnDelete->isVisible(), c.canDelete) << c.name;
            EXPECT_EQ(form.cbProrate->isEnabled(), c.canWrite) << c.name;
            EXPECT_EQ(form.gridAllocation->editTriggers() == QAbstractItemView::NoEditTriggers, !c.canWrite) << c.name;
            // Nothing the user does through the widgets writes without the
            // right.
            form.btnEdit->click();
            EXPECT_EQ(form.mode(), c.canWrite ? THClaimSetup::Mode::Edit : THClaimSetup::Mode::Browse) << c.name;
            form.btnCancel->click();
            form.btnNew->click();
            // The stored row has 20 allocation rows. With the right, New adds 20 more, which makes
            // 40; without it the count stays at 20. The cancel that follows brings it back to 20
            // in either case.
            EXPECT_EQ(count("SELECT COUNT(*) FROM MEDTBL"), c.canWrite ? 40 : 20) << c.name;
            form.btnCancel->click();
            form.PageControl1->setCurrentWidget(form.TabAllocation);
            // Setting the item's text in code gets past the grid's edit triggers and reaches the
            // form's own handling of a changed cell. Without the right, that handling has to put
            // the stored 0.00 back.
            form.gridAllocation->item(0, 0)->setText(QStringLiteral("1"));
            if (!c.canWrite) {
                EXPECT_EQ(form.gridAllocation->item(0, 0)->text(), QStringLiteral("0.00")) << c.name;
            }
        });
        EXPECT_EQ(count("SELECT COUNT(*) FROM MEDTBL"), 20) << c.name;
        // No Save is clicked in this test, so the 1 shows that an allocation cell is stored
        // without it.
        EXPECT_EQ(bands(1), QStringList{c.canWrite ? QStringLiteral("MAX_CLAIM=1;FROM=0;TO=99")
                                                   : QStringLiteral("MAX_CLAIM=0;FROM=0;TO=99")})
            << c.name;
        // The maximum goes back to 0 because the next case expects to start from 0.00.
        run("UPDATE MEDTBL SET MAX_CLAIM = 0");
    }
}

TEST_P(ClaimSetupFormTest, GstCodesAndRateNeedTheWriteRight)
{
    db().addColumn(QStringLiteral("TRNNO"), db::ColumnDef("GST", 'Z'));
    run("INSERT INTO TRNNO (AUTO2, GST) VALUES (0, 7)");
    // The pass without the right has to come first. The pass with it changes the rate to 9 and
    // adds a GST code, while the first expects a rate of 7 and an empty table.
    for (const bool write : {false, true}) {
        run("DELETE FROM PASSTBL");
        right("MedicalClaimTable2", write ? "Y" : "N");
        open(
            [&](THClaimSetup& form) {
                EXPECT_TRUE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.TabGst)));
                EXPECT_EQ(form.edGstRate->text(), QStringLiteral("7.00"));
                EXPECT_EQ(form.edGstRate->isReadOnly(), !write);
                EXPECT_EQ(form.gridGst->editTriggers() == QAbstractItemView::NoEditTriggers, !write);
                form.PageControl1->setCurrentWidget(form.TabGst);
                form.gridGst->setFocus();
                QTest::keyClick(form.gridGst, Qt::Key_Insert);
                if (write) {
                    ASSERT_EQ(form.gridGst->rowCount(), 1);
                    // Typed in small letters and stored as SR. The three cells are the code, the
                    // percentage and the effective date.
                    form.gridGst->item(0, 0)->setText(QStringLiteral("sr"));
                    form.gridGst->item(0, 1)->setText(QStringLiteral("9"));
                    form.gridGst->item(0, 2)->setText(QStringLiteral("01/01/2024"));
                } else {
                    EXPECT_EQ(form.gridGst->rowCount(), 0);
                    EXPECT_EQ(prompt_.last(), QStringLiteral("Sorry, Access Denied!"));
                }
                form.edGstRate->setText(QStringLiteral("9"));
                // setText() clears the modified mark of a QLineEdit, so it is set afterwards to
                // make the field look typed in. The signal is then emitted by hand, as no real
                // focus change takes place.
                form.edGstRate->setModified(true);
                emit form.edGstRate->editingFinished();
            },
            QStringLiteral("RUDA"));
        // The same steps are done in both passes, so the 7 that remains in the first shows that
        // the new rate was not written, whatever the field displays.
        EXPECT_EQ(scalar("SELECT GST FROM TRNNO").asDouble(), write ? 9.0 : 7.0);
        EXPECT_EQ(rowsWithoutRid(db(), QStringLiteral("SELECT GSTCODE, [PERCENT], EFFECTIVE_DATE FROM GSTCODE")),
                  write ? QStringList{QStringLiteral("GSTCODE=SR;PERCENT=9;EFFECTIVE_DATE=2024-01-01")} : QStringList());
    }
}

TEST_P(ClaimSetupFormTest, AdjustmentsOfTheYearAndTheCopyPage)
{
    employee("E1", "Ann", QDate(2015, 1, 1));
    // A row of 2023, which the form opened for 2024 must not list. The empty grid below depends on
    // it being left out.
    run("INSERT INTO EMPCLAIM (EMPCODE, [YEAR], MEDICAL_CODE, ENTITLE) VALUES ('E9', '2023', 'GP', 50)");
    ClaimSchemeSetup s = setup();
    stored(s, "GOLD", "GP", "", "300");
    open([&](THClaimSetup& form) {
        form.PageControl1->setCurrentWidget(form.TabAdjustment);
        // The entry buttons rest while the adjustments are shown.
        EXPECT_FALSE(form.btnNew->isEnabled());
        EXPECT_FALSE(form.navClaims->isVisible());
        EXPECT_EQ(form.gridAdjustment->rowCount(), 0);
        form.gridAdjustment->setFocus();
        QTest::keyClick(form.gridAdjustment, Qt::Key_Insert);
        ASSERT_EQ(form.gridAdjustment->rowCount(), 1);
        form.gridAdjustment->item(0, 0)->setText(QStringLiteral("E1"));
        form.gridAdjustment->item(0, 1)->setText(QStringLiteral("GP"));
        form.gridAdjustment->item(0, 2)->setText(QStringLiteral("650"));
        form.PageControl1->setCurrentWidget(form.TabSetup);
        EXPECT_TRUE(form.btnNew->isEnabled());

        form.PageControl1->setCurrentWidget(form.TabCopy);
        type(form, "cbCopyFrom", "GOLD");
        type(form, "cbCopyTo", "SILVER");
        form.btnCopy->click();
        EXPECT_EQ(prompt_.last(), QStringLiteral("- Copy Claim Setup Completed -"));
    });
    // The year is not typed in any cell; the new row gets 2024 by itself. It is stored with no
    // click on Save.
    EXPECT_EQ(rowsWithoutRid(db(), QStringLiteral("SELECT EMPCODE, MEDICAL_CODE, ENTITLE FROM EMPCLAIM WHERE [YEAR] = '2024'")),
              QStringList{QStringLiteral("EMPCODE=E1;MEDICAL_CODE=GP;ENTITLE=650")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEDSCH WHERE SCHEME_CODE = 'SILVER'"), 1);
}

TEST_P(ClaimSetupFormTest, ContractLimitFieldsOnlyWithTheirOption)
{
    for (const bool trelvo : {false, true}) {
        // Each pass compares all of MEDSCH with one expected row, so the row of the pass before
        // has to go.
        run("DELETE FROM MEDTBL");
        run("DELETE FROM MEDSCH");
        open(
            [&](THClaimSetup& form) {
                EXPECT_EQ(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.TabOther)), trelvo);
                form.btnNew->click();
                type(form, "cbScheme", "GOLD");
                type(form, "cbClaimCode", "GP");
                // These fields are set in both passes, also when their page is hidden. The pass
                // without the option thus shows that their values are not stored, and not merely
                // that they were left empty.
                form.chkToBill->setChecked(true);
                // The entry is picked by the code kept with it, MTH, which is also what CLAIM_TYPE
                // stores, so the test doesn't depend on the wording in the list.
                form.cbLimitType->setCurrentIndex(form.cbLimitType->findData(QStringLiteral("MTH")));
                form.edAnnualLimit->setText(QStringLiteral("1000.50"));
                form.cbSubLimitType->setCurrentIndex(form.cbSubLimitType->findData(QStringLiteral("KM")));
                form.btnSave->click();
                EXPECT_EQ(form.mode(), THClaimSetup::Mode::Browse);
            },
            trelvo ? QStringLiteral("TRELVO") : QString());
        // Unticked boxes store "False".
        EXPECT_EQ(rowsWithoutRid(db(), QStringLiteral("SELECT PROBATION_IND, TO_BILL, TO_PAY, CLAIM_TYPE, CLAIM_TYPE2, "
                                                      "ANNUAL_LIMIT FROM MEDSCH")),
                  QStringList{trelvo ? QStringLiteral("PROBATION_IND=False;TO_BILL=T;TO_PAY=False;CLAIM_TYPE=MTH;"
                                                      "CLAIM_TYPE2=KM;ANNUAL_LIMIT=1000.5")
                                     : QStringLiteral("PROBATION_IND=;TO_BILL=;TO_PAY=;CLAIM_TYPE=;CLAIM_TYPE2=;"
                                                      "ANNUAL_LIMIT=0")})
            << trelvo;
    }
}

VELTO_DB_TEST_SUITE(ClaimSetupTest);
// The form tests need a line of their own: a TEST_P suite runs only when it is instantiated
// itself, and its base fixture's line doesn't cover it.
VELTO_DB_TEST_SUITE(ClaimSetupFormTest);

} // namespace
} // namespace velto::test
