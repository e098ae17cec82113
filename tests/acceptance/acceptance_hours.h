#pragma once
// A created company paid for December with overtime, for the journals that
// book hours and leave: the overtime types kept in "Company Setup", the
// hours typed into "Modify Pay Record", the annual leave bands of a
// category in "Leave Allocation", the leave taken in "Leave Record" and
// the adjustments of "Leave Entitlement";
// the journals previewed from "Journal Report" of the company's GL ID.
#include "acceptance_gl.h"
#include "acceptance_payroll.h"
#include "acceptance_settings.h"

#include "payeditor/forms/TFormPayTrx.h"

#include <QLabel>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>

namespace velto::acceptance {

class HoursJournalTest : public WithGlSetupForms<WithCustomSettings<PayrollAcceptanceTest>> {
protected:
    struct OvertimeType {
        const char* type;
        const char* description;
        const char* factor;
    };
    // "Company Setup": the overtime types in the OT rate set-up, each with
    // its ceiling for the employees of no class (the whole overtime wage,
    // no cap), saved as the form closes.
    void keepOvertimeTypes(shell::TFormMain& main, const QList<OvertimeType>& types)
    {
        bool kept = false;
        whenShown<QDialog>(
            [&](QDialog& form) {
                auto* pages = widget<QTabWidget>(form, QStringLiteral("PageControl"));
                ASSERT_NE(pages, nullptr);
                const auto insertRow = [&](const char* page, const char* gridName) {
                    pages->setCurrentWidget(widget<QWidget>(form, QLatin1String(page)));
                    auto* grid = widget<QTableView>(form, QLatin1String(gridName));
                    EXPECT_NE(grid, nullptr) << gridName;
                    if (!grid)
                        return grid;
                    grid->setFocus();
                    const int before = grid->model()->rowCount();
                    QTest::keyClick(grid, Qt::Key_Insert);
                    EXPECT_EQ(grid->model()->rowCount(), before + 1) << gridName;
                    return grid;
                };
                for (const OvertimeType& t : types) {
                    QTableView* ot = insertRow("TabMisc", "DBGridOvertime");
                    typeGridCell(ot, "OT Type", QLatin1String(t.type));
                    typeGridCell(ot, "Description", QLatin1String(t.description));
                    typeGridCell(ot, "Factor", QLatin1String(t.factor));
                }
                for (const OvertimeType& t : types) {
                    QTableView* ceiling = insertRow("TabCapping", "DBGridCapping");
                    typeGridCell(ceiling, "Code", QStringLiteral("NONE"));
                    typeGridCell(ceiling, "OT\nType", QLatin1String(t.type));
                    typeGridCell(ceiling, "OT Ceiling\nFormula", QStringLiteral("0"));
                }
                prompt().answerYes(QStringLiteral("Data Change ,Save?"));
                press(widget<QPushButton>(form, QStringLiteral("BtnClose")));
                kept = !form.isVisible();
            },
            QStringLiteral("FormPayParam"));
        click(main, QStringLiteral("Profiles"));
        EXPECT_TRUE(kept) << texts().toStdString();
    }

    // "Modify Pay Record": the overtime hours of each employee (in the
    // order the editor steps through them), a figure for each row of the
    // overtime grid, typed and saved; returns each one's pay days and
    // overtime amounts as the editor shows them after the save ("E001
    // 27.00 314.70").
    QStringList typeOvertimeHours(shell::TFormMain& main, const QList<std::pair<QString, QStringList>>& hours)
    {
        QStringList shownAfter;
        bool shown = false;
        whenShown<payrun::TFormPayTrx>([&](payrun::TFormPayTrx& form) {
            shown = true;
            auto* employee = widget<QComboBox>(form, QStringLiteral("wwDBLookupCombo1"));
            auto* grid = widget<QTableWidget>(form, QStringLiteral("wwDBGrid4"));
            ASSERT_TRUE(employee && grid);
            press(widget<QPushButton>(form, QStringLiteral("btnFirst")));
            for (const auto& [empNo, typed] : hours) {
                SCOPED_TRACE(empNo.toStdString());
                while (employee->currentText().section(QLatin1Char(' '), 0, 0) != empNo) {
                    const QString was = employee->currentText();
                    press(widget<QPushButton>(form, QStringLiteral("btnNext")));
                    ASSERT_NE(employee->currentText(), was) << "no " << empNo.toStdString();
                }
                ASSERT_EQ(grid->rowCount(), typed.size());
                for (int r = 0; r < typed.size(); ++r)
                    grid->item(r, 2)->setText(typed[r]);
                press(widget<QPushButton>(form, QStringLiteral("btn3")));
                QStringList row{empNo, widget<QLineEdit>(form, QStringLiteral("wwDBEdit1"))->text()};
                for (int r = 0; r < typed.size(); ++r)
                    row << grid->item(r, 3)->text();
                shownAfter << row.join(QLatin1Char(' '));
            }
            form.reject();
        });
        click(main, QStringLiteral("EmployeeModifyRecord1"));
        EXPECT_TRUE(shown) << texts().toStdString();
        return shownAfter;
    }

