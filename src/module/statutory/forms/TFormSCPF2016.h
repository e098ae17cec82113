#pragma once
// The CPF contribution-rate editors. CpfRateFormBase is the frame the three
// share (TFormSCPF2016, TFormSCPF2007 and TFormSCPF): the "Standard" tab
// with the "Type" lookup list, the age range and its mode and the wage-band
// lines that each editor lays out as the contribution formula they stand
// for; the "FIX Rate" tab with the year's fixed-rate row; the navigator and
// Close. The rows, their rules and their saves are CpfRateEditor's.
//
// A typed change puts the row into edit; Post saves it, Cancel drops it,
// and moving to another row saves a pending edit first. Page Up and Page
// Down ask "Data Change, Save?" before they move; closing with a row in
// edit asks the editor's close question.

#include "module/statutory/cpf_rate_editor.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;

namespace velto::module {

struct ModuleContext;

// One cell of a wage-band line: a caption, or the edit of a column. A
// band's lower limit is the upper limit of the line above: a second edit
// of that column (objectName "DBEdit<column>Lower").
struct CpfBandCell {
    QString text;
    QString column;
    bool lower = false;

    static CpfBandCell caption(const QString& t) { return {t, QString(), false}; }
    static CpfBandCell field(const QString& c) { return {QString(), c, false}; }
    static CpfBandCell lowerLimit(const QString& c) { return {QString(), c, true}; }
};

struct CpfBandLine {
    QString panel;   // the line's cells are named panel + "Wages", "Employer", "Employee"
    QList<CpfBandCell> wage, employer, employee;

    // "Not Exceeding" the first limit: no contribution ("N.A").
    static CpfBandLine none(const QString& panel, const QString& upper);
    // "Exceeding" lower but "Not Exceeding" upper: the band's added amount
    // "+ (" its percentage "*  ( Total Wages  -   " its deducted amount
    // "))", for employer and employee.
    static CpfBandLine formula(const QString& panel, int band, const QString& lower, const QString& upper);
    // "Exceeding" the last limit: "% OW + ", "% AW ", "max = ".
    static CpfBandLine top(const QString& panel, const QString& lower);
};

class CpfRateFormBase : public QDialog {
    Q_OBJECT
public:
    enum class LookupColumn { Category, DisplayCode, Description };

    struct Layout {
        QString caption;
        QString closeQuestion;
        QString fixEmployeeHeading;
        QString lookupName;
        QList<std::pair<QString, LookupColumn>> lookupColumns;   // heading, content
        LookupColumn lookupShown = LookupColumn::DisplayCode;
        QStringList bandHeadings;                                 // wages, employer, employee
        QList<CpfBandLine> bands;
    };

    ~CpfRateFormBase() override;

    // Positions the editor on its start row and tells a user whose working
    // year has no rate rows; the program calls it before the modal show.
    void FormShow();
    // Whether the rows could be read (a failure was shown).
    bool opened() const { return opened_; }

    CpfRateEditor& editor() { return editor_; }
    int currentRow() const { return current_; }
    bool editingRate() const { return rateEditing_; }
    bool editingFix() const { return fixEditing_; }

    // The navigator's and the keys' actions: each is a user's command, its
    // error shown; false when it did not happen.
    bool first();
    bool prior();
    bool next();
    bool last();
    bool goToRow(int row);
    bool edit();
    bool post();
    void cancel();
    bool refresh();

protected:
    CpfRateFormBase(ModuleContext& ctx, CpfEditorKind kind, const Layout& layout, QWidget* parent);

    // Where Enter moves from the widget: null leaves the key to Qt.
    virtual QWidget* enterTarget(QWidget* from);
    // The widget Tab would move to from this one.
    static QWidget* nextFocusable(QWidget* from);
    // The widget of a column's edit (the first one when there are two).
    QLineEdit* fieldOf(const QString& column) const;
    QLineEdit* lowerFieldOf(const QString& column) const;
    QTabWidget* pages() const { return pages_; }
    bool onFixTab() const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void build(const Layout& layout);
    QWidget* buildStandardTab(const Layout& layout);
    QWidget* buildFixTab(const Layout& layout);
    QWidget* buildNavigator();
    QLineEdit* makeField(QWidget* parent, const QString& column, bool lower, bool fix);
    void fillLookup();
    void showRow(int row);
    void showFix();
    void showAgeMode(bool above);
    void updateState();
    void userTyped(QLineEdit* edit, const QString& column, bool fix, const QString& text);
    void ageModeChosen(bool above);
    bool moveTo(int row);
    bool pageKey(bool down);
    bool closeQuery();
    bool postRate();
    bool postFix();
    QHash<QString, db::Value> parsed(const QHash<QString, QString>& texts) const;
    QString shown(const QString& column, const db::Value& value) const;

    ModuleContext& ctx_;
    CpfRateEditor editor_;
    QString closeQuestion_;
    QList<std::pair<QString, LookupColumn>> lookupColumns_;
    LookupColumn lookupShown_ = LookupColumn::DisplayCode;
    bool opened_ = false;
    bool viewOnly_ = false;

    QTabWidget* pages_ = nullptr;
    QComboBox* lookup_ = nullptr;
    QStandardItemModel* lookupModel_ = nullptr;
    QLineEdit* desc_ = nullptr;
    QRadioButton* from_ = nullptr;
    QRadioButton* above_ = nullptr;
    QLabel* toLabel_ = nullptr;
    QLabel* noRows_ = nullptr;
    QHash<QString, QList<QLineEdit*>> rateFields_;
    QHash<QString, QLineEdit*> fixFields_;
    QList<QWidget*> bandPanels_;
    QPushButton *first_ = nullptr, *prior_ = nullptr, *next_ = nullptr, *last_ = nullptr;
    QPushButton *edit_ = nullptr, *post_ = nullptr, *cancel_ = nullptr, *refresh_ = nullptr, *close_ = nullptr;

    int current_ = -1;
    bool rateEditing_ = false;
    bool fixEditing_ = false;
    QHash<QString, QString> pendingRate_;
    QHash<QString, QString> pendingFix_;
    bool closing_ = false;
};

// The editor of the rates from 2016 (table CPFNEW2).
class TFormSCPF2016 : public CpfRateFormBase {
    Q_OBJECT
public:
    explicit TFormSCPF2016(ModuleContext& ctx, QWidget* parent = nullptr);

    // The pension-fund variant: only the fixed-rate row, on a tab
    // captioned "Pension".
    void setPensionFundVariant();
    bool pensionFundVariant() const { return pension_; }

private:
    bool pension_ = false;
};

} // namespace velto::module
