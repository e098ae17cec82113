#pragma once
// The module library's windows as a user meets them. The library is loaded
// beside the program for one command and its classes are its own, so its
// forms are known here by their object names (each is named after its
// class); its notices and questions are message boxes, its run logs and
// previews windows of their own.

#include "acceptance.h"
#include "acceptance_preview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QAbstractItemView>

namespace velto::acceptance {

// A text of the library kept past its command: the library is unloaded
// after each one, and a text it made from its own constants may still
// point into them.
inline QString Owned(const QString& text) { return QString(text.constData(), text.size()); }

// Answers every message box the library shows while it lives: a question
// with `answer`, a notice with its one button. Keeps what each said.
class LibraryMessages {
public:
    explicit LibraryMessages(QMessageBox::StandardButton answer = QMessageBox::Yes)
        : answer_(answer),
          poll_([this] {
              for (QWidget* w : QApplication::topLevelWidgets()) {
                  auto* box = qobject_cast<QMessageBox*>(w);
                  if (!box || !box->isVisible())
                      continue;
                  texts_ << Owned(box->text());
                  titles_ << Owned(box->windowTitle());
                  QAbstractButton* b = box->button(answer_);
                  if (!b)
                      b = box->button(QMessageBox::Ok);
                  if (!b && !box->buttons().isEmpty())
                      b = box->buttons().first();
                  if (b)
                      b->click();
                  return;
              }
          })
    {
    }
    void setAnswer(QMessageBox::StandardButton answer) { answer_ = answer; }
    const QStringList& texts() const { return texts_; }
    // The window titles of the boxes, in the same order.
    const QStringList& titles() const { return titles_; }
    bool wasShown(const QString& text) const { return texts_.contains(text); }
    QString all() const { return texts_.join(QLatin1String(" | ")); }

private:
    QMessageBox::StandardButton answer_;
    QStringList texts_;
    QStringList titles_;
    test::Repeating poll_;
};

// Every run log the library shows (its "Close" pressed) while it lives:
// the lines each held.
class LibraryRunLogs {
public:
    LibraryRunLogs()
        : poll_([this] {
              for (QWidget* w : QApplication::topLevelWidgets()) {
                  auto* log = qobject_cast<QDialog*>(w);
                  if (!log || !log->isVisible() || log->objectName() != QLatin1String("TFormInit")
                      || QApplication::activeModalWidget() != log)
                      continue;
                  auto* memo = log->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
                  logs_ << (memo ? Owned(memo->toPlainText()) : QString());
                  titles_ << Owned(log->windowTitle());
                  if (auto* close = log->findChild<QPushButton*>(QStringLiteral("btnClose")))
                      close->click();
                  else
                      log->reject();
                  return;
              }
          })
    {
    }
    const QStringList& logs() const { return logs_; }
    const QStringList& titles() const { return titles_; }

private:
    QStringList logs_;
    QStringList titles_;
    test::Repeating poll_;
};

// Every print preview shown while it lives is closed after its pages are
// read: the lines each shows, in the order shown.
class LibraryPreviews {
public:
    LibraryPreviews()
        : closer_([this](QDialog& d) {
              QStringList lines;
              if (auto* p = qobject_cast<QPrintPreviewDialog*>(&d))
                  for (const QString& l : previewLines(*p))
                      lines << Owned(l);
              pages_ << lines;
          })
    {
    }
    const QStringList& titles() const { return closer_.titles(); }
    int count() const { return closer_.count(); }
    // The lines of the preview shown `i`th.
    QStringList lines(int i) const { return i < pages_.size() ? pages_[i] : QStringList(); }

private:
    QList<QStringList> pages_;
    test::PreviewCloser closer_;
};

// Works the window of that object name once, when it is up and in front
// of the others (a modal window opened by a click made after this is made).
class ModalWork {
public:
    ModalWork(QString name, std::function<void(QDialog&)> work)
        : name_(std::move(name)),
          work_(std::move(work)),
          poll_([this] {
              if (shown_)
                  return;
              QDialog* d = test::shownTopLevel<QDialog>(name_);
              if (!d || QApplication::activeModalWidget() != d)
                  return;
              shown_ = true;
              work_(*d);
          })
    {
    }
    bool shown() const { return shown_; }

private:
    QString name_;
    std::function<void(QDialog&)> work_;
    bool shown_ = false;
    test::Repeating poll_;
};

// The library's forms opened from a menu item, for any acceptance test.
template <class Base> class WithLibraryForms : public Base {
protected:
    // Clicks the item and works the library's form of that object name
    // once it is up; a form `work` leaves open is closed as its close
    // button would. Returns whether the form was shown.
    bool inLibraryForm(shell::TFormMain& main, const QString& item, const QString& form,
                       const std::function<void(QDialog&)>& work)
    {
        ModalWork opened(form, [&](QDialog& d) {
            work(d);
            if (d.isVisible())
                d.accept();
        });
        this->click(main, item);
        const bool shown = opened.shown();
        EXPECT_TRUE(shown) << item.toStdString() << " did not open " << form.toStdString() << ": "
                           << this->prompt().texts().join(QLatin1String(" | ")).toStdString();
        return shown;
    }
};

class LibraryAcceptanceTest : public WithLibraryForms<AcceptanceTest> {
protected:
    // Creates the company in the company window and logs on to it as MASTER
    // for `body`, in the current period.
    void logOnToNewCompany(const QString& code, const QString& name, const std::function<void(shell::TFormMain&)>& body)
    {
        createCompany(code, name);
        ASSERT_TRUE(logOnAsMaster(code, currentPeriod(), body)) << prompt().texts().join(QLatin1String(" | ")).toStdString();
    }