    // "Leave Allocation": one band of annual leave for the category, 14 days
    // (or `days`) at any length of service, saved and the staff's
    // entitlements recalculated as the form closes.
    void allocateAnnualLeave(shell::TFormMain& main, const QString& category, const char* days = "14")
    {
        bool shown = false;
        whenShown<QDialog>(
            [&](QDialog& form) {
                shown = true;
                EXPECT_EQ(widget<QLabel>(form, QStringLiteral("Label1"))->text().trimmed(), QStringLiteral("Category Code :"));
                auto* key = widget<QComboBox>(form, QStringLiteral("wwDBLookupCombo1"));
                key->setFocus();
                key->lineEdit()->selectAll();
                QTest::keyClicks(key->lineEdit(), category);
                emit key->lineEdit()->editingFinished();
                auto* bands = widget<QTableWidget>(form, QStringLiteral("wwDBGridAllocate"));
                ASSERT_GT(bands->rowCount(), 0) << texts().toStdString();
                bands->setCurrentCell(0, 0);
                for (const auto& [column, text] : {std::pair{0, "0"}, std::pair{1, "99"}, std::pair{2, days}})
                    bands->item(0, column)->setText(QLatin1String(text));
                prompt().answerYes(QStringLiteral("Data Change ,Save?"));
                prompt().answerYes(QStringLiteral("Do you want to recalculate the leave entitlement ?"));
                press(widget<QPushButton>(form, QStringLiteral("BitBtn1")));
            },
            QStringLiteral("FormAllocate"));
        click(main, QStringLiteral("LeaveAllocation1"));
        EXPECT_TRUE(shown) << texts().toStdString();
        EXPECT_EQ(prompt().pendingAnswers(), 0) << texts().toStdString();
    }

    // The three staff with the manager E001 (4,000.00) and the
    // rank-and-file hand E002 (3,000.00); E003 (4,000.00) is of no category.
    static QList<Hire> categoryStaff()
    {
        QList<Hire> staff{std::begin(kStaff), std::end(kStaff)};
        staff[0].category = "MGT";
        staff[1].category = "R&F";
        staff[1].salary = "3000.00";
        return staff;
    }

    // The GL ID in the custom settings, the pay group of 8 hours a day of
    // 2026, the categories MGT and R&F and the leave codes COMP and EXAM.
    void categoryCompany(shell::TFormMain& main, const char* glId)
    {
        QList<CustomSettingRow> settings = glSetupSettings();
        settings.append({"", "GL ID", "", "GLID", glId});
        keepCustomSettings(main, settings);
        makePayGroup(main, 2026, QStringLiteral("8"));
        addCode(main, QStringLiteral("Category1"), QStringLiteral("MGT"), QStringLiteral("MANAGEMENT"));
        addCode(main, QStringLiteral("Category1"), QStringLiteral("R&F"), QStringLiteral("RANK AND FILE"));
        addCode(main, QStringLiteral("LeaveCode1"), QStringLiteral("COMP"), QStringLiteral("COMPASSIONATE LEAVE"));
        addCode(main, QStringLiteral("LeaveCode1"), QStringLiteral("EXAM"), QStringLiteral("EXAMINATION LEAVE"));
    }

