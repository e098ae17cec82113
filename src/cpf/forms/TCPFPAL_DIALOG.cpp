#include "cpf/forms/TCPFPAL_DIALOG.h"

#include "cpf/cpf_pal_run.h"
#include "cpf/cpf_pal_writer.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace velto::cpf {

namespace {

QLineEdit* palAmountEdit(QWidget* parent, const char* name, const QString& pattern, const QString& text)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    return e;
}

} // namespace

TCPFPAL_DIALOG::TCPFPAL_DIALOG(CpfPalDialogSetup setup, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)), prompt_(prompt)
{
    setObjectName(QStringLiteral("TCPFPAL_DIALOG"));
    setWindowTitle(QStringLiteral("Report Period Parameter"));
    const QString kind = CpfPalWriterKind(setup_.kind);
    if (HasCsnAccount(setup_.employerAccount)) {
        csnAccount_ = setup_.employerAccount.trimmed();
        setWindowTitle(kind == QLatin1String("VOL")   ? QStringLiteral("Voluntary CPF Submission dialog")
                       : kind == QLatin1String("MSO") ? QStringLiteral("MSO CPF Submission dialog")
                                                      : QStringLiteral("CPF Submission dialog"));
    }

    EditCPFInterest = palAmountEdit(this, "EditCPFInterest", QStringLiteral("\\d{0,4}(\\.\\d{0,2})?"), QStringLiteral("0.00"));
    EditFWLInterest = palAmountEdit(this, "EditFWLInterest", QStringLiteral("\\d{0,4}(\\.\\d{0,2})?"), QStringLiteral("0.00"));
    EditFWL = palAmountEdit(this, "EditFWL", QStringLiteral("-?\\d{0,5}(\\.\\d{0,2})?"), QStringLiteral("0.00"));
    Edit1 = palAmountEdit(this, "Edit1", QStringLiteral("\\d{0,5}(\\.\\d{0,2})?"), QStringLiteral("1.00"));
    wwDBEditAdvice = palAmountEdit(this, "wwDBEditAdvice", QStringLiteral("\\d{0,2}"), QStringLiteral("01"));
    wwDBComboBoxFORMAT = new QComboBox(this);
    wwDBComboBoxFORMAT->setObjectName(QStringLiteral("wwDBComboBoxFORMAT"));
    wwDBComboBoxFORMAT->addItems({QStringLiteral("Existing format"),
                                  QStringLiteral("New format submission effective on 01/Jan/2022 ")});
    wwDBComboBoxFORMAT->setEnabled(setup_.period < QLatin1String("202113"));
    wwDBComboBoxFORMAT->setCurrentIndex(setup_.period > QLatin1String("202112") ? 1 : 0);
    CheckBoxFWL = new QCheckBox(QStringLiteral("Exclude FWL payment ?"), this);
    CheckBoxFWL->setObjectName(QStringLiteral("CheckBoxFWL"));
    CheckBoxFWL->setChecked(setup_.storedExcludeFwl);
    CheckBoxNONCPF = new QCheckBox(QStringLiteral("Exclude Zero CPF contribution?"), this);
    CheckBoxNONCPF->setObjectName(QStringLiteral("CheckBoxNONCPF"));
    LabelOUTPUT = new QLabel(QStringLiteral("Output to :"), this);
    LabelOUTPUT->setObjectName(QStringLiteral("LabelOUTPUT"));
    FilenameEdit1 = new QLineEdit(this);
    FilenameEdit1->setObjectName(QStringLiteral("FilenameEdit1"));
    SpeedButton1 = new QPushButton(QStringLiteral("..."), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    BitBtn2 = new QPushButton(QStringLiteral("&Generate"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));

    if (kind == QLatin1String("MSO"))
        for (QLineEdit* e : {EditCPFInterest, EditFWLInterest, EditFWL, Edit1}) e->setEnabled(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Interest on CPF Contribution"), EditCPFInterest);
    form->addRow(QStringLiteral("Interest on Foreign Worker Levy"), EditFWLInterest);
    form->addRow(QStringLiteral("Additional FWL"), EditFWL);
    form->addRow(QStringLiteral("Community Chest Factor"), Edit1);
    form->addRow(QStringLiteral("Advice Code"), wwDBEditAdvice);
    form->addRow(QStringLiteral("File version Format"), wwDBComboBoxFORMAT);
    form->addRow(CheckBoxFWL);
    form->addRow(CheckBoxNONCPF);
    auto* file = new QHBoxLayout;
    file->addWidget(FilenameEdit1, 1);
    file->addWidget(SpeedButton1);
    form->addRow(LabelOUTPUT, file);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);

    if (setup_.adviceOnly) {
        for (QWidget* w : {static_cast<QWidget*>(wwDBComboBoxFORMAT), static_cast<QWidget*>(LabelOUTPUT),
                           static_cast<QWidget*>(FilenameEdit1), static_cast<QWidget*>(SpeedButton1)})
            w->setVisible(false);
        if (auto* label = form->labelForField(wwDBComboBoxFORMAT)) label->setVisible(false);
    }

    FilenameEdit1->setText(CpfPalFileName(setup_.folder, csnAccount_, params().layoutCode, setup_.period,
                                          wwDBEditAdvice->text()));
    connect(wwDBEditAdvice, &QLineEdit::textEdited, this, [this] { recomputeFileName(); });
    connect(wwDBComboBoxFORMAT, &QComboBox::currentIndexChanged, this, [this] { recomputeFileName(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getSaveFileName(this, QString(), FilenameEdit1->text(), QStringLiteral("DTL (*.DTL)"));
        if (chosen.isEmpty()) return;
        setup_.folder = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
        FilenameEdit1->setText(CpfPalFileName(setup_.folder, csnAccount_, params().layoutCode, setup_.period,
                                              wwDBEditAdvice->text()));
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TCPFPAL_DIALOG::recomputeFileName()
{
    const QFileInfo current(FilenameEdit1->text());
    const QString folder = FilenameEdit1->text().isEmpty() ? setup_.folder : current.path() + QLatin1Char('/');
    FilenameEdit1->setText(CpfPalFileName(folder == QLatin1String("./") ? QString() : folder, csnAccount_,
                                          params().layoutCode, setup_.period, wwDBEditAdvice->text()));
}

CpfPalParams TCPFPAL_DIALOG::params() const
{
    auto amount = [](const QLineEdit* e) {
        const auto v = Money::parse(e->text().trimmed());
        return v ? v->rounded(2) : Money();
    };
    CpfPalParams p;
    p.kind = setup_.kind;
    p.period = setup_.period;
    p.now = setup_.now;
    p.layoutCode = wwDBComboBoxFORMAT->currentIndex() == 1 ? QStringLiteral("CPFPALN") : QStringLiteral("CPFPAL");
    p.adviceCode = wwDBEditAdvice->text();
    p.cpfInterest = amount(EditCPFInterest);
    p.fwlInterest = amount(EditFWLInterest);
    p.additionalFwl = amount(EditFWL);
    p.communityChestFactor = amount(Edit1);
    p.excludeFwl = CheckBoxFWL->isChecked();
    p.excludeZeroCpf = CheckBoxNONCPF->isChecked();
    p.outputPath = FilenameEdit1->text();
    return p;
}

void TCPFPAL_DIALOG::BitBtn2Click()
{
    const struct {
        QLineEdit* edit;
        const char* message;
    } amounts[] = {{EditCPFInterest, "CPF interest cannot be blank ! "},
                   {EditFWLInterest, "FWL interest cannot be blank ! "},
                   {EditFWL, "Additional FWL cannot be blank ! "},
                   {Edit1, "Community Chest Factor cannot be blank ! "}};
    for (const auto& a : amounts)
        if (a.edit->text().trimmed().isEmpty()) {
            prompt_.warning(QString::fromLatin1(a.message));
            return;
        }
    // A partial entry such as "-" or "." is no amount: it must not pass as
    // zero into the file and the payment advice.
    const struct {
        QLineEdit* edit;
        const char* message;
    } numbers[] = {{EditCPFInterest, "CPF interest is not a valid amount ! "},
                   {EditFWLInterest, "FWL interest is not a valid amount ! "},
                   {EditFWL, "Additional FWL is not a valid amount ! "},
                   {Edit1, "Community Chest Factor is not a valid amount ! "}};
    for (const auto& n : numbers)
        if (!Money::parse(n.edit->text().trimmed())) {
            prompt_.warning(QString::fromLatin1(n.message));
            return;
        }
    CpfPalParams p = params();
    if (setup_.adviceOnly) {
        // The payment advice has no file: only its values are checked.
        p.layoutCode = QStringLiteral("CPFPALN");
        p.period = QStringLiteral("202201");
        p.now = QDateTime(QDate(2022, 2, 1), QTime(0, 0));
    }
    const QString stop = CheckCpfPalParams(p);
    if (!stop.isEmpty()) {
        prompt_.warning(stop);
        return;
    }
    accept();
}

} // namespace velto::cpf
