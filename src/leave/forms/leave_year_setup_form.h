#pragma once
// "Leave Setup": the leave-year rows and the public holidays of the year
// shown, over leave/leave_year_setup.h. Opened by "Leave Administration"
// (menu mode) and by the new-year roll-over (new-year mode), which shows
// only the dates and the holidays and saves with "Proceed to initialise".

#include "leave/leave_year_setup.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

namespace velto::leave {

struct LeaveYearFormOptions {
    LeaveYearSetupMode mode = LeaveYearSetupMode::Menu;
    // Menu mode: the window opens on the leave year covering this period's
    // first day ("YYYYMM").
    QString loginPeriod;
    // New-year mode: the row to show (LeaveYearSetupService::prepareNewYear)
    // and the roll-over's carry-forward choices.
    std::optional<LeaveYearSetup> newYearRow;
    LeaveYearCarryOptions carry;
    // A typed region code that is not in the code table: opens the code
    // set-up of category "PRV" titled "Holiday Table" on it; true when the
    // code exists afterwards. None: such a code is refused.
    std::function<bool(const QString& code)> openRegionSetup;
};

class TFormlvSETUP : public QDialog {
    Q_OBJECT
public:
    TFormlvSETUP(LeaveYearSetupService& service, ui::Prompt& prompt, ui::Progress& progress,
                 LeaveYearFormOptions options, QWidget* parent = nullptr);
    ~TFormlvSETUP() override;

    // New-year mode: "Proceed to initialise" found the values sound and
    // closed the window; the roll-over then saves them and initialises the
    // year in its own step. The window writes no row of the year itself.
    bool initialiseRequested() const { return initialiseRequested_; }
    // New-year mode: the values "Proceed to initialise" accepted, as the
    // save will store them.
    const std::optional<LeaveYearSetup>& confirmedYear() const { return confirmedYear_; }
    // The values the widgets hold, as a save would store them.
    LeaveYearSetup values() const;
    // The row shown, its stored key (none while a new row is being made).
    const std::optional<LeaveYearKey>& storedKey() const { return storedKey_; }

    // The Save / "Proceed to initialise" button.
    void BitBtnSaveClick();
    // The holiday grid's keys: F4 deletes, Insert adds a row.
    void deleteHoliday();
    void insertHoliday();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

public:
    void reject() override;

private:
    struct HolidayRow {
        PublicHoliday value;
        std::optional<PublicHoliday> stored;   // none: not stored yet
        bool dirty = false;
    };

    void build();
    QWidget* buildMethods();
    QWidget* buildCarryForward();
    QWidget* buildHolidays();
    void FormShow();
    void showYear(const LeaveYearSetup& y, const std::optional<LeaveYearKey>& key, bool fillPeriod = true,
                  bool withHolidays = true);
    void fillPeriods();
    void periodChosen(int index);
    void startDateLeft();
    void cutOffChanged(int value);
    void dataChanged();
    void updateEnabled();
    void insertYear();
    // Holidays.
    void reloadHolidays();
    void fillHolidayRow(int row);
    void holidayEdited(int row, int column);
    bool postHoliday(int row);
    bool postDirtyHoliday();
    bool holidayChanges() const;
    // Asked on closing with unsaved changes; false never stops the close.
    void confirmClose();
    bool saveYear();

    LeaveYearSetupService& service_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    LeaveYearFormOptions options_;

    LeaveYearSetup current_;
    std::optional<LeaveYearKey> storedKey_;
    QList<LeaveYearSetup> years_;
    QList<HolidayRow> holidays_;
    bool loading_ = false;
    bool dirty_ = false;
    bool closing_ = false;
    bool initialiseRequested_ = false;
    std::optional<LeaveYearSetup> confirmedYear_;
    int lastCutOff_ = 0;
    int holidayRowInEdit_ = -1;

    QComboBox* cboPeriod = nullptr;
    QDateEdit* dtpStart = nullptr;
    QLineEdit* edtEnd = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetMethods = nullptr;
    QWidget* TabSheetCarry = nullptr;
    QGroupBox* GroupBoxMethods = nullptr;
    QLabel* lblScheme = nullptr;
    QComboBox* cboScheme = nullptr;
    QPushButton* btnInsert = nullptr;
    QComboBox* cboProrate = nullptr;
    QComboBox* cboCurrent = nullptr;
    QSpinBox* spnCutOff = nullptr;
    QComboBox* cboCategory = nullptr;
    QComboBox* cboAlternate = nullptr;
    QComboBox* cboLeaveBF = nullptr;
    QComboBox* cboSickProrate = nullptr;
    QLabel* lblLeaveAdjust = nullptr;
    QComboBox* cboLeaveAdjust = nullptr;
    QComboBox* cboPaternityExpiry = nullptr;
    QLabel* lblPaternityWeeks = nullptr;
    QComboBox* cboPaternityWeeks = nullptr;
    QLabel* lblPaternityDate = nullptr;
    QDateEdit* dtpPaternity = nullptr;
    QComboBox* cboInitRound = nullptr;
    QComboBox* cboInitCF = nullptr;
    QLineEdit* edtInitDay = nullptr;
    QCheckBox* chkInitAdju = nullptr;
    QComboBox* cboRegion = nullptr;
    QTableWidget* gridHoliday = nullptr;
    QLabel* lblHelp = nullptr;
    QPushButton* BitBtnSave = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

} // namespace velto::leave
