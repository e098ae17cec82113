// Day counts and public holidays that formula variables are filled from.

#include "payrules/formula_sources.h"

#include <gtest/gtest.h>

using namespace velto::payrules;

TEST(FormulaSources, DivisorDaysByCode)
{
    const struct {
        const char* code;
        int year, month;
        double expected;
    } cases[] = {
        {"1", 2024, 5, 23.5},  // both halves: 11.5 + 12
        {"3", 2024, 5, 26},    {"4", 2024, 5, 22}, {"7", 2024, 5, 14}, {"8", 2024, 5, 30}, {"9", 2024, 5, 16},
        {"5", 2024, 2, 29},    {"5", 2023, 2, 28}, {"5", 2024, 4, 30}, {"5", 2024, 12, 31},
        {"2", 2024, 5, 0},     {"", 2024, 5, 0},   {" 3", 2024, 5, 0}, {"5", 2024, 13, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FormulaDivisorDays(QString::fromLatin1(c.code), 11.5, 12, c.year, c.month), c.expected)
            << "'" << c.code << "' " << c.year << "/" << c.month;
}

TEST(FormulaSources, PublicHolidaysInRun)
{
    const QList<QDate> holidays = {QDate(2024, 4, 10), QDate(2024, 5, 1), QDate(2024, 5, 22), QDate(2024, 5, 31),
                                   QDate(2024, 6, 17)};
    const QDate start(2024, 5, 1), end(2024, 5, 31);
    const struct {
        QDate hired, terminated;
        int expected;
    } cases[] = {
        {QDate(), QDate(), 3},
        {QDate(2020, 1, 1), QDate(), 3},
        {QDate(2024, 5, 2), QDate(), 2},            // the 1st is before the hire date
        {QDate(2024, 5, 23), QDate(), 1},
        {QDate(), QDate(2024, 5, 22), 2},           // leaves on a holiday: it counts
        {QDate(), QDate(2024, 5, 21), 1},
        {QDate(), QDate(2024, 5, 1), 1},
        {QDate(), QDate(2024, 4, 30), 3},           // left before the run: does not stop the count
        {QDate(2024, 5, 2), QDate(2024, 5, 25), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PublicHolidaysInRun(holidays, start, end, c.hired, c.terminated), c.expected)
            << c.hired.toString(Qt::ISODate).toStdString() << " " << c.terminated.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(PublicHolidaysInRun({}, start, end, QDate(), QDate()), 0);
}
