#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes expected Decimal results computed with Python's decimal module.

Usage: gen_decimal_oracle.py arithmetic OUTPUT    (run at build time, a second or two)
       gen_decimal_oracle.py functions OUTPUT     (slow; its output is committed as
                                                   decimal_functions_oracle.txt)

Each line: op mode a b scale expected
  op     add sub mul div: a op b, rounded once to 38 digits
         round: a rounded to `scale` fraction digits (b is "-")
         pow: a to the integer power b
         hmul hdiv: a op b rounded to 38 digits, then to `scale` fraction digits
         ln log10 log2 exp sqrt: the function of a, correctly rounded to 38 digits (b is "-")
         rpow: a raised to the power b (any Decimal b), correctly rounded, ties to even
         sin cos tan asin acos atan (radians), sind cosd tand asind acosd atand (degrees),
         sinh cosh tanh asinh acosh atanh, fact (a!): correctly rounded (b is "-")
  mode   P (half away from zero), B (half even), D (towards negative infinity)
  scale  "-" when unused
Anything that overflows, divides by zero or is undefined is expected as NaN.

Python's decimal module has ln, log10, exp and sqrt, all correctly rounded. It has no log2:
its expected values are ln(a) / ln(2) computed with 70 and again with 90 digits, each rounded
to 38; the two agree unless the quotient lies within 10^-68 of a tie between two 38-digit
values, and such an argument is left out rather than guessed. Powers with an exponent that is
no integer, whose rounding the module only almost always gets right, are done the same way, and
so are the trigonometric and hyperbolic functions, which the module does not have: they are
summed here from their series, with π from Machin's formula, at 70 and 90 digits (and more
where a small result would lose digits to cancellation).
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
MIN_EXP = -10036
MAX_EXP = 9962
MODES = {"P": ROUND_HALF_UP, "B": ROUND_HALF_EVEN, "D": ROUND_FLOOR}


def context(rounding):
    # Emin and Emax chosen so that with clamping every exponent stays in -10036..9962.
    return Context(prec=PRECISION, Emax=9999, Emin=-9999, clamp=1, rounding=rounding, traps=[])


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
    if value is None:
        return None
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
    magnitude = Context(prec=30).log10(Decimal((0, tuple(map(int, str(c))), e))) * n
    if magnitude > 10100:
        ctx.flags[Overflow] = True
        return Decimal("Infinity")
    if magnitude < -10100:
        return ctx.create_decimal(Decimal("%s1E-100000" % ("-" if negative else "")))
    # Huge powers in range: at 70 and at 90 digits, each rounded once more; None when they
    # disagree.
    results = []
    for digits in (70, 90):
        wide = Context(prec=digits, Emax=999999999, Emin=-999999999, traps=[])
        results.append(ctx.create_decimal(wide.power(a, n)))
    return results[0] if results[0] == results[1] else None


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
        k = rng.randrange(-33000, 33000)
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
        # The top of the range, its bottom, and where the digits begin to thin out.
        edge = rng.choice([Decimal("23025.85"), Decimal("-23109.3"), Decimal("-23023.3"),
                           Decimal(0)])
        return EXACT.add(edge, make(digits(rng.randrange(1, 39)), -rng.randrange(37, 40)))
    if kind == 2:
        return make(rng.randrange(0, 23150), 0)
    n = rng.randrange(1, 39)
    whole = rng.randrange(0, 23150) if rng.random() < 0.3 else rng.randrange(0, 400)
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
    """The arithmetic, the rounding and the functions that Python's decimal module has."""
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
            expected = compute(mode, lambda c: exact_power(c, a, n))
            if expected is not None:
                emit("pow", mode, text(a), str(n), "-", expected)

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

    return out


# ---------------------------------------------------------------------------------------------
# The functions Python's decimal module lacks, from their series.

import math
from decimal import localcontext

_pi_cache = {}


def pi_at(digits):
    """π to `digits` digits by Machin's formula, π/4 = 4 atan(1/5) - atan(1/239)."""
    if digits not in _pi_cache:
        with localcontext() as c:
            c.prec = digits + 10
            c.Emax, c.Emin = 999999, -999999

            def arctan_inverse(q):
                q = Decimal(q)
                power = 1 / q
                total = power
                square = q * q
                k = 1
                while True:
                    power /= -square
                    term = power / (2 * k + 1)
                    if term == 0 or abs(term) < Decimal(10) ** -(digits + 8):
                        break
                    total += term
                    k += 1
                return total

            _pi_cache[digits] = 4 * (4 * arctan_inverse(5) - arctan_inverse(239))
    return _pi_cache[digits]


def adjusted(x):
    return x.adjusted() if x != 0 else 0


