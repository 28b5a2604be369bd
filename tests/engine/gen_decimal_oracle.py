#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes expected Decimal results computed with Python's decimal module.

Usage: gen_decimal_oracle.py OUTPUT

Each line: op mode a b scale expected
  op     add sub mul div: a op b, rounded once to 38 digits
         round: a rounded to `scale` fraction digits (b is "-")
         pow: a to the integer power b
         hmul hdiv: a op b rounded to 38 digits, then to `scale` fraction digits
         ln log10 log2 exp sqrt: the function of a, correctly rounded to 38 digits (b is "-")
  mode   P (half away from zero), B (half even), D (towards negative infinity)
  scale  "-" when unused
Anything that overflows, divides by zero or is undefined is expected as NaN.

Python's decimal module has ln, log10, exp and sqrt, all correctly rounded. It has no log2:
its expected values are ln(a) / ln(2) computed with 70 and again with 90 digits, each rounded
to 38; the two agree unless the quotient lies within 10^-68 of a tie between two 38-digit
values, and such an argument is left out rather than guessed.
"""

import random
import sys
from decimal import (ROUND_FLOOR, ROUND_HALF_EVEN, ROUND_HALF_UP, Context, Decimal,
                     DivisionByZero, InvalidOperation, Overflow)

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)

SEED = 20240611
PAIRS = 2500
FUNCTION_ARGUMENTS = 3000
PRECISION = 38
MIN_EXP = -128
MAX_EXP = 127
MODES = {"P": ROUND_HALF_UP, "B": ROUND_HALF_EVEN, "D": ROUND_FLOOR}


def context(rounding):
    # Emin and Emax chosen so that with clamping every exponent stays in -128..127.
    return Context(prec=PRECISION, Emax=164, Emin=-91, clamp=1, rounding=rounding, traps=[])


CONTEXTS = {name: context(rounding) for name, rounding in MODES.items()}
# Arguments are made with this one, so that they are Decimals of 38 digits.
EXACT = context(ROUND_HALF_EVEN)
rng = random.Random(SEED)


def make(coefficient, exponent, negative=None):
    if negative is None:
        negative = rng.random() < 0.4
    exponent = max(MIN_EXP, min(MAX_EXP, exponent))
    return Decimal((1 if negative else 0, tuple(int(c) for c in str(coefficient)), exponent))


def digits(n):
    return rng.randrange(10 ** (n - 1), 10 ** n) if n > 1 else rng.randrange(0, 10)


def operand(near=None):
    """A random exact operand; with `near`, an exponent close to that one."""
    kind = rng.randrange(13)
    if kind == 0:
        c, e = rng.randrange(0, 1000), 0
    elif kind == 1:
        c, e = rng.randrange(1, 10 ** 6), -rng.randrange(0, 7)
    elif kind == 2:
        c, e = digits(38), rng.randrange(MIN_EXP, MAX_EXP + 1)
    elif kind == 3:
        c, e = digits(rng.randrange(1, 39)), rng.randrange(MIN_EXP, MAX_EXP + 1)
    elif kind == 4:
        c, e = digits(rng.randrange(1, 39)), rng.randrange(MIN_EXP, MIN_EXP + 30)
    elif kind == 5:
        c, e = digits(rng.randrange(1, 39)), rng.randrange(MAX_EXP - 30, MAX_EXP + 1)
    elif kind == 6:
        c, e = 0, rng.randrange(MIN_EXP, MAX_EXP + 1)
    elif kind == 7:
        # Digits that end in 5, or a run of 9s or 0s: ties and carries after rounding.
        n = rng.randrange(2, 39)
        c = rng.choice([digits(n - 1) * 10 + 5, 10 ** n - 1, 10 ** (n - 1), 5 * 10 ** (n - 1),
                        10 ** n // 2 - 1, digits(n - 1) * 10 + 1])
        e = rng.randrange(-60, 60)
    elif kind == 8:
        c, e = rng.choice([1, 2, 3, 4, 5, 8, 10, 20, 25, 50]), rng.randrange(-3, 3)
    elif kind == 9:
        c, e = digits(rng.randrange(1, 20)), rng.randrange(-20, 20)
    elif kind == 10:
        c, e = digits(rng.randrange(15, 39)), rng.randrange(-40, 10)
    elif kind == 11:
        c, e = 10 ** rng.randrange(0, 38) - rng.randrange(0, 3), rng.randrange(-40, 40)
    else:
        # Around the limits of 64-bit and 128-bit coefficients, where the fast paths end.
        c = rng.choice([2 ** 64 - 1, 2 ** 64, 2 ** 64 + 1, 2 ** 63, 2 ** 53 + 1,
                        rng.randrange(2 ** 63, 2 ** 65), rng.randrange(2 ** 120, 10 ** 38),
                        10 ** 19 - 1, 10 ** 19, 10 ** 38 - 1])
        e = rng.randrange(-30, 30)
    if near is not None and rng.random() < 0.6:
        e = near + rng.randrange(-80, 81)
    return make(max(c, 0), e)


def text(d):
    return str(d)


def finish(ctx, value):
    if ctx.flags[Overflow] or ctx.flags[DivisionByZero] or ctx.flags[InvalidOperation]:
        return "NaN"
    if value.is_nan() or value.is_infinite():
        return "NaN"
    return text(value)


def compute(mode, fn):
    ctx = CONTEXTS[mode]
    ctx.clear_flags()
    return finish(ctx, fn(ctx))


def round_to_scale(ctx, value, scale):
    if value.is_nan() or value.is_infinite() or value.as_tuple().exponent >= -scale:
        return value
    return value.quantize(Decimal((0, (1,), -scale)), context=ctx)


def exact_power(ctx, a, n):
    if n == 0:
        return Decimal(1)
    sign, ds, e = a.as_tuple()
    c = int("".join(map(str, ds)))
    if c == 0:
        return Decimal(0)
    while c % 10 == 0:
        c //= 10
        e += 1
    negative = sign == 1 and n % 2 == 1
    if c == 1:
        exact = Decimal("%s1E%d" % ("-" if negative else "", e * n))
        return ctx.create_decimal(exact)
    if len(str(c)) * n <= 60000:
        exact = Decimal("%s%dE%d" % ("-" if negative else "", c ** n, e * n))
        return ctx.create_decimal(exact)
    # Huge powers are only asked of bases whose result lies surely far out of range.
    magnitude = Context(prec=30).log10(Decimal((0, tuple(map(int, str(c))), e))) * n
    if magnitude > 200:
        ctx.flags[Overflow] = True
        return Decimal("Infinity")
    assert magnitude < -300, (a, n)
    return ctx.create_decimal(Decimal("%s1E-100000" % ("-" if negative else "")))


def log2_at(a, precision):
    wide = Context(prec=precision, Emax=999999, Emin=-999999)
    return CONTEXTS["B"].create_decimal(wide.divide(wide.ln(a), wide.ln(Decimal(2))))


def log2(a):
    """None when the two precisions disagree (a near tie)."""
    if a <= 0:
        return "NaN"
    first, second = log2_at(a, 70), log2_at(a, 90)
    return text(first) if first == second else None


def positive(d):
    return d.copy_abs() if d != 0 else Decimal(1)


def logarithm_argument():
    """Positive arguments over the whole range, near one, and exact powers of 10 and 2."""
    kind = rng.randrange(8)
    if kind == 0:
        j = rng.randrange(1, 38)
        step = make(rng.randrange(1, 10), -j, rng.random() < 0.5)
        return EXACT.add(Decimal(1), step)
    if kind == 1:
        return make(1, rng.randrange(MIN_EXP, MAX_EXP + 1), False)
    if kind == 2:
        k = rng.randrange(-54, 127)
        return EXACT.power(Decimal(2), k)
    if kind == 3:
        return make(digits(38), rng.randrange(-40, 0), False)  # between 10^-2 and 10^38
    return positive(operand())


def exponential_argument():
    """Everything from deep underflow to overflow, tiny arguments, and all the digits."""
    kind = rng.randrange(6)
    if kind == 0:
        return make(digits(rng.randrange(1, 39)), -rng.randrange(38, 160))  # tiny
    if kind == 1:
        edge = rng.choice([Decimal("379.93"), Decimal("-294.7"), Decimal("-209.5"), Decimal(0)])
        return EXACT.add(edge, make(digits(rng.randrange(1, 39)), -rng.randrange(37, 40)))
    if kind == 2:
        return make(rng.randrange(0, 385), 0)
    n = rng.randrange(1, 39)
    whole = rng.randrange(0, 400)
    return make(whole * 10 ** (n - 1) + digits(n - 1) if n > 1 else whole, -(n - 1))


def square_root_argument():
    kind = rng.randrange(5)
    if kind == 0:
        root = digits(rng.randrange(1, 20))
        return make(root * root, 2 * rng.randrange(-60, 60), False)
    if kind == 1:
        return make(digits(38), rng.randrange(MIN_EXP, MAX_EXP + 1), False)
    return operand()


def main():
    out = []

    def emit(op, mode, a, b, scale, expected):
        out.append("%s %s %s %s %s %s" % (op, mode, a, b, scale, expected))

    binary = {
        "add": lambda c, a, b: c.add(a, b),
        "sub": lambda c, a, b: c.subtract(a, b),
        "mul": lambda c, a, b: c.multiply(a, b),
        "div": lambda c, a, b: c.divide(a, b),
    }
    for _ in range(PAIRS):
        a = operand()
        b = operand(near=a.as_tuple().exponent)
        for op, fn in binary.items():
            for mode in MODES:
                emit(op, mode, text(a), text(b), "-",
                     compute(mode, lambda c: fn(c, a, b)))
        for mode in ("P",):
            for op, fn in (("hmul", binary["mul"]), ("hdiv", binary["div"])):
                def handled(c):
                    r = fn(c, a, b)
                    if c.flags[Overflow] or c.flags[DivisionByZero] or c.flags[InvalidOperation]:
                        return r
                    return round_to_scale(c, r, 15)
                emit(op, mode, text(a), text(b), "15", compute(mode, handled))

    for _ in range(PAIRS):
        a = operand()
        e = a.as_tuple().exponent
        for mode in MODES:
            for scale in (rng.randrange(-20, 40), -e - rng.randrange(1, 40), 0, 2, 15):
                scale = max(-120, min(120, scale))
                emit("round", mode, text(a), "-", str(scale),
                     compute(mode, lambda c: round_to_scale(c, a, scale)))

    for _ in range(PAIRS):
        kind = rng.randrange(4)
        if kind == 0:
            a, n = operand(), rng.randrange(0, 41)
        elif kind == 1:
            a = make(rng.randrange(1, 10 ** rng.randrange(1, 6)), -rng.randrange(0, 6))
            n = rng.randrange(0, 300)
        elif kind == 2:
            a = make(digits(38), -37 - rng.randrange(0, 2))  # close to 1 and to 10
            n = rng.randrange(0, 60)
        else:
            big = rng.choice([2, 3, 7, 12, 999, 1001, 10, 1])
            a = make(big * 10 ** rng.randrange(0, 3), -rng.randrange(0, 6))
            n = rng.choice([10 ** 6, 10 ** 9 + 7, 2 ** 40 + 1, 10 ** 17, 123456789012345])
            if abs(a) == 1:
                a = make(2, 0)
        for mode in MODES:
            emit("pow", mode, text(a), str(n), "-", compute(mode, lambda c: exact_power(c, a, n)))

    functions = {
        "ln": (logarithm_argument, lambda c, a: c.ln(a)),
        "log10": (logarithm_argument, lambda c, a: c.log10(a)),
        "exp": (exponential_argument, lambda c, a: c.exp(a)),
        "sqrt": (square_root_argument, lambda c, a: c.sqrt(a)),
    }
    for op, (argument, fn) in functions.items():
        arguments = [EXACT.plus(argument()) for _ in range(FUNCTION_ARGUMENTS)]
        arguments += [Decimal(0), Decimal(-2), Decimal("-1E-128"), Decimal(1)]
        for a in arguments:
            emit(op, "B", text(a), "-", "-", compute("B", lambda c: fn(c, a)))
    log2_arguments = [EXACT.plus(logarithm_argument()) for _ in range(FUNCTION_ARGUMENTS)]
    for a in log2_arguments + [Decimal(0), Decimal(-8)]:
        expected = log2(a)
        if expected is not None:
            emit("log2", "B", text(a), "-", "-", expected)

    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("\n".join(out))
        f.write("\n")


if __name__ == "__main__":
    main()
