#include "cpf/cpf_edi_line_file.h"
#include "cpf/customer_variants.h"

#include "common/session/command_right.h"

#include "common/records/pay_group_period.h"
#include "common/records/pay_helpers.h"
#include "common/session/stored_settings.h"
#include "common/sql/sql_filter.h"
#include "common/values/nric.h"
#include "cpf/cpf_return_data.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/safe_file.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QStringList>

#include <cstring>
#include <optional>
#include <vector>

namespace velto::cpf {

namespace {

constexpr int cpfEdiLineWidth = 255;
constexpr int cpfEdiAmountWidth = 15;

QString cpfEdiBlanks(int n) { return QString(qMax(0, n), QLatin1Char(' ')); }

QString cpfEdiLeft(const QString& text, int width) { return text.left(width) + cpfEdiBlanks(width - text.size()); }
QString cpfEdiRight(const QString& text, int width) { return cpfEdiBlanks(width - text.size()) + text.left(width); }

// One employee row of the period: the employee's fields and the sums over
// his pay records (all run codes).
class CpfEdiRow : public db::Record {
public:
    db::Value value(const QString& column) const override
    {
        // The file's own reads name their columns in capitals already.
        int i = names ? names->value(column, -1) : -1;
        if (i < 0 && names)
            i = names->value(column.toUpper(), -1);
        return i < 0 ? db::Value() : values.at(i);
    }
    QString empNo() const { return text(QStringLiteral("EMP_NO")); }
    Money total() const { return money(QStringLiteral("TOTAL_CPF")); }
    Money volCpf() const { return money(QStringLiteral("VOLCPF")); }

    // The columns by upper-case name, one index shared by every row.
    std::shared_ptr<const QHash<QString, int>> names;
    QVector<db::Value> values;
    std::optional<QString> status;
};

// The employee and period conditions every selection of the file shares.
common::SqlFilter cpfEdiConditions(const CpfEdiContext& ctx, const QString& kind, bool nonZeroOnly)
{
    common::SqlFilter f;
    f.append(ctx.filters.employeeFilter);
    f.append(ctx.filters.queryProfileFilter);
    f.append(ctx.filters.hideWageCondition);
    f.append(ctx.filters.cpfRefFilter);
    if (nonZeroOnly)
        f.appendText(QStringLiteral(" AND (P_HTRX.FWL <> 0 OR P_HTRX.SDF <> 0 OR P_HTRX.CPFEMPEE <> 0 OR P_HTRX.CPFEMPER <> 0)"));
    if (kind == QLatin1String("MSO")) {
        f.appendText(Variants::of(ctx.customer).msoByBalance
                         ? QStringLiteral(" AND P_HTRX.ANLV_BAL <> 0")
                         : QStringLiteral(" AND EMPLOYEE.FUND_CLASS IN ('T', 'A')"));
    }
    return f;
}

// The CPF amount of a pay record for the kind.
QString cpfEdiTotalExpression(const QString& kind)
{
    if (kind == QLatin1String("MSO"))
        return QStringLiteral("P_HTRX.ANLV_BAL");
    if (kind == QLatin1String("VOL"))
        return QStringLiteral("P_HTRX.VOLCPFER + P_HTRX.VOLCPFEE");
    return QStringLiteral("P_HTRX.TOTAL_CPF");
}

QString cpfEdiFundKey(const QString& empNo, const QString& code)
{
    return empNo.toUpper() + QLatin1Char('\x1f') + code.toUpper();
}

// Where the employee rows keep their period amounts (see loadEmployees).
constexpr int kFwlAt = 12, kSdfAt = 13, kVolCpfAt = 14, kTotalCpfAt = 15;

class CpfEdiRun {
public:
    CpfEdiRun(db::Database& db, const CpfEdiContext& ctx, const CpfSubmissionParams& params, ui::Prompt& prompt,
              ui::Progress& progress)
        : db_(db), ctx_(ctx), p_(params), prompt_(prompt), progress_(progress), data_(db, prompt)
    {
        kind_ = p_.kind == QLatin1String("D") ? QString() : p_.kind;
        ordinary_ = kind_.isEmpty();
        const QString exclude = common::GetCustomSetting(db_, QStringLiteral("PAYROLL"), QStringLiteral("EXCLUDE_CPF"));
        const Variants variants = Variants::of(ctx_.customer);
        nonZeroOnly_ = variants.leavesOutZeroCpf || exclude == QLatin1String("YES");
        cpfOnAllowanceItems_ = variants.cpfOnAllowanceItems;
    }

