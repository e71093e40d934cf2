// The figure below the terminal: the curve and the trapezoids of the run
// just made, the exact area beside the program's, and how the error falls
// as the count doubles. It is fed by the run's record of what the program
// read and printed, and by nothing else: the bounds and the count are the
// program's own, never read again from what was typed.
import { program } from './program.js';
import { errorOf, exactArea, ruleError, written, writtenMagnitude, writtenScientific } from './exact.js';

const section = document.getElementById('figure');
const body = document.getElementById('figure-body');
const previous = document.getElementById('figure-previous');
const svgNS = 'http://www.w3.org/2000/svg';

// The curve's height as the program forms it: the exponential first, the
// scale last. Only the drawing uses it.
const height = (x) => Math.exp(x * 0.001269) * 0.133213;
// Where the exponential, formed before the scale, passes binary64's
// largest number.
const overflowsFrom = Math.log(Number.MAX_VALUE) / 0.001269;
const largestCount = 2147483647;
const shownDigits = 20;

// A double as it reads back exactly, the way a person writes it.
function shown(x) {
    if (Number.isNaN(x))
        return 'NaN';
    if (!Number.isFinite(x))
        return x > 0 ? '∞' : '−∞';
    if (Object.is(x, -0))
        return '−0';
    return String(x).replace(/^-/, '−').replace('e+', 'e');
}

const plural = (count, one, many = `${one}s`) => (count === 1 ? one : many);

function element(name, attributes = {}, ...children) {
    const made = document.createElement(name);
    for (const [key, value] of Object.entries(attributes))
        made.setAttribute(key, value);
    made.append(...children);
    return made;
}

function drawn(name, attributes = {}, text) {
    const made = document.createElementNS(svgNS, name);
    for (const [key, value] of Object.entries(attributes))
        made.setAttribute(key, value);
    if (text !== undefined)
        made.textContent = text;
    return made;
}

// An integer times a power of ten, as a short label: no binary rounding
// shows in it, since the digits are the integer's.
function scaledLabel(units, power) {
    const negative = units < 0;
    let digits = String(Math.abs(units));
    let text;
    if (units === 0) {
        text = '0';
    } else if (power >= 0 && digits.length + power <= 9) {
        text = digits + '0'.repeat(power);
    } else if (power < 0 && -power - digits.length < 4) {
        const point = digits.length + power;
        text = point > 0 ? `${digits.slice(0, point)}.${digits.slice(point)}`
            : `0.${'0'.repeat(-point)}${digits}`;
        text = text.replace(/\.?0+$/, '');
    } else {
        const exponent = power + digits.length - 1;
        digits = digits.replace(/0+$/, '');
        text = `${digits[0]}${digits.length > 1 ? `.${digits.slice(1)}` : ''}e${exponent}`;
    }
    return negative ? `−${text}` : text;
}

// Ticks at round values, 1, 2 or 5 times a power of ten, about `count` of
// them from low to high; none where the span is too small for its ticks to
// be told apart from each other in binary64, or too large to write.
function ticks(low, high, count) {
    if (!(high > low) || !Number.isFinite(low) || !Number.isFinite(high))
        return [];
    const span = high / 2 - low / 2;
    const rough = Math.log10(span) + Math.log10(2 / count);
    const power = Math.floor(rough);
    const leading = 10 ** (rough - power);
    const step = leading < 1.5 ? 1 : leading < 3.5 ? 2 : leading < 7.5 ? 5 : 10;
    const unit = 10 ** power;
    if (!(unit > 0) || !Number.isFinite(unit))
        return [];
    const first = Math.ceil(low / unit / step);
    const last = Math.floor(high / unit / step);
    if (!Number.isSafeInteger(first * step) || !Number.isSafeInteger(last * step) || last - first > 4 * count)
        return [];
    const found = [];
    for (let k = first; k <= last; ++k) {
        const value = k * step * unit;
        if (value >= low && value <= high && (found.length === 0 || value > found.at(-1).value))
            found.push({ value, label: scaledLabel(k * step, power) });
    }
    return found;
}

// The trapezoids' abscissae as the rule forms them: a, then a + h added
// once more for each interior point, and b last.
function abscissae(a, b, n, h) {
    const xs = [a];
    let x = a + h;
    for (let i = 1; i < n; ++i, x += h)
        xs.push(x);
    xs.push(b);
    return xs;
}

