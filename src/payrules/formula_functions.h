#pragma once
// The numeric helpers that allowance formulas call, and their registration
// into the formula language together with the `value` variable.

#include "platform/money.h"

#include <QtGlobal>

namespace velto::script {
class Engine;
}

namespace velto::payrules {

// Values closer to zero than this count as zero.
constexpr double FLTZERO = 1E-8;

// 10 to the power n by repeated whole-number multiplication (32 bits,
// wrapping as the original's integers did); 1 for n <= 0.
qint32 intPow10(qint32 n);
// -FLTZERO < x < FLTZERO.
bool fltEqualZero(double x);
// x to n decimals, halves away from zero: 2.125 -> 2.13, -2.125 -> -2.13;
// a result that fltEqualZero accepts is 0.
double fltRound(double x, qint32 n);
// The smaller of the two amounts (b when a >= b).
Money Compare(Money a, Money b);

// Registers intPow10, fltEqualZero, fltRound, Compare, the constant
// FLTZERO, FormatFloat (the system's number patterns) and the variable
// `value` (a number scripts may read and write, starting at 0).
void registerFormulaNames(script::Engine& engine);

} // namespace velto::payrules