def sin_cos(x, digits):
    """sin x and cos x at about `digits` significant digits, for any x."""
    with localcontext() as c:
        c.prec = digits + max(0, adjusted(x)) + 20
        c.Emax, c.Emin = 999999, -999999
        half_pi = pi_at(c.prec) / 2
        k = int((x / half_pi).to_integral_value())
        r = x - k * half_pi
        c.prec = digits + 20
        square = r * r
        s, t, n = r, r, 1
        while True:
            t = -t * square / ((n + 1) * (n + 2))
            n += 2
            if t == 0 or abs(t) < abs(s) * Decimal(10) ** -(digits + 15):
                break
            s += t
        co, t, n = Decimal(1), Decimal(1), 0
        while True:
            t = -t * square / ((n + 1) * (n + 2))
            n += 2
            if t == 0 or abs(t) < Decimal(10) ** -(digits + 15):
                break
            co += t
        q = k % 4
        sine = [s, co, -s, -co][q]
        cosine = [co, -s, -co, s][q]
        return +sine, +cosine


def arctan(x, digits):
    with localcontext() as c:
        c.prec = digits + 20
        c.Emax, c.Emin = 999999, -999999
        if x < 0:
            return -arctan(-x, digits)
        if x > 1:
            return pi_at(c.prec) / 2 - arctan(1 / x, digits)
        for _ in range(2):
            x = x / (1 + (1 + x * x).sqrt())
        square = x * x
        total, power, k = x, x, 1
        while True:
            power = -power * square
            term = power / (2 * k + 1)
            if term == 0 or abs(term) < abs(total) * Decimal(10) ** -(digits + 15):
                break
            total += term
            k += 1
        return 4 * total


def extra_digits(x):
    """More digits where a small argument makes a small result."""
    return max(0, -adjusted(x)) + 10


def series_value(name, x, digits):
    """name(x) at about `digits` significant digits, or None outside the domain."""
    with localcontext() as c:
        c.prec = digits + extra_digits(x) + 20
        c.Emax, c.Emin = 999999, -999999
        one = Decimal(1)
        if name in ("sin", "cos", "tan"):
            s, co = sin_cos(x, c.prec)
            return {"sin": s, "cos": co, "tan": s / co}[name]
        if name in ("sind", "cosd", "tand"):
            s, co = sin_cos(degrees_reduced(x) * pi_at(c.prec) / 180, c.prec)
            return {"sind": s, "cosd": co, "tand": s / co}[name]
        if name in ("asin", "acos", "asind", "acosd"):
            if abs(x) > 1:
                return None
            # The angle from x and √(1 - x²), computed without cancellation.
            rest = ((1 - x) * (1 + x)).sqrt()
            if name in ("asin", "asind"):
                angle = pi_at(c.prec) / 2 * x.copy_sign(1) if rest == 0 else arctan(x / rest, c.prec)
            else:
                angle = pi_at(c.prec) / 2 if x == 0 else arctan(rest / x, c.prec)
                if x < 0:
                    angle += pi_at(c.prec)
            return angle * 180 / pi_at(c.prec) if name.endswith("d") else angle
        if name in ("atan", "atand"):
            angle = arctan(x, c.prec)
            return angle * 180 / pi_at(c.prec) if name == "atand" else angle
        if name in ("sinh", "cosh", "tanh"):
            if abs(x) > 23200:
                return None
            if abs(x) < 1:
                # sinh by its series: no cancellation for a small x.
                square, t, s, n = x * x, x, x, 1
                while True:
                    t = t * square / ((n + 1) * (n + 2))
                    n += 2
                    if t == 0 or abs(t) < abs(s) * Decimal(10) ** -(digits + 15):
                        break
                    s += t
                co = (1 + s * s).sqrt()
            else:
                e = x.exp()
                s, co = (e - 1 / e) / 2, (e + 1 / e) / 2
            return {"sinh": s, "cosh": co, "tanh": s / co}[name]
        if name == "asinh":
            m = abs(x)
            return ((m + (m * m + 1).sqrt()).ln()).copy_sign(x) if x != 0 else x
        if name == "acosh":
            if x < 1:
                return None
            return (x + ((x - 1) * (x + 1)).sqrt()).ln()
        if name == "atanh":
            if abs(x) >= 1:
                return None
            return ((1 + x) / (1 - x)).ln() / 2
    raise ValueError(name)


def degrees_reduced(x):
    """x modulo 360, exactly, keeping the sign."""
    sign, ds, e = x.as_tuple()
    c = int("".join(map(str, ds)))
    if e >= 0:
        r = Decimal(c * pow(10, e, 360) % 360)
    else:
        r = Decimal(c % (360 * 10 ** -e)).scaleb(e)
    return -r if sign else r


def rounded(value):
    ctx = CONTEXTS["B"]
    ctx.clear_flags()
    return finish(ctx, ctx.plus(value))


def twice(compute):
    """compute(digits) rounded to 38 digits at 70 and 90 digits; None when they disagree."""
    first, second = compute(70), compute(90)
    if first is None or second is None:
        return "NaN" if first is None and second is None else None
    a, b = rounded(first), rounded(second)
    return a if a == b else None


