#include "employee/forms/EmployeeAddressPage.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velto::employee {

EmployeeAddressPage::EmployeeAddressPage(EmployeePageHost& host, QWidget* parent) : EmployeeFieldPage(host, parent)
{
    setObjectName(QStringLiteral("EmployeeAddressPage"));
    FieldGrid& home = grid(QStringLiteral("Address"));
    home.edit(QStringLiteral("DBEditAddr1"), QStringLiteral("ADDR1"), QStringLiteral("Address"));
    home.edit(QStringLiteral("DBEditAddrO1"), QStringLiteral("ADDRO1"), QStringLiteral("Overseas Address"));
    home.edit(QStringLiteral("DBEditAddr2"), QStringLiteral("ADDR2"), QString());
    home.edit(QStringLiteral("DBEditAddrO2"), QStringLiteral("ADDRO2"), QString());
    home.edit(QStringLiteral("DBEditAddr3"), QStringLiteral("ADDR3"), QString());
    home.edit(QStringLiteral("DBEditAddrO3"), QStringLiteral("ADDRO3"), QString());
    home.edit(QStringLiteral("DBEditPostal"), QStringLiteral("POSTAL_CODE"), QStringLiteral("Postal Code"));
    home.edit(QStringLiteral("DBEditOPostal"), QStringLiteral("OPOSTAL_CODE"), QStringLiteral("Postal Code"));
    home.edit(QStringLiteral("DBEditTel"), QStringLiteral("TEL_NO"), QStringLiteral("Tel #"));
    home.edit(QStringLiteral("DBEditMobile"), QStringLiteral("MOBILE_PHONE"), QStringLiteral("Mobile #"));
    home.edit(QStringLiteral("DBEditPager"), QStringLiteral("PAGER_NO"), QStringLiteral("Pager #"));
    home.edit(QStringLiteral("DBEditEmail"), QStringLiteral("EMAIL_AC_NO"), QStringLiteral("E-mail"));
    home.edit(QStringLiteral("DBEditPersonalEmail"), QStringLiteral("PERSONAL_EMAIL_AC_NO"), QStringLiteral("Personal E-mail"));

    grid(QString(), QString(), 2);
    code(QStringLiteral("wwDBLookupComboEmpCtyDOB"), QStringLiteral("DOBCTRY"), QStringLiteral("Country of Birth"),
         QStringLiteral("CTY"), QStringLiteral("Country"), MissingCode::AddKeep);
    code(QStringLiteral("wdblkpcmbCITIZEN"), QStringLiteral("CITIZEN_CODE"), QStringLiteral("Citizen"), QStringLiteral("CTZ"),
         QStringLiteral("Citizen Code"), MissingCode::AddKeep);

    FieldGrid& emg = grid(QStringLiteral("Emergency Contact"));
    emg.edit(QStringLiteral("DBEditEmgContact"), QStringLiteral("EMERGENCY_CONTACT"), QStringLiteral("Contact"));
    code(QStringLiteral("wwDBLookupCombo12"), QStringLiteral("EMG_CONTACT_RELATION"), QStringLiteral("Relationship"),
         QStringLiteral("RE"), QStringLiteral("RelationShip"), MissingCode::AddKeep);
    chkSameAddr = emg.check(QStringLiteral("chkSameAddr"), QStringLiteral("EMG_SAME_ADDR_IND"),
                            QStringLiteral("Same address as employee"));
    connect(chkSameAddr, &QCheckBox::toggled, this, [this] { sameAddressChanged(); });
    emg.edit(QStringLiteral("DBEditEmgId"), QStringLiteral("EMG_ID"), QStringLiteral("ID"));
    emg.edit(QStringLiteral("DBEditEmgAddr1"), QStringLiteral("EMG_ADDRESS1"), QStringLiteral("Address"));
    emg.edit(QStringLiteral("DBEditEmgAddr21"), QStringLiteral("EMG_ADDR21"), QStringLiteral("Other Address"));
    emg.edit(QStringLiteral("DBEditEmgAddr2"), QStringLiteral("EMG_ADDRESS2"), QString());
    emg.edit(QStringLiteral("DBEditEmgAddr22"), QStringLiteral("EMG_ADDR22"), QString());
    emg.edit(QStringLiteral("DBEditEmgAddr3"), QStringLiteral("EMG_ADDRESS3"), QString());
    emg.edit(QStringLiteral("DBEditEmgAddr23"), QStringLiteral("EMG_ADDR23"), QString());
    emg.edit(QStringLiteral("DBEditEmgPostal"), QStringLiteral("EMG_POSTAL"), QStringLiteral("Postal Code"));
    emg.edit(QStringLiteral("DBEditEmgPostal2"), QStringLiteral("EMG_POSTAL2"), QStringLiteral("Postal Code"));
    emg.edit(QStringLiteral("DBEditEmgTel"), QStringLiteral("EMG_TEL"), QStringLiteral("Tel #"));
    emg.edit(QStringLiteral("DBEditEmgTel2"), QStringLiteral("EMG_TEL2"), QStringLiteral("Tel # 2"));
    emg.edit(QStringLiteral("DBEditEmgAlias"), QStringLiteral("EMG_ALIAS"), QStringLiteral("Alias"));

    CheckBoxAddress = new QCheckBox(QStringLiteral("Update  Spouse  Address  Relationship = SPOUSE/WIFE/HUSBAND ?"), this);
    CheckBoxAddress->setObjectName(QStringLiteral("CheckBoxAddress"));
    connect(CheckBoxAddress, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            spouseFromEmergencyContact();
    });
    pageLayout()->addWidget(CheckBoxAddress);
}

