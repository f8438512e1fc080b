// The variational equations: their motion is DERIV's to the bit, their matrix A is Omega's second
// derivatives, and the state transition matrix they carry is the derivative of the flow (against
// finite differences of an independent long double integration) and stays symplectic along an
// orbit, so its determinant stays 1.

#include "model/variational.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "integrate/rkf45.hpp"
#include "model/builtin_cases.hpp"

namespace {

using model::phi_index;
using model::State;
using model::VariationalState;

constexpr double kMu = model::kEarthMoonMU;

struct Point {
    std::string name;
    double mu;
    State Y;
};

// Phi filled with a spread of values, so that the motion's components cannot lean on an identity.
VariationalState with_spread_phi(const State& Y) {
    VariationalState V = model::variational_start(Y);
    for (int k = 0; k < 16; ++k) {
        V[5 + k] = 0.37 * k - 2.1 + 1.0 / (k + 3);
    }
    return V;
}

void PrintTo(const Point& p, std::ostream* os) {
    *os << p.name;
}

class VariationalAt : public testing::TestWithParam<Point> {};

TEST_P(VariationalAt, MovesAsDerivToTheBit) {
    const Point& p = GetParam();
    model::MU = p.mu;
    State YP{};
    model::DERIV(0.0, p.Y, YP);
    VariationalState VP{};
    model::variational_deriv(0.0, with_spread_phi(p.Y), VP);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(VP[i], YP[i]) << "component " << i;
    }
}