def random_angle(f):
    kind = f.randrange(6)
    if kind == 0:
        return make_with(f, digits_with(f, f.randrange(1, 39)), -f.randrange(38, 60))
    if kind == 1:
        return make_with(f, digits_with(f, f.randrange(1, 39)), -f.randrange(20, 40))
    if kind == 2:
        return make_with(f, digits_with(f, f.randrange(1, 8)), -f.randrange(0, 6))
    if kind == 3:
        return make_with(f, digits_with(f, 38), f.randrange(-10, 40))
    if kind == 4:
        return make_with(f, digits_with(f, f.randrange(1, 39)), f.randrange(0, 300))
    return make_with(f, digits_with(f, 38), -37 - f.randrange(0, 2))


def random_unit(f):
    """Arguments of the inverse functions, within the domain, near its ends and around zero."""
    kind = f.randrange(4)
    if kind == 0:
        return make_with(f, 10 ** 38 - f.randrange(1, 10 ** 6), -38)
    if kind == 1:
        return make_with(f, digits_with(f, f.randrange(1, 39)), -f.randrange(38, 70))
    return make_with(f, digits_with(f, f.randrange(1, 39)), -f.randrange(1, 39) - 0)


def digits_with(f, n):
    return f.randrange(10 ** (n - 1), 10 ** n) if n > 1 else f.randrange(1, 10)


def make_with(f, c, e):
    return EXACT.plus(Decimal((1 if f.random() < 0.4 else 0, tuple(map(int, str(c))), e)))


def functions():
    f = random.Random(SEED + 1)
    out = []

    def emit(op, a, b, expected):
        if expected is not None:
            out.append("%s B %s %s - %s" % (op, a, b, expected))

    count = 300
    for name in ("sin", "cos", "tan", "sind", "cosd", "tand"):
        for _ in range(count):
            x = random_angle(f)
            if name.endswith("d") and (degrees_reduced(x) % 15) == 0:
                continue  # the exact angles have a table of their own
            emit(name, x, "-", twice(lambda d: series_value(name, x, d)))
    for name in ("asin", "acos", "atan", "asind", "acosd", "atand", "atanh"):
        for _ in range(count):
            x = random_unit(f)
            if name == "atan" or name == "atand":
                x = random_angle(f) if f.random() < 0.5 else x
            emit(name, x, "-", twice(lambda d: series_value(name, x, d)))
    for name in ("sinh", "cosh", "tanh", "asinh", "acosh"):
        for _ in range(count):
            x = random_angle(f) if f.random() < 0.7 else make_with(f, digits_with(f, 38), -33)
            if name == "acosh":
                x = EXACT.add(abs(x), Decimal(1)) if f.random() < 0.5 else abs(x)
            if name in ("sinh", "cosh", "tanh") and abs(x) > 23200:
                continue
            emit(name, x, "-", twice(lambda d: series_value(name, x, d)))
    for _ in range(count * 2):
        n = f.choice([f.randrange(0, 60), f.randrange(0, 3300)])
        exact = math.factorial(n)
        emit("fact", Decimal(n), "-", rounded(Decimal(exact)) if n <= 3248 else "NaN")
    for _ in range(count * 3):
        kind = f.randrange(5)
        base = make_with(f, digits_with(f, f.randrange(1, 39)), f.randrange(-40, 10)).copy_abs()
        if kind == 0:
            exponent = Decimal(f.randrange(-400, 400))
            ctx = CONTEXTS["B"]
            ctx.clear_flags()
            with localcontext() as c:
                c.prec, c.Emax, c.Emin = 100000, 999999999, -999999999
                c.traps[InvalidOperation] = False
                exact = c.power(base, int(exponent)) if int(exponent) >= 0 else None
            if exact is None:
                # 1 / base^n rounded once: the exact power, then one division.
                with localcontext() as c:
                    c.prec, c.Emax, c.Emin = 100000, 999999999, -999999999
                    big = c.power(base, -int(exponent))
                expected = finish(ctx, ctx.divide(Decimal(1), big))
            else:
                expected = finish(ctx, ctx.plus(exact))
            emit("rpow", base, exponent, expected)
            continue
        if kind == 1:
            root = digits_with(f, f.randrange(1, 12))
            q = f.choice([2, 4, 5, 8])
            base = Decimal(root) ** q if len(str(root)) * q <= 38 else Decimal(root) ** 2
            q = q if len(str(root)) * q <= 38 else 2
            exponent = Decimal(f.randrange(1, 40)) / Decimal(q)
            if exponent == exponent.to_integral_value():
                continue
        else:
            # Magnitudes from 10^-3 to 10^3: the results span the whole range.
            n = f.randrange(1, 39)
            exponent = make_with(f, digits_with(f, n), -max(1, n - 1 + f.randrange(-3, 4)))

        def power_at(digits):
            with localcontext() as c:
                c.prec, c.Emax, c.Emin = digits, 999999999, -999999999
                return c.power(base, exponent)
        value = twice(power_at)
        emit("rpow", base, exponent, value)
    return out


def write(lines):
    with open(sys.argv[2], "w", encoding="ascii") as f:
        f.write("\n".join(lines))
        f.write("\n")


if __name__ == "__main__":
    if sys.argv[1] == "arithmetic":
        write(main())
    else:
        write(functions())
