// q^kFifth rounded to a 64-bit significand, decided exactly. kFifth = (2^66 + 1) / (5 * 2^66),
// so for a midpoint M between two candidates, M < q^kFifth exactly when
// M^5 / q - 1 < expm1(ln(q) * 2^-66). The left side is formed exactly in integers; the right one
// needs ln(q) only to within 20 units of the distance of q^kFifth from M, measured in the
// significand's last place. A double logarithm settles that unless q^kFifth lies within 2^-48
// units of M; then a logarithm in 128-bit fixed point settles it unless it lies within 2^-93
// units. q^kFifth is irrational for every q but 1, so it never falls on a midpoint; no 64-bit q
// is known to bring it nearer than 2^-93, and should one do so it is rounded down.

#include "integrate/step_factor.hpp"

#include "integrate/fixed_log.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace integrate {

namespace {

using arith::Ext;
using arith::ExtParts;
using u64 = std::uint64_t;
using u128 = unsigned __int128;

// Fixed-point values count units of 2^-166 unless named otherwise.
constexpr int kScale = 166;

// ln 2 * 2^113, rounded to nearest.
constexpr i128 kLn2_113 =
    static_cast<i128>((u128{0x162e42fefa39eULL} << 64) | 0xf35793c7673007e6ULL);

// A natural number below 2^448, in 64-bit limbs, least significant first.
using Big = std::array<u64, 7>;

Big times(const Big& a, u128 b) {
    Big r{};
    const u64 limbs[2] = {static_cast<u64>(b), static_cast<u64>(b >> 64)};
    for (int j = 0; j < 2; ++j) {
        u64 carry = 0;
        for (int i = 0; i + j < 7; ++i) {
            const u128 t = u128{a[i]} * limbs[j] + r[i + j] + carry;
            r[i + j] = static_cast<u64>(t);
            carry = static_cast<u64>(t >> 64);
        }
    }
    return r;
}

Big shifted_left(u64 v, int n) {
    Big r{};
    const int limb = n / 64;
    const int bit = n % 64;
    r[limb] = v << bit;
    if (bit != 0 && limb + 1 < 7) {
        r[limb + 1] = v >> (64 - bit);
    }
    return r;
}

Big shifted_right(const Big& a, int n) {
    Big r{};
    const int limb = n / 64;
    const int bit = n % 64;
    for (int i = 0; i + limb < 7; ++i) {
        r[i] = a[i + limb] >> bit;
        if (bit != 0 && i + limb + 1 < 7) {
            r[i] |= a[i + limb + 1] << (64 - bit);
        }
    }
    return r;
}

// -1, 0 or 1 as a < b, a == b or a > b.
int compare(const Big& a, const Big& b) {
    for (int i = 6; i >= 0; --i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

Big minus(const Big& a, const Big& b) {  // a >= b
    Big r{};
    u64 borrow = 0;
    for (int i = 0; i < 7; ++i) {
        const u128 t = u128{a[i]} - b[i] - borrow;
        r[i] = static_cast<u64>(t);
        borrow = static_cast<u64>(t >> 64) & 1;
    }
    return r;
}

// (a * b) >> n for a, b below 2^127, n at least 64, the result below 2^128.
u128 product_shifted(u128 a, u128 b, int n) {
    const u64 a0 = static_cast<u64>(a), a1 = static_cast<u64>(a >> 64);
    const u64 b0 = static_cast<u64>(b), b1 = static_cast<u64>(b >> 64);
    const u128 p00 = u128{a0} * b0, p01 = u128{a0} * b1, p10 = u128{a1} * b0, p11 = u128{a1} * b1;
    // The product as four limbs.
    const u128 mid = (p00 >> 64) + static_cast<u64>(p01) + static_cast<u64>(p10);
    const u64 w0 = static_cast<u64>(p00);
    const u64 w1 = static_cast<u64>(mid);
    const u128 high = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
    const Big wide{w0, w1, static_cast<u64>(high), static_cast<u64>(high >> 64), 0, 0, 0};
    const Big r = shifted_right(wide, n);
    return (u128{r[1]} << 64) | r[0];
}

// ln(significand / 2^63) * 2^127, from 2 atanh(s), s = (m - 1) / (m + 1) <= 1/3.
u128 log_significand_127(u64 significand) {
    const u64 a = significand - (u64{1} << 63);
    const u128 b = u128{significand} + (u64{1} << 63);
    const u128 numerator = u128{a} << 64;
    const u128 rest = numerator % b;
    const u128 s = ((numerator / b) << 63) | ((rest << 63) / b);
    const u128 s2 = product_shifted(s, s, 127);
    u128 sum = s;
    u128 power = s;
    for (unsigned k = 3; power != 0; k += 2) {
        power = product_shifted(power, s2, 127);
        sum += power / k;
    }
    return sum * 2;
}

// The exact side of the comparison for one q: q = significand * 2^exponent.
class Midpoints {
  public:
    explicit Midpoints(const ExtParts& q)
        : significand_(q.significand), exponent_(q.exponent), binade_(q.exponent + 63) {
        rough_log_ = rough_log(significand_, binade_);
    }

    // 1 if q^kFifth lies below mid * 2^mid_exponent, -1 if above.
    int side(u128 mid, int mid_exponent) {
        Big fifth{static_cast<u64>(mid), static_cast<u64>(mid >> 64)};
        for (int n = 0; n < 4; ++n) {
            fifth = times(fifth, mid);
        }
        // u = M^5 / q - 1 = (fifth - significand * 2^g) / (significand * 2^g).
        const int g = exponent_ - 5 * mid_exponent;
        if (g < kScale || g > 320) {  // M^5 / q far from 1: M far from q^kFifth
            return g < kScale ? 1 : -1;
        }
        const Big scaled_q = shifted_left(significand_, g);
        const int order = compare(fifth, scaled_q);
        const Big gap = order >= 0 ? minus(fifth, scaled_q) : minus(scaled_q, fifth);
        // |u| * 2^166 * significand; |u| of 2^-42 or more, far beyond expm1(L), leaves no doubt.
        const Big x = shifted_right(gap, g - kScale);
        if (x[6] | x[5] | x[4] | x[3] || x[2] >= (u64{1} << 60)) {
            return order;
        }
        // |u| * 2^166, truncated: below the truth by less than 2 units.
        const u128 high = (u128{x[2]} << 64) | x[1];
        const u128 q1 = high / significand_;
        const u128 low = ((high % significand_) << 64) | x[0];
        const u128 q0 = low / significand_;
        const i128 u = static_cast<i128>((q1 << 64) + q0) * order;
        const i128 rough = u - expm1(rough_log_);
        if (rough > (i128{1} << 53) || rough < -(i128{1} << 53)) {
            return rough > 0 ? 1 : -1;
        }
        if (!have_fine_log_) {
            fine_log_ = fine_log(significand_, binade_);
            have_fine_log_ = true;
        }
        const i128 fine = u - expm1(fine_log_);
        return fine > 64 ? 1 : (fine < -64 ? -1 : 1);
    }

  private:
    // expm1(L) * 2^166 for L = ln(q) * 2^-66, from ln(q) * 2^100, i.e. L in units of 2^-166.
    static i128 expm1(i128 L) {
        const u128 magnitude = static_cast<u128>(L < 0 ? -L : L);
        const u128 half_square = product_shifted(magnitude, magnitude, kScale + 1);
        const u128 sixth_cube = product_shifted(half_square, magnitude, kScale) / 3;
        return L + static_cast<i128>(half_square) +
               (L < 0 ? -static_cast<i128>(sixth_cube) : static_cast<i128>(sixth_cube));
    }

    u64 significand_;
    int exponent_;
    int binade_;
    i128 rough_log_;
    i128 fine_log_ = 0;
    bool have_fine_log_ = false;
};

}  // namespace

i128 rough_log(u64 significand, int binade) {
    // The double logarithm of m is within 2^-52 of ln m; 2^-48 (2^52 units) is allowed.
    const double m = std::ldexp(static_cast<double>(significand), -63);
    return ((binade * kLn2_113) >> 13) + static_cast<i128>(std::ldexp(std::log(m), 100));
}

i128 fine_log(u64 significand, int binade) {
    return (binade * kLn2_113 + static_cast<i128>(log_significand_127(significand) >> 14)) >> 13;
}

Ext step_factor(Ext q) {
    const ExtParts parts = arith::split(q);
    // q = m * 2^(5k + j), m in [1, 2), j in 0 to 4: q^(1/5) = 2^k * x^(1/5), x = m * 2^j.
    const int binade = parts.exponent + 63;
    const int k = (binade >= 0 ? binade : binade - 4) / 5;
    const int j = binade - 5 * k;
    const Ext x = arith::join({false, parts.significand, j - 63});
    int binade_of_root = 0;
    const Ext r{fifth_root_estimate(arith::store(x), binade_of_root)};
    const Ext r2 = r * r;
    const Ext root = r + (x / (r2 * r2) - r) / Ext{5.0};
    // Within a few units of the last place of q^kFifth: the correction for the exponent, with
    // ln(q^(1/5)) taken to within 0.35.
    const Ext estimate = root + root * Ext{(k + 0.5) * 0x1.62e42fefa39efp-1 * 0x1p-66};
    ExtParts f = arith::split(estimate);
    f.exponent += k;

    Midpoints midpoints(parts);
    constexpr u64 kTop = u64{1} << 63;
    for (int walk = 0; walk < 64; ++walk) {
        if (midpoints.side((u128{f.significand} << 1) | 1, f.exponent - 1) < 0) {
            f = f.significand == ~u64{0} ? ExtParts{false, kTop, f.exponent + 1}
                                         : ExtParts{false, f.significand + 1, f.exponent};
            continue;
        }
        // Below the bottom of a binade the last place is half as long.
        const bool bottom = f.significand == kTop;
        const u128 below = bottom ? (u128{1} << 65) - 1 : (u128{f.significand} << 1) - 1;
        if (midpoints.side(below, f.exponent - (bottom ? 2 : 1)) > 0) {
            f = bottom ? ExtParts{false, ~u64{0}, f.exponent - 1}
                       : ExtParts{false, f.significand - 1, f.exponent};
            continue;
        }
        break;
    }
    return arith::join(f);
}

}  // namespace integrate
