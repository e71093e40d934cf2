// What the page's tests in every browser share: the program's prompts and
// report, and the site served as plain static files.
import { spawn } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

export const bounds_prompt = 'Enter left and right bounds>';
export const count_prompt = 'Enter number of subintervals>';
export const report = ['The approximate total area using', 'the trapezoidal method is: 14.204645'];

// python3's http.server on a free port of the loopback, its log of the
// paths it served kept.
export async function serve(folder) {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                     '--directory', folder], { stdio: ['ignore', 'pipe', 'pipe'] });
    const served = [];
    server.stderr.setEncoding('utf8');
    server.stderr.on('data', (text) => {
        for (const match of text.matchAll(/"GET ([^ ]+) HTTP/g))
            served.push(match[1]);
    });
    const origin = await new Promise((resolve, reject) => {
        server.stdout.setEncoding('utf8');
        let said = '';
        server.stdout.on('data', (text) => {
            said += text;
            const match = said.match(/port (\d+)/);
            if (match)
                resolve(`http://127.0.0.1:${match[1]}`);
        });
        server.on('exit', (code) => reject(new Error(`the web server ended with status ${code}`)));
    });
    return { origin, served, stop: () => server.kill() };
}

// A static server of the test's own, which types files as Debian 12's
// nginx does (its mime.types knows neither .mjs nor .md), and can answer a
// path late (after so many milliseconds, or once a promise that a function
// gives settles) or with an error instead.
const nginxTypes = {
    '.html': 'text/html', '.css': 'text/css', '.js': 'application/javascript',
    '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
};

// Files are dated, as nginx dates them, a month ago unless `extra` serves
// them, which is dated now: a month-old deployment, and what replaces it.
// Under a prefix (/trapezoid) the site is a folder of a larger one, and
// nothing outside it is found.
export async function serveLikeNginx(folder, { failing = {}, late = {}, extra = {}, prefix = '' } = {}) {
    const monthAgo = new Date(Date.now() - 30 * 24 * 3600 * 1000).toUTCString();
    const answered = [];
    const server = createServer(async (request, response) => {
        const asked = normalize(decodeURIComponent(new URL(request.url, 'http://here').pathname));
        const inside = asked.startsWith(`${prefix}/`);
        const path = inside ? asked.slice(prefix.length) : '/outside-the-site';
        const file = extra[path] ?? join(folder, path === '/' ? 'index.html' : path);
        if (typeof late[path] === 'function')
            await late[path]();
        else if (late[path])
            await new Promise((resolve) => setTimeout(resolve, late[path]));
        let status = failing[path] ?? 200;
        let body = '';
        if (status === 200) {
            try {
                body = await readFile(file);
            } catch {
                status = 404;
            }
        }
        response.writeHead(status, { 'Content-Type': nginxTypes[extname(file)] ?? 'application/octet-stream',
                                     'Last-Modified': extra[path] ? new Date().toUTCString() : monthAgo });
        response.end(body);
        answered.push([path, status]);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const stop = () => {
        server.close();
        server.closeAllConnections();
    };
    return { origin: `http://127.0.0.1:${server.address().port}${prefix}`, answered, stop };
}

// The terminal's rows as the user reads them, blank rows at the end left
// out. It runs in the page, so it uses nothing from here. The terminal
// draws what it was given at the next animation frame, so the rows are
// read in a frame asked for after that one: whatever the page did before
// the read (a status shown after a write, say) is on screen by then.
export async function shownRows() {
    await new Promise((resolve) => requestAnimationFrame(resolve));
    const rows = [...document.querySelectorAll('.xterm-rows > div')]
        .map((row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd());
    while (rows.length && rows.at(-1) === '')
        rows.pop();
    return rows;
}

// The figure's cases, which every browser's tests run. The bounds and the
// count stated are the program's reading of the input, as a double's
// shortest digits (∞ and − as the figure writes them): a hexadecimal
// bound, one past binary64's range, one of 1,000 digits, a count with a
// point or an exponent, and all three on one line.
export const readCases = [
    { typed: ['0x10 0x1.8p5', '4'], left: '16', right: '48', subintervals: '4' },
    { typed: ['-1e400 1e400 4'], left: '−∞', right: '∞', subintervals: '4' },
    { typed: [`0.${'3'.repeat(999)} 1`, '2'], left: '0.3333333333333333', right: '1', subintervals: '2' },
    { typed: ['0 100', '4.9'], left: '0', right: '100', subintervals: '4' },
    { typed: ['0 100', '1e3'], left: '0', right: '100', subintervals: '1' },
    { typed: ['-2.5e1 +.5 7'], left: '−25', right: '0.5', subintervals: '7' },
];
// Pasted with CR LF line ends, in one input event.
export const pastedCase = { text: '0x1p-2 1e2\r\n3\r\n', left: '0.25', right: '100', subintervals: '3' };

// The exact area and the error, against values worked out beforehand in
// 700-digit decimal arithmetic from (c/k)·(e^(k·b) − e^(k·a)) itself, the
// error from the program's own double: 20 and 6 significant digits.
export const exactCases = [
    { typed: '0 100 4', exact: '1.4203453676314033660e+1', error: '1.19127e-3', relative: '8.39e-5' },
    { typed: '100 0 4', exact: '-1.4203453676314033660e+1', error: '-1.19127e-3', relative: '8.39e-5' },
    { typed: '-1000 1000 7', exact: '3.4391637956447666659e+2', error: '3.75932e+0', relative: '1.09e-2' },
    { typed: '1e-300 2e-300 1', exact: '1.3321300000000000334e-301', error: '-4.46498e-318', relative: '-3.35e-17' },
    { typed: '500000 500001 3', exact: '4.8380568299077172297e+274', error: '7.21388e+266', relative: '1.49e-8' },
    { typed: '-3 2.5 7', exact: '7.3244058348499558031e-1', error: '6.06797e-8', relative: '8.28e-8' },
    { typed: '0 700000 4', exact: '6.3807725126466489254e+387', error: null, relative: null },
];

// A number as the figure writes it ("−0.00119127", "6.38e387"), in the
// form Python's format(x, '.Ne') gives it, to compare digit for digit.
export function scientific(text) {
    const [, sign, whole, fraction = '', power = '0'] =
        /^(−?)(\d+)(?:\.(\d+))?(?:e([+-]?\d+))?$/.exec(text) ?? assertNever(text);
    const digits = whole + fraction;
    const first = digits.search(/[1-9]/);
    const exponent = Number(power) + whole.length - 1 - first;
    const kept = digits.slice(first);
    const mantissa = kept.length > 1 ? `${kept[0]}.${kept.slice(1)}` : kept;
    return `${sign ? '-' : ''}${mantissa}e${exponent < 0 ? '-' : '+'}${Math.abs(exponent)}`;
}

function assertNever(text) {
    throw new Error(`not a number as the figure writes one: ${text}`);
}

// Inputs that must get a sentence of their own, and the sentence's start;
// drawn says whether the trapezoids are drawn beside it.
export const caseSentences = [
    { typed: '5 5 4', says: 'The bounds are equal', drawn: false },
    { typed: '100 0 4', says: 'The right bound is below the left', drawn: true },
    { typed: '0 100 1', says: 'With one subinterval', drawn: true },
    { typed: '0 100 0', says: 'A count of 0', drawn: false },
    { typed: '0 100 -3', says: 'A count below 1', drawn: false },
    { typed: '0 700000 4', says: 'The curve\'s height passes', drawn: false },
    { typed: '559000 559300 1', says: 'Every height is finite, but the area passes', drawn: true },
    { typed: '-1.7e308 1.7e308 4', says: 'The width b − a is past', drawn: false },
    { typed: '1.7e308 1.7976931348623157e308 4', says: 'The curve\'s height passes', drawn: false },
    { typed: '-1.7e308 -1.6e308 4', says: 'Every height of the curve here is below', drawn: false },
    { typed: '0 5e-324 4', says: 'The width b − a, 5e-324, is so small', drawn: false },
    { typed: '0 1e-310 4', says: 'The width b − a, 1e-310, is subnormal', drawn: true },
    { typed: 'inf 0 4', says: 'A bound is infinite', drawn: false },
    { typed: 'nan 1 4', says: 'A bound is not a number', drawn: false },
];

// What the figure shows, read off the page: evaluated in the page.
export function figureShown() {
    const section = document.getElementById('figure');
    const runs = Number(section.dataset.runs ?? 0);
    const value = (key) => section.querySelector(`[data-value="${key}"]`)?.textContent ?? null;
    return {
        runs,
        hidden: section.hidden,
        state: section.dataset.state ?? null,
        left: value('left'),
        right: value('right'),
        subintervals: value('subintervals'),
        printed: value('printed'),
        exact: value('exact'),
        error: value('error'),
        trapezoids: section.querySelectorAll('.trapezoid').length,
        outlines: section.querySelectorAll('.outline').length,
        sentences: [...section.querySelectorAll('.case, .sign')].map((p) => p.textContent),
        label: section.querySelector('svg')?.getAttribute('aria-label') ?? null,
        previous: document.getElementById('figure-previous').hidden ? null
            : document.getElementById('figure-previous').textContent,
        doubling: [...section.querySelectorAll('.doubling tbody tr')]
            .map((row) => [...row.children].map((cell) => cell.textContent)),
        outcome: section.querySelector('.doubling-outcome')?.textContent ?? null,
        sideways: document.documentElement.scrollWidth - window.innerWidth,
    };
}
