/*
 * Loads one year's NS pay settings and flagged allowance codes into check boxes, a formula list
 * and a grid, and writes them back together when the form closes. The constructor builds the
 * widgets, has FormShow fill them and then starts watching for changes. Nothing is stored while
 * the user works: a change only sets modified_, and done() asks, reads the widgets again and hands
 * the result to the service. The service's write right decides both whether the widgets can be
 * changed and whether done() asks at all.
 */
#include "module/maintenance/forms/TFormNSPsetup.h"

#include "module/module_context.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

// year_ is declared before service_ in the class, so it is already built when service_ takes it.
// Swapping the two members would pass on a string that does not exist yet.
TFormNSPsetup::TFormNSPsetup(ModuleContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      year_(QString::number(ctx.year())),
      service_(ctx.db, year_, ctx.mayWrite(QStringLiteral("NationalServicePay1")))
{
    setObjectName(QStringLiteral("TFormNSPsetup"));
    setWindowTitle(QStringLiteral("NSP Setup "));
    auto* top = new QVBoxLayout(this);
    auto* panel = new QHBoxLayout;
    DBCheckBox1 = new QCheckBox(QStringLiteral("Overtime "), this);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox2 = new QCheckBox(QStringLiteral("Shift"), this);
    DBCheckBox2->setObjectName(QStringLiteral("DBCheckBox2"));
    DBCheckBox3 = new QCheckBox(QStringLiteral("Rest Day"), this);
    DBCheckBox3->setObjectName(QStringLiteral("DBCheckBox3"));
    wwDBComboBox1 = new QComboBox(this);
    wwDBComboBox1->setObjectName(QStringLiteral("wwDBComboBox1"));
    // The texts must stay in formula order, because the list position stands for the formula
    // number: position 0 is formula 1.
    wwDBComboBox1->addItems(NspSetup::formulaTexts());
    for (QWidget* w : std::initializer_list<QWidget*>{DBCheckBox1, DBCheckBox2, DBCheckBox3})
        panel->addWidget(w);
    panel->addWidget(new QLabel(QStringLiteral("Formula "), this));
    panel->addWidget(wwDBComboBox1, 1);
    top->addLayout(panel);

    wwDBGrid1 = new QTableWidget(0, 3, this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("NSP")});
    wwDBGrid1->setColumnWidth(0, 10 * fontMetrics().averageCharWidth() + 16);
    wwDBGrid1->setColumnWidth(1, 45 * fontMetrics().averageCharWidth() + 16);
    wwDBGrid1->setColumnWidth(2, 4 * fontMetrics().averageCharWidth() + 24);
    top->addWidget(wwDBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    top->addLayout(buttons);
    // Reject leads to done(), as Escape and the window's close button do, so the save question
    // comes up whichever way the form is left.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    // Must run before the connections below: setChecked and setItem raise the same signals as the
    // user does, and an untouched form would then ask to save.
    FormShow();

    const auto changed = [this] { modified_ = true; };
    for (QCheckBox* b : {DBCheckBox1, DBCheckBox2, DBCheckBox3})
        connect(b, &QCheckBox::toggled, this, changed);
    connect(wwDBComboBox1, &QComboBox::currentIndexChanged, this, changed);
    connect(wwDBGrid1, &QTableWidget::itemChanged, this, changed);
}

void TFormNSPsetup::FormShow()
{
    NspSettings s;
    QList<NspAllowance> codes;
    ui::runAction(ctx_.prompt, [&] {
        s = service_.settings();
        codes = service_.allowances();
    });
    DBCheckBox1->setChecked(s.overtime);
    DBCheckBox2->setChecked(s.shift);
    DBCheckBox3->setChecked(s.restDay);
    // Formula 2 selects position 1. A number outside 1 to 3 selects nothing (-1) rather than a
    // wrong formula.
    wwDBComboBox1->setCurrentIndex(s.formula >= 1 && s.formula <= 3 ? s.formula - 1 : -1);
    wwDBGrid1->setRowCount(int(codes.size()));
    for (int r = 0; r < codes.size(); ++r) {
        auto* code = new QTableWidgetItem(codes.at(r).code);
        code->setFlags(code->flags() & ~Qt::ItemIsEditable);
        auto* desc = new QTableWidgetItem(codes.at(r).description);
        desc->setFlags(desc->flags() & ~Qt::ItemIsEditable);
        auto* flag = new QTableWidgetItem;
        flag->setFlags((flag->flags() & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable);
        // The list holds flagged codes, so each row starts ticked; unticking one is how the user
        // takes a code out.
        flag->setCheckState(Qt::Checked);
        wwDBGrid1->setItem(r, 0, code);
        wwDBGrid1->setItem(r, 1, desc);
        wwDBGrid1->setItem(r, 2, flag);
    }
    if (!service_.mayWrite()) {
        for (QWidget* w : std::initializer_list<QWidget*>{DBCheckBox1, DBCheckBox2, DBCheckBox3, wwDBComboBox1})
            w->setEnabled(false);
        // Taking away the enabled flag greys the tick as well, so it still shows its state but no
        // click can change it.
        for (int r = 0; r < wwDBGrid1->rowCount(); ++r)
            wwDBGrid1->item(r, 2)->setFlags(wwDBGrid1->item(r, 2)->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
        wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
}

void TFormNSPsetup::done(int result)
{
    // closing_ covers the time the question is open: a further done() arriving then skips this
    // block and does not ask a second time.
    if (modified_ && service_.mayWrite() && !closing_) {
        closing_ = true;
        if (ctx_.prompt.ask(QStringLiteral("Data modified , Save ?"), {ui::Button::Yes, ui::Button::No}, ui::Button::Yes,
                            ui::Icon::Information)
            == ui::Button::Yes) {
            NspSettings s;
            s.overtime = DBCheckBox1->isChecked();
            s.shift = DBCheckBox2->isChecked();
            s.restDay = DBCheckBox3->isChecked();
            // The reverse of FormShow: position 1 gives formula 2, and no selection (-1) gives 0.
            s.formula = wwDBComboBox1->currentIndex() + 1;
            QList<NspAllowance> flags;
            // All rows are passed on, the unticked ones with false, so the service can see which
            // codes lost their flag.
            for (int r = 0; r < wwDBGrid1->rowCount(); ++r)
                flags.append({wwDBGrid1->item(r, 0)->text(), wwDBGrid1->item(r, 1)->text(),
                              wwDBGrid1->item(r, 2)->checkState() == Qt::Checked});
            ui::runAction(ctx_.prompt, [&] { service_.save(s, flags); });
        }
        modified_ = false;
        closing_ = false;
    }
    QDialog::done(result);
}

} // namespace velto::module
