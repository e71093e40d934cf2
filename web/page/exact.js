// The area under the curve as it really is, and the rule's own error, for
// bounds and counts that the program read. Decimal arithmetic carries far
// more digits than binary64 holds, so the exact area is right to every
// digit shown and the error of the program's result is not lost in the
// rounding of a subtraction, however close the bounds.
import Decimal from './decimal.js';

// Forty digits more than a double holds leave every digit shown correct.
const Exact = Decimal.clone({ precision: 60, rounding: Decimal.ROUND_HALF_EVEN, toExpNeg: -7, toExpPos: 21 });

// The curve's constants as written, not their nearest doubles: the exact
// area is that of y = 0.133213 · e^(0.001269 · x).
const scale = new Exact('0.133213');
const rate = new Exact('0.001269');
const log10e = Exact.log10(Exact.exp(1));

// A double's value, every digit of it: the mantissa times a power of two,
// which a decimal fraction always holds exactly.
function exactly(x) {
    if (!Number.isFinite(x))
        return new Exact(x);
    if (x === 0)
        return new Exact(Object.is(x, -0) ? '-0' : '0');
    const view = new DataView(new ArrayBuffer(8));
    view.setFloat64(0, x);
    const bits = view.getBigUint64(0);
    const biased = Number((bits >> 52n) & 0x7ffn);
    const fraction = bits & ((1n << 52n) - 1n);
    const mantissa = biased === 0 ? fraction : fraction | (1n << 52n);
    const power = (biased === 0 ? 1 : biased) - 1075;
    const magnitude = power >= 0 ? new Exact((mantissa << BigInt(power)).toString())
        : Exact.div((mantissa * 5n ** BigInt(-power)).toString(), `1e${-power}`);
    return x < 0 ? magnitude.neg() : magnitude;
}

// 1 − e^(−z) for z > 0, with no digits lost where z is tiny.
function oneLessDecay(z) {
    if (z.gte('1e-6'))
        return Exact.sub(1, Exact.exp(z.neg()));
    // z − z²/2 + z³/6 − …: six terms leave an error below z^7/5040.
    let term = z;
    let sum = z;
    for (let k = 2; k <= 6; ++k) {
        term = term.times(z).div(k).neg();
        sum = sum.plus(term);
    }
    return sum;
}

// The exact area from a to b, as { value } where a decimal can hold it, or
// as { log10 } of its magnitude, with its sign, where the exponent itself
// is past what a decimal writes (bounds past about 10^16). null where it
// has no value: a bound that is not a number, or both bounds infinite in
// the same direction.
export function exactArea(a, b) {
    if (Number.isNaN(a) || Number.isNaN(b))
        return null;
    if (a === b)
        return Number.isFinite(a) ? { value: new Exact(0), sign: 0 } : null;
    const sign = a < b ? 1 : -1;
    const [low, high] = a < b ? [a, b] : [b, a];
    if (high === Infinity)
        return { value: new Exact(sign * Infinity), sign };
    // With the larger bound's height taken out, (c/k) · e^(k·high) ·
    // (1 − e^(−k·(high − low))): nothing cancels, and nothing overflows
    // where the result does not.
    const top = rate.times(exactly(high));
    const width = low === -Infinity ? null : exactly(high).minus(exactly(low));
    const part = width === null ? new Exact(1) : oneLessDecay(rate.times(width));
    const peak = Exact.exp(top);
    if (peak.isFinite() && !peak.isZero()) {
        const value = scale.div(rate).times(peak).times(part);
        return { value: sign < 0 ? value.neg() : value, sign };
    }
    const log10 = scale.div(rate).log(10).plus(top.times(log10e)).plus(part.log(10));
    return { log10, sign };
}

// The rule's own error in exact arithmetic, T − I = I · (x · coth x − 1)
// with x = k·h/2, which the trapezoids of an exponential make exact: what
// the program's result differs from I by beyond this is rounding.
export function ruleError(area, a, b, n) {
    const x = rate.times(exactly(b).minus(exactly(a))).div(2 * n);
    let excess;
    if (x.abs().lt('1e-3')) {
        // x²/3 − x⁴/45 + 2x⁶/945 − x⁸/4725, whose next term is below x^10/10^4.
        const s = x.times(x);
        excess = s.div(3).minus(s.pow(2).div(45)).plus(s.pow(3).times(2).div(945)).minus(s.pow(4).div(4725));
    } else {
        const e = Exact.exp(x.times(2));
        excess = x.times(e.plus(1)).div(e.minus(1)).minus(1);
    }
    return area.times(excess);
}

// The difference of the program's double from the exact area, and the
// same relative to it; null where either is not a finite number.
export function errorOf(result, exact) {
    if (!Number.isFinite(result) || !exact?.value?.isFinite())
        return null;
    const absolute = exactly(result).minus(exact.value);
    return { absolute, relative: exact.value.isZero() ? null : absolute.div(exact.value) };
}

// A decimal to `digits` significant digits, trailing zeros kept, in plain
// notation or, past 10^digits and below 10^-7, with an exponent.
export function written(value, digits) {
    if (value.isZero())
        return '0';
    return value.toPrecision(digits).replace(/^-/, '−').replace('e+', 'e');
}

// A decimal in scientific notation, to `digits` significant digits, as a
// column of numbers reads best.
export function writtenScientific(value, digits) {
    if (value.isZero())
        return '0';
    return value.toExponential(digits - 1).replace(/^-/, '−').replace('e+', 'e');
}

// A magnitude known only by its logarithm, as 10^N.
export function writtenMagnitude(exact) {
    const power = exact.log10;
    const shown = power.abs().gte('1e6') ? power.toSignificantDigits(4).toExponential().replace('e+', 'e')
        : power.toFixed(1);
    return `${exact.sign < 0 ? '−' : ''}about 10^${shown}`;
}