    CpfEdiResult run()
    {
        employer_ = data_.readEmployer({ctx_.year, ctx_.multiCompanyMode, ctx_.selectedCompanyCode});
        loadEmployees();
        sumPeriodTotals();
        // Only the ordinary file carries the funds.
        if (ordinary_) {
            loadFundTotals();
            loadEmployeeFunds();
        }

        // About a kilobyte of lines an employee: one buffer instead of
        // regrowing through ten megabytes.
        out_.reserve(qsizetype(rows_.size()) * 1100 + 8192);
        writeHeader();
        progress_.start(int(rows_.size()), QStringLiteral("Process#1 Employee# : "));
        for (CpfEdiRow& row : rows_) {
            progress_.setText(QStringLiteral("Process#1 Employee# : ") + row.empNo());
            if (!progress_.step())
                break;
            if (skipped(row))
                continue;
            // The MSO file's first walk takes every class.
            if (kind_ != QLatin1String("MSO") && !data_.acceptsRecord(row))
                continue;
            const QString status = statusOf(row);
            if (status == QLatin1String("E") || status == QLatin1String("L") || status == QLatin1String("Z")) {
                writeFirstGroup(row, status);
            } else if (status == QLatin1String("N") || status == QLatin1String("O")) {
            } else if (!row.total().isZero()) {
                writeFirstGroup(row, status);
                prompt_.info(QStringLiteral("Termination Date ") + dateText(row.date(QStringLiteral("TERMINATION_DATE"))) +
                             QStringLiteral(" Employee# ") + row.empNo() + QStringLiteral(" CPF Contribution not Zero!"));
            }
        }
        put(QStringLiteral("CNT  128") + amountField(runningTotal_.toString(2), QString(), QStringLiteral("CNT")));

        progress_.setText(QStringLiteral("CPFLine Processing..."));
        for (CpfEdiRow& row : rows_) {
            progress_.setText(QStringLiteral("Process#2 Employee# : ") + row.empNo());
            progress_.step();
            if (skipped(row) || !data_.acceptsRecord(row))
                continue;
            const QString status = statusOf(row);
            if (status == QLatin1String("N") || status == QLatin1String("O"))
                writeSecondGroup(row);
        }
        put(QStringLiteral("RES  ZZ"));
        progress_.end();

        const QString path = commit();
        if (summaryCpfTotal_ != employeeCpfTotal_)
            reconcile();
        return {path, employeeLines_, summaryCpfTotal_, employeeCpfTotal_, runningTotal_};
    }

private:
    [[noreturn]] void stop(const QString& text) const
    {
        throw CpfFileError(text + QStringLiteral("\nThe CPF file was not written."));
    }

    static QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

    // Appends a line of the file, blank-padded to its width, once it is
    // known to be ASCII and not wider than the width.
    void put(const QString& text, int width = cpfEdiLineWidth, const QString& empNo = QString())
    {
        if (text.size() > width)
            stop(QStringLiteral("A line of the CPF file is wider than %1 characters: ").arg(width) + text.left(8).trimmed());
        for (const QChar c : text) {
            if (c.unicode() > 0x7e || c.unicode() < 0x20)
                stop((empNo.isEmpty() ? QString() : QStringLiteral("Employee# ") + empNo + QLatin1Char(' ')) +
                     QStringLiteral("holds a character the CPF file cannot carry in line ") + text.left(3) +
                     QStringLiteral(": ") + text.mid(5).trimmed());
        }
        // Written straight into the file's buffer: every character is ASCII.
        const qsizetype at = out_.size();
        out_.resize(at + width + 2);
        char* line = out_.data() + at;
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i)
            line[i] = char(text.at(i).unicode());
        std::memset(line + n, ' ', size_t(width - n));
        line[width] = '\r';
        line[width + 1] = '\n';
    }

