#pragma once
// The system's rounders. Each settles one rule (step, direction, treatment of
// negatives and of values near zero) and pay amounts depend on which one a
// caller uses, so none of them is a generic rounding call.
//
// Every rounder has a form over binary floating values, which reproduces the
// extended-precision arithmetic the rules were defined with, and, where the
// values are amounts, a form over Money with the same results computed
// exactly on the ten-thousandths.
//
// Sign rule (RoundHalfUpWhole, RoundUpWhole, RoundHalfUpMinOne, RoundToCents,
// RoundToHalf, RoundUpToHalf): a value counts as negative only at -0.01 or
// below; a negative value is rounded as its absolute value and negated. A
// value between -0.01 and 0 is taken as it is: its fraction is negative and
// below every threshold.

#include "platform/money.h"

#include <QString>

namespace velto::common {

// Half away from zero to n decimals (0..9); the value is first quantised to
// 1/10000 of its last place, so 1.005 gives 1.01 and -1.005 gives -1.01.
// Results below 0.00000001 in size are exactly 0.
double RoundDec(int decimals, double x);
Money RoundDec(int decimals, Money x);

// Sign rule; whole part + 1 when the fraction is 0.5 or more.
double RoundHalfUpWhole(double x);
Money RoundHalfUpWhole(Money x);
// Whole part + whole part of twice the fraction (no sign rule).
double RoundHalfAway(double x);
Money RoundHalfAway(Money x);
// Sign rule; up to the next whole number when anything is cut off.
double RoundUpWhole(double x);
Money RoundUpWhole(Money x);
// Sign rule; a whole part of 0 gives 1, otherwise as RoundHalfUpWhole.
double RoundHalfUpMinOne(double x);
Money RoundHalfUpMinOne(Money x);
// The value written with the pattern "##0" and read back.
double RoundByFormat(double x);
// Sign rule; two decimals, half away from zero, decided on the remainder
// quantised to 1/10000 of a cent.
double RoundToCents(double x);
Money RoundToCents(Money x);
// Sign rule; fraction above 0.75: next whole; 0.25 to 0.75: whole + 0.5;
// below 0.25: whole.
double RoundToHalf(double x);
Money RoundToHalf(Money x);
// Sign rule; a whole number of 1 or more stays; anything else goes up to the
// next half (0 gives 0.5).
double RoundUpToHalf(double x);
Money RoundUpToHalf(Money x);

// An eighth of the number, brought to a half ("0.00" text); "0" for a
// blank text. A text that is not a number raises InputError.
QString EighthRoundedToHalfText(const QString& text);
// "7:05" -> "7.08": minutes as hundredths of an hour. A text without ":"
// is returned unchanged; minutes that are not a number raise InputError.
QString HhMmToDecimalHours(const QString& text);

// base^exponent by repeated 32-bit multiplication (wrapping), 1 for 0.
qint32 IntPower(qint32 base, quint16 exponent);
qint32 PowerOfTen(quint16 n);
// -0.00000001 < x < 0.00000001.
bool IsNearZero(double x);

// Hooks that deliberately do nothing (the optimistic record-locking setting,
// the return from the maintenance screen).
void NoOp();
void NoOp2();

} // namespace velto::common