// What the run's bounds and count allow to be drawn: null, and why not,
// where nothing can be drawn to scale.
function whyNotDrawn({ left: a, right: b, subintervals: n }, h) {
    if (!Number.isFinite(a) || !Number.isFinite(b))
        return `A bound is ${Number.isNaN(a) || Number.isNaN(b) ? 'not a number' : 'infinite'}, so the step and the area are not finite numbers, and there is nothing to draw.`;
    if (n === 0)
        return `A count of 0 makes the step (b − a)/0 a division by zero: h is ${shown(h)}, so there are no trapezoids to draw.`;
    if (n < 0)
        return `A count below 1 is no number of subintervals: the step h = (b − a)/n = ${shown(h)} has the opposite sign to b − a, no interior point is visited, and the program gives the end-point term alone, (f(a) + f(b)) · h/2, which is no area under the curve. No trapezoid is drawn.`;
    if (a === b)
        return 'The bounds are equal, so the step h is 0 and every trapezoid has no width: the area is 0, and there is nothing to draw.';
    if (!Number.isFinite(b - a))
        return `The width b − a is past binary64's largest number, ${shown(Number.MAX_VALUE)}, so the step is infinite and the rule's abscissae are not numbers: there is nothing to draw to scale.`;
    if (h === 0)
        return `The width b − a, ${shown(b - a)}, is so small that the step h = (b − a)/${n} rounds to 0: every trapezoid has no width, and there is nothing to draw.`;
    const top = Math.max(height(a), height(b));
    if (!Number.isFinite(top))
        return `The curve's height passes binary64's largest number at x ≈ ${Math.round(overflowsFrom)}, within these bounds: the heights there are infinite, so nothing can be drawn to scale.`;
    if (top === 0)
        return 'Every height of the curve here is below binary64\'s smallest positive number, so each is 0: there is nothing to draw.';
    return null;
}

// Sentences that go beside a drawn figure.
function notes({ left: a, right: b, subintervals: n, area }, h) {
    const said = [];
    if (b < a)
        said.push('The right bound is below the left, so the step h is negative: the rule walks from a down to b, and its trapezoids, drawn here from b to a, count with a minus sign, so the area is negative.');
    if (n === 1)
        said.push('With one subinterval the rule is a single trapezoid, (f(a) + f(b)) · (b − a)/2.');
    const width = Math.abs(b - a);
    if (width < 2.2250738585072014e-308)
        said.push(`The width b − a, ${shown(b - a)}, is subnormal: it and the step h = ${shown(h)} keep fewer than binary64's 53 significant bits.`);
    if (!Number.isFinite(area))
        said.push(`Every height is finite, but the area passes binary64's largest number, so the program's result is ${shown(area)}.`);
    return said;
}

