// The journal exports that guard what they carry: the payroll-element file
// encrypted and signed with the PGP parameters and the sender's pass phrase
// kept under "GL Table"'s "PGP Setup", and the column-mapped report, which
// lists no users' or secret table and an employee's pay only to a user who
// may see it.
#include "acceptance_gl_export.h"
#include "acceptance_gpg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

namespace velto::acceptance {
namespace {

class GlExportProtectedTest : public GlExportLayouts {
protected:
    static QLatin1String q(const char* s) { return QLatin1String(s); }

    // "PGP Setup" of the open GL table, worked by steps.
    void onPgpSetup(QDialog& table, const std::function<void(QDialog&)>& steps)
    {
        bool shown = false;
        whenShown<QDialog>(
            [&](QDialog& pgp) {
                shown = true;
                steps(pgp);
                pgp.accept();
            },
            QStringLiteral("TFormPgpSetup"));
        press(widget<QPushButton>(table, QStringLiteral("btnPgpSetup")));
        EXPECT_TRUE(shown) << saidSoFar();
    }
};

// TWEMBO with the checking report left unticked: the element file is
// written, then encrypted to the recipient and signed with the sender's key
// by the program named in "PGP Setup", unlocked by the pass phrase typed
// there. The test key opens the output to the plain file byte for byte; the
// pass phrase is never shown again, nor said (the export says only that it
// is done).
TEST_P(GlExportProtectedTest, ElementFileEncryptedAndSignedWithThePgpSetupKeptUnderTheGlTable)
{
    TestKeyring keys;
    ASSERT_TRUE(keys.ok()) << "gpg could not make the test key";
    QTemporaryDir out;
    const QString encrypted = QDir(out.path()).filePath(QStringLiteral("TWEMBO.ASC"));
    const QString phrase = QLatin1String(TestKeyring::kPass);
    bool keptChecked = false;

    LayoutExport e{QStringLiteral("TWEMBO"), {}, {{QString(), QStringLiteral("BATCHNO"), QStringLiteral("41")}}, {}, {}, {}};
    e.onGlTable = [&](QDialog& table) {
        onPgpSetup(table, [&](QDialog& pgp) {
            EXPECT_EQ(widget<QLabel>(pgp, QStringLiteral("LabelPassPhrase"))->text(), q("No pass phrase is kept."));
            addRow(pgp, {{"Program", QStringLiteral("/usr/bin/gpg")}, {"Recipient Key", q(TestKeyring::kUid)},
                         {"Output", encrypted}});
            type(widget<QLineEdit>(pgp, QStringLiteral("EditPassPhrase")), phrase);
            press(widget<QPushButton>(pgp, QStringLiteral("BtnPassPhrase")));
            EXPECT_EQ(widget<QLabel>(pgp, QStringLiteral("LabelPassPhrase"))->text(), q("A pass phrase is kept."));
            EXPECT_TRUE(widget<QLineEdit>(pgp, QStringLiteral("EditPassPhrase"))->text().isEmpty());
            for (const QString& text : prompt().texts())
                EXPECT_FALSE(text.contains(phrase)) << text.toStdString();
        });
    };
    e.after = [&](shell::TFormMain& main) {
        whenShown<QDialog>(
            [&](QDialog& table) {
                // Read while the window is open: its texts live in the
                // module library, which is let go after the module call.
                onPgpSetup(table, [&](QDialog& pgp) {
                    keptChecked = true;
                    EXPECT_EQ(gridRows(*widget<QTableView>(pgp, QStringLiteral("wwDBGrid1"))),
                              QStringList{QStringLiteral("Parameter= | Program=/usr/bin/gpg | Recipient Key=")
                                          + q(TestKeyring::kUid) + QStringLiteral(" | Output=") + encrypted});
                    EXPECT_EQ(widget<QLabel>(pgp, QStringLiteral("LabelPassPhrase"))->text(), q("A pass phrase is kept."));
                    EXPECT_TRUE(widget<QLineEdit>(pgp, QStringLiteral("EditPassPhrase"))->text().isEmpty());
                });
                table.accept();
            },
            QStringLiteral("TFormGLTABLE"));
        click(main, QStringLiteral("GLTable1"));
    };
    QStringList preview;
    const QStringList said = exportPaidMonth(QStringLiteral("PGPCO"), e, preview);
    EXPECT_EQ(said, QStringList{QStringLiteral("PGP encryption completed!")});
    ASSERT_EQ(journalLines(preview).size(), 6) << preview.join(QLatin1Char('\n')).toStdString();

    QFile plain(written(QStringLiteral("GLREPORT.CSV"), QStringLiteral("PGPCO")));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    const QByteArray bytes = plain.readAll();
    EXPECT_EQ(bytes.count("\r\n"), 7);
    EXPECT_TRUE(bytes.contains(",0000041,S\r\n"));
    QFile armoured(encrypted);
    ASSERT_TRUE(armoured.open(QIODevice::ReadOnly)) << saidSoFar();
    EXPECT_TRUE(armoured.readAll().startsWith("-----BEGIN PGP MESSAGE-----"));
    EXPECT_EQ(keys.decrypt(encrypted), bytes);

    EXPECT_TRUE(keptChecked);
}

// The column mapping may name any table, but the mapped report lists no
// table of the users' logons or of a secret: the export form says so and
// writes no file. A table of the employees' pay lists the employees whose
// pay the user sees (MASTER: the three paid staff).
TEST_P(GlExportProtectedTest, ColumnMappedReportRefusesTheUsersAndSecretTablesAndListsThePaidStaff)
{
    const struct {
        const char* company;
        const char* table;
        const char* column;
        const char* refusal;   // null: listed
    } cases[] = {
        {"MAPPASS", "PASSTBL", "ID", "The table PASSTBL keeps users' logons or secrets; a journal export does not list it."},
        {"MAPPGP", "PGPSETUP", "PGPEXEPATH",
         "The table PGPSETUP keeps users' logons or secrets; a journal export does not list it."},
        {"MAPPAY", "P_HTRX", "EMPCODE", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        LayoutExport e{q("XXX"), {}, {}, QStringLiteral("C:\\JN\\MAPPED.XLS"), {}, {}};
        e.onGlTable = [&](QDialog& table) {
            QList<QStringList> mapping{{q(c.table), q(c.column), q("First"), q("1")}};
            if (!c.refusal)
                mapping << QStringList{q(c.table), q("BASIC"), q("Basic"), q("2")};
            keepColumnMapping(table, mapping);
        };
        QStringList preview;
        const QString company = QLatin1String(c.company);
        const QStringList said = exportPaidMonth(company, e, preview);
        if (c.refusal) {
            EXPECT_EQ(said, QStringList{QLatin1String(c.refusal)});
            QStringList files;
            QDirIterator it(dataFolder(), {QStringLiteral("MAPPED.XLS")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                if (const QString f = it.next(); f.contains(QLatin1Char('/') + company + QStringLiteral(" PTE LTD/")))
                    files << f;
            EXPECT_TRUE(files.isEmpty()) << files.join(QLatin1String(" | ")).toStdString();
            continue;
        }
        EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
        QList<QStringList> rows{{q("First"), q("Basic")}};
        for (const Hire& h : kStaff)
            rows << QStringList{QLatin1String(h.no), QStringLiteral("4000.0")};
        EXPECT_EQ(rowsAsSet(journalSheetCells(written(QStringLiteral("MAPPED.XLS"), company), QStringLiteral("Sheet1"))),
                  rowsAsSet(rowsFrom(1, rows)));
    }
}

// A clerk who hides wages by the employee's mark (Hide Wages "Yes" in the
// user screen) is the only kind of user who may tick an employee's "Hide
// Wage Data ?": MASTER finds the mark locked. Once the clerk has ticked
// it, his column-mapped report of the month's pay leaves that employee
// out, as his journal does, while MASTER's report of the same month still
// lists him.
TEST_P(GlExportProtectedTest, ColumnMappedReportLeavesOutTheEmployeeWhoseWagesTheClerkHides)
{
    const QString company = QStringLiteral("MAPHIDE"), period = QStringLiteral("202612");
    const QString clerk = QStringLiteral("WAGECLK"), password = QStringLiteral("Wclk#261"), own = QStringLiteral("Wclk#262");
    const QString hidden = QLatin1String(kStaff[1].no);
    auto markOf = [&](shell::TFormMain& main, const std::function<void(employee::TFormEmployee&, QCheckBox&)>& use) {
        bool shown = false;
        whenShown<employee::TFormEmployee>([&](employee::TFormEmployee& form) {
            shown = true;
            EXPECT_TRUE(form.gotoEmployee(hidden));
            auto* mark = widget<QCheckBox>(form, QStringLiteral("chkHideWage"));
            ASSERT_NE(mark, nullptr);
            use(form, *mark);
            form.close();
        });
        click(main, QStringLiteral("Employee1"));
        EXPECT_TRUE(shown) << saidSoFar();
    };
    // The report's rows: its captions, then each listed employee's basic.
    auto listed = [&](const QString& file, const QList<const Hire*>& staff) {
        QList<QStringList> rows{{q("First"), q("Basic")}};
        for (const Hire* h : staff)
            rows << QStringList{QLatin1String(h->no), QStringLiteral("4000.0")};
        EXPECT_EQ(rowsAsSet(journalSheetCells(written(file, company), QStringLiteral("Sheet1"))), rowsAsSet(rowsFrom(1, rows)));
    };
    auto salaries = [](const QStringList& preview) {
        qint64 d = 0;
        for (const PreviewLine& l : journalLines(preview))
            if (l.account == QLatin1String("6000"))
                d += l.debit;
        return d;
    };

    LayoutExport e{q("XXX"), {}, {}, QStringLiteral("C:\\JN\\FIRST.XLS"), {}, {}};
    e.onGlTable = [&](QDialog& table) {
        keepColumnMapping(table, {{q("P_HTRX"), q("EMPCODE"), q("First"), q("1")}, {q("P_HTRX"), q("BASIC"), q("Basic"), q("2")}});
    };
    e.after = [&](shell::TFormMain& main) {
        markOf(main, [](employee::TFormEmployee&, QCheckBox& mark) {
            EXPECT_FALSE(mark.isEnabled());
            EXPECT_FALSE(mark.isChecked());
        });
        makeUser(main, clerk, QStringLiteral("WAGE CLERK"), password, [](QTableWidget&) {}, [](QDialog& screen) {
            auto* hide = widget<QComboBox>(screen, QStringLiteral("ComboHideWages"));
            ASSERT_NE(hide, nullptr);
            hide->setCurrentIndex(hide->findText(q("Yes")));
        });
    };
    QStringList preview;
    EXPECT_TRUE(exportPaidMonth(company, e, preview).isEmpty()) << saidSoFar();

    QStringList clerkPreview, said;
    ASSERT_TRUE(logOn(company, clerk, password, period, [&](shell::TFormMain& main) {
        markOf(main, [&](employee::TFormEmployee& form, QCheckBox& mark) {
            ASSERT_TRUE(mark.isEnabled());
            mark.click();
            press(widget<QPushButton>(form, QStringLiteral("Button3")));   // "&Save"
            EXPECT_FALSE(form.isEditing()) << saidSoFar();
        });
        markOf(main, [](employee::TFormEmployee&, QCheckBox& mark) { EXPECT_TRUE(mark.isChecked()); });
        QStringList seen;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { clerkPreview << previewLines(p); });
        said = previewAndExportJournal(main, seen, period, QStringLiteral("C:\\JN\\CLERK.XLS"));
    }, own)) << saidSoFar();
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
    listed(QStringLiteral("CLERK.XLS"), {&kStaff[0], &kStaff[2]});
    EXPECT_EQ(salaries(clerkPreview), 800000) << clerkPreview.join(QLatin1Char('\n')).toStdString();

    QStringList masterPreview;
    ASSERT_TRUE(logOnAsMaster(company, period, [&](shell::TFormMain& main) {
        QStringList seen;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { masterPreview << previewLines(p); });
        said = previewAndExportJournal(main, seen, period, QStringLiteral("C:\\JN\\MASTER.XLS"));
    })) << saidSoFar();
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
    listed(QStringLiteral("MASTER.XLS"), {&kStaff[0], &kStaff[1], &kStaff[2]});
    EXPECT_EQ(salaries(masterPreview), 1200000) << masterPreview.join(QLatin1Char('\n')).toStdString();
}

VELTO_ACCEPTANCE_SUITE(GlExportProtectedTest);

} // namespace
} // namespace velto::acceptance
