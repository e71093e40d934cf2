// The page in WebKit, Safari's engine: WebKitGTK's MiniBrowser on a virtual
// X display of its own, driven by WebKitWebDriver over the W3C WebDriver
// protocol, with keys typed into the terminal and the screen read back.
// WebKit has no promise integration, so here the page runs the Asyncify
// module by itself, as it does in Safari.
//     node test/webkit.test.mjs [--site folder] [--shots folder]
//                               [--browser MiniBrowser] [--driver WebKitWebDriver]
// A browser, driver or X server that is not installed makes the run print
// "skipped: " and pass.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import assert from 'node:assert/strict';
import { bounds_prompt, caseSentences, count_prompt, exactCases, figureShown, readCases, report, scientific,
         serveLikeNginx, shownRows } from './site.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const { values: options } = parseArgs({
    options: {
        site: { type: 'string', default: join(here, '../../build/wasm/web') },
        shots: { type: 'string', default: join(here, '../../build/wasm/web-shots') },
        modules: { type: 'string', default: join(here, '../../build/wasm/npm/node_modules') },
        browser: { type: 'string' },
        driver: { type: 'string' },
    },
});

// MiniBrowser lives in WebKitGTK's own folder, which Debian names by the
// machine's multiarch triple and other systems put under libexec.
function miniBrowser() {
    for (const top of ['/usr/lib', '/usr/libexec', '/usr/lib64']) {
        let names = [];
        try {
            names = readdirSync(top);
        } catch {
            continue;
        }
        for (const name of names) {
            for (const folder of [join(top, name), top]) {
                for (const version of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
                    const path = join(folder, version, 'MiniBrowser');
                    if (existsSync(path))
                        return path;
                }
            }
        }
    }
    return undefined;
}

const needed = {
    MiniBrowser: options.browser ?? miniBrowser(),
    WebKitWebDriver: options.driver ?? ['/usr/bin/WebKitWebDriver'].find((path) => existsSync(path)),
    Xvfb: ['/usr/bin/Xvfb'].find((path) => existsSync(path)),
};
const absent = Object.keys(needed).filter((name) => !needed[name]);
if (absent.length) {
    console.log(`skipped: ${absent.join(', ')} not installed (Debian: webkit2gtk-driver, xvfb)`);
    process.exit(0);
}
if (!existsSync(join(options.site, 'index.html')))
    throw new Error(`${options.site} holds no page: build it first`);