// The curve over [low, high], the trapezoids or their outline, and axes.
function plot(run, h, width) {
    const { left: a, right: b, subintervals: n } = run;
    const [low, high] = a < b ? [a, b] : [b, a];
    const narrow = width < 480;
    const margin = { left: narrow ? 48 : 64, right: narrow ? 14 : 20, top: 12, bottom: 52 };
    const plotWidth = Math.max(40, Math.floor(width - margin.left - margin.right));
    const plotHeight = narrow ? 170 : 240;
    const totalHeight = plotHeight + margin.top + margin.bottom;
    const yTicks = ticks(0, Math.max(height(low), height(high)), 4);
    const top = Math.max(yTicks.at(-1)?.value ?? 0, height(high));
    const half = high / 2 - low / 2;
    const px = (x) => margin.left + ((x / 2 - low / 2) / half) * plotWidth;
    const py = (y) => margin.top + plotHeight * (1 - y / top);
    // The abscissa of the i-th pixel column, with no overflow of high − low.
    const xAt = (i) => low * (1 - i / plotWidth) + high * (i / plotWidth);
    const svg = drawn('svg', { width, height: totalHeight, viewBox: `0 0 ${width} ${totalHeight}`,
                               class: 'plot' });

    // The trapezoids, each its own shape where each is at least two pixels
    // wide; otherwise their outline, which the chords draw as the curve.
    const each = plotWidth / Math.abs(n);
    let said;
    if (each >= 2) {
        const xs = abscissae(a, b, n, h);
        const shapes = drawn('g', { class: 'trapezoids' });
        for (let i = 0; i < n; ++i) {
            const [x0, x1] = [xs[i], xs[i + 1]];
            shapes.append(drawn('polygon', {
                class: 'trapezoid',
                points: [[px(x0), py(0)], [px(x0), py(height(x0))], [px(x1), py(height(x1))], [px(x1), py(0)]]
                    .map((point) => point.map((c) => c.toFixed(2)).join(',')).join(' '),
            }));
        }
        svg.append(shapes);
    } else {
        const tops = [];
        for (let i = 0; i <= plotWidth; ++i)
            tops.push(`${(margin.left + i).toFixed(2)},${py(height(xAt(i))).toFixed(2)}`);
        svg.append(drawn('polygon', {
            class: 'outline',
            points: [`${margin.left},${py(0)}`, ...tops, `${margin.left + plotWidth},${py(0)}`].join(' '),
        }));
        said = `The ${n.toLocaleString('en')} trapezoids are each ${each < 1 ? 'narrower than a pixel' : 'under two pixels wide'} here, so their outline is drawn as one shape.`;
    }

    // The curve, one point a pixel.
    const curve = [];
    for (let i = 0; i <= plotWidth; ++i)
        curve.push(`${i === 0 ? 'M' : 'L'}${(margin.left + i).toFixed(2)},${py(height(xAt(i))).toFixed(2)}`);
    svg.append(drawn('path', { class: 'curve', d: curve.join('') }));

    // Axes, ticks at round values, and the bounds.
    const axes = drawn('g', { class: 'axes' });
    axes.append(drawn('line', { x1: margin.left, y1: py(0), x2: margin.left + plotWidth, y2: py(0) }),
                drawn('line', { x1: margin.left, y1: margin.top, x2: margin.left, y2: py(0) }));
    for (const { value, label } of ticks(low, high, Math.max(2, Math.floor(plotWidth / 90)))) {
        const x = px(value);
        // A label at the right end ends there, rather than past the figure.
        const atEnd = x > margin.left + plotWidth - 20;
        axes.append(drawn('line', { x1: x, y1: py(0), x2: x, y2: py(0) + 5 }),
                    drawn('text', { x, y: py(0) + 18, 'text-anchor': atEnd ? 'end' : 'middle' }, label));
    }
    for (const { value, label } of yTicks) {
        const y = py(value);
        axes.append(drawn('line', { x1: margin.left - 5, y1: y, x2: margin.left, y2: y }),
                    drawn('text', { x: margin.left - 8, y: y + 4, 'text-anchor': 'end' }, label));
    }
    const [lowName, highName] = a < b ? ['a', 'b'] : ['b', 'a'];
    axes.append(
        drawn('text', { x: margin.left, y: py(0) + 40, 'text-anchor': 'start', class: 'bound' },
              `${lowName} = ${shown(low)}`),
        drawn('text', { x: margin.left + plotWidth, y: py(0) + 40, 'text-anchor': 'end', class: 'bound' },
              `${highName} = ${shown(high)}`));
    svg.append(axes);
    return { svg, said };
}

function exactText(exact) {
    if (exact === null)
        return 'none: the area has no value here';
    if (exact.value === undefined)
        return writtenMagnitude(exact);
    if (!exact.value.isFinite())
        return exact.value.isPositive() ? '∞' : '−∞';
    return written(exact.value, shownDigits);
}

function errorText(error) {
    if (error === null)
        return 'none: the program\'s result or the exact area is not a finite number';
    const relative = error.relative === null ? '' : `, ${written(error.relative, 3)} of the exact area`;
    return `${written(error.absolute, 6)}${relative}`;
}

// Whether the rounding in the program's sum, what its error holds beyond the
// rule's own, outweighs the rule's error: then rounding decides its sign.
const roundingOutweighs = (error, rule) => error.absolute.minus(rule).abs().gt(rule.abs().div(2));

