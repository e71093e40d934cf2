// The page in a real browser, driven as a user drives it: keys typed into
// the terminal, and what the terminal then shows read back off the page.
//     node test/page.test.mjs [--browser chromium|firefox] [--site folder]
//                             [--shots folder] [--modules folder] [--executable path]
// The modules folder is where npm installed the page's packages.
// The site is served by python3's http.server, as plain static files. A
// browser that is not installed makes the run print "skipped: " and pass.
import { createHash } from 'node:crypto';
import { existsSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import assert from 'node:assert/strict';
import { bounds_prompt, caseSentences, count_prompt, exactCases, figureShown, pastedCase, readCases, report, scientific,
         serve, serveLikeNginx, shownRows } from './site.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const { values: options } = parseArgs({
    options: {
        browser: { type: 'string', default: 'chromium' },
        site: { type: 'string', default: join(here, '../../build/wasm/web') },
        shots: { type: 'string', default: join(here, '../../build/wasm/web-shots') },
        modules: { type: 'string', default: join(here, '../../build/wasm/npm/node_modules') },
        executable: { type: 'string' },
    },
});

const browsers = {
    chromium: { browser: 'chrome', executables: ['/usr/bin/chromium', '/usr/bin/chromium-browser'] },
    firefox: { browser: 'firefox', executables: ['/usr/bin/firefox-esr', '/usr/bin/firefox'] },
};
const puppeteer = createRequire(join(resolve(options.modules), '..', 'package.json'))('puppeteer-core');

const kind = browsers[options.browser];
if (!kind)
    throw new Error(`no such browser: ${options.browser} (chromium or firefox)`);
const executable = options.executable ?? kind.executables.find((path) => existsSync(path));
if (!executable) {
    console.log(`skipped: ${options.browser} is not installed (looked for ${kind.executables.join(', ')})`);
    process.exit(0);
}
if (!existsSync(join(options.site, 'index.html')))
    throw new Error(`${options.site} holds no page: build it first`);

// Every URL that pages and their workers request, the browser's own
// traffic (updates, sign-in) left out. Chromium shows a worker's requests
// only to an interception of the whole browser; Firefox shows them as the
// page's.
const requested = [];

async function watchRequests(browser) {
    if (kind.browser !== 'chrome')
        return;
    const session = await browser.target().createCDPSession();
    session.on('Fetch.requestPaused', ({ requestId, request }) => {
        requested.push(request.url);
        session.send('Fetch.continueRequest', { requestId }).catch(() => {});
    });
    await session.send('Fetch.enable', { patterns: [{ urlPattern: '*' }] });
}

// `firefoxPrefs` are preferences of a Firefox profile, which Chromium has
// no use for.
async function launch(profile, firefoxPrefs = {}) {
    const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--disable-default-apps'];
    // Chromium's sandbox refuses to run as root, as CI runs.
    if (kind.browser === 'chrome' && process.getuid?.() === 0)
        args.push('--no-sandbox');
    return puppeteer.launch({
        browser: kind.browser,
        executablePath: executable,
        headless: true,
        userDataDir: profile,
        args: kind.browser === 'chrome' ? args : [],
        extraPrefsFirefox: firefoxPrefs,
    });
}

let server;
let browser;
let profile;

before(async () => {
    await mkdir(options.shots, { recursive: true });
    profile = await mkdtemp(join(tmpdir(), `trapezoid-${options.browser}-`));
    server = await serve(resolve(options.site));
    browser = await launch(profile);
    await watchRequests(browser);
});

after(async () => {
    await browser?.close();
    server?.stop();
    await rm(profile, { recursive: true, force: true });
});

async function screen(page) {
    return page.evaluate(shownRows);
}

async function statusOf(page) {
    return page.$eval('#status', (element) => element.textContent);
}

async function waitForScreen(page, predicate, what) {
    const deadline = Date.now() + 30_000;
    for (;;) {
        const rows = await screen(page);
        if (predicate(rows))
            return rows;
        if (Date.now() > deadline)
            assert.fail(`the terminal never showed ${what}; it shows:\n${rows.join('\n')}\n(status: ${await statusOf(page)})`);
        await new Promise((resolve) => setTimeout(resolve, 25));
    }
}

async function waitForStatus(page, start) {
    await page.waitForFunction(
        (start) => document.getElementById('status').textContent.startsWith(start),
        { timeout: 60_000 }, start);
    return statusOf(page);
}

const waitForExit = (page) => waitForStatus(page, 'Exit status');

// `use` runs with the pages that visit() opens in the given colour scheme:
// Chromium emulates it in this browser; Firefox, which a test cannot ask,
// is light, and is started again for the dark with its pages' scheme set
// in a profile of its own.
async function inScheme(scheme, use) {
    if (kind.browser === 'chrome')
        return use((page) => page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]));
    if (scheme === 'light')
        return use(async () => {});
    const own = await mkdtemp(join(tmpdir(), `trapezoid-${options.browser}-${scheme}-`));
    const usual = browser;
    browser = await launch(own, { 'layout.css.prefers-color-scheme.content-override': 0 });
    try {
        return await use(async () => {});
    } finally {
        await browser.close();
        browser = usual;
        await rm(own, { recursive: true, force: true });
    }
}

// A fresh page at the program's first prompt.
async function visit(origin = server.origin, prepare = async () => {}) {
    const page = await browser.newPage();
    await prepare(page);
    if (kind.browser !== 'chrome')
        page.on('request', (request) => requested.push(request.url()));
    // What a page reports once it is closed (Firefox reports a load its
    // closing cut short, late) is no fault of the page's.
    page.on('pageerror', (error) => {
        if (!page.isClosed())
            assert.fail(`the page threw: ${error.message}`);
    });
    await page.goto(`${origin}/`);
    await waitForScreen(page, (rows) => rows[0] === bounds_prompt, 'the first prompt');
    return page;
}