// With Phi the identity the derivative of Phi is A itself: its second derivatives of Omega
// against binary128, to a few units of the largest term.
TEST_P(VariationalAt, CarriesOmegasSecondDerivatives) {
    const Point& p = GetParam();
    model::MU = p.mu;
    VariationalState VP{};
    model::variational_deriv(0.0, model::variational_start(p.Y), VP);
    const __float128 x = p.Y[1], y = p.Y[3], mu = p.mu;
    const __float128 d1 = x + mu, d2 = x - 1 + mu;
    const __float128 r1 = sqrtq(d1 * d1 + y * y), r2 = sqrtq(d2 * d2 + y * y);
    const __float128 p1 = (1 - mu) / (r1 * r1 * r1), p2 = mu / (r2 * r2 * r2);
    const __float128 q1 = 3 * p1 / (r1 * r1), q2 = 3 * p2 / (r2 * r2);
    const __float128 oxx = 1 - p1 - p2 + q1 * d1 * d1 + q2 * d2 * d2;
    const __float128 oyy = 1 - p1 - p2 + (q1 + q2) * y * y;
    const __float128 oxy = (q1 * d1 + q2 * d2) * y;
    const double scale = static_cast<double>(1 + p1 + p2 + q1 + q2);
    const double A[4][4] = {{0, 1, 0, 0},
                            {static_cast<double>(oxx), 0, static_cast<double>(oxy), 2},
                            {0, 0, 0, 1},
                            {static_cast<double>(oxy), -2, static_cast<double>(oyy), 0}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(VP[phi_index(r, c)], A[r][c], 8E-16 * scale)
                << "A(" << r << ", " << c << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, VariationalAt,
    testing::Values(Point{"StartOfCase1", kMu, model::kBuiltinCases[0].start()},
                    Point{"StartOfCase2", model::kBuiltinCases[1].MU,
                          model::kBuiltinCases[1].start()},
                    Point{"StartOfCase3", kMu, model::kBuiltinCases[2].start()},
                    Point{"OffTheAxis", kMu, State{0, 0.4, -0.3, 0.7, 1.1}},
                    Point{"NearTheMoon", kMu, State{0, 0.98, 0.013, -0.004, -1.7}},
                    Point{"NearTheEarth", kMu, State{0, 0.01, 0.2, 0.02, 3.0}},
                    Point{"LargeMassRatio", 0.5, State{0, 0.1, 0.0, 0.9, -0.2}}),
    [](const testing::TestParamInfo<Point>& info) { return info.param.name; });

// The flow of DERIV's equations in long double: classic Runge-Kutta with a fixed step, whose
// error over these spans is far below the differences' own.
std::array<long double, 4> flow(std::array<long double, 4> u, long double t, int steps) {
    const long double mu = kMu;
    const auto f = [&](const std::array<long double, 4>& s) {
        const long double d1 = s[0] + mu, d2 = s[0] - 1 + mu;
        const long double r1 = std::sqrt(d1 * d1 + s[2] * s[2]);
        const long double r2 = std::sqrt(d2 * d2 + s[2] * s[2]);
        const long double c1 = (1 - mu) / (r1 * r1 * r1), c2 = mu / (r2 * r2 * r2);
        return std::array<long double, 4>{s[1], 2 * s[3] + s[0] - c1 * d1 - c2 * d2, s[3],
                                          -2 * s[1] + s[2] - c1 * s[2] - c2 * s[2]};
    };
    const long double h = t / steps;
    for (int n = 0; n < steps; ++n) {
        std::array<long double, 4> k[4], s;
        k[0] = f(u);
        for (int i = 0; i < 4; ++i)
            s[i] = u[i] + h / 2 * k[0][i];
        k[1] = f(s);
        for (int i = 0; i < 4; ++i)
            s[i] = u[i] + h / 2 * k[1][i];
        k[2] = f(s);
        for (int i = 0; i < 4; ++i)
            s[i] = u[i] + h * k[2][i];
        k[3] = f(s);
        for (int i = 0; i < 4; ++i)
            u[i] += h / 6 * (k[0][i] + 2 * k[1][i] + 2 * k[2][i] + k[3][i]);
    }
    return u;
}

VariationalState run_to(const State& start, double TF, double TOL) {
    model::MU = kMu;
    VariationalState V = model::variational_start(start);
    double TI = 0.0;
    integrate::RKF45(20, TI, TF, 1E-3, TOL, V,
                     [](double, const VariationalState&) { return true; });
    EXPECT_EQ(TI, TF);
    return V;
}

// Central differences of the flow over a stretch of case 1 that passes near the Earth, each
// column of Phi against the flow's response to that start component.
TEST(Variational, MatrixIsTheDerivativeOfTheFlow) {
    const State start = model::kBuiltinCases[0].start();
    const double TF = 1.5;
    const VariationalState V = run_to(start, TF, 1E-13);
    const long double eps = 1E-6L;
    double largest = 0;
    for (int k = 5; k <= 20; ++k)
        largest = std::fmax(largest, std::fabs(V[k]));
    for (int col = 0; col < 4; ++col) {
        std::array<long double, 4> plus{start[1], start[2], start[3], start[4]};
        std::array<long double, 4> minus = plus;
        plus[col] += eps;
        minus[col] -= eps;
        const auto a = flow(plus, TF, 30000);
        const auto b = flow(minus, TF, 30000);
        for (int row = 0; row < 4; ++row) {
            const double difference = static_cast<double>((a[row] - b[row]) / (2 * eps));
            EXPECT_NEAR(V[phi_index(row, col)], difference, 1E-8 * largest)
                << "Phi(" << row << ", " << col << ")";
        }
    }
}

// Phi^T W Phi = W at every accepted point of a whole period, W the symplectic form of the
// rotating frame in these coordinates; so det Phi = 1.
TEST(Variational, MatrixStaysSymplecticAlongAnOrbit) {
    const auto& c = model::kBuiltinCases[0];
    model::MU = c.MU;
    VariationalState V = model::variational_start(c.start());
    double TI = 0.0;
    const long double W[4][4] = {{0, 1, -2, 0}, {-1, 0, 0, 0}, {2, 0, 0, 1}, {0, 0, -1, 0}};
    int points = 0;
    long double worst_det = 0;
    long double worst_form = 0;
    integrate::RKF45(20, TI, c.TF, 1E-3, 1E-12, V, [&](double, const VariationalState& Y) {
        long double m[4][4];
        long double size = 0;
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) {
                m[r][col] = Y[phi_index(r, col)];
                size = std::fmax(size, std::fabs(m[r][col]));
            }
        }
        // The determinant by elimination in long double, with partial pivoting.
        long double a[4][4];
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col)
                a[r][col] = m[r][col];
        long double det = 1;
        for (int k = 0; k < 4; ++k) {
            int pivot = k;
            for (int r = k + 1; r < 4; ++r)
                if (std::fabs(a[r][k]) > std::fabs(a[pivot][k]))
                    pivot = r;
            if (pivot != k) {
                for (int col = 0; col < 4; ++col)
                    std::swap(a[k][col], a[pivot][col]);
                det = -det;
            }
            det *= a[k][k];
            for (int r = k + 1; r < 4; ++r) {
                const long double f = a[r][k] / a[k][k];
                for (int col = k; col < 4; ++col)
                    a[r][col] -= f * a[k][col];
            }
        }
        worst_det = std::fmax(worst_det, std::fabs(det - 1) / (size * size));
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                long double s = 0;
                for (int k = 0; k < 4; ++k)
                    for (int l = 0; l < 4; ++l)
                        s += m[k][i] * W[k][l] * m[l][j];
                worst_form = std::fmax(worst_form, std::fabs(s - W[i][j]) / (size * size));
            }
        }
        ++points;
        return true;
    });
    EXPECT_EQ(TI, c.TF);
    EXPECT_GT(points, 100);
    EXPECT_LT(worst_det, 1E-9L);
    EXPECT_LT(worst_form, 1E-9L);
}

}  // namespace