void EmployeeAddressPage::loadEmployee()
{
    const QSignalBlocker block(CheckBoxAddress);
    CheckBoxAddress->setChecked(false);
}

void EmployeeAddressPage::sameAddressChanged()
{
    if (!chkSameAddr->isEnabled() || host().employeeValue(QStringLiteral("EMP_NO")).isNull())
        return;
    static const std::pair<const char*, const char*> pairs[] = {{"ADDR1", "EMG_ADDRESS1"}, {"ADDR2", "EMG_ADDRESS2"},
                                                                {"ADDR3", "EMG_ADDRESS3"}, {"POSTAL_CODE", "EMG_POSTAL"},
                                                                {"TEL_NO", "EMG_TEL"}};
    const bool same = host().employeeValue(QStringLiteral("EMG_SAME_ADDR_IND")).asString() == QLatin1String("T");
    for (const auto& [from, to] : pairs)
        host().setEmployeeValue(QLatin1String(to), same ? host().employeeValue(QLatin1String(from)).asString() : QString());
}

void EmployeeAddressPage::spouseFromEmergencyContact()
{
    const QString relation = host().employeeValue(QStringLiteral("EMG_CONTACT_RELATION")).asString().trimmed().toUpper();
    if (relation != QLatin1String("SPOUSE") && relation != QLatin1String("WIFE") && relation != QLatin1String("HUSBAND"))
        return;
    static const std::pair<const char*, const char*> pairs[] = {
        {"EMERGENCY_CONTACT", "SPOUSE_NAME"}, {"EMG_ADDRESS1", "SPOUSE_ADDRESS1"}, {"EMG_ADDRESS2", "SPOUSE_ADDRESS2"},
        {"EMG_ADDRESS3", "SPOUSE_ADDRESS3"},  {"EMG_POSTAL", "SPOUSE_POSTAL"},     {"EMG_TEL", "SPOUSE_PHONE"}};
    for (const auto& [from, to] : pairs)
        host().setEmployeeValue(QLatin1String(to), host().employeeValue(QLatin1String(from)).asString());
}

} // namespace velto::employee