    // An amount in its 15 columns; a wider text stops the run.
    QString amountField(const QString& text, const QString& empNo, const QString& code) const
    {
        if (text.size() > cpfEdiAmountWidth)
            stop((empNo.isEmpty() ? QString() : QStringLiteral("Employee# ") + empNo + QLatin1Char(' ')) +
                 QStringLiteral("amount ") + code + QStringLiteral(" ") + text +
                 QStringLiteral(" is wider than its 15 columns"));
        return cpfEdiLeft(text, cpfEdiAmountWidth);
    }

    void moa(const QString& code, const QString& text, const QString& empNo = QString())
    {
        put(QStringLiteral("MOA  ") + code + amountField(text, empNo, code), cpfEdiLineWidth, empNo);
    }

    // A summary amount written only when its text is not zero.
    void moaWhenNotZero(const QString& code, Money amount)
    {
        runningTotal_ += amount;
        const QString text = amount.toString(2);
        if (!Money::parseOrThrow(text).isZero())
            moa(code, text);
    }

    bool skipped(const CpfEdiRow& row) const
    {
        if (kind_ == QLatin1String("VOL") && row.volCpf().isZero())
            return true;
        return cpfOnAllowanceItems_ && row.text(QStringLiteral("FUND_AC_NO")).isEmpty() &&
               row.total().isZero();
    }

    QString statusOf(CpfEdiRow& row)
    {
        // Only read: the file never adds the zero records of a leaver.
        if (!row.status)
        {
            // The status letters of the whole file from one read of the periods.
            if (!periods_)
                periods_.emplace(db_);
            row.status = common::CpfEmployeeStatus(*periods_, db_, row, p_.period, QString(), prompt_, nullptr);
        }
        return *row.status;
    }

    Money fund(const QHash<QString, Money>& totals, const char* code) const
    {
        return totals.value(QString::fromLatin1(code));
    }

    // The period's totals over the employee rows: the same records under
    // the same conditions, one row an employee.
    void sumPeriodTotals()
    {
        for (const CpfEdiRow& row : rows_) {
            totalFwl_ += row.values.at(kFwlAt).asMoney();
            totalSdf_ += row.values.at(kSdfAt).asMoney();
            totalVol_ += row.values.at(kVolCpfAt).asMoney();
            totalCpf_ += row.values.at(kTotalCpfAt).asMoney();
        }
    }

    // The fund conditions: employees of the user within the selections, and
    // for MSO those of fund class "T" or "A".
    common::SqlFilter fundConditions() const
    {
        common::SqlFilter f;
        f.append(ctx_.filters.queryProfileFilter);
        f.append(ctx_.filters.employeeFilter);
        f.append(ctx_.filters.hideWageCondition);
        if (kind_ == QLatin1String("MSO"))
            f.appendText(QStringLiteral(" AND EMPLOYEE.FUND_CLASS IN ('T', 'A')"));
        f.append(ctx_.filters.cpfRefFilter);
        return f;
    }

    QString fundCodeList() const
    {
        return QStringLiteral("('CDAC', 'MOSQ', 'SINDA', 'EUCF', 'COMC')");
    }