// Why the error's sign is what it is, or what decides it instead.
function signSentence(run, exact, error) {
    const { left: a, right: b, subintervals: n } = run;
    if (error === null || n < 1 || a === b || !exact.value?.isFinite() || exact.value.isZero())
        return null;
    const rule = ruleError(exact.value, a, b, n);
    if (roundingOutweighs(error, rule))
        return `The rule's own error here, about ${written(rule, 2)}, is smaller than the rounding of binary64 in the program's sum, so the error's size and sign come from that rounding.`;
    return a < b
        ? 'The error is positive, as it must be: the curve is convex, so the top of each trapezoid, a straight chord, lies above the curve.'
        : 'The error is negative: the curve is convex, so the top of each trapezoid lies above the curve, and with b below a the rule counts the trapezoids with a minus sign.';
}

// The doubling table: the program's own rule, in a worker of its own, for
// n, 2n, 4n and 8n, as far as the count, the rounding and a few seconds
// allow.
let doubling = null;
const secondsAllowed = 3;

function stopDoubling() {
    doubling?.terminate();
    doubling = null;
}

function doublingTable(run, exact) {
    const { left: a, right: b, subintervals: n } = run;
    const table = element('table', { class: 'doubling' });
    table.append(element('caption', {}, 'The error as the count doubles, by the program\'s own rule'),
                 element('thead', {}, element('tr', {},
                     ...['Count', 'Area', 'Error', 'Previous error ÷ this'].map((name) => element('th', { scope: 'col' }, name)))));
    const rows = element('tbody');
    table.append(rows);
    const outcome = element('p', { class: 'doubling-outcome', 'aria-live': 'polite' });
    let before = null;
    const add = (count, area) => {
        const error = errorOf(area, exact);
        const ratio = before === null || error === null || error.absolute.isZero() ? ''
            : written(before.absolute.div(error.absolute), 3);
        rows.append(element('tr', {}, element('th', { scope: 'row' }, count.toLocaleString('en')),
                            element('td', { class: 'area' }, shown(area)), element('td', {}, error ? writtenScientific(error.absolute, 3) : ''),
                            element('td', {}, ratio)));
        before = error;
        if (error === null)
            return 'the area is no longer a finite number';
        const rule = ruleError(exact.value, a, b, count);
        if (roundingOutweighs(error, rule))
            return `the error has reached the rounding of binary64: the rule's own error at ${count.toLocaleString('en')}, about ${written(rule, 2)}, is smaller than the sum's rounding, so doubling again would not lower it`;
        return null;
    };
    const finished = (why) => {
        stopDoubling();
        outcome.textContent = why;
    };
    const atFirst = add(n, run.area);
    const fourfold = 'For a smooth curve such as this one, each doubling of the count divides the error by about 4: the rule\'s error falls with the square of the step.';
    if (atFirst) {
        finished(`${fourfold} No doubling is shown: ${atFirst}.`);
        return [table, outcome];
    }
    outcome.textContent = `${fourfold} Computing…`;
    stopDoubling();
    const worker = new Worker('doubling.js', { type: 'module' });
    doubling = worker;
    let count = n;
    let spent = 0;
    const next = () => {
        if (count * 2 > largestCount)
            return finished(`${fourfold} The table stops at ${count.toLocaleString('en')}: the next count, ${(count * 2).toLocaleString('en')}, would pass ${largestCount.toLocaleString('en')}, the largest the dialogue accepts.`);
        if (count >= n * 8)
            return finished(fourfold);
        count *= 2;
        worker.postMessage({ count });
    };
    worker.onmessage = ({ data }) => {
        if (doubling !== worker)
            return;
        if ('failed' in data)
            return finished(`${fourfold} The table could not be computed: ${data.failed}.`);
        const stop = add(data.count, data.area);
        spent += data.seconds;
        if (stop)
            return finished(`${fourfold} The table stops at ${data.count.toLocaleString('en')}: ${stop}.`);
        // Each doubling takes about twice as long as the one before.
        if (count * 2 <= largestCount && count < n * 8 && spent + 2 * data.seconds > secondsAllowed)
            return finished(`${fourfold} The table stops at ${data.count.toLocaleString('en')}: the next count would take about ${Math.ceil(2 * data.seconds)} s more here.`);
        next();
    };
    worker.onerror = (event) => {
        event.preventDefault();
        if (doubling === worker)
            finished(`${fourfold} The table could not be computed: its worker failed.`);
    };
    program.then((module) => {
        if (doubling === worker) {
            worker.postMessage({ module, left: a, right: b });
            next();
        }
    }, (error) => finished(`${fourfold} The table could not be computed: ${error.message}.`));
    return [table, outcome];
}