    // The company of the GL ID with the staff (six working days a week),
    // the overtime types, December paid with the overtime hours typed into
    // the pay records (what the editor showed after each save in
    // `shownAfter`), then the leave year set up and `more` done.
    void paidWithOvertimeOf(shell::TFormMain& main, const char* glId, const QList<Hire>& staff,
                            const QList<OvertimeType>& types, const QList<std::pair<QString, QStringList>>& hours,
                            QStringList& shownAfter, const std::function<void()>& more)
    {
        categoryCompany(main, glId);
        keepOvertimeTypes(main, types);
        hire(main, staff);
        payMonth(main, int(staff.size()));
        shownAfter = typeOvertimeHours(main, hours);
        setUpLeaveYear(main, 2026);
        more();
        EXPECT_EQ(prompt().pendingAnswers(), 0) << texts().toStdString();
    }

    // The same with the overtime type 2 at time and a half and 10, 4.5 and 6
    // hours of it typed into the three pay records.
    void paidWithOvertime(shell::TFormMain& main, const char* glId, const std::function<void()>& more)
    {
        QStringList shownAfter;
        paidWithOvertimeOf(main, glId, categoryStaff(), {{"2", "OT 1.5", "1.5"}},
                           {{QStringLiteral("E001"), {QStringLiteral("10")}},
                            {QStringLiteral("E002"), {QStringLiteral("4.5")}},
                            {QStringLiteral("E003"), {QStringLiteral("6")}}},
                           shownAfter, more);
        // December's 27 working days of a six-day week; the overtime at 1.5
        // × 12 × salary / 2,288 hours an hour (31.47 and 23.60).
        EXPECT_EQ(shownAfter, (QStringList{QStringLiteral("E001 27.00 314.70"), QStringLiteral("E002 27.00 106.20"),
                                           QStringLiteral("E003 27.00 188.82")}));
    }

    // The employee picked from a form's list of employees, as the user
    // picks him; false when the list does not offer him.
    static bool chooseEmployee(QComboBox* list, const QString& empNo)
    {
        const int at = list ? list->findData(empNo) : -1;
        if (at < 0)
            return false;
        list->setCurrentIndex(at);
        emit list->activated(at);
        return true;
    }