    // Each fund's total and its contributors (each employee once, by a row
    // of some amount).
    void loadFundTotals()
    {
        const db::Dialect& d = db_.dialect();
        common::SqlFilter f = common::SqlFilter::constant(
            QStringLiteral("SELECT P_DTRXAW.ALLW_DED_CODE AS CODE, ") + d.moneySum(QStringLiteral("P_DTRXAW.AMOUNT")) +
            QStringLiteral(" AS AMOUNT, COUNT(DISTINCT CASE WHEN P_DTRXAW.AMOUNT <> 0 THEN P_DTRXAW.EMPCODE END) AS N "
                           "FROM P_DTRXAW JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = P_DTRXAW.EMPCODE "
                           "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :CPF_USER "
                           "WHERE P_DTRXAW.PERIOD = :CPF_PERIOD AND P_DTRXAW.ALLW_DED_CODE IN ") +
            fundCodeList());
        f.append(fundConditions());
        f.appendText(QStringLiteral(" GROUP BY P_DTRXAW.ALLW_DED_CODE"));
        db::Query q(db_);
        f.applyTo(q);
        q.bind(QStringLiteral("CPF_USER"), ctx_.userId);
        q.bind(QStringLiteral("CPF_PERIOD"), p_.period);
        for (q.open(); !q.eof(); q.next()) {
            fundTotals_.insert(q.text(QStringLiteral("CODE")), q.money(QStringLiteral("AMOUNT")));
            fundCounts_.insert(q.text(QStringLiteral("CODE")), q.integer(QStringLiteral("N")));
        }
    }

    void loadEmployeeFunds()
    {
        common::SqlFilter f = common::SqlFilter::constant(
            QStringLiteral("SELECT P_DTRXAW.EMPCODE AS EMPCODE, P_DTRXAW.ALLW_DED_CODE AS CODE, ") +
            db_.dialect().moneySum(QStringLiteral("P_DTRXAW.AMOUNT")) +
            QStringLiteral(" AS AMOUNT FROM P_DTRXAW LEFT JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = P_DTRXAW.EMPCODE "
                           "WHERE P_DTRXAW.PERIOD = :CPF_PERIOD AND P_DTRXAW.ALLW_DED_CODE IN ") +
            fundCodeList());
        f.append(ctx_.filters.cpfRefFilter);
        f.appendText(QStringLiteral(" GROUP BY P_DTRXAW.EMPCODE, P_DTRXAW.ALLW_DED_CODE"));
        db::Query q(db_);
        f.applyTo(q);
        q.bind(QStringLiteral("CPF_PERIOD"), p_.period);
        for (q.open(); !q.eof(); q.next())
            employeeFunds_.insert(cpfEdiFundKey(q.text(QStringLiteral("EMPCODE")), q.text(QStringLiteral("CODE"))),
                                  q.money(QStringLiteral("AMOUNT")));
    }

