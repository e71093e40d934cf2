#!/usr/bin/env python3
"""An independent computation of the program's fixed order of operations.

Python floats are binary64 with every operation rounded, and math.exp is the
C library's exp, so for the same C library this prints the digits the
program must print. It is how the expected reports in the dialogue tests
were made:

    tests/fixed_order.py 0 100 4      ->  14.204645
"""
import math
import sys

RATE = 0.001269
SCALE = 0.133213


def integrand(x):
    try:
        e = math.exp(x * RATE)
    except OverflowError:  # C's exp gives +inf here
        e = math.inf
    return e * SCALE


def area(a, b, n):
    try:
        h = (b - a) / n
    except ZeroDivisionError:  # IEEE division by zero, as C does it
        d = b - a
        h = math.nan if d == 0 or math.isnan(d) else math.copysign(math.inf, d)
    m = h * 0.5
    fa = integrand(a)
    fb = integrand(b)
    total = (fa + fb) * m
    x = a + h
    for _ in range(1, n):
        total = integrand(x) * h + total
        x = x + h
    return total


def main():
    if len(sys.argv) != 4 or sys.argv[1] in ("-h", "--help"):
        sys.exit("usage: fixed_order.py LEFT RIGHT COUNT, as in: fixed_order.py 0 100 4")
    a, b, n = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
    print("%f" % area(a, b, n))


if __name__ == "__main__":
    main()