// A display of its own, whichever number is free: Xvfb writes the one it
// took to the descriptor it is given.
async function startDisplay() {
    const server = spawn(needed.Xvfb, ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                         { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let said = '';
    server.stderr.setEncoding('utf8');
    server.stderr.on('data', (text) => { said += text; });
    const display = await new Promise((resolve, reject) => {
        let number = '';
        server.stdio[3].setEncoding('utf8');
        server.stdio[3].on('data', (text) => {
            number += text;
            if (number.includes('\n'))
                resolve(`:${number.trim()}`);
        });
        server.on('exit', (code) => reject(new Error(`Xvfb ended with status ${code}: ${said}`)));
    });
    return { display, stop: () => server.kill() };
}

async function freePort() {
    const probe = createServer();
    await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
    const { port } = probe.address();
    await new Promise((resolve) => probe.close(resolve));
    return port;
}

// One WebDriver command; a failure says which command, and what the
// driver answered.
async function command(base, method, path, body) {
    const response = await fetch(`${base}${path}`, {
        method,
        headers: { 'Content-Type': 'application/json; charset=utf-8' },
        body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok)
        throw new Error(`${method} ${path}: ${answer.value?.error}: ${answer.value?.message}`);
    return answer.value;
}

// The browsers a driver starts take their colour scheme from GTK's theme,
// which `environment` may set.
async function startDriver(display, environment = {}) {
    const port = await freePort();
    const driver = spawn(needed.WebKitWebDriver, [`--port=${port}`, '--host=127.0.0.1'],
                         { stdio: ['ignore', 'ignore', 'inherit'],
                           env: { ...process.env, ...environment, DISPLAY: display } });
    const base = `http://127.0.0.1:${port}`;
    const deadline = Date.now() + 30_000;
    for (;;) {
        try {
            if ((await command(base, 'GET', '/status')).ready)
                break;
        } catch (error) {
            if (Date.now() > deadline)
                throw new Error(`WebKitWebDriver never answered on ${base}: ${error.message}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return { base, stop: () => driver.kill() };
}

let display;
let driver;
let server;
let session;
let frames;

// A command to the browser's session.
const browser = (method, path, body) => command(driver.base, method, `/session/${session}${path}`, body);

// A function run in the page, with the arguments given; its source is all
// that goes, so it may use nothing from here.
const inPage = (fn, ...args) =>
    browser('POST', '/execute/sync', { script: `return (${fn}).apply(null, arguments);`, args });

before(async () => {
    await mkdir(options.shots, { recursive: true });
    display = await startDisplay();
    driver = await startDriver(display.display);
    // MiniBrowser's window is never narrower than 447 px: a phone's width
    // is a frame's, in a page of the test's own on the site's origin.
    frames = await mkdtemp(join(tmpdir(), 'trapezoid-webkit-'));
    const phone = join(frames, 'phone.html');
    await writeFile(phone, '<!DOCTYPE html><meta charset="utf-8"><title>A phone</title>' +
                           '<style>body { margin: 0 } iframe { border: 0; width: 390px; height: 844px }</style>' +
                           '<iframe src="/" title="trapezoid"></iframe>');
    const narrow = join(frames, 'narrow.html');
    await writeFile(narrow, '<!DOCTYPE html><meta charset="utf-8"><title>320 px</title>' +
                            '<style>body { margin: 0 } iframe { border: 0; width: 320px; height: 640px }</style>' +
                            '<iframe src="/" title="trapezoid"></iframe>');
    server = await serveLikeNginx(resolve(options.site), {
        extra: { '/phone.html': phone, '/narrow.html': narrow,
                 '/axe.min.js': join(resolve(options.modules), 'axe-core', 'axe.min.js') },
    });
    session = await newSession(driver);
});

async function newSession(driver) {
    const created = await command(driver.base, 'POST', '/session', {
        capabilities: {
            alwaysMatch: {
                'webkitgtk:browserOptions': { binary: needed.MiniBrowser, args: ['--automation'] },
            },
        },
    });
    console.log(`# ${created.capabilities.browserName} ${created.capabilities.browserVersion}`);
    return created.sessionId;
}

// `use` runs with the commands going to a browser of GTK's dark theme,
// whose pages prefer the dark scheme.
async function inDarkScheme(use) {
    const light = { driver, session };
    const dark = await startDriver(display.display, { GTK_THEME: 'Adwaita:dark' });
    try {
        driver = dark;
        session = await newSession(dark);
        await use();
    } finally {
        await browser('DELETE', '').catch(() => {});
        dark.stop();
        ({ driver, session } = light);
    }
}

after(async () => {
    if (session)
        await browser('DELETE', '').catch(() => {});
    driver?.stop();
    display?.stop();
    server?.stop();
    if (frames)
        await rm(frames, { recursive: true, force: true });
});

// Keys, as the WebDriver protocol names those that are not characters.
const Enter = '\uE007';
const Control = '\uE009';
const stroke = (key) => [{ type: 'keyDown', value: key }, { type: 'keyUp', value: key }];

async function press(...actions) {
    await browser('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
}

const typeLine = (text) => press(...[...text].flatMap(stroke), ...stroke(Enter));
const pressControl = (key) => press({ type: 'keyDown', value: Control }, ...stroke(key),
                                    { type: 'keyUp', value: Control });

// The key under which the protocol gives an element's reference.
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

async function click(selector) {
    const element = await browser('POST', '/element', { using: 'css selector', value: selector });
    await browser('POST', `/element/${element[elementKey]}/click`, {});
}

const statusOf = () => inPage(() => document.getElementById('status').textContent);

async function waitFor(read, predicate, what) {
    const deadline = Date.now() + 60_000;
    for (;;) {
        const seen = await read();
        if (predicate(seen))
            return seen;
        if (Date.now() > deadline) {
            const rows = await inPage(shownRows);
            assert.fail(`the page never showed ${what}; it shows:\n${rows.join('\n')}\n(status: ${await statusOf()})`);
        }
        await new Promise((resolve) => setTimeout(resolve, 25));
    }
}

const waitForScreen = (predicate, what) => waitFor(() => inPage(shownRows), predicate, what);
const waitForStatus = (start) => waitFor(statusOf, (text) => text.startsWith(start), `the status "${start}…"`);

// A fresh page at the program's first prompt; in a frame, the commands
// that follow go to the frame.
async function visit(path = '/', framed = false) {
    await browser('POST', '/url', { url: `${server.origin}${path}` });
    if (framed)
        await browser('POST', '/frame', { id: 0 });
    await waitForScreen((rows) => rows[0] === bounds_prompt, 'the first prompt');
}

async function shot(name) {
    const png = await browser('GET', '/screenshot');
    await writeFile(join(options.shots, `webkit-${name}.png`), Buffer.from(png, 'base64'));
}

describe('the page in WebKit', () => {
    test('runs the dialogue from the Asyncify module, which it loads by itself', async () => {
        await visit();
        assert.equal(await inPage(() => typeof WebAssembly.Suspending), 'undefined');
        await typeLine('0 100');
        await waitForScreen((rows) => rows[1] === count_prompt, 'the second prompt');
        await typeLine('4');
        assert.equal(await waitForStatus('Exit status'), 'Exit status 0. Press Enter to run it again.');
        assert.deepEqual(await inPage(shownRows), [bounds_prompt + '0 100', count_prompt + '4', ...report]);
        const served = server.answered.map(([path]) => path);
        assert.ok(served.includes('/trapezoid-asyncify.wasm'), served.join(' '));
        assert.ok(!served.includes('/trapezoid.wasm'), 'the module this browser cannot run was fetched');
        await shot('dialogue');
    });

    test('shows a refusal on standard error, in its own colour, with its exit status', async () => {
        await visit();
        await typeLine('0 hundred');
        assert.equal(await waitForStatus('Exit status'), 'Exit status 1. Press Enter to run it again.');
        assert.deepEqual(await inPage(shownRows),
                         [bounds_prompt + '0 hundred', 'trapezoid: expected the right bound, found "hundred"']);
        const colours = await inPage(() => [...document.querySelectorAll('.xterm-rows > div')].slice(0, 2)
            .map((row) => getComputedStyle(row.querySelector('span') ?? row).color));
        assert.notEqual(colours[1], colours[0], 'standard error looks like standard output');
        await shot('refusal');
    });

    test('stops a run on Ctrl-C, and runs again after it', async () => {
        await visit();
        await typeLine('0 100 2147483647');
        await waitForStatus('Running');
        await pressControl('c');
        await waitForStatus('Stopped');
        assert.equal((await inPage(shownRows)).at(-1), count_prompt + '^C');
        await press(...stroke(Enter));
        await waitForScreen((rows) => rows.at(-1) === bounds_prompt, 'the first prompt again');
        await typeLine('0 100 4');
        assert.equal(await waitForStatus('Exit status'), 'Exit status 0. Press Enter to run it again.');
        assert.deepEqual((await inPage(shownRows)).slice(-3), [bounds_prompt + '0 100 4', count_prompt + report[0], report[1]]);
    });

    test('keeps the report\'s last line on one row at 320 CSS px', async () => {
        await visit('/narrow.html', true);
        assert.equal(await inPage(() => window.innerWidth), 320);
        await typeLine('0 100 4');
        await waitForStatus('Exit status');
        const rows = await inPage(shownRows);
        assert.ok(rows.includes(report[1]), `the report's last line is split:\n${rows.join('\n')}`);
        await shot('320px');
    });

    test('takes a bound of 100,000 digits pasted at the prompt, echoed in one piece', async () => {
        await visit();
        await inPage((text) => document.querySelector('.xterm-helper-textarea').dispatchEvent(
            new InputEvent('input', { data: text, inputType: 'insertText', bubbles: true })),
        '0'.repeat(100_000) + '0 100 4\r');
        assert.equal(await waitForStatus('Exit status'), 'Exit status 0. Press Enter to run it again.');
        assert.equal((await inPage(shownRows)).at(-1), report[1]);
    });

    test('fits a phone: the report whole, nothing to scroll sideways, and buttons for Ctrl-C and Ctrl-D', async () => {
        await visit('/phone.html', true);
        assert.equal(await inPage(() => window.innerWidth), 390);
        await typeLine('0 100 4');
        await waitForStatus('Exit status');
        const rows = await inPage(shownRows);
        assert.ok(rows.includes(report[1]), `the report's last line is not whole:\n${rows.join('\n')}`);
        const sideways = await inPage(() => document.documentElement.scrollWidth - window.innerWidth);
        assert.ok(sideways <= 0, `the page scrolls ${sideways} px sideways`);
        await shot('phone');

        await press(...stroke(Enter));
        await waitForScreen((rows) => rows.at(-1) === bounds_prompt, 'the first prompt again');
        await typeLine('0 100 2147483647');
        await waitForStatus('Running');
        await click('#stop');
        assert.match(await waitForStatus('Stopped'), /^Stopped/);
        await press(...stroke(Enter));
        await waitForScreen((rows) => rows.at(-1) === bounds_prompt, 'the first prompt a third time');
        await click('#end');
        assert.equal(await waitForStatus('Exit status'), 'Exit status 1. Press Enter to run it again.');
        assert.ok((await inPage(shownRows)).join('').endsWith('trapezoid: expected the left bound, but the input ended'));
    });
});

describe('the figure in WebKit', () => {
    // A run's lines in one input event, and the figure once it has ended.
    async function ran(lines) {
        const before = (await inPage(figureShown)).runs;
        await inPage((text) => document.querySelector('.xterm-helper-textarea').dispatchEvent(
            new InputEvent('input', { data: text, inputType: 'insertText', bubbles: true })),
        lines.map((line) => `${line}\r`).join(''));
        const status = await waitForStatus('Exit status');
        const shown = await waitFor(() => inPage(figureShown), (seen) => seen.runs > before, 'the figure of the run');
        return { status, shown };
    }

    async function again() {
        await press(...stroke(Enter));
        await waitForScreen((rows) => rows.at(-1) === bounds_prompt, 'the first prompt again');
    }

    test('states what the program read, draws its trapezoids, and gives the exact area and the error', async () => {
        await visit();
        for (const { typed, left, right, subintervals } of readCases) {
            const { shown } = await ran(typed);
            assert.deepEqual([shown.left, shown.right, shown.subintervals], [left, right, subintervals], typed[0].slice(0, 40));
            await again();
        }
        for (const n of [1, 4, 7]) {
            const { shown } = await ran([`0 100 ${n}`]);
            assert.deepEqual([shown.trapezoids, shown.outlines], [n, 0], `n = ${n}`);
            await again();
        }
        const { shown } = await ran(['0 100 100000']);
        assert.deepEqual([shown.trapezoids, shown.outlines], [0, 1]);
        for (const { typed, exact, error } of exactCases) {
            await again();
            const { shown } = await ran([typed]);
            assert.equal(scientific(shown.exact), exact, typed);
            if (error !== null)
                assert.equal(scientific(shown.error.split(', ')[0]), error, typed);
        }
    });

    test('says what an edge case means, and marks an earlier run\'s figure after a refusal', async () => {
        await visit();
        for (const { typed, says, drawn } of caseSentences) {
            const { shown } = await ran([typed]);
            assert.ok(shown.sentences.some((text) => text.startsWith(says)), `${typed}: ${shown.sentences.join(' | ')}`);
            assert.equal(shown.state, drawn ? 'drawn' : 'undrawn', typed);
            await again();
        }
        await ran(['1 2 3']);
        await again();
        assert.equal((await ran(['0 hundred'])).shown.previous,
                     'The last run printed no report. This figure is of an earlier run, with a = 1, b = 2 and n = 3.');
    });

    test('fits 320 CSS px, its doubling table finished', async () => {
        await visit('/narrow.html', true);
        const { shown } = await ran(['0 100 4']);
        assert.ok(shown.sideways <= 0, `the page scrolls ${shown.sideways} px sideways`);
        await waitFor(() => inPage(figureShown), (seen) => seen.outcome && !seen.outcome.endsWith('Computing…'),
                      'the doubling table finished');
        assert.deepEqual((await inPage(figureShown)).doubling.map((row) => row[0]), ['4', '8', '16', '32']);
        await inPage(() => document.getElementById('figure').scrollIntoView());
        await shot('figure-320px');
    });

    const audited = async (scheme) => {
        await visit();
        assert.equal(await inPage(() => matchMedia('(prefers-color-scheme: dark)').matches), scheme === 'dark',
                     `the page is not in the ${scheme} scheme`);
        await ran(['0 100 4']);
        await waitFor(() => inPage(figureShown), (seen) => seen.outcome && !seen.outcome.endsWith('Computing…'),
                      'the doubling table finished');
        const violations = await browser('POST', '/execute/async', {
            script: `const done = arguments[0];
                     const script = document.createElement('script');
                     script.src = '/axe.min.js';
                     script.onload = () => window.axe.run().then((result) => done(result.violations
                         .map((v) => v.id + ': ' + v.nodes.map((node) => node.target.join(' ')).join(', '))));
                     document.head.append(script);`,
            args: [],
        });
        assert.deepEqual(violations, []);
        await shot(scheme === 'dark' ? 'figure-dark' : 'figure');
    };

    test('has no accessibility violation that axe-core finds with the figure shown, in the light scheme and the dark',
         async () => {
             await audited('light');
             await inDarkScheme(() => audited('dark'));
         });
});