    void loadEmployees()
    {
        const db::Dialect& d = db_.dialect();
        const QString cols = QStringLiteral(
            "EMPLOYEE.EMP_NO, EMPLOYEE.FUND_LEVY, EMPLOYEE.EMP_NAME, EMPLOYEE.FUND_AC_NO, EMPLOYEE.HIRED_DATE, "
            "EMPLOYEE.TERMINATION_DATE, EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.PAY_GROUP, EMPLOYEE.IS_SOCSO_OLD, "
            "EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.INC_DATE, EMPSERV.EMP_STATUS");
        common::SqlFilter f = common::SqlFilter::constant(
            QStringLiteral("SELECT ") + cols + QStringLiteral(", ") +
            d.moneySum(QStringLiteral("P_HTRX.FWL")) + QStringLiteral(" AS FWL, ") +
            d.moneySum(QStringLiteral("P_HTRX.SDF")) + QStringLiteral(" AS SDF, ") +
            d.moneySum(QStringLiteral("P_HTRX.VOLCPFER + P_HTRX.VOLCPFEE")) + QStringLiteral(" AS VOLCPF, ") +
            d.moneySum(cpfEdiTotalExpression(kind_)) + QStringLiteral(" AS TOTAL_CPF, ") +
            d.moneySum(QStringLiteral("YTDEMPL.CPFOWWAGE")) + QStringLiteral(" AS CPFOWWAGE, ") +
            d.moneySum(QStringLiteral("YTDEMPL.CPFAWWAGE")) +
            QStringLiteral(" AS CPFAWWAGE FROM P_HTRX JOIN YTDEMPL ON YTDEMPL.EMPCODE = P_HTRX.EMPCODE "
                           "AND YTDEMPL.PERIOD = P_HTRX.PERIOD AND YTDEMPL.CYCLE = P_HTRX.CYCLE "
                           "JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = P_HTRX.EMPCODE "
                           "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :CPF_USER "
                           "WHERE P_HTRX.PERIOD = :CPF_PERIOD"));
        f.append(cpfEdiConditions(ctx_, kind_, nonZeroOnly_));
        f.appendText(QStringLiteral(" GROUP BY ") + cols +
                     QStringLiteral(" ORDER BY EMPSERV.EMP_STATUS, EMPLOYEE.FUND_AC_NO, EMPLOYEE.EMP_NO"));
        db::Query q(db_);
        f.applyTo(q);
        q.bind(QStringLiteral("CPF_USER"), ctx_.userId);
        q.bind(QStringLiteral("CPF_PERIOD"), p_.period);
        const QStringList names = {QStringLiteral("EMP_NO"), QStringLiteral("FUND_LEVY"), QStringLiteral("EMP_NAME"),
                                   QStringLiteral("FUND_AC_NO"), QStringLiteral("HIRED_DATE"),
                                   QStringLiteral("TERMINATION_DATE"), QStringLiteral("LAST_PAYMENT_DATE"),
                                   QStringLiteral("PAY_GROUP"), QStringLiteral("IS_SOCSO_OLD"),
                                   QStringLiteral("PR_APPROVE_DATE"), QStringLiteral("INC_DATE"),
                                   QStringLiteral("EMP_STATUS"), QStringLiteral("FWL"), QStringLiteral("SDF"),
                                   QStringLiteral("VOLCPF"), QStringLiteral("TOTAL_CPF"), QStringLiteral("CPFOWWAGE"),
                                   QStringLiteral("CPFAWWAGE")};
        auto index = std::make_shared<QHash<QString, int>>();
        for (int i = 0; i < names.size(); ++i)
            index->insert(names.at(i), i);
        index->insert(QStringLiteral("EMPCODE"), 0);   // EMP_NO
        q.open();
        const int columns = int(names.size());
        for (; !q.eof(); q.next()) {
            CpfEdiRow row;
            row.names = index;
            row.values.reserve(columns);
            // The columns come in the order of the names.
            for (int i = 0; i < columns; ++i)
                row.values.append(q.value(i));
            rows_.push_back(std::move(row));
        }
    }

    void writeHeader()
    {
        put(cpfEdiBlanks(151).prepend(QStringLiteral("UNB  ")) + QStringLiteral("CPFPAY"));
        put(QStringLiteral("UNH  ") + cpfEdiBlanks(14) + QStringLiteral("CPFPAY20 "));
        put(QStringLiteral("BGM  450"));
        QString created = QStringLiteral("DTM  ") + p_.dateIdentifier;
        if (p_.dateIdentifier == QLatin1String("137"))
            created += p_.today.toString(QStringLiteral("yyyyMMdd"));
        else if (p_.dateIdentifier == QLatin1String("335"))
            created += p_.today.toString(QStringLiteral("yyyyMM")) + cpfEdiBlanks(2);
        // The blanks keep their count whatever the identifier's length.
        put(created + cpfEdiBlanks(239), created.size() + 239);
        put(QStringLiteral("DTM  335") + p_.period, 253);

        writeSummary();
        writeEmployer();
        if (!p_.adviceCode.isEmpty())
            put(QStringLiteral("RFF  ALL") + p_.adviceCode.left(2), 5 + 3 + p_.adviceCode.left(2).size() + 245);
        if (ordinary_) {
            const bool chest = !p_.communityChestFactor.isZero();
            const QList<std::pair<const char*, qint64>> counts = {
                {"MUS", fundCounts_.value(QStringLiteral("MOSQ"))},
                {"SHA", chest ? fundCounts_.value(QStringLiteral("COMC")) : 0},
                {"SIN", fundCounts_.value(QStringLiteral("SINDA"))},
                {"CDA", fundCounts_.value(QStringLiteral("CDAC"))},
                {"ECF", fundCounts_.value(QStringLiteral("EUCF"))}};
            for (const auto& [code, n] : counts) {
                const QString text = QString::number(n);
                if (text.size() > 5)
                    stop(QStringLiteral("The count ") + QString::fromLatin1(code) + QStringLiteral(" ") + text +
                         QStringLiteral(" is wider than its 5 columns"));
                put(QStringLiteral("QTY  ") + QString::fromLatin1(code) + cpfEdiLeft(text, 5));
            }
        }
    }

