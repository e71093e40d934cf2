#!/usr/bin/env python3
"""The bits of the double nearest to each of the bound reader's ties and
near-ties, from Python's own correctly rounded conversions (float.fromhex,
and Fraction for decimals), which share no code with any C library's
strtod. tests/console/read_real_test.cpp holds what this prints.

A decimal case is the exact decimal expansion of m * 2**-e, with a suffix
of digits after it."""
import struct
from fractions import Fraction


def exact_decimal(m, e):
    digits = str(m * 5**e)
    digits = digits.rjust(e + 1, "0")
    return digits[:-e] + "." + digits[-e:]


def bits(value):
    return struct.unpack("<Q", struct.pack("<d", value))[0]


HEXADECIMAL = [
    ("hexadecimal_just_above_the_tie_below_the_smallest", "0x1.00000000000008p-1075"),
    ("hexadecimal_largest_subnormal_from_above_a_tie", "0x3ffffffffffffbp-1076"),
    ("hexadecimal_tie_below_the_smallest", "0x1p-1075"),
    ("hexadecimal_tie_between_one_and_two_smallest", "0x3p-1075"),
    ("hexadecimal_tie_below_the_smallest_normal", "0x0.fffffffffffff8p-1022"),
    ("hexadecimal_tie_above_one_to_even", "0x1.00000000000008p0"),
    ("hexadecimal_tie_above_one_to_odd_neighbour", "0x1.00000000000018p0"),
    ("hexadecimal_just_above_a_tie", "0x1.000000000000080000000000000000000001p0"),
    ("hexadecimal_tie_at_the_top", "0x1.fffffffffffff8p1023"),
    ("hexadecimal_just_below_the_tie_at_the_top", "0x1.fffffffffffff7ffp1023"),
    ("hexadecimal_negative_tie_to_zero", "-0x1p-1076"),
]

DECIMAL = [
    ("decimal_just_above_the_tie_below_the_smallest", 2**53 + 1, 1128, ""),
    ("decimal_just_below_the_tie_below_the_smallest", 2**53 - 1, 1128, ""),
    ("decimal_tie_below_the_smallest", 1, 1075, ""),
    ("decimal_tie_below_the_smallest_with_a_late_digit", 1, 1075, "0" * 300 + "1"),
    ("decimal_tie_between_one_and_two_smallest", 3, 1075, ""),
    ("decimal_tie_between_two_and_three_smallest", 5, 1075, ""),
    ("decimal_largest_subnormal_from_above_a_tie", 0x3FFFFFFFFFFFFB, 1076, ""),
    ("decimal_tie_below_the_smallest_normal", 2**53 - 1, 1075, ""),
    ("decimal_tie_above_one_to_even", 2**53 + 1, 53, ""),
    ("decimal_tie_above_one_to_odd_neighbour", 2**53 + 3, 53, ""),
    ("decimal_just_below_a_tie_above_one", 2**54 + 1, 54, ""),
    ("decimal_just_below_the_tie_below_the_smallest_normal", 2**54 - 3, 1076, ""),
]

def from_hex(text):
    # fromhex refuses what rounds past the largest double; to nearest, that
    # is infinity.
    try:
        return float.fromhex(text)
    except OverflowError:
        return float("-inf") if text.startswith("-") else float("inf")


def cpp_suffix(suffix):
    if not suffix:
        return ""
    zeros = len(suffix) - len(suffix.lstrip("0"))
    return f' + std::string({zeros}, \'0\') + "{suffix[zeros:]}"'


for name, text in HEXADECIMAL:
    print(f'{{"{name}", "{text}", 0x{bits(from_hex(text)):016x}}},')
for name, m, e, suffix in DECIMAL:
    value = float(Fraction(exact_decimal(m, e) + suffix))
    print(f'{{"{name}", exact_decimal({m:#x}, {e}){cpp_suffix(suffix)}, 0x{bits(value):016x}}},')
