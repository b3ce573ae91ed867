#!/usr/bin/env python3
"""Drawdowns of the seven aquifer solutions, digit for digit.

An evaluation of the drawdown formulas apart from the C++ code: Python floats (IEEE
doubles), the C library's exp, log and sqrt, and every formula written out with its
operations in the order the formulas give them, so that each step rounds as the
program's does. The output is the table of exact drawdowns in
tests/solutions/DrawdownTest.cpp: one row per case, the drawdown as %.17g text, which
reads back as the same double. A constant changed anywhere in a kernel (a "more exact"
Euler constant, say) changes the last digits.

Usage: python3 tools/drawdown_digits.py
"""

import math

NAN = float("nan")
FOUR_PI = 4 * math.pi  # exact: scaling by 4 does not round

# --- Theis well function W(u): Abramowitz and Stegun 5.1.53 (u < 1), 5.1.54 (u >= 1).
A = (-0.57721566, 0.99999193, -0.24991055, 0.05519968, -0.00976004, 0.00107857)


def theis_well_function(u):
    if not u > 0:
        u = 1e-35
    if u > 80:
        return 0.0
    u2 = u * u
    u3 = u2 * u
    u4 = u2 * u2
    u5 = u2 * u3
    if u < 1:
        return -math.log(u) + A[0] + A[1] * u + A[2] * u2 + A[3] * u3 + A[4] * u4 + A[5] * u5
    factor = 1 / (u * math.exp(u))
    numerator = u2 + 2.334733 * u + 0.250621
    denominator = u2 + 3.330657 * u + 1.681534
    return factor * numerator / denominator


def theis_drawdown(r, S, T, t, Q):
    u = (r * r * S) / (4 * T * t)
    return Q * theis_well_function(u) / (FOUR_PI * T)


# --- Single boundaries and the semibounded aquifer: one image at 2 sqrt(r^2 + a^2).
def image_distance(r, a):
    return 2 * math.sqrt(r * r + a * a)


def boundary(r, S, T, t, Q, a, sign):
    if T == 0 or t == 0:
        return NAN
    well = theis_drawdown(r, S, T, t, Q)
    image = theis_drawdown(image_distance(r, a), S, T, t, Q)
    return well + image if sign > 0 else well - image


def semibounded(r, S, T, t, Q, a, T2):
    well = theis_drawdown(r, S, T, t, Q)
    q = Q * (1 - T2 / T) / (T2 / T + 1)
    return well + theis_drawdown(image_distance(r, a), S, T, t, q)


# --- Strip aquifers: a row of images n * Width away, summed for one side and doubled.
def strip(r, S, T, t, Q, width, T2, solution):
    s0 = theis_drawdown(r, S, T, t, Q)
    total = 0.0
    q = Q
    n = 1
    while True:
        x = n * width
        d = math.sqrt(x * x + r * r)
        if solution == 5:
            term = theis_drawdown(d, S, T, t, Q)
        else:
            q = q * (1 - T2 / T) / (T2 / T + 1)
            term = theis_drawdown(d, S, T, t, q)
        total = total + term
        n = n + 1
        if abs(total) / 10000 > abs(term) or 0.0001 > abs(term):
            break
    return s0 + 2 * total


# --- Bessel I0 and K0: Abramowitz and Stegun 9.8.1, 9.8.2, 9.8.5, 9.8.6.
B = (0.39894228, 0.01328592, 0.00225319, -0.00157565, 0.00916281, -0.02057706,
     0.02635537, -0.01647633, 0.00392377,
     3.5156229, 3.0899424, 1.2067492, 0.2659732, 0.0360768, 0.0045813,
     -0.57721566, 0.4227842, 0.23069756, 0.0348859, 0.00262698, 0.0001075, 0.0000074,
     1.25331414, -0.07832358, 0.02189568, -0.01062446, 0.00587872, -0.0025154, 0.00053208)


