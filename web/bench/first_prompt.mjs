// How long a first visit takes to show the program's first prompt, from
// the start of the navigation, in a browser with an empty profile (no HTTP
// cache, no service worker), with each of the two modules; and then how
// long a bound of --paste digits (100,000 unless given) pasted at that
// prompt, with the rest of the dialogue, takes to show its report:
//     node bench/first_prompt.mjs [--browser chromium|firefox] [--runs N]
//                                 [--paste N] [--site folder] [--modules folder]
//                                 [--first-navigation]
// A visitor's browser is running already: each run's browser first opens a
// page of another origin, which shares no cache or connection with the
// site, so that what is timed is the site's load and not the browser's own
// start, which costs Firefox's first navigation of a new profile some 30 ms
// more (opening its HTTP cache, starting its network threads).
// --first-navigation times the site as that first navigation instead.
// It prints the median and every run's time. A benchmark, not a test: its
// figures depend on the machine and on what else it is doing.
import { existsSync } from 'node:fs';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { bounds_prompt, serve } from '../test/site.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const { values: options } = parseArgs({
    options: {
        browser: { type: 'string', default: 'chromium' },
        runs: { type: 'string', default: '9' },
        paste: { type: 'string', default: '100000' },
        'first-navigation': { type: 'boolean', default: false },
        site: { type: 'string', default: join(here, '../../build/wasm/web') },
        modules: { type: 'string', default: join(here, '../../build/wasm/npm/node_modules') },
    },
});
const puppeteer = createRequire(join(resolve(options.modules), '..', 'package.json'))('puppeteer-core');
const kinds = {
    chromium: { browser: 'chrome', executables: ['/usr/bin/chromium', '/usr/bin/chromium-browser'] },
    firefox: { browser: 'firefox', executables: ['/usr/bin/firefox-esr', '/usr/bin/firefox'] },
};
const kind = kinds[options.browser];
const executable = kind?.executables.find((path) => existsSync(path));
if (!executable)
    throw new Error(`${options.browser} is not installed`);

async function firstPrompt(origin, elsewhere, asyncified) {
    const profile = await mkdtemp(join(tmpdir(), 'trapezoid-bench-'));
    const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync'];
    if (process.getuid?.() === 0)
        args.push('--no-sandbox');
    const browser = await puppeteer.launch({
        browser: kind.browser, executablePath: executable, headless: true, userDataDir: profile,
        args: kind.browser === 'chrome' ? args : [],
    });
    try {
        const page = await browser.newPage();
        // The moment the prompt is in the terminal's first row, as the
        // page's own clock tells it from the start of the navigation.
        await page.evaluateOnNewDocument((asyncified, prompt) => {
            if (asyncified) {
                delete WebAssembly.Suspending;
                delete WebAssembly.promising;
            }
            new MutationObserver((_, observer) => {
                if (document.querySelector('.xterm-rows > div')?.textContent.startsWith(prompt)) {
                    window.promptShownAt = performance.now();
                    observer.disconnect();
                }
            }).observe(document, { subtree: true, childList: true, characterData: true });
        }, asyncified, bounds_prompt);
        if (!options['first-navigation'])
            await page.goto(`${elsewhere}/`);
        await page.goto(`${origin}/`);
        await page.waitForFunction(() => window.promptShownAt, { polling: 10, timeout: 30_000 });
        const prompt = await page.evaluate(() => window.promptShownAt);
        // The paste arrives in one input event, as a browser hands one over.
        const paste = await page.evaluate((digits) => new Promise((resolve) => {
            const start = performance.now();
            const status = document.getElementById('status');
            new MutationObserver((_, observer) => {
                if (status.textContent.startsWith('Exit status')) {
                    observer.disconnect();
                    resolve(performance.now() - start);
                }
            }).observe(status, { subtree: true, childList: true, characterData: true });
            document.querySelector('.xterm-helper-textarea').dispatchEvent(new InputEvent('input', {
                data: `${'0'.repeat(digits)}0 100 4\r`, inputType: 'insertText', bubbles: true,
            }));
        }), Number(options.paste));
        return { prompt, paste };
    } finally {
        await browser.close();
        await rm(profile, { recursive: true, force: true });
    }
}

const server = await serve(resolve(options.site));
const blank = await mkdtemp(join(tmpdir(), 'trapezoid-bench-blank-'));
await writeFile(join(blank, 'index.html'), '<!DOCTYPE html><title>Elsewhere</title><p>Elsewhere.</p>\n');
const elsewhere = await serve(blank);
try {
    for (const asyncified of [false, true]) {
        const runs = [];
        for (let run = 0; run < Number(options.runs); run++)
            runs.push(await firstPrompt(server.origin, elsewhere.origin, asyncified));
        for (const [what, label] of [['prompt', 'first prompt'], ['paste', `a ${options.paste}-digit paste's report`]]) {
            const times = runs.map((run) => run[what]).sort((a, b) => a - b);
            console.log(`${options.browser}, ${asyncified ? 'Asyncify' : 'promise integration'}, ${label}: ` +
                        `median ${times[times.length >> 1].toFixed(0)} ms; ` +
                        `runs ${times.map((time) => time.toFixed(0)).join(' ')}`);
        }
    }
} finally {
    server.stop();
    elsewhere.stop();
    await rm(blank, { recursive: true, force: true });
}