    void writeSummary()
    {
        // AV1 is always written, whole dollars.
        const Money av1 = ordinary_ ? totalCpf_ - totalVol_ : totalCpf_;
        summaryCpfTotal_ = av1;
        runningTotal_ += av1;
        moa(QStringLiteral("AV1"), av1.toString(0));
        if (ordinary_) {
            if (!p_.communityChestFactor.isZero())
                moaWhenNotZero(QStringLiteral("AV3"), fund(fundTotals_, "COMC").abs());
            const Money sdf = totalSdf_.rounded(0, Rounding::Truncate);
            if (ctx_.maintenanceUser)
                prompt_.info(QStringLiteral("SDF : ") + sdf.toString(2));
            moaWhenNotZero(QStringLiteral("AV4"), sdf);
            moaWhenNotZero(QStringLiteral("AV5"), fund(fundTotals_, "MOSQ").abs());
            if (!p_.excludeFwl) {
                const Money fwl = totalFwl_.abs() + p_.additionalFwl;
                if (fwl.isNegative())
                    stop(QStringLiteral("The levy amount AV7 ") + fwl.toString(2) +
                         QStringLiteral(" is negative: the additional FWL is more than the period's levy"));
                moaWhenNotZero(QStringLiteral("AV7"), fwl);
            }
            moaWhenNotZero(QStringLiteral("AV8"), p_.fwlInterest.abs());
        }
        moaWhenNotZero(QStringLiteral("AV9"), p_.cpfInterest.abs());
        if (ordinary_) {
            moaWhenNotZero(QStringLiteral("AVA"), fund(fundTotals_, "SINDA").abs());
            moaWhenNotZero(QStringLiteral("AVE"), fund(fundTotals_, "CDAC").abs());
            moaWhenNotZero(QStringLiteral("AVG"), fund(fundTotals_, "EUCF").abs());
        }
    }

    void writeEmployer()
    {
        const QString number = employer_.numberOfKind(kind_);
        const QString name = cpfEdiLeft(employer_.companyName, 35);
        if (number.trimmed().size() == 15) {
            if (number.size() != 15)
                stop(cpfEdiRight(number, 15) + QStringLiteral(" CPF Submission Number (CSN) must be 15 digits!"));
            put(QStringLiteral("NAD  BG ") + number + cpfEdiBlanks(26) + name);
        } else {
            const QString shortNumber = number.left(6) + number.mid(7, 1);
            put(QStringLiteral("NAD  BG ") + cpfEdiRight(shortNumber, 7) + cpfEdiBlanks(34) + name);
        }
    }

    void writeEmployeeName(const CpfEdiRow& row)
    {
        const QString stored = row.text(QStringLiteral("FUND_AC_NO"));
        const QString account = common::SubmissionIdNumber(stored, false);
        // A cut or blank account would credit the contribution to nobody, or to someone else.
        if (stored.trimmed().isEmpty())
            stop(QStringLiteral("Employee# ") + row.empNo() + QStringLiteral(" has no CPF account number"));
        if (account.size() > 9)
            stop(QStringLiteral("Employee# ") + row.empNo() + QStringLiteral(" CPF account ") + account +
                 QStringLiteral(" is longer than its 9 characters"));
        const QString name = common::StripAfterAtOrParen(row.text(QStringLiteral("EMP_NAME")));
        put(QStringLiteral("NAD  PE ") + cpfEdiLeft(account, 9) + cpfEdiBlanks(32) + cpfEdiLeft(name, 66),
            cpfEdiLineWidth, row.empNo());
    }