// The contrast ratio of two CSS colours, rgb(r, g, b), as WCAG defines it.
function contrast(one, other) {
    const luminance = (colour) => {
        const [r, g, b] = colour.match(/\d+(\.\d+)?/g).slice(0, 3).map((part) => {
            const c = Number(part) / 255;
            return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [light, dark] = [luminance(one), luminance(other)].sort((a, b) => b - a);
    return (light + 0.05) / (dark + 0.05);
}

// Ctrl and a key. Chromium runs the browser's own editing command for it,
// such as Paste, only when a test names it.
async function pressControl(page, code, command) {
    await page.keyboard.down('Control');
    await page.keyboard.press(code, command && kind.browser === 'chrome' ? { commands: [command] } : {});
    await page.keyboard.up('Control');
}

async function typeLine(page, text) {
    await page.keyboard.type(text);
    await page.keyboard.press('Enter');
}

// The run ended, as the input did, after the bounds "0 100" were read.
async function endedAfterTheBounds(page) {
    assert.equal(await waitForExit(page), 'Exit status 1. Press Enter to run it again.');
    const rows = (await screen(page)).join('');
    assert.ok(rows.includes(bounds_prompt + '0 100' + count_prompt), rows);
    assert.ok(rows.endsWith('trapezoid: expected the number of subintervals, but the input ended'), rows);
}

// Chromium alone lets a test write and read the clipboard.
const allowClipboard = () => browser.defaultBrowserContext().overridePermissions(server.origin,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);

// The report's last line on one row, and nothing to scroll sideways.
async function assertFits(page) {
    const rows = await screen(page);
    assert.ok(rows.includes(report[1]), `the report's last line is not whole:\n${rows.join('\n')}`);
    const sideways = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(sideways <= 0, `the page scrolls ${sideways} px sideways`);
}

// A fresh page at the first prompt, once the site's service worker keeps
// the page's files and controls it.
async function visitKept(origin) {
    const page = await visit(origin);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20_000 });
    return page;
}

// The site as a month-old deployment serves it, no Cache-Control header,
// and the same site rebuilt, in a folder of its own, with a service worker
// whose cache name changed: `use` gets the server, the map of paths it
// answers from the rebuilt folder instead (none at first), and that folder.
async function withRebuiltSite(use) {
    const folder = resolve(options.site);
    const newer = await mkdtemp(join(tmpdir(), 'newer-'));
    try {
        const worker = await readFile(join(folder, 'sw.js'), 'utf8');
        await writeFile(join(newer, 'sw.js'), worker.replace(/trapezoid-[0-9a-f]{16}/, 'trapezoid-0123456789abcdef'));
        const served = {};
        const own = await serveLikeNginx(folder, { extra: served });
        try {
            await use(own, served, newer);
        } finally {
            own.stop();
        }
    } finally {
        await rm(newer, { recursive: true, force: true });
    }
}

// Text arriving in one input event, as a paste or an input method hands it
// over; every engine takes a synthetic one.
async function inOneInput(page, text) {
    await page.$eval('.xterm-helper-textarea', (area, text) => {
        area.dispatchEvent(new InputEvent('input', { data: text, inputType: 'insertText', bubbles: true }));
    }, text);
}

// Whether the keyboard's focus is in the terminal, where typing goes.
function focusInTerminal(page) {
    return page.evaluate(() => document.activeElement?.closest('.xterm') != null);
}

describe(`the page in ${options.browser}`, () => {
    test('prompts, echoes what is typed, and shows the report as the program writes it', async () => {
        const page = await visit();
        await typeLine(page, '0 100');
        await waitForScreen(page, (rows) => rows[1] === count_prompt, 'the second prompt');
        await typeLine(page, '4');
        assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
        assert.deepEqual(await screen(page), [bounds_prompt + '0 100', count_prompt + '4', ...report]);
        // The report ends with the number: the cursor stays behind it.
        const cursor = await page.evaluate(() => {
            const cursorRow = document.querySelector('.xterm-cursor')?.closest('.xterm-rows > div');
            return cursorRow ? [...cursorRow.parentElement.children].indexOf(cursorRow) : -1;
        });
        assert.equal(cursor, 3);
        await page.screenshot({ path: join(options.shots, `${options.browser}-dialogue.png`) });
        await page.close();
    });

    test('takes the bounds and the count on one line, and corrects with Backspace', async () => {
        const page = await visit();
        await page.keyboard.type('0 1000');
        await page.keyboard.press('Backspace');
        await typeLine(page, ' 4');
        assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
        assert.deepEqual(await screen(page), [bounds_prompt + '0 100 4', count_prompt + report[0], report[1]]);
        await page.close();
    });

    test('shows a refusal on standard error, apart, with its exit status', async () => {
        const page = await visit();
        await typeLine(page, '0 hundred');
        assert.equal(await waitForExit(page), 'Exit status 1. Press Enter to run it again.');
        const message = 'trapezoid: expected the right bound, found "hundred"';
        assert.deepEqual(await screen(page), [bounds_prompt + '0 hundred', message]);
        const colours = await page.$$eval('.xterm-rows > div',
            (rows) => rows.map((row) => getComputedStyle(row.querySelector('span') ?? row).color));
        assert.notEqual(colours[1], colours[0], 'standard error looks like standard output');
        // The background the message is read on: the first one not
        // transparent among the row's ancestors.
        const background = await page.$eval('.xterm-rows > div:nth-child(2)', (row) => {
            for (let element = row; element; element = element.parentElement) {
                const colour = getComputedStyle(element).backgroundColor;
                if (colour !== 'transparent' && !/rgba\(.*, 0\)$/.test(colour))
                    return colour;
            }
            return 'rgb(255, 255, 255)';
        });
        assert.ok(contrast(colours[1], background) >= 4.5,
                  `standard error, ${colours[1]} on ${background}, has a contrast of ${contrast(colours[1], background).toFixed(2)}:1`);
        assert.equal(await page.$eval('#status', (element) => element.classList.contains('failed')), true);
        await page.screenshot({ path: join(options.shots, `${options.browser}-refusal.png`) });
        await page.close();
    });

    test('runs the dialogue again on Enter, in the same visit, and ends it on Ctrl-D', async () => {
        const page = await visit();
        await typeLine(page, '0 100 4');
        await waitForExit(page);
        await page.keyboard.press('Enter');
        await waitForScreen(page, (rows) => rows.at(-1) === bounds_prompt, 'the first prompt again');
        await typeLine(page, '100 0 4');
        await waitForExit(page);
        const rows = await screen(page);
        assert.deepEqual(rows.slice(-3), [bounds_prompt + '100 0 4', count_prompt + report[0],
                                          'the trapezoidal method is: -14.204645']);
        await page.keyboard.press('Enter');
        await waitForScreen(page, (rows) => rows.at(-1) === bounds_prompt, 'the first prompt a third time');
        await pressControl(page, 'KeyD');
        assert.equal(await waitForExit(page), 'Exit status 1. Press Enter to run it again.');
        // Ctrl-D echoes nothing, so the message follows the prompt, and
        // wraps at the terminal's width.
        // The rows are read trimmed, so a blank at the wrap may be gone.
        const [wrapped, rest] = (await screen(page)).slice(-2);
        const expected = bounds_prompt + 'trapezoid: expected the left bound, but the input ended';
        assert.ok([wrapped + rest, `${wrapped} ${rest}`].includes(expected), `${wrapped}|${rest}`);
        await page.close();
    });

    test('answers Stop and a status query while the largest count runs', async () => {
        // The largest count takes minutes in a browser: answers that come
        // at all before it ends came while it ran, however busy the machine.
        const page = await visit();
        await typeLine(page, '0 100 2147483647');
        assert.match(await waitForStatus(page, 'Running'), /^Running/);
        assert.match(await statusOf(page), /^Running/);
        await page.click('#stop');
        assert.match(await waitForStatus(page, 'Stopped'), /^Stopped/);
        assert.ok(!(await screen(page)).some((row) => row.startsWith('the trapezoidal method is')),
                  'the run ended before it was stopped');
        await page.close();
    });

    test('stops a run on Ctrl-C, and runs again after it', async () => {
        const page = await visit();
        await typeLine(page, '0 100 2147483647');
        await waitForScreen(page, (rows) => rows.at(-1) === count_prompt, 'the second prompt');
        await pressControl(page, 'KeyC');
        await waitForStatus(page, 'Stopped');
        assert.equal((await screen(page)).at(-1), count_prompt + '^C');
        // The stopped run's worker is gone, not left computing.
        if (kind.browser === 'chrome') {
            const deadline = Date.now() + 5000;
            while (page.workers().length !== 0 && Date.now() < deadline)
                await new Promise((resolve) => setTimeout(resolve, 50));
            assert.equal(page.workers().length, 0, 'the stopped run\'s worker still runs');
        }
        await page.keyboard.press('Enter');
        await waitForScreen(page, (rows) => rows.at(-1) === bounds_prompt, 'the first prompt again');
        await typeLine(page, '0 100 4');
        assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
        await page.close();
    });

    test('runs the whole dialogue without promise integration, from the Asyncify module', async () => {
        const page = await visit(server.origin, (page) => page.evaluateOnNewDocument(() => {
            delete WebAssembly.Suspending;
            delete WebAssembly.promising;
        }));
        assert.equal(await statusOf(page), 'Waiting for input.');
        await typeLine(page, '0 100');
        await waitForScreen(page, (rows) => rows[1] === count_prompt, 'the second prompt');
        await typeLine(page, '4');
        assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
        assert.deepEqual(await screen(page), [bounds_prompt + '0 100', count_prompt + '4', ...report]);
        // And a second run, in a fresh worker, refused at its count.
        await page.keyboard.press('Enter');
        await waitForScreen(page, (rows) => rows.at(-1) === bounds_prompt, 'the first prompt again');
        await typeLine(page, '0 100 four');
        assert.equal(await waitForExit(page), 'Exit status 1. Press Enter to run it again.');
        assert.ok(requested.some((url) => url.endsWith('/trapezoid-asyncify.wasm')));
        await page.close();
    });

    test('says what a browser without Workers lacks', async () => {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(() => { delete window.Worker; });
        await page.goto(`${server.origin}/`);
        assert.equal(await waitForStatus(page, 'This browser'),
                     'This browser cannot run the program: it lacks Web Workers.');
        assert.equal(await page.$('.xterm'), null);
        await page.close();
    });

    test('requests nothing outside its own origin', async () => {
        const page = await visit();
        await typeLine(page, '0 100 4');
        await waitForExit(page);
        await page.close();
        const outside = requested.filter((url) => new URL(url).origin !== server.origin);
        assert.deepEqual(outside, []);
        // What was watched is all there was: every file the server gave,
        // the worker's own imports among them, was seen requested. Firefox
        // shows a test no request of the service worker's, which asks for
        // its list of the page's own files alone, and sw.js itself.
        const seen = new Set(requested.map((url) => new URL(url).pathname));
        if (kind.browser !== 'chrome') {
            const kept = (await readFile(join(resolve(options.site), 'sw.js'), 'utf8'))
                .match(/concat\((\[.*?\])\)/)[1];
            for (const name of ['sw.js', 'index.html', ...JSON.parse(kept)])
                seen.add(`/${name}`);
        }
        const unseen = [...new Set(server.served)].filter((path) => !seen.has(path));
        assert.deepEqual(unseen, []);
        assert.ok(seen.has('/wasi/wasi.js'), [...seen].join(' '));
    });

    test('runs from a server that types files as Debian 12\'s nginx does, every file found', async () => {
        const nginx = await serveLikeNginx(resolve(options.site));
        try {
            const page = await visit(nginx.origin);
            await typeLine(page, '0 100 4');
            assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
            await page.close();
            assert.deepEqual(nginx.answered.filter(([, status]) => status !== 200), []);
        } finally {
            nginx.stop();
        }
    });

    test('opened as a file, says that it must be served, and how', async () => {
        const page = await browser.newPage();
        await page.goto(pathToFileURL(join(resolve(options.site), 'index.html')).href);
        assert.match(await waitForStatus(page, 'This page'), /must be served.*python3 -m http\.server/);
        // Only the message and the documents' links: no dead terminal or keys.
        const shown = await page.$$eval('#terminal, #keys, #how, #about',
            (elements) => elements.map((element) => `${element.id} ${element.getClientRects().length > 0}`));
        assert.deepEqual(shown, ['how false', 'terminal false', 'keys false', 'about true']);
        await page.close();
    });

    test('names a script that did not load, whichever it is', async () => {
        for (const script of ['/xterm.js', '/addon-fit.js']) {
            const nginx = await serveLikeNginx(resolve(options.site), { failing: { [script]: 404 } });
            try {
                const page = await browser.newPage();
                await page.goto(`${nginx.origin}/`);
                assert.equal(await waitForStatus(page, 'The page could not load'),
                             `The page could not load ${nginx.origin}${script}: 404 Not Found.`);
                await page.close();
            } finally {
                nginx.stop();
            }
        }
    });

    test('says that the program could not run when its worker does not load, however early that fails', async () => {
        // The first run's worker starts with the page, before the run that
        // takes it is there to hear of a failure: the terminal's script is
        // held back until the worker's has failed.
        let workerFailed;
        const failed = new Promise((resolve) => { workerFailed = resolve; });
        const nginx = await serveLikeNginx(resolve(options.site), {
            failing: { '/worker.js': 404 },
            late: { '/worker.js': () => { setImmediate(workerFailed); }, '/xterm.js': () => failed },
        });
        try {
            const page = await browser.newPage();
            await page.goto(`${nginx.origin}/`);
            assert.match(await waitForStatus(page, 'The program could not run'),
                         /^The program could not run: .+\. Press Enter to run it again\.$/);
            await page.close();
        } finally {
            nginx.stop();
        }
    });

    test('stops on Ctrl-C while the program loads, and takes its failure to load calmly', async () => {
        const nginx = await serveLikeNginx(resolve(options.site),
                                           { failing: { '/trapezoid.wasm': 404 }, late: { '/trapezoid.wasm': 1500 } });
        try {
            const page = await browser.newPage();
            const thrown = [];
            page.on('pageerror', (error) => thrown.push(error.message));
            await page.goto(`${nginx.origin}/`);
            await waitForStatus(page, 'Running');
            await pressControl(page, 'KeyC');
            await waitForStatus(page, 'Stopped');
            // The module's answer comes, a failure, after the run is over:
            // once the page has its timing entry, the response has come, and
            // a task queued then runs after the page's handling of it.
            await page.waitForFunction(() => performance.getEntriesByType('resource')
                .some((entry) => entry.name.endsWith('/trapezoid.wasm')), { timeout: 30_000 });
            await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
            assert.match(await statusOf(page), /^Stopped/);
            assert.deepEqual(thrown, []);
            await page.close();
        } finally {
            nginx.stop();
        }
    });

    test('says it waits for input, and puts what the terminal shows in a log a screen reader reads', async () => {
        const page = await visit();
        assert.equal(await statusOf(page), 'Waiting for input.');
        await typeLine(page, '0 100 4');
        await waitForExit(page);
        const read = await page.$eval('[role=log]', (log) => log.textContent);
        assert.equal(read, `${bounds_prompt}0 100 4\n${count_prompt}${report[0]}\n${report[1]}`);
        if (kind.browser === 'chrome') {
            const tree = JSON.stringify(await page.accessibility.snapshot({ interestingOnly: false }));
            assert.ok(tree.includes(report[1]), 'the accessibility tree lacks the report');
        }
        // The report, which ends in no line break, is a line of its own once
        // the next run begins, as on the screen.
        await page.keyboard.press('Enter');
        await waitForScreen(page, (rows) => rows.at(-1) === bounds_prompt, 'the first prompt again');
        assert.equal(await page.$eval('[role=log]', (log) => log.textContent),
                     `${read}\n${bounds_prompt}`);
        await page.close();
    });

    test('keeps a half-typed line that Ctrl-C stops, in the log and through a redraw', async () => {
        const page = await visit();
        await typeLine(page, '0 100');
        await waitForScreen(page, (rows) => rows[1] === count_prompt, 'the second prompt');
        await page.keyboard.type('4');
        await waitForScreen(page, (rows) => rows[1] === `${count_prompt}4`, 'the count typed');
        await pressControl(page, 'KeyC');
        await waitForStatus(page, 'Stopped');
        await waitForScreen(page, (rows) => rows[1] === `${count_prompt}4^C`, 'the stop after the count');
        assert.equal(await page.$eval('[role=log]', (log) => log.textContent),
                     `${bounds_prompt}0 100\n${count_prompt}4^C\n`);
        // A new width writes everything again: the line stays.
        await page.setViewport({ width: 500, height: 800 });
        await page.waitForFunction(() => document.querySelector('.xterm-rows').textContent.includes('^C'));
        await waitForScreen(page, (rows) => rows.join('').includes(`${count_prompt}4^C`),
                            'the stopped line after the redraw');
        await page.close();
    });

    test('opens its README and its licence as pages, in UTF-8, from any static server', async () => {
        const page = await visit();
        const links = await page.$$eval('#about a', (anchors) => anchors.map((a) => a.href));
        const wanted = ['y = 0.133213 · e^(0.001269 · x)', 'Copyright (c) 2026 The trapezoid authors'];
        for (const [link, text] of links.map((link, i) => [link, wanted[i]])) {
            const response = await page.goto(link);
            assert.match(response.headers()['content-type'] ?? '', /^text\/html/, link);
            const shown = await page.evaluate(() => document.body.innerText);
            assert.ok(shown.includes(text), `${link} does not show ${text}`);
        }
        assert.equal(links.length, 2);
        // Every character of each document as it is written, the ones HTML
        // gives a meaning (which the README has) among them.
        for (const [document, page_] of [['README.md', 'README.html'], ['LICENSE', 'LICENSE.html']]) {
            const text = await readFile(join(resolve(options.site), document), 'utf8');
            if (document === 'README.md')
                assert.ok(['<', '>', '&'].every((c) => text.includes(c)), 'the README has no <, > or &');
            await page.goto(`${server.origin}/${page_}`);
            assert.equal(await page.$eval('pre', (element) => element.textContent), text, page_);
        }
        await page.close();
    });

    test('lets Tab leave the terminal', async () => {
        const page = await visit();
        await page.keyboard.press('Tab');
        const inside = await page.evaluate(() => document.activeElement?.closest('.xterm') !== null);
        assert.equal(inside, false, 'Tab left the focus in the terminal');
        await page.close();
    });

    test('fits a phone: the report whole, nothing to scroll sideways, and buttons for Ctrl-C and Ctrl-D', async () => {
        const phone = { width: 390, height: 844, ...(kind.browser === 'chrome' ? { isMobile: true, hasTouch: true } : {}) };
        const page = await visit(server.origin, (page) => page.setViewport(phone));
        await typeLine(page, '0 100 4');
        await waitForExit(page);
        await assertFits(page);
        await page.screenshot({ path: join(options.shots, `${options.browser}-phone.png`) });

        await page.keyboard.press('Enter');
        await waitForScreen(page, (rows) => rows.at(-1) === bounds_prompt, 'the first prompt again');
        await typeLine(page, '0 100 2147483647');
        await waitForStatus(page, 'Running');
        await page.click('#stop');
        assert.match(await waitForStatus(page, 'Stopped'), /^Stopped/);
        assert.equal(await focusInTerminal(page), true, 'Stop kept the focus');

        await page.keyboard.press('Enter');
        await waitForScreen(page, (rows) => rows.at(-1) === bounds_prompt, 'the first prompt a third time');
        await page.click('#end');
        assert.equal(await waitForExit(page), 'Exit status 1. Press Enter to run it again.');
        assert.equal(await focusInTerminal(page), true, 'End input kept the focus');

        // With no run going, Stop has nothing to stop: the status stays,
        // and nothing is written before the next run's prompt.
        const before = await screen(page);
        await page.click('#stop');
        assert.equal(await statusOf(page), 'Exit status 1. Press Enter to run it again.');
        await page.keyboard.press('Enter');
        await waitForScreen(page, (rows) => rows.at(-1) === bounds_prompt, 'the first prompt a fourth time');
        const after = await screen(page);
        assert.deepEqual(after.slice(0, before.length), before);
        const added = after.slice(before.length);
        assert.ok(!added.join('\n').includes('^C'), `Stop wrote to the screen:\n${added.join('\n')}`);
        await page.close();
    });

    test('refits and re-wraps the report when the window narrows, turns and widens again', async () => {
        const page = await visit(server.origin, (page) => page.setViewport({ width: 1024, height: 768 }));
        await typeLine(page, '0 100 4');
        await waitForExit(page);
        // Rows are read trimmed, so a blank where a line wrapped is gone.
        const bare = (text) => text.replace(/ /g, '');
        const whole = (rows) => report.every((line) => bare(rows.join('')).includes(bare(line)));
        for (const size of [{ width: 390, height: 844 }, { width: 320, height: 640 },
                            { width: 844, height: 390 }, { width: 1024, height: 768 }]) {
            await page.setViewport(size);
            // The columns follow the box, and nothing of the report is lost.
            await page.waitForFunction((width) => {
                const box = document.querySelector('#terminal .xterm-screen');
                return box && box.getBoundingClientRect().right <= width;
            }, { timeout: 20_000 }, size.width);
            await waitForScreen(page, whole, `the whole report at ${size.width} px`);
        }
        // Wide again, the report's last line is one row again.
        await waitForScreen(page, (rows) => rows.includes(report[1]), 'the report unwrapped');
        await page.close();
    });

    test('pastes on Ctrl+V, and copies a selection on Ctrl+C without stopping the run', async () => {
        const page = await visit();
        if (kind.browser === 'chrome') {
            await allowClipboard();
            await page.evaluate(() => navigator.clipboard.writeText('0 100\n'));
            await pressControl(page, 'KeyV', 'Paste');
        } else {
            await typeLine(page, '0 100');
        }
        await waitForScreen(page, (rows) => rows[1] === count_prompt, 'the second prompt');

        const row = await (await page.$('.xterm-rows > div')).boundingBox();
        await page.mouse.move(row.x + 2, row.y + row.height / 2);
        await page.mouse.down();
        await page.mouse.move(row.x + row.width - 2, row.y + row.height / 2, { steps: 5 });
        await page.mouse.up();
        // The terminal handles a key as it is dispatched, which the press
        // waits for: a Ctrl-C taken for the program would have stopped the
        // run by now (and the count typed next would then start none).
        await pressControl(page, 'KeyC', 'Copy');
        assert.equal(await statusOf(page), 'Waiting for input.');
        if (kind.browser === 'chrome') {
            const copied = await page.evaluate(() => navigator.clipboard.readText());
            assert.match(copied, /^Enter left and right bounds>0 100/);
        }
        await typeLine(page, '4');
        assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
        await page.close();
    });

    test('shows what it sends: Backspace and Ctrl-U across the wrap, and a wide character', async () => {
        const page = await visit();
        // Past the end of the row, then back over the wrap.
        const cols = await page.$$eval('.xterm-rows > div', (rows) => rows.length && rows[0].textContent.length);
        const ones = '1'.repeat(cols);
        await page.keyboard.type('0 100 ' + ones);
        for (let i = 0; i < ones.length; ++i)
            await page.keyboard.press('Backspace');
        // A line typed, then erased whole, wrap and all, wide characters
        // with it, each of two cells.
        await page.keyboard.type(ones + '漢'.repeat(cols / 2 + 3) + ones);
        await pressControl(page, 'KeyU');
        // Two cells for one character, erased by one Backspace.
        await page.keyboard.type('0 10漢');
        await waitForScreen(page, (rows) => rows.at(-1).endsWith('0 10漢'), 'the wide character');
        await page.keyboard.press('Backspace');
        await typeLine(page, '0 4');
        assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
        assert.deepEqual(await screen(page), [bounds_prompt + '0 100 4', count_prompt + report[0], report[1]]);
        await page.close();
    });

    test('ends the input with End input at any point of the line, what was typed sent first', async () => {
        const page = await visit();
        await page.keyboard.type('0 100');
        await page.click('#end');
        await endedAfterTheBounds(page);
        await page.close();
    });

    test('leaves nothing on screen that the program will not receive, backspacing across any wrap', async () => {
        for (const width of [390, 1024]) {
            const page = await visit(server.origin, (page) => page.setViewport({ width, height: 800 }));
            const cols = await page.evaluate(() => document.querySelector('.xterm-rows > div').textContent.length);
            // From a few cells before the end of the first row to a few past
            // it, each time erased back to just before the wrap and past it.
            const left = cols - (bounds_prompt.length % cols);
            for (const over of [-2, -1, 0, 1, 2, 9]) {
                const typed = '7'.repeat(Math.max(1, left + over));
                await page.keyboard.type(typed);
                for (let i = 0; i < typed.length; ++i)
                    await page.keyboard.press('Backspace');
                await waitForScreen(page, (rows) => rows.join('') === bounds_prompt,
                                    `the prompt alone after erasing ${typed.length} characters at ${width} px`);
                // Part of a wrapped line erased: what stays is what is sent.
                const digits = '1234567890'.repeat(4).slice(0, Math.max(9, left + over + 4));
                await page.keyboard.type(digits);
                for (let i = 0; i < 8; ++i)
                    await page.keyboard.press('Backspace');
                const kept = bounds_prompt + digits.slice(0, -8);
                await waitForScreen(page, (rows) => rows.join('') === kept,
                                    `${kept} after 8 Backspaces at ${width} px`);
                await pressControl(page, 'KeyU');
                await waitForScreen(page, (rows) => rows.join('') === bounds_prompt, 'the prompt after Ctrl-U');
            }
            await typeLine(page, '0 100 4');
            assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
            await page.close();
        }
    });

    test('sends a line Ctrl-D ends within it without its Enter, and ends the input on an empty line', async () => {
        const page = await visit();
        // As at a console, the program has "0 100" and waits to see whether
        // the number goes on: what is typed next goes on with it.
        await page.keyboard.type('0 100');
        await pressControl(page, 'KeyD');
        await typeLine(page, '0 4');
        assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
        assert.equal((await screen(page)).at(-1), 'the trapezoidal method is: 270.699143');
        // Twice, the second time on an empty line, it ends the input.
        await page.keyboard.press('Enter');
        await waitForScreen(page, (rows) => rows.at(-1) === bounds_prompt, 'the first prompt again');
        await page.keyboard.type('0 100');
        await pressControl(page, 'KeyD');
        await pressControl(page, 'KeyD');
        await endedAfterTheBounds(page);
        await page.close();
    });

    test('reads a line longer than the program reads at once', async () => {
        const page = await visit();
        await typeLine(page, '0 ' + '0'.repeat(3000) + '100 4');
        assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
        assert.equal((await screen(page)).at(-1), report[1]);
        await page.close();
    });

    test('shows standard error in its red and standard output in the default colour, run after run', async () => {
        const page = await visit();
        const colourOf = (row) => page.$eval(`.xterm-rows > div:nth-child(${row})`,
            (element) => getComputedStyle(element.querySelector('span') ?? element).color);
        await typeLine(page, '0 hundred');
        await waitForExit(page);
        assert.equal(await colourOf(1), 'rgb(255, 255, 255)');
        assert.equal(await colourOf(2), 'rgb(255, 107, 107)');
        // The next run's prompt is in the default colour again.
        await page.keyboard.press('Enter');
        await waitForScreen(page, (rows) => rows.at(-1) === bounds_prompt, 'the first prompt again');
        assert.equal(await colourOf((await screen(page)).length), 'rgb(255, 255, 255)');
        await page.close();
    });

    test('is styled: the terminal\'s own stylesheet and the page\'s are both applied', async () => {
        const page = await visit();
        // xterm.css hides the terminal's input area; page.css colours its box.
        assert.equal(await page.$eval('.xterm-helper-textarea', (element) => getComputedStyle(element).opacity), '0');
        assert.equal(await page.$eval('#terminal', (element) => getComputedStyle(element).backgroundColor),
                     'rgb(29, 31, 33)');
        await page.close();
    });

    test('keeps its files under a name made from them, so that a new build replaces them', async () => {
        // As a returning visitor's browser sees it: the name differs from the
        // last build's whenever a file differs.
        const folder = resolve(options.site);
        const worker = await readFile(join(folder, 'sw.js'), 'utf8');
        const kept = JSON.parse(worker.match(/const files = \['\.\/'\]\.concat\((\[.*?\])\)/)[1]);
        const digest = createHash('sha256');
        for (const name of kept)
            digest.update(name).update(await readFile(join(folder, name)));
        assert.match(worker, new RegExp(`const cacheName = 'trapezoid-${digest.digest('hex').slice(0, 16)}';`));
    });

    test('weighs no more than 640 KB on a first visit, the figure and the service worker\'s fetches included', async () => {
        const own = await serveLikeNginx(resolve(options.site));
        try {
            const page = await visitKept(own.origin);
            await page.close();
            const files = [...new Set(own.answered.filter(([, status]) => status === 200).map(([path]) => path))];
            const sizes = files.map((path) => [path, statSync(join(resolve(options.site), path === '/' ? 'index.html' : path)).size]);
            const total = sizes.reduce((sum, [, size]) => sum + size, 0);
            assert.ok(total <= 640_000, `a first visit fetches ${total} bytes:\n${sizes.map((pair) => pair.join(' ')).join('\n')}`);
        } finally {
            own.stop();
        }
    });

    test('works offline on the next visit, from the files its service worker kept', async () => {
        const own = await serveLikeNginx(resolve(options.site));
        try {
            const page = await visitKept(own.origin);
            // It kept only what this browser runs: not the other module,
            // nor the documents, which are fetched when opened.
            const unused = await page.evaluate(() => (typeof WebAssembly.Suspending === 'function'
                && typeof WebAssembly.promising === 'function' ? '/trapezoid-asyncify.wasm' : '/trapezoid.wasm'));
            const fetched = own.answered.map(([path]) => path);
            assert.deepEqual(fetched.filter((path) => path === unused || /README|LICENSE/.test(path)), []);
            // The page is kept once, as the folder, not again as index.html.
            assert.ok(!fetched.includes('/index.html'), fetched.join(' '));
            own.stop();
            await page.reload();
            await waitForScreen(page, (rows) => rows[0] === bounds_prompt, 'the first prompt, offline');
            await typeLine(page, '0 100 4');
            assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
            assert.equal((await screen(page)).at(-1), report[1]);
            // And under its own name too.
            await page.goto(`${own.origin}/index.html`);
            await waitForScreen(page, (rows) => rows[0] === bounds_prompt, 'the first prompt, offline, from /index.html');
            await page.close();
        } finally {
            own.stop();
        }
    });

    test('takes the new version of the site on the next visit, even with its files in the HTTP cache', async () => {
        await withRebuiltSite(async (own, served, newer) => {
            const index = await readFile(join(resolve(options.site), 'index.html'), 'utf8');
            await writeFile(join(newer, 'index.html'), index.replace('<h1>trapezoid</h1>', '<h1>trapezoid, newer</h1>'));
            const page = await visitKept(own.origin);
            served['/'] = join(newer, 'index.html');
            served['/index.html'] = join(newer, 'index.html');
            served['/sw.js'] = join(newer, 'sw.js');
            // This visit finds the new worker, which takes over and loads
            // the new page at once, nothing having been typed.
            await page.reload();
            await page.waitForFunction(() => document.querySelector('h1')?.textContent === 'trapezoid, newer',
                                       { timeout: 60_000 });
            await page.close();
        });
    });

    test('has no accessibility violation that axe-core finds, after a refusal', async () => {
        const own = await serveLikeNginx(resolve(options.site),
            { extra: { '/axe.min.js': join(resolve(options.modules), 'axe-core', 'axe.min.js') } });
        try {
            const page = await visit(own.origin);
            await typeLine(page, '0 hundred');
            await waitForExit(page);
            await page.addScriptTag({ url: `${own.origin}/axe.min.js` });
            const violations = await page.evaluate(async () => (await window.axe.run()).violations
                .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`));
            assert.deepEqual(violations, []);
            await page.close();
        } finally {
            own.stop();
        }
    });

    // Firefox does not hand a page a synthetic paste event's data.
    test('keeps the tabs and line ends of pasted text as separators and Enters',
         { skip: kind.browser !== 'chrome' && 'Firefox gives a synthetic paste event no data' }, async () => {
        const page = await visit();
        await page.$eval('.xterm-helper-textarea', (area) => {
            const data = new DataTransfer();
            data.setData('text/plain', '0\t100\r\n4\r\n');
            area.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
        });
        assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
        // The count was typed ahead, so it shows before its prompt, as at a
        // console.
        assert.deepEqual(await screen(page), [bounds_prompt + '0 100', '4', count_prompt + report[0], report[1]]);
        await page.close();
    });

    test('takes a bound of 100,000 digits pasted at the prompt, echoed in one piece', async () => {
        const page = await visit();
        await inOneInput(page, '0'.repeat(100_000) + '0 100 4\r');
        assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
        assert.equal((await screen(page)).at(-1), report[1]);
        await page.close();
    });

    // The terminal here is slow to draw the echo of the count, typed ahead:
    // it finishes only once the program has written its next prompt, so
    // that a page writing the program's output as it comes, ahead of the
    // echoes before it, shows the prompt inside the typed line, however
    // fast the machine.
    test('shows typeahead that came in one input before the prompt it answers', async () => {
        const wrapper = await mkdtemp(join(tmpdir(), 'held-'));
        await writeFile(join(wrapper, 'xterm.js'), `import { Terminal as Unheld } from './xterm-unheld.js';
export class Terminal extends Unheld {
    write(data, done = () => {}) {
        if (data !== '4')
            return super.write(data, done);
        const seen = window.outputs;
        super.write(data, () => window.afterOutput(seen, done));
    }
}
`);
        const own = await serveLikeNginx(resolve(options.site), {
            extra: { '/xterm.js': join(wrapper, 'xterm.js'), '/xterm-unheld.js': join(resolve(options.site), 'xterm.js') },
        });
        try {
            const page = await visit(own.origin, (page) => page.evaluateOnNewDocument(() => {
                window.outputs = 0;
                const waiting = [];
                window.afterOutput = (seen, done) => {
                    if (window.outputs > seen)
                        done();
                    else
                        waiting.push(done);
                };
                const Original = window.Worker;
                window.Worker = class extends Original {
                    constructor(...rest) {
                        super(...rest);
                        // Released in a task of its own, after the page
                        // has handled the output.
                        this.addEventListener('message', ({ data }) => {
                            if (data.bytes?.length > 0) {
                                ++window.outputs;
                                setTimeout(() => waiting.splice(0).forEach((done) => done()));
                            }
                        });
                    }
                };
            }));
            await inOneInput(page, '0\t100\r\n4\r\n');
            assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
            assert.deepEqual(await screen(page), [bounds_prompt + '0 100', '4', count_prompt + report[0], report[1]]);
            await page.close();
        } finally {
            own.stop();
            await rm(wrapper, { recursive: true, force: true });
        }
    });

    test('keeps the lines already sent on screen when Backspace erases a character', async () => {
        const page = await visit();
        await typeLine(page, '0 100');
        await waitForScreen(page, (rows) => rows[1] === count_prompt, 'the second prompt');
        await page.keyboard.type('4x');
        await page.keyboard.press('Backspace');
        await waitForScreen(page, (rows) => rows[1] === count_prompt + '4', 'the count, corrected');
        assert.deepEqual(await screen(page), [bounds_prompt + '0 100', count_prompt + '4']);
        await page.keyboard.press('Enter');
        assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
        assert.deepEqual(await screen(page), [bounds_prompt + '0 100', count_prompt + '4', ...report]);
        await page.close();
    });

    test('keeps the report\'s last line on one row at 320 CSS px, WCAG\'s reflow width', async () => {
        const page = await visit(server.origin, (page) => page.setViewport({ width: 320, height: 640 }));
        await typeLine(page, '0 100 4');
        await waitForExit(page);
        await assertFits(page);
        await page.screenshot({ path: join(options.shots, `${options.browser}-320px.png`) });
        await page.close();
    });

    test('selects all the terminal shows with Ctrl+A, for Ctrl+C to copy', async () => {
        const page = await visit();
        if (kind.browser === 'chrome') {
            await allowClipboard();
        }
        await typeLine(page, '0 100');
        await waitForScreen(page, (rows) => rows[1] === count_prompt, 'the second prompt');
        await pressControl(page, 'KeyA');
        await pressControl(page, 'KeyC', 'Copy');
        // Copying, not stopping: the run still waits for the count.
        assert.equal(await statusOf(page), 'Waiting for input.');
        if (kind.browser === 'chrome') {
            const copied = await page.evaluate(() => navigator.clipboard.readText());
            assert.match(copied, /^Enter left and right bounds>0 100\s+Enter number of subintervals>/);
        } else {
            await page.waitForFunction(() =>
                document.querySelector('.xterm-screen .xterm-selection div') !== null, { timeout: 5_000 })
                .catch(() => assert.fail('nothing is selected'));
        }
        await page.close();
        // With Shift, or Caps Lock, the key is an upper-case A: all the same.
        const shifted = await visit();
        await shifted.keyboard.down('Control');
        await shifted.keyboard.down('Shift');
        await shifted.keyboard.press('KeyA');
        await shifted.keyboard.up('Shift');
        await shifted.keyboard.up('Control');
        // The selection is drawn at the next frame, not at the key.
        await shifted.waitForFunction(() =>
            document.querySelector('.xterm-screen .xterm-selection div') !== null, { timeout: 5_000 })
            .catch(() => assert.fail('Ctrl+Shift+A selects nothing'));
        await shifted.close();
    });

    test('keeps the report and its cursor on one row at every width from 300 to 340 px, above the smallest font', async () => {
        const page = await visit();
        await page.setViewport({ width: 340, height: 700 });
        await typeLine(page, '0 100 4');
        await waitForExit(page);
        for (let width = 300; width <= 340; ++width) {
            await page.setViewport({ width, height: 700 });
            // Once the fit has drawn the screen again at this width.
            await page.waitForFunction((width) => document.querySelector('.xterm-rows').offsetWidth > 0
                && window.innerWidth === width, {}, width);
            await waitForScreen(page, (rows) => rows.includes(report[1]), `the report at ${width} px`);
            const seen = await page.evaluate((text) => {
                const cursor = document.querySelector('.xterm-cursor');
                const row = cursor?.closest('.xterm-rows > div');
                const [at, box] = [cursor?.getBoundingClientRect(), row?.getBoundingClientRect()];
                return {
                    row: row?.textContent.trimEnd(),
                    column: at && box ? Math.round((at.left - box.left) / at.width) : -1,
                    font: parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize),
                };
            }, report[1]);
            assert.deepEqual([seen.row, seen.column], [report[1], report[1].length],
                             `at ${width} px the cursor is not after the report's last digit`);
            // 11 or 12 px fits here in Chromium, 10 or more in Firefox: the fit
            // goes down a pixel at a time, not straight to its 9 px floor.
            assert.ok(seen.font >= 10, `at ${width} px the text is ${seen.font} px, where 10 px fits`);
        }
        await page.close();
    });

    test('rubs out a character after a long paste without drawing the screen again', async () => {
        const page = await visit();
        await inOneInput(page, '0'.repeat(20_000) + '0 100');
        await waitForScreen(page, (rows) => rows.at(-1).endsWith('0 100'), 'the paste');
        // The rows a Backspace changes: its own, not every row shown.
        await page.$eval('.xterm-rows', (rows) => {
            window.changedRows = new Set();
            new MutationObserver((changes) => {
                for (const change of changes)
                    window.changedRows.add(change.target.closest?.('.xterm-rows > div') ?? change.target.parentElement?.closest('.xterm-rows > div'));
            }).observe(rows, { subtree: true, childList: true, characterData: true });
        });
        await page.keyboard.press('Backspace');
        await waitForScreen(page, (rows) => rows.at(-1).endsWith('0 10'), 'one character erased');
        assert.ok(await page.evaluate(() => window.changedRows.size) <= 2,
                  `a Backspace changed ${await page.evaluate(() => window.changedRows.size)} rows`);
        await typeLine(page, ' 4');
        assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
        assert.equal((await screen(page)).at(-1), 'the trapezoidal method is: 1.340619');
        await page.close();
    });

    test('erases a pasted line a character at a time', async () => {
        const page = await visit();
        await inOneInput(page, '0 100');
        await waitForScreen(page, (rows) => rows[0] === `${bounds_prompt}0 100`, 'the paste');
        await page.keyboard.press('Backspace');
        await waitForScreen(page, (rows) => rows[0] === `${bounds_prompt}0 10`, 'one character erased');
        await typeLine(page, ' 4');
        assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
        assert.equal((await screen(page)).at(-1), 'the trapezoidal method is: 1.340619');
        await page.close();
    });

    test('follows a dark colour scheme, every text still at 4.5:1', () => inScheme('dark', async (prepare) => {
        const page = await visit(server.origin, prepare);
        assert.ok(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), 'the scheme is not dark');
        await typeLine(page, '0 hundred');
        await waitForExit(page);
        const colours = await page.evaluate(() => ['body', 'a', '#status'].map(
            (selector) => getComputedStyle(document.querySelector(selector)).color)
            .concat(getComputedStyle(document.body).backgroundColor));
        const background = colours.pop();
        assert.notEqual(background, 'rgb(244, 244, 240)', 'the page stayed light');
        for (const colour of colours)
            assert.ok(contrast(colour, background) >= 4.5, `${colour} on ${background}`);
        // The page says it has a dark scheme (its color-scheme meta), so the
        // browser's own controls and scrollbars are dark too: the system
        // colour Canvas is the dark scheme's.
        const canvas = await page.evaluate(() => {
            const probe = document.createElement('div');
            probe.style.backgroundColor = 'Canvas';
            document.body.append(probe);
            const colour = getComputedStyle(probe).backgroundColor;
            probe.remove();
            return colour;
        });
        assert.ok(contrast(canvas, 'rgb(255, 255, 255)') > 10, `the browser's controls stay light: Canvas is ${canvas}`);
        // The buttons' text on their own background.
        for (const [colour, under] of await page.$$eval('#keys button', (buttons) => buttons.map(
            (button) => [getComputedStyle(button).color, getComputedStyle(button).backgroundColor])))
            assert.ok(contrast(colour, under) >= 4.5, `a button's ${colour} on ${under}`);
        await page.close();
    }));

    test('takes no base address but its own, whatever is put in the page, and submits no form', async () => {
        const page = await visit();
        // Firefox reports the refusal as the page's error too: that one is
        // expected here, and no other.
        page.removeAllListeners('pageerror');
        page.on('pageerror', (error) => {
            if (!/base-uri/.test(error.message))
                assert.fail(`the page threw: ${error.message}`);
        });
        const refused = await page.evaluate(() => new Promise((resolve) => {
            document.addEventListener('securitypolicyviolation',
                (event) => resolve({ directive: event.effectiveDirective, base: document.baseURI }));
            const base = document.createElement('base');
            base.href = 'http://127.0.0.2:9/';
            document.head.prepend(base);
        }));
        assert.deepEqual(refused, { directive: 'base-uri', base: `${server.origin}/` });
        // A form submitted would leave the page: the policy sends none.
        const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
        assert.match(policy, /(^|;)\s*form-action 'none'\s*(;|$)/);
        await page.close();
    });

    test('works offline from a folder of a larger site, at its address with a query string too', async () => {
        const own = await serveLikeNginx(resolve(options.site), { prefix: '/trapezoid' });
        try {
            const page = await visitKept(own.origin);
            own.stop();
            for (const address of ['/?utm_source=x', '/index.html', '/index.html?utm_source=x']) {
                await page.goto(`${own.origin}${address}`);
                await waitForScreen(page, (rows) => rows[0] === bounds_prompt, `the first prompt, offline, at ${address}`);
                // The figure's modules, which load after the first prompt,
                // are in before the next address is opened: a load that a
                // navigation cuts short is reported as the page's error.
                await page.waitForFunction(() => ['figure.js', 'exact.js', 'decimal.js'].every((name) =>
                    performance.getEntriesByType('resource').some((entry) =>
                        entry.name.endsWith(`/${name}`) && entry.responseEnd > 0)), { timeout: 30_000 });
            }
            await typeLine(page, '0 100 4');
            assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
            // The figure and its doubling table, whose scripts load only
            // after the first prompt, come from the cache too.
            await page.waitForFunction(() => document.getElementById('figure').dataset.state === 'drawn'
                && document.querySelectorAll('.doubling tbody tr').length === 4, { timeout: 30_000 });
            await page.close();
        } finally {
            own.stop();
        }
    });

    test('keeps a half-typed line when a new version arrives, and says that one came', async () => {
        await withRebuiltSite(async (own, served, newer) => {
            // A returning visitor's page, which its service worker controls
            // from the start.
            const page = await visitKept(own.origin);
            await page.reload();
            await waitForScreen(page, (rows) => rows[0] === bounds_prompt, 'the first prompt again');
            await page.keyboard.type('0 10');
            await waitForScreen(page, (rows) => rows[0] === bounds_prompt + '0 10', 'the line typed');
            served['/sw.js'] = join(newer, 'sw.js');
            await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
            await page.waitForFunction(() => !document.getElementById('updated').hidden, { timeout: 60_000 });
            assert.deepEqual(await screen(page), [bounds_prompt + '0 10']);
            await typeLine(page, '0 4');
            assert.equal(await waitForExit(page), 'Exit status 0. Press Enter to run it again.');
            assert.equal((await screen(page)).at(-1), report[1]);
            await page.close();
        });
    });
});

describe(`the figure in ${options.browser}`, () => {
    // A run's lines, sent in one input event each, and the figure once the
    // run has ended.
    async function ran(page, lines) {
        const before = (await page.evaluate(figureShown)).runs;
        await inOneInput(page, lines.map((line) => `${line}\r`).join(''));
        const status = await waitForExit(page);
        return { status, shown: await toldOfTheRun(page, before) };
    }

    // The figure once it has followed the run that ended after `before`.
    async function toldOfTheRun(page, before) {
        await page.waitForFunction((before) => Number(document.getElementById('figure').dataset.runs ?? 0) > before,
                                   { timeout: 30_000 }, before);
        return page.evaluate(figureShown);
    }

    // A page that fails the test on anything the console reports as an error.
    async function watched() {
        const page = await visit();
        page.on('console', (message) => {
            if (message.type() === 'error' && !page.isClosed())
                assert.fail(`the console said: ${message.text()}`);
        });
        return page;
    }

    // xterm.js draws no rows while the terminal is scrolled out of view, as
    // a screenshot of the figure leaves it on a small screen.
    async function again(page) {
        await page.$eval('#terminal', (terminal) => terminal.scrollIntoView());
        await page.keyboard.press('Enter');
        await waitForScreen(page, (rows) => rows.at(-1) === bounds_prompt, 'the first prompt again');
    }

    test('states the bounds and the count the program read, however they were written', async () => {
        const page = await watched();
        for (const { typed, left, right, subintervals } of readCases) {
            const { status, shown } = await ran(page, typed);
            assert.equal(status, 'Exit status 0. Press Enter to run it again.', typed.join(' / '));
            assert.deepEqual({ left: shown.left, right: shown.right, subintervals: shown.subintervals },
                             { left, right, subintervals }, typed.join(' / ').slice(0, 60));
            await again(page);
        }
        const before = (await page.evaluate(figureShown)).runs;
        await inOneInput(page, pastedCase.text);
        await waitForExit(page);
        const shown = await toldOfTheRun(page, before);
        assert.deepEqual([shown.left, shown.right, shown.subintervals],
                         [pastedCase.left, pastedCase.right, pastedCase.subintervals]);
        await page.close();
    });

    test('draws n trapezoids for a small count, and their outline for a large one', async () => {
        const page = await watched();
        for (const n of [1, 4, 7]) {
            const { shown } = await ran(page, [`0 100 ${n}`]);
            assert.equal(shown.state, 'drawn');
            assert.deepEqual([shown.trapezoids, shown.outlines], [n, 0], `n = ${n}`);
            await again(page);
        }
        const { shown } = await ran(page, ['0 100 100000']);
        assert.deepEqual([shown.trapezoids, shown.outlines], [0, 1]);
        assert.ok(shown.sentences.some((text) => text.startsWith('The 100,000 trapezoids are each narrower than a pixel')),
                  shown.sentences.join('\n'));
        await page.close();
    });

    test('gives the exact area and the error to the digits worked out beforehand', async () => {
        const page = await watched();
        for (const { typed, exact, error, relative } of exactCases) {
            const { shown } = await ran(page, [typed]);
            assert.equal(scientific(shown.exact), exact, typed);
            if (error === null) {
                assert.match(shown.error, /^none/, typed);
            } else {
                const [absolute, part] = shown.error.split(', ');
                assert.equal(scientific(absolute), error, typed);
                assert.equal(scientific(part.replace(' of the exact area', '')), relative, typed);
            }
            await again(page);
        }
        await page.close();
    });

    test('says why the error is positive, and how it falls as the count doubles', async () => {
        const page = await watched();
        const { shown } = await ran(page, ['0 100 4']);
        assert.ok(shown.sentences.some((text) => /^The error is positive, as it must be: the curve is convex/.test(text)),
                  shown.sentences.join('\n'));
        await page.waitForFunction(() => !document.querySelector('.doubling-outcome').textContent.endsWith('Computing…'),
                                   { timeout: 60_000 });
        const { doubling, outcome } = await page.evaluate(figureShown);
        assert.deepEqual(doubling.map((row) => row[0]), ['4', '8', '16', '32']);
        for (const row of doubling.slice(1))
            assert.match(row[3], /^(3\.9|4\.0)\d$/, `each doubling divides the error by about 4: ${row}`);
        assert.match(outcome, /divides the error by about 4/);
        // Where rounding has overtaken the rule's error, the table says so.
        await again(page);
        const large = await ran(page, ['0 100 1000000']);
        assert.ok(large.shown.sentences.some((text) => text.includes('rounding of binary64')), large.shown.sentences.join('\n'));
        assert.match(large.shown.outcome, /No doubling is shown: the error has reached the rounding of binary64/);
        await page.close();
    });

    test('says what an edge case means instead of drawing nonsense', async () => {
        const page = await watched();
        for (const { typed, says, drawn } of caseSentences) {
            const { status, shown } = await ran(page, [typed]);
            assert.equal(status, 'Exit status 0. Press Enter to run it again.', typed);
            assert.ok(shown.sentences.some((text) => text.startsWith(says)), `${typed}: ${shown.sentences.join(' | ')}`);
            assert.equal(shown.state, drawn ? 'drawn' : 'undrawn', typed);
            assert.equal(shown.trapezoids + shown.outlines > 0, drawn, typed);
            await again(page);
        }
        await page.close();
    });

    test('marks the figure as an earlier run\'s after a refusal, a stop and an end of input', async () => {
        const page = await watched();
        const earlier = 'The last run printed no report. This figure is of an earlier run, with a = 0, b = 100 and n = 4.';
        assert.equal((await ran(page, ['0 100 4'])).shown.previous, null);
        await again(page);
        assert.equal((await ran(page, ['0 hundred'])).shown.previous, earlier);
        for (const key of ['KeyC', 'KeyD']) {
            await again(page);
            assert.equal((await ran(page, ['1 2 3'])).shown.previous, null);
            await again(page);
            await page.keyboard.type('0 100');
            await page.keyboard.press('Enter');
            await waitForScreen(page, (rows) => rows.at(-1) === count_prompt, 'the second prompt');
            const before = (await page.evaluate(figureShown)).runs;
            await pressControl(page, key);
            if (key === 'KeyD')
                await waitForExit(page);
            else
                await waitForStatus(page, 'Stopped');
            assert.equal((await toldOfTheRun(page, before)).previous,
                         'The last run printed no report. This figure is of an earlier run, with a = 1, b = 2 and n = 3.');
        }
        await page.close();
    });

    test('has no accessibility violation that axe-core finds, in the light scheme and the dark', async () => {
        const own = await serveLikeNginx(resolve(options.site),
            { extra: { '/axe.min.js': join(resolve(options.modules), 'axe-core', 'axe.min.js') } });
        try {
            for (const scheme of ['light', 'dark']) await inScheme(scheme, async (prepare) => {
                const page = await visit(own.origin, prepare);
                assert.equal(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches),
                             scheme === 'dark', `the scheme is not ${scheme}`);
                await ran(page, ['0 100 4']);
                await page.waitForFunction(() => !document.querySelector('.doubling-outcome').textContent.endsWith('Computing…'));
                await page.addScriptTag({ url: `${own.origin}/axe.min.js` });
                const violations = await page.evaluate(async () => (await window.axe.run()).violations
                    .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`));
                assert.deepEqual(violations, [], scheme);
                await (await page.$('#figure')).screenshot({ path: join(options.shots, `${options.browser}-figure-${scheme}.png`) });
                await page.close();
            });
        } finally {
            own.stop();
        }
    });

    test('reads in order to a screen reader, and fits 320 px and a phone', async () => {
        for (const [width, height, name] of [[320, 640, '320px'], [390, 844, 'phone'], [1280, 900, 'wide']]) {
            const page = await watched();
            await page.setViewport({ width, height, isMobile: width < 400, hasTouch: width < 400 });
            const { shown } = await ran(page, ['0 100 4']);
            assert.ok(shown.sideways <= 0, `at ${width} px the page scrolls ${shown.sideways} px sideways`);
            assert.match(shown.label, /a = 0, b = 100, n = 4, h = 25; the program printed 14\.204645, the exact area is 14\.20345367631403366\d, and the error is 0\.00119127/);
            await page.waitForFunction(() => !document.querySelector('.doubling-outcome').textContent.endsWith('Computing…'));
            await (await page.$('#figure')).screenshot({ path: join(options.shots, `${options.browser}-figure-${name}.png`) });
            // For a person to look at: one trapezoid, b below a, and a count
            // too large to draw each trapezoid of.
            for (const [typed, run] of [['0 100 1', 'one'], ['100 0 4', 'reversed'], ['0 2000 2000000', 'huge']]) {
                await again(page);
                const { shown } = await ran(page, [typed]);
                assert.ok(shown.sideways <= 0, `${typed} at ${width} px scrolls ${shown.sideways} px sideways`);
                await (await page.$('#figure')).screenshot({ path: join(options.shots, `${options.browser}-figure-${name}-${run}.png`) });
            }
            // Narrowed, the plot is drawn again to the new width.
            if (width > 400) {
                await page.setViewport({ width: 320, height });
                await page.waitForFunction(() => Number(document.querySelector('#figure svg').getAttribute('width')) <= 300);
                assert.ok((await page.evaluate(figureShown)).sideways <= 0, 'narrowed, the page scrolls sideways');
            }
            await page.close();
        }
    });
});