def bessel_i0(x):
    t = x / 3.75
    t2 = t * t
    t4 = t2 * t2
    if x <= 3.75:
        return (1 + B[9] * t2 + B[10] * t4 + B[11] * t2 * t4 + B[12] * t4 * t4
                + B[13] * t4 * t4 * t2 + B[14] * t4 * t4 * t4)
    t3 = t2 * t
    p = (B[0] + B[1] / t + B[2] / t2 + B[3] / t3 + B[4] / t4 + B[5] / (t4 * t)
         + B[6] / (t4 * t2) + B[7] / (t4 * t3) + B[8] / (t4 * t4))
    return (1 / math.sqrt(x)) * math.exp(x) * p


def bessel_k0(x):
    if x <= 2:
        h = x / 2
        h2 = h * h
        h4 = h2 * h2
        return (-math.log(h) * bessel_i0(x) + B[15] + B[16] * h2 + B[17] * h4
                + B[18] * h2 * h4 + B[19] * h4 * h4 + B[20] * h2 * h4 * h4
                + B[21] * h4 * h4 * h4)
    z = 2 / x
    z2 = z * z
    z3 = z * z2
    z4 = z2 * z2
    p = (B[22] + B[23] * z + B[24] * z2 + B[25] * z3 + B[26] * z4 + B[27] * z4 * z
         + B[28] * z4 * z2)
    return (1 / math.sqrt(x)) * math.exp(-x) * p


# --- Gauss-Laguerre tail integral, 15 points (Abramowitz and Stegun, Table 25.9).
NODES = (0.093307812017, 0.492691740302, 1.21559541207, 2.2699495262, 3.66762272175,
         5.42533662741, 7.56591622662, 10.120228568, 13.1302824822, 16.6544077083,
         20.7764788994, 25.6238942267, 31.4075191698, 38.5306833065, 48.0260855727)
SCALED_WEIGHTS = (0.239578170311, 0.560100842793, 0.887008262919, 1.22366440215,
                  1.57444872163, 1.94475197653, 2.34150205664, 2.77404192683,
                  3.2556433464, 3.80631171423, 4.45847775384, 5.27001778443,
                  6.35956346973, 8.03178763212, 11.5277721009)


def tail_integral(u, beta):
    beta2 = beta * beta
    a = u if u >= 1 else (beta2 * 0.25) * (1 / u)
    total = 0.0
    for x, w in zip(NODES, SCALED_WEIGHTS):
        q = 1 / (a + x)
        term = q * math.exp(-((a + beta2 * q * 0.25) + x))
        if u < 1 and a > 35:
            term = 0.0
        if not term > 0:
            break
        total = total + term * w
    return total


# --- Small-u double series: at most fifteen terms, ended by the first below 1e-8.
def factorial(k):
    result = 1
    for i in range(2, k + 1):
        result = result * i
    return result


def int_power(x, k):
    result = 1.0
    for _ in range(k):
        result = result * x
    return result


def double_series(u, beta):
    c = beta * beta * 0.25
    total = 0.0
    for n in range(1, 6):
        for m in range(1, n + 1):
            square = float(factorial(n + 2)) * float(factorial(n + 2))
            term = ((int_power(-1.0, n + m) * (factorial(n - m + 1) / square))
                    * int_power(c, m) * int_power(u, n - m))
            total = total + term
            if abs(term) < 1e-8:
                return total
    return total


# --- Leaky well function and drawdown.
def leaky_well_function(u, beta):
    if u > 80 or beta > 80:
        return 0.0
    beta2 = beta * beta
    if u >= 1:
        return tail_integral(u, beta)
    if u < beta2:
        return 2 * bessel_k0(beta) - tail_integral(u, beta)
    c = beta2 * 0.25
    q = beta2 * 0.25 / u
    i0 = bessel_i0(beta)
    first = 2 * bessel_k0(beta) - i0 * theis_well_function(q)
    bracket = ((math.log(u) + 0.5772) + theis_well_function(u)) - u
    bracket = bracket + u * ((i0 - 1) / c)
    bracket = bracket - u * u * double_series(u, beta)
    return first + bracket * math.exp(-q)


