// The dot-matrix job of a text payslip, byte for byte, and its queue file.

#include "payslip/payslip_print_job.h"
#include "payslip/customer_variants.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payslip;

namespace {

QStringList jobLines(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("L%1").arg(i);
    return l;
}

QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int c : b)
        out += char(c);
    return out;
}

} // namespace

TEST(SlipPrintJob, StartCodesByOutputType)
{
    PayslipPrintSetup s;
    s.paperSize = 17;
    s.printer = SlipPrinter::Epson15;
    EXPECT_EQ(RawPayslipJob({QStringLiteral("AB")}, s), bytes({0x1b, 0x40, 0x0a, 0x1b, 0x33, 0x18, 0x1b, 0x67, 'A', 'B', 0x0a}));
    s.printer = SlipPrinter::IbmProprinter12;
    EXPECT_EQ(RawPayslipJob({QStringLiteral("AB")}, s), bytes({0x1b, 0x40, 0x0a, 0x1b, 0x33, 0x18, 0x1b, 0x3a, 'A', 'B', 0x0a}));
    s.printer = SlipPrinter::Epson12;
    EXPECT_EQ(RawPayslipJob({}, s), bytes({0x1b, 0x40, 0x0a, 0x1b, 0x33, 0x18, 0x1b, 0x4d}));
    // The viewer's printer fields replace the line spacing.
    s.printer = SlipPrinter::EpsonLx300;
    s.printerFieldsShown = true;
    s.spacingLetter = QStringLiteral("A");
    s.spacingValue = 12;
    EXPECT_EQ(RawPayslipJob({}, s), bytes({0x1b, 0x40, 0x0a, 0x1b, 'A', 12, 0x1b, 0x4d}));
    s.printer = SlipPrinter::Graphical;
    EXPECT_EQ(RawPayslipJob({QStringLiteral("X")}, s), QByteArray("X\n"));
}

TEST(SlipPrintJob, FormFeeds)
{
    PayslipPrintSetup s;
    s.printer = SlipPrinter::Graphical;
    s.paperSize = 17;
    const QByteArray plain = RawPayslipJob(jobLines(80), s);
    EXPECT_FALSE(plain.contains('\x0c'));
    EXPECT_EQ(plain.count('\n'), 80);

    // For QORVAL the 81st line ends with a form feed instead of a line feed.
    common::CustomerProfile qorvalCustomer({.customerId = QStringLiteral("QORVAL")});
    s.formFeedAfterLine81 = Variants::of(qorvalCustomer).formFeedAfterLine81;
    const QByteArray qorval = RawPayslipJob(jobLines(83), s);
    EXPECT_EQ(qorval.count('\x0c'), 1);
    EXPECT_TRUE(qorval.contains(QByteArray("L80\nL81\x0cL82\nL83\n")));
    EXPECT_FALSE(RawPayslipJob(jobLines(80), s).contains('\x0c'));

    // On the 5.5-inch form with a gap of 2 the 82nd line ends with FF LF NUL,
    // and every other line is followed by the line spacing again.
    s.formFeedAfterLine81 = false;
    s.paperSize = 29;
    s.payslipGap = 2;
    const QByteArray form = RawPayslipJob(jobLines(82), s);
    EXPECT_TRUE(form.startsWith(QByteArray("L1\n\x1b\x33\x18L2\n")));
    EXPECT_TRUE(form.endsWith(QByteArray("L81\n\x1b\x33\x18L82\x0c\n\0", 13)));
}

TEST(SlipPrintJob, PortJobAndCancel)
{
    PayslipPrintSetup s;
    s.printer = SlipPrinter::Epson12;
    s.paperSize = 17;
    EXPECT_EQ(PortPayslipJob({QStringLiteral("A"), QStringLiteral("B")}, s, true),
              QByteArray("\x1b@\r\n\x1b\x33\x18\x1bMA\r\nB\r\n"));
    EXPECT_EQ(PortPayslipJob({}, s, false), QByteArray("\x1b@\r\n\x1b\x33\x18\x1bg"));
    int asked = 0;
    const QByteArray cancelled = PortPayslipJob(jobLines(5), s, true, [&]() { return ++asked == 3; });
    EXPECT_EQ(cancelled, QByteArray("\x1b@\r\n\x1b\x33\x18\x1bML1\r\nL2\r\n\x1b@"));
}

TEST(SlipPrintJob, QueueFileHoldsTheJob)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString queue = dir.filePath(QStringLiteral("queue"));
    const QByteArray job = bytes({0x1b, 0x40, 0x0a, 'X', 0x0a, 0x0c});
    const QDateTime at(QDate(2026, 12, 18), QTime(11, 0, 0));
    const QString first = QueuePrintJob(queue, job, at);
    const QString second = QueuePrintJob(queue, job, at);
    EXPECT_NE(first, second);
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), job);
    EXPECT_EQ(QDir(queue).entryList(QDir::Files).size(), 2);   // no temporary files left
    EXPECT_THROW(QueuePrintJob(QString(), job, at), Error);
}
