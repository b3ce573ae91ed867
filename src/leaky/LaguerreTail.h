#pragma once
// The tail integral F(a, c) = integral from a to infinity of exp(-y - c/y)/y dy, c = beta^2/4,
// by a 15-point Gauss-Laguerre rule; the leaky well function's quadrature methods.

#include <array>

namespace kelmo::leaky {

// Nodes of the 15-point Gauss-Laguerre rule, zeros of L15 (A&S Table 25.9).
inline constexpr std::array<double, 15> LaguerreNodes = {
    0.093307812017, 0.492691740302, 1.21559541207, 2.2699495262,  3.66762272175,
    5.42533662741,  7.56591622662,  10.120228568,  13.1302824822, 16.6544077083,
    20.7764788994,  25.6238942267,  31.4075191698, 38.5306833065, 48.0260855727};

// The rule's weights w_i multiplied by exp(x_i) (A&S Table 25.9), so that the rule applies
// directly to the integrand rather than to e^x times it.
inline constexpr std::array<double, 15> LaguerreScaledWeights = {
    0.239578170311, 0.560100842793, 0.887008262919, 1.22366440215, 1.57444872163,
    1.94475197653,  2.34150205664,  2.77404192683,  3.2556433464,  3.80631171423,
    4.45847775384,  5.27001778443,  6.35956346973,  8.03178763212, 11.5277721009};

// Lower limit beyond which the complementary tail (u < 1) is taken as exactly 0.
inline constexpr double TailCutOff = 35.0;

// F(a, beta^2/4) with a = u for u >= 1 (W(u, beta) itself) and a = beta^2/(4u) for u < 1
// (equal to the integral of the same integrand from 0 to u). Never negative.
double LeakyTailIntegral(double u, double beta);

}  // namespace kelmo::leaky