    QString fundText(const CpfEdiRow& row, const char* code) const
    {
        const auto found = employeeFunds_.constFind(cpfEdiFundKey(row.empNo(), QString::fromLatin1(code)));
        return found == employeeFunds_.constEnd() ? QString() : found->abs().toString(2);
    }

    void moaIfText(const QString& code, const QString& text, const QString& empNo)
    {
        if (!text.trimmed().isEmpty() && !Money::parseOrThrow(text).isZero())
            moa(code, text, empNo);
    }

    void writeEmployeeAmounts(const CpfEdiRow& row, bool firstGroup)
    {
        const QString empNo = row.empNo();
        const Money total = row.total();
        if (total.isNegative())
            prompt_.info(QStringLiteral("System detects negative CPF Contribution for employer. Employee#") + empNo);
        const Money written = !ordinary_ ? total.abs() : firstGroup ? total.abs() - row.volCpf() : (total - row.volCpf()).abs();
        employeeCpfTotal_ += ordinary_ ? (total - row.volCpf()).abs() : total.abs();
        moa(QStringLiteral("AV2"), written.toString(0), empNo);
        if (ordinary_)
            moaIfText(QStringLiteral("AV6"), fundText(row, "MOSQ"), empNo);
        if (ordinary_)
            moaIfText(QStringLiteral("AVB"), fundText(row, "SINDA"), empNo);
        const Money ow = row.money(QStringLiteral("CPFOWWAGE"));
        moa(QStringLiteral("AVC"), ow.isNegative() ? QStringLiteral("0.00") : ow.toString(2), empNo);
        const Money aw = row.money(QStringLiteral("CPFAWWAGE"));
        if (aw.isNegative()) {
            if (firstGroup)
                moa(QStringLiteral("AVD"), QStringLiteral("0.00"), empNo);
        } else {
            moaIfText(QStringLiteral("AVD"), aw.toString(2), empNo);
        }
        if (ordinary_) {
            moaIfText(QStringLiteral("AVF"), fundText(row, "CDAC"), empNo);
            moaIfText(QStringLiteral("AVH"), fundText(row, "EUCF"), empNo);
        }
        ++employeeLines_;
    }

    void writeFirstGroup(const CpfEdiRow& row, const QString& status)
    {
        writeEmployeeAmounts(row, true);
        writeEmployeeName(row);
        const QDate terminated = row.date(QStringLiteral("TERMINATION_DATE"));
        if (terminated.isValid() && (status == QLatin1String("L") || status == QLatin1String("Z"))) {
            const QDate leaving = row.text(QStringLiteral("EMP_STATUS")) == QLatin1String("L")
                                      ? terminated
                                      : row.date(QStringLiteral("LAST_PAYMENT_DATE"));
            const QString text = leaving.isValid() ? leaving.toString(QStringLiteral("yyyyMMdd")) : QString();
            put(QStringLiteral("DTM  337") + QString(8 - text.size(), QLatin1Char('~')) + text, cpfEdiLineWidth,
                row.empNo());
        }
    }

    void writeSecondGroup(const CpfEdiRow& row)
    {
        writeEmployeeName(row);
        writeEmployeeAmounts(row, false);
    }

    QString commit()
    {
        try {
            WriteFileSafely(p_.outputPath, out_, p_.diskRoom);
        } catch (const FileWriteError& e) {
            stop(e.message());
        }
        return p_.outputPath;
    }