def leaky(r, S, T, t, Q, B_):
    if T == 0 or t == 0 or B_ == 0:
        return NAN
    u = (r * r * S) / (T * 4 * t)
    beta = (1 / B_) * r
    if u > 20:
        return 0.0
    return Q * leaky_well_function(u, beta) / (T * FOUR_PI)


def compute_drawdown(solution, r, S, T, t, Q, leak, bound, width, trans_b):
    if solution == 0:
        if T == 0 or t == 0:
            return NAN
        return theis_drawdown(r, S, T, t, Q)
    if solution == 1:
        return boundary(r, S, T, t, Q, bound, +1)
    if solution == 2:
        return boundary(r, S, T, t, Q, bound, -1)
    if solution == 3:
        return semibounded(r, S, T, t, Q, bound, trans_b)
    if solution == 4:
        return leaky(r, S, T, t, Q, leak)
    if solution == 5:
        return strip(r, S, T, t, Q, width, 0.0, 5)
    return strip(r, S, T, t, Q, width, trans_b, 6)


NAMES = ("Theis", "DischargeBoundary", "RechargeBoundary", "Semibounded", "LeakyArtesian",
         "StripAquifer", "SemiboundedStrip")

# solution, r, S, T, t, Q, LeakCoef, BoundDist, Width, TransB, what the case exercises
CASES = (
    (0, 10, 1e-4, 100, 1, 1000, 100, 50, 100, 300, "u = 2.5e-5, polynomial W"),
    (0, 20, 0.05, 60, 0.5, 200, 10, 100, 100, 10, "u = 1/6, polynomial W"),
    (0, 200, 0.05, 60, 1, 200, 10, 100, 100, 10, "u = 8.3, rational W"),
    (0, 0, 0.05, 60, 50, 200, 10, 100, 100, 10, "r = 0, W at the clamp"),
    (1, 10, 1e-4, 100, 1, 1000, 100, 50, 100, 300, "worked example"),
    (1, 20, 0.05, 60, 3, 200, 10, 30, 100, 10, "image u = 2.9, rational W"),
    (2, 10, 1e-4, 100, 1, 1000, 100, 50, 100, 300, "worked example"),
    (2, 20, 0.05, 60, 30, 200, 10, 0, 100, 10, "BoundDist = 0, image at 2r"),
    (3, 10, 1e-4, 100, 1, 1000, 100, 50, 100, 300, "c = -0.5"),
    (3, 20, 0.05, 60, 10, 200, 10, 40, 100, 15, "c = 0.6"),
    (4, 10, 1e-4, 100, 1, 1000, 100, 50, 100, 300, "u < beta^2: complementary quadrature"),
    (4, 10, 1e-4, 100, 1, 1000, 10000, 50, 100, 300, "u >= beta^2: series"),
    (4, 20, 0.05, 60, 50, 200, 1000, 100, 100, 10, "u = 0.0017, beta = 0.02: series"),
    (4, 20, 0.05, 60, 0.25, 200, 40, 100, 100, 10, "u = 1/3, beta = 0.5: series of eight terms"),
    (4, 200, 0.05, 60, 1, 200, 100, 100, 100, 10, "u = 8.3: quadrature"),
    (4, 30, 0.05, 60, 5, 200, 10, 100, 100, 10, "q = 60 > 35: 2 K0(beta)"),
    (5, 10, 1e-4, 100, 1, 1000, 100, 50, 100, 300, "41 images"),
    (5, 20, 0.05, 60, 50, 200, 10, 100, 100, 10, "default model"),
    (6, 10, 1e-4, 100, 1, 1000, 100, 50, 100, 300, "c = -0.5, 12 images"),
    (6, 20, 0.05, 60, 50, 200, 10, 100, 100, 40, "c = 0.2"),
)


def main():
    for case in CASES:
        solution, *args, note = case
        s = compute_drawdown(solution, *args)
        numbers = ", ".join(repr(a) for a in args)
        print('      {%s, {%s}, "%.17g"},  // %s' % (NAMES[solution], numbers, s, note))


if __name__ == "__main__":
    main()