let shownRun = null;
// The width of the box the plot was last drawn for, which it fills.
let drawnWidth = 0;
const plotWidthFor = (box) => Math.max(280, Math.min(box || 640, 900));

// How many runs' ends the figure has been told of, for whoever waits for
// it to follow one.
const told = () => {
    section.dataset.runs = String(Number(section.dataset.runs ?? 0) + 1);
};

function render() {
    const run = shownRun;
    const { left: a, right: b, subintervals: n, area, printed } = run;
    const h = (b - a) / n;
    const exact = exactArea(a, b);
    const error = errorOf(area, exact);
    const parts = [];
    const why = whyNotDrawn(run, h);
    if (why) {
        parts.push(element('p', { class: 'case' }, why));
    } else {
        drawnWidth = body.clientWidth;
        const { svg, said } = plot(run, h, plotWidthFor(drawnWidth));
        const summary = `The curve y = 0.133213 · e^(0.001269 · x) from ${a < b ? 'a to b' : 'b to a'} and the ${n.toLocaleString('en')} ${plural(n, 'trapezoid')} of the rule under it`;
        svg.setAttribute('role', 'img');
        svg.setAttribute('aria-label', `${summary}: a = ${shown(a)}, b = ${shown(b)}, n = ${n}, h = ${shown(h)}; the program printed ${printed}, the exact area is ${exactText(exact)}, and the error is ${errorText(error)}.`);
        parts.push(element('figure', {}, svg, element('figcaption', {}, `${summary}.`)));
        for (const sentence of [said, ...notes(run, h)].filter(Boolean))
            parts.push(element('p', { class: 'case' }, sentence));
    }
    const numbers = element('dl', { class: 'numbers' });
    for (const [name, value, key] of [
        ['Left bound a', shown(a), 'left'],
        ['Right bound b', shown(b), 'right'],
        ['Subintervals n', String(n), 'subintervals'],
        ['Step h = (b − a)/n', shown(h), 'step'],
        ['Printed by the program', `${printed} (its binary64 result: ${shown(area)})`, 'printed'],
        ['Exact area', exactText(exact), 'exact'],
        ['Error, the program\'s result less the exact area', errorText(error), 'error'],
    ]) {
        numbers.append(element('dt', {}, name), element('dd', { 'data-value': key }, value));
    }
    parts.push(numbers);
    const sign = signSentence(run, exact, error);
    if (sign)
        parts.push(element('p', { class: 'sign' }, sign));
    if (!why && error !== null && sign !== null)
        parts.push(...doublingTable(run, exact));
    body.replaceChildren(...parts);
    section.dataset.state = why ? 'undrawn' : 'drawn';
}

// The figure of a run that printed its report: the bounds and the count
// the program read, the area it computed, and the text it printed.
export function showRun(run) {
    stopDoubling();
    shownRun = run;
    previous.hidden = true;
    section.classList.remove('earlier');
    section.hidden = false;
    render();
    told();
}

// A run that printed no report: the figure, if there is one, is marked as
// the run's before.
export function runWithoutReport() {
    stopDoubling();
    if (shownRun === null)
        return told();
    const { left, right, subintervals } = shownRun;
    previous.textContent = `The last run printed no report. This figure is of an earlier run, with a = ${shown(left)}, b = ${shown(right)} and n = ${subintervals}.`;
    previous.hidden = false;
    section.classList.add('earlier');
    for (const outcome of body.querySelectorAll('.doubling-outcome'))
        if (outcome.textContent.endsWith('Computing…'))
            outcome.textContent = outcome.textContent.replace('Computing…', 'Stopped with the run.');
    told();
}

// A new width draws the plot again to fit it.
new ResizeObserver(() => {
    const width = body.clientWidth;
    const old = body.querySelector('figure svg');
    if (shownRun === null || width === drawnWidth || !old)
        return;
    drawnWidth = width;
    const { svg } = plot(shownRun, (shownRun.right - shownRun.left) / shownRun.subintervals, plotWidthFor(width));
    for (const name of ['role', 'aria-label'])
        svg.setAttribute(name, old.getAttribute(name));
    old.replaceWith(svg);
}).observe(body);