    void reconcile()
    {
        const db::Dialect& d = db_.dialect();
        db::Query q(db_, QStringLiteral("SELECT EMPCODE, ") + d.moneySum(QStringLiteral("EMPLOYEECPF")) +
                             QStringLiteral(" AS CPFEMPEE, ") + d.moneySum(QStringLiteral("EMPLOYERCPF")) +
                             QStringLiteral(" AS CPFEMPER FROM YTDEMPL WHERE PERIOD = :P GROUP BY EMPCODE"));
        q.bind(QStringLiteral("P"), p_.period);
        QHash<QString, std::pair<Money, Money>> sums;
        for (q.open(); !q.eof(); q.next())
            sums.insert(q.text(QStringLiteral("EMPCODE")),
                        {q.money(QStringLiteral("CPFEMPEE")), q.money(QStringLiteral("CPFEMPER"))});
        for (const CpfEdiRow& row : rows_) {
            const auto found = sums.constFind(row.empNo());
            if (found == sums.constEnd())
                prompt_.info(QStringLiteral("Unable to locate Employee# ") + row.empNo());
            else if (found->first.abs() + found->second != row.total())
                prompt_.info(QStringLiteral("CPF Contribution not tally. Employee# ") + row.empNo());
        }
        prompt_.info(QStringLiteral("Invalid amount NAV1 ") + summaryCpfTotal_.toString(2) + QStringLiteral(" NAV2 ") +
                     employeeCpfTotal_.toString(2));
        prompt_.warning(QStringLiteral(
            "There is an Employee's termination date not within current month\r\n"
            "Please check the record to avoid overpayment to CPF Board. \r\n"
            "Possible issues: Always check terminated staff - resignation dates \r\n"
            "a. User process resigned staff payroll on current month, update last  \r\n"
            "month termination/resigned date without clear current month pay records,  \r\n"
            "b. User update wrong resignation dates; e.g. staff resigned in current month,  \r\n"
            "user update the termination date not in current month, \r\n"
            "If the records are right, please call your payroll support line."));
    }

    db::Database& db_;
    const CpfEdiContext& ctx_;
    const CpfSubmissionParams& p_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    CpfReturnData data_;
    CpfEmployer employer_;
    QString kind_;
    bool ordinary_ = true;
    bool cpfOnAllowanceItems_ = false;
    bool nonZeroOnly_ = false;

    Money totalFwl_, totalSdf_, totalVol_, totalCpf_;
    QHash<QString, Money> fundTotals_;
    QHash<QString, qint64> fundCounts_;
    QHash<QString, Money> employeeFunds_;
    std::vector<CpfEdiRow> rows_;

    Money runningTotal_, summaryCpfTotal_, employeeCpfTotal_;
    int employeeLines_ = 0;
    QByteArray out_;
    std::optional<common::PayGroupPeriods> periods_;
};

} // namespace

QString CpfEdiDialogCaption(const QString& kind)
{
    if (kind == QLatin1String("MSO"))
        return QStringLiteral("CPFLINE Dialog for MSO/PMBS");
    if (kind == QLatin1String("VOL"))
        return QStringLiteral("CPFLINE Dialog for Voluntary");
    return QStringLiteral("CPF Line Dialog");
}

bool CpfEdiNeedsNewAccountReminder(const QString& employerNumber, const QDate& today)
{
    return today.year() >= 2009 && employerNumber.trimmed().size() != 15;
}

CpfEdiLineFile::CpfEdiLineFile(db::Database& company, CpfEdiContext context, ui::Prompt& prompt, ui::Progress& progress)
    : db_(company)
    , ctx_(std::move(context))
    , prompt_(prompt)
    , progress_(progress)
{
}

QString CpfEdiMenuKey(const QString& kind)
{
    if (kind == QLatin1String("MSO"))
        return QStringLiteral("CPFLINEMSO");
    if (kind == QLatin1String("VOL"))
        return QStringLiteral("CPFLINEVOL");
    return QStringLiteral("CPFLINE1");
}

CpfEdiResult CpfEdiLineFile::write(const CpfSubmissionParams& params)
{
    common::RequireRight(db_, {ctx_.userId, ctx_.userRole, {}}, common::MenuRight::access(CpfEdiMenuKey(params.kind)));
    CpfEdiRun run(db_, ctx_, params, prompt_, progress_);
    return run.run();
}

} // namespace velto::cpf
