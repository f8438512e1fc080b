#!/usr/bin/env python3
"""Prints the reference rows of libration_test.cpp: L1, L2 and L3 to 50 significant digits for
each mass ratio, the double MU taken exactly (python3-mpmath; run it by hand, the tests only read
its output)."""
import sys
from mpmath import mp, mpf, findroot, cbrt, nstr

MUS = sys.argv[1:]


def roots(mu):
    mp.dps = 120
    if mu >= 1:  # the one equilibrium right of the Moon, where the pulls cancel to 3 / MU^2
        mp.dps = 1400
        x = findroot(lambda x: x + (mu - 1) / (x + mu) ** 2 - mu / (x + mu - 1) ** 2, min(3 / mu**2, 1))
        return mp.nan, x, mp.nan
    if mu > mpf(1) / 2:  # mirrored about the centre of mass
        l1, l2, l3 = roots(1 - mu)
        return -l1, -l3, -l2
    h = cbrt(mu / 3)
    # distances from the nearer primary, each in (0, 1) or beyond
    r1 = findroot(lambda r: mu / r**2 - r - (1 - mu) * r * (2 - r) / (1 - r) ** 2, h * (1 - h / 3))
    r2 = findroot(lambda r: (1 - mu) * r * (2 + r) / (1 + r) ** 2 + r - mu / r**2, h * (1 + h / 3))
    s3 = findroot(lambda s: (1 - mu) / s**2 + mu / (1 + s) ** 2 - mu - s, 1 - 7 * mu / 12)
    mp.dps = 800  # x = 1 - MU - r for MU near the smallest subnormal
    return (1 - mu) - r1, (1 - mu) + r2, -mu - s3


for text in MUS:
    mp.dps = 800
    mu = mpf(float.fromhex(text) if text.startswith("0x") else float(text))
    xs = roots(mu)
    print(f'    {{"{text}", {{"{nstr(xs[0], 50)}", "{nstr(xs[1], 50)}", "{nstr(xs[2], 50)}"}}}},')
