#pragma once
// An aquifer of transmissivity T cut by a straight boundary at BoundDist, beyond which the
// transmissivity is TransB: the pumped well plus one image whose discharge is scaled by
// c = (T - TransB)/(T + TransB).

namespace kelmo::solutions {

// The discharge of the image of a well of discharge q across a boundary beyond which the
// transmissivity is TransB: q (1 - k)/(k + 1), k = TransB/T. The image coefficient
// (1 - k)/(1 + k) itself is ImageDischarge(1, T, TransB). Undefined (NaN or infinite)
// where HasImageCoefficient is false.
double ImageDischarge(double q, double T, double TransB);
// False for TransB = -T, where the coefficient's denominator is zero.
bool HasImageCoefficient(double T, double TransB);

// Drawdown (m), or NaN when T or t is exactly zero or TransB = -T (c undefined).
double SemiboundedDrawdown(double r, double S, double T, double t, double Q, double BoundDist,
                           double TransB);

}  // namespace kelmo::solutions