    // A new employee as the user enters him: "Employee Record", "New", his
    // number, name, identity number, sex, birth and hire dates, pay terms
    // and salary, "Save". Returns whether the form then lists him.
    bool enterEmployee(shell::TFormMain& main, const QString& number, const QString& name, const QString& nric,
                       const QString& salary)
    {
        bool saved = false;
        ModalWork entry(QStringLiteral("FormEmployee"), [&](QDialog& d) {
            QDialog* form = &d;
            const qsizetype before = prompt().texts().size();
            press(widget<QPushButton>(*form, QStringLiteral("Button1")));
            type(widget<QLineEdit>(*form, QStringLiteral("DBEditEmpNo")), number);
            type(widget<QLineEdit>(*form, QStringLiteral("DBEditName")), name);
            type(widget<QLineEdit>(*form, QStringLiteral("DBEditNRIC")), nric);
            if (auto* sex = widget<QComboBox>(*form, QStringLiteral("wwDBComboBox5"))) {
                sex->setCurrentIndex(sex->findText(QStringLiteral("M"), Qt::MatchStartsWith));
                emit sex->activated(sex->currentIndex());
            }
            const int year = QDate::currentDate().year();
            if (auto* d = widget<QDateEdit>(*form, QStringLiteral("DBDateDOB")))
                d->setDate(QDate(1990, 3, 15));
            if (auto* d = widget<QDateEdit>(*form, QStringLiteral("DBDateHired")))
                d->setDate(QDate(year - 2, 1, 2));
            // The pay terms: daily and no-pay rates by the month's days,
            // a five-day week.
            for (const auto& [edit, text] : {std::pair{"DBEditDayRate", "3"}, std::pair{"DBEditNplRate", "3"},
                                             std::pair{"DBEditDaysPerWeek", "5"}, std::pair{"DBEditHoursPerYear", "2080"}})
                type(widget<QLineEdit>(*form, QLatin1String(edit)), QLatin1String(text));
            type(widget<QLineEdit>(*form, QStringLiteral("DBEditOldSalary")), salary);
            press(widget<QPushButton>(*form, QStringLiteral("Button3")));
            // The saved employee is one the form's employee list offers.
            auto* list = widget<QComboBox>(*form, QStringLiteral("wwDBLookupComboDlg2"));
            saved = list && list->findText(number) >= 0;
            EXPECT_TRUE(saved) << "the employee form said: "
                               << prompt().texts().mid(before).join(QLatin1String(" | ")).toStdString();
            form->close();
        });
        click(main, QStringLiteral("Employee1"));
        EXPECT_TRUE(entry.shown()) << "the employee form did not open: "
                           << prompt().texts().join(QLatin1String(" | ")).toStdString();
        return saved;
    }

public:
    // A data grid's cell by its column title; its shown text.
    static QModelIndex cellIndex(QAbstractItemView& grid, int row, const char* title)
    {
        QAbstractItemModel* m = grid.model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().simplified() == QLatin1String(title))
                return m->index(row, c);
        ADD_FAILURE() << "no column " << title;
        return {};
    }
    static QString cellText(QAbstractItemView& grid, int row, const char* title)
    {
        return grid.model()->data(cellIndex(grid, row, title)).toString().trimmed();
    }
    // Types into the cell's editor as the user does; moving on commits it.
    static void typeInCell(QAbstractItemView& grid, const QModelIndex& index, const QString& text)
    {
        grid.setCurrentIndex(index);
        grid.edit(index);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : grid.viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr) << "no editor in the cell";
        editor->selectAll();
        QTest::keyClicks(editor, text);
        grid.setCurrentIndex(grid.model()->index(index.row(), index.column() == 0 ? 1 : 0));
    }

    // The texts of a grid's row, cell by cell.
    static QStringList rowTexts(const QTableWidget& grid, int row)
    {
        QStringList out;
        for (int c = 0; c < grid.columnCount(); ++c)
            out << (grid.item(row, c) ? grid.item(row, c)->text().trimmed() : QString());
        return out;
    }
    // The column of a grid whose header says `title` (-1 when none).
    static int columnTitled(const QTableWidget& grid, const QString& title)
    {
        for (int c = 0; c < grid.columnCount(); ++c)
            if (grid.horizontalHeaderItem(c) && grid.horizontalHeaderItem(c)->text().simplified() == title)
                return c;
        return -1;
    }
};

template <class Base> class WithAllowanceTable : public Base {
protected:
    // An allowance item of the year, as the user makes one in the
    // "Allowance/Deduction Table" of the payroll set-up.
    void enterAllowance(shell::TFormMain& main, const QString& code, const QString& description)
    {
        ModalWork table(QStringLiteral("FormAllowCode"), [&](QDialog& d) {
            QDialog* form = &d;
            auto* grid = Base::template widget<QTableView>(*form, QStringLiteral("DBGrid1"));
            ASSERT_NE(grid, nullptr);
            const int before = grid->model()->rowCount();
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Insert);
            ASSERT_EQ(grid->model()->rowCount(), before + 1);
            const int row = grid->currentIndex().row();
            LibraryAcceptanceTest::typeInCell(*grid, LibraryAcceptanceTest::cellIndex(*grid, row, "Code"), code);
            LibraryAcceptanceTest::typeInCell(*grid, LibraryAcceptanceTest::cellIndex(*grid, row, "Description"), description);
            this->prompt().answerYes(QStringLiteral("Code Table Changed, Save ?"));
            Base::press(Base::template widget<QPushButton>(*form, QStringLiteral("BtnClose")));
        });
        Base::click(main, QStringLiteral("AllowanceDeductionTable1"));
        EXPECT_TRUE(table.shown()) << this->prompt().texts().join(QLatin1String(" | ")).toStdString();
    }
};

} // namespace velto::acceptance