    // "Employee Record" of the employee: the day (dd/mm/yyyy) of his
    // calendar for the login period given the work code in the calendar
    // grid, posted as the user moves on to the next day; returns the
    // working days the page counts then.
    QString keepCalendarDay(shell::TFormMain& main, const QString& empNo, const QString& day, const QString& code)
    {
        QString total;
        bool shown = false;
        whenShown<employee::TFormEmployee>([&](employee::TFormEmployee& form) {
            shown = true;
            ASSERT_TRUE(chooseEmployee(widget<QComboBox>(form, QStringLiteral("wwDBLookupComboDlg2")), empNo));
            auto* grid = widget<QTableView>(form, QStringLiteral("wwDBGridCalendar"));
            auto* pages = widget<QTabWidget>(form, QStringLiteral("PageControl1"));
            ASSERT_TRUE(grid && pages);
            for (int i = 0; i < pages->count(); ++i)
                if (pages->widget(i)->isAncestorOf(grid))
                    pages->setCurrentIndex(i);
            ASSERT_TRUE(grid->isVisible());
            int row = -1;
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, 0).data().toString() == day)
                    row = r;
            ASSERT_GE(row, 0) << day.toStdString();
            ASSERT_LT(row + 1, grid->model()->rowCount());
            grid->setCurrentIndex(grid->model()->index(row, 0));
            typeGridCell(grid, "Work Code", code);
            grid->setCurrentIndex(grid->model()->index(row + 1, 0));
            EXPECT_EQ(grid->model()->index(row, 1).data().toString(), code);
            total = widget<QLabel>(form, QStringLiteral("lblTotal"))->text();
            form.close();
        });
        click(main, QStringLiteral("Employee1"));
        EXPECT_TRUE(shown) << texts().toStdString();
        return total;
    }

    // "Leave Record": the days of leave of the code from the day (the end
    // day the form works out checked).
    void leave(shell::TFormMain& main, const char* empNo, const char* code, const char* from, const char* days, const char* to)
    {
        SCOPED_TRACE(std::string(empNo) + " " + code);
        takeLeave(main, QLatin1String(empNo), {{"DBDateEdit1", QLatin1String(from)}, {"wwDBEdit2", QLatin1String(days)}},
                  [&](QDialog& form) { EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("wwDBEditEndDate"))->text(), QLatin1String(to)); },
                  {}, QLatin1String(code));
    }

    struct Case {
        const char* type;
        QStringList lines;
    };
    // "Journal Report" of each case's report type previewed without a
    // message: its journal lines and totals, of the GL ID.
    void expectJournals(shell::TFormMain& main, const char* glId, const QList<Case>& cases)
    {
        QStringList seen;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            QStringList shown;
            MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { shown << previewLines(p); });
            EXPECT_EQ(previewJournal(main, seen, QLatin1String(c.type)), QStringList());
            EXPECT_EQ(shown.filter(QRegularExpression(QStringLiteral("^([DC]|Total) \\| "))), c.lines)
                << shown.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("GL ID : %1    Period : 202612 | Page 1 of 1").arg(QLatin1String(glId))))
                << shown.join(QLatin1Char('\n')).toStdString();
        }
    }

    // "Leave Entitlement" of the employee's annual leave: the adjustment and
    // the days brought forward typed (each left as the user leaves it) and
    // saved; returns the year-to-date entitlement, the days taken and the
    // balance the form shows after the save.
    QStringList adjustAnnualLeave(shell::TFormMain& main, const QString& empNo, const QString& adjustment,
                                  const QString& broughtForward)
    {
        QStringList figures;
        bool shown = false;
        whenShown<QDialog>(
            [&](QDialog& form) {
                shown = true;
                ASSERT_TRUE(chooseEmployee(widget<QComboBox>(form, QStringLiteral("wwDBLookupCombo1")), empNo));
                EXPECT_EQ(widget<QComboBox>(form, QStringLiteral("cboLeaveCode"))->currentText(), QStringLiteral("ANNU"));
                for (const auto& [box, text] : {std::pair{"wwDBEdit6", adjustment}, std::pair{"wwDBEdit7", broughtForward}}) {
                    auto* edit = widget<QLineEdit>(form, QLatin1String(box));
                    type(edit, text);
                    emit edit->editingFinished();
                }
                press(widget<QPushButton>(form, QStringLiteral("Savebitbtn")));
                for (const char* box : {"edtYtd", "edtTaken", "edtBalance"})
                    figures << widget<QLineEdit>(form, QLatin1String(box))->text();
                press(widget<QPushButton>(form, QStringLiteral("btnClose")));
            },
            QStringLiteral("FormEntile"));
        click(main, QStringLiteral("LeaveEntitlement1"));
        EXPECT_TRUE(shown) << texts().toStdString();
        return figures;
    }

    // "Leave Record" of the employee on his leave of that code: the year's
    // entitlement to date, the days taken and the balance the form shows.
    QStringList ledger(shell::TFormMain& main, const QString& empNo, const QString& code)
    {
        QStringList figures;
        whenShown<QDialog>(
            [&](QDialog& form) {
                auto* emp = widget<QComboBox>(form, QStringLiteral("wwDBLookupCombo1"));
                emp->setEditText(empNo);
                emit emp->lineEdit()->editingFinished();
                auto* grid = widget<QTableWidget>(form, QStringLiteral("wwDBGrid1"));
                for (int r = 0; r < grid->rowCount(); ++r)
                    if (grid->item(r, 0)->text() == code) {
                        grid->setCurrentCell(r, 0);
                        break;
                    }
                for (const char* box : {"edtEntitle", "edtTaken", "edtBalance"})
                    figures << widget<QLineEdit>(form, QLatin1String(box))->text();
                form.reject();
            },
            QStringLiteral("FormLVrecord"));
        click(main, QStringLiteral("LeaveRecord2"));
        return figures;
    }
};

} // namespace velto::acceptance
