// Gathers what the page serves into one folder of plain static files:
//     node build.mjs [trapezoid.wasm [trapezoid-asyncify.wasm [folder [node_modules]]]]
// by default the wasm preset's modules, into build/wasm/web, with the
// packages npm installed into build/wasm/npm. Nothing is bundled: the page
// loads each module as its own file. Every script is served as a .js file,
// which any server types as JavaScript; only the WASI shim's files that the
// worker imports are copied; the module's debug information and xterm's
// source-map comment, whose map is not shipped, are left out.
import { cp, mkdir, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { createHash } from 'node:crypto';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const program = resolve(process.argv[2] ?? join(here, '../build/wasm/trapezoid.wasm'));
const asyncified = resolve(process.argv[3] ?? join(here, '../build/wasm/trapezoid-asyncify.wasm'));
const folder = resolve(process.argv[4] ?? join(here, '../build/wasm/web'));
const modules = resolve(process.argv[5] ?? join(here, '../build/wasm/npm/node_modules'));

await rm(folder, { recursive: true, force: true });
await mkdir(join(folder, 'wasi'), { recursive: true });

// A WebAssembly module without its custom sections of debug information:
// each section is an id byte, a LEB128 size and its bytes, and a custom
// section (id 0) starts with its name.
function withoutDebugInformation(bytes) {
    const leb = (at) => {
        let value = 0;
        let shift = 0;
        let byte;
        do {
            byte = bytes[at++];
            value += (byte & 0x7f) * 2 ** shift;
            shift += 7;
        } while (byte & 0x80);
        return [value, at];
    };
    const kept = [bytes.subarray(0, 8)];
    for (let at = 8; at < bytes.length;) {
        const start = at;
        const id = bytes[at];
        const [size, payload] = leb(at + 1);
        at = payload + size;
        if (id === 0) {
            const [length, name] = leb(payload);
            const title = new TextDecoder().decode(bytes.subarray(name, name + length));
            if (title.startsWith('.debug_'))
                continue;
        }
        kept.push(bytes.subarray(start, at));
    }
    return Buffer.concat(kept);
}

// The shim's files that the worker's imports reach, following their own.
async function reachedFrom(entries, dir) {
    const reached = new Set();
    const pending = [...entries];
    while (pending.length) {
        const name = pending.pop();
        if (reached.has(name))
            continue;
        reached.add(name);
        const text = await readFile(join(dir, name), 'utf8');
        for (const match of text.matchAll(/(?:from|import)\s*["']\.\/([^"']+)["']/g))
            pending.push(match[1]);
    }
    return [...reached];
}

await writeFile(join(folder, 'trapezoid.wasm'), withoutDebugInformation(await readFile(program)));
await cp(asyncified, join(folder, 'trapezoid-asyncify.wasm'));
for (const [from, to] of [['@xterm/xterm/lib/xterm.mjs', 'xterm.js'],
                          ['@xterm/addon-fit/lib/addon-fit.mjs', 'addon-fit.js'],
                          ['decimal.js/decimal.mjs', 'decimal.js']]) {
    const text = await readFile(join(modules, from), 'utf8');
    await writeFile(join(folder, to), text.replace(/^\/\/# sourceMappingURL=.*$/m, ''));
}

const copies = [
    [join(here, '../LICENSE'), 'LICENSE'],
    [join(here, '../README.md'), 'README.md'],
    [join(modules, '@xterm/xterm/css/xterm.css'), 'xterm.css'],
    [join(modules, '@xterm/xterm/LICENSE'), 'xterm.LICENSE'],
    [join(modules, '@xterm/addon-fit/LICENSE'), 'addon-fit.LICENSE'],
    [join(modules, 'decimal.js/LICENCE.md'), 'decimal.LICENSE'],
];
for (const name of await readdir(join(here, 'page')))
    copies.push([join(here, 'page', name), name]);
const shim = join(modules, '@bjorn3/browser_wasi_shim');
const shimImports = async (script) => [...(await readFile(join(here, 'page', script), 'utf8'))
    .matchAll(/(?:from|import)\s*'\.\/wasi\/([^']+)'/g)].map((match) => match[1]);
const direct = await shimImports('worker.js');
const reached = await reachedFrom([...direct, ...await shimImports('keyboard.js')], join(shim, 'dist'));
// A worker fetches its modules one level of imports after another, and in
// some browsers through the page's busy thread: worker.js names them all,
// so that they come in one round.
const indirect = reached.filter((name) => !direct.includes(name));
if (indirect.length)
    throw new Error(`worker.js must import ${indirect.map((name) => `./wasi/${name}`).join(', ')} itself`);
for (const name of reached)
    copies.push([join(shim, 'dist', name), join('wasi', name)]);
for (const name of ['LICENSE-MIT', 'LICENSE-APACHE'])
    copies.push([join(shim, name), join('wasi', name)]);

for (const [from, to] of copies)
    await cp(from, join(folder, to));

// xterm.js and its fit addon carry code from Microsoft's Visual Studio Code,
// whose headers send the reader to a License.txt that neither package
// ships: it is that project's MIT licence, whose permission notice is the
// one xterm.js's LICENSE holds.
const microsoftHeader = [
    'Copyright (c) Microsoft Corporation. All rights reserved.',
    'Licensed under the MIT License. See License.txt in the project root for license information.',
];
for (const script of ['xterm.js', 'addon-fit.js']) {
    const text = await readFile(join(folder, script), 'utf8');
    if (!microsoftHeader.every((line) => text.includes(line)))
        throw new Error(`${script} no longer carries Microsoft's header: say so in cmake/third_party.cmake`);
}
const xtermLicence = await readFile(join(modules, '@xterm/xterm/LICENSE'), 'utf8');
const permission = xtermLicence.slice(xtermLicence.indexOf('Permission is hereby granted'));
await writeFile(join(folder, 'xterm-microsoft.LICENSE'), `Parts of xterm.js and of its fit addon come from Microsoft's Visual Studio
Code. Their headers say:

  ${microsoftHeader[0]}
  ${microsoftHeader[1]}

That License.txt is Visual Studio Code's, the MIT licence:

MIT License

Copyright (c) 2015 - present Microsoft Corporation

All rights reserved.

${permission}`);

// The README and the licence as pages, which every server types as HTML and
// every browser shows, in UTF-8, where a .md file or one with no extension
// may be downloaded or read in another character set.
const escaped = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
for (const [from, to, title] of [['README.md', 'README.html', 'trapezoid: README'],
                                 ['LICENSE', 'LICENSE.html', 'trapezoid: licence']]) {
    const text = await readFile(join(here, '..', from), 'utf8');
    await writeFile(join(folder, to), `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; img-src 'self'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'">
<title>${title}</title>
<link rel="icon" href="icon.svg" type="image/svg+xml">
<style>body { margin: 0 auto; max-width: 52rem; padding: 1rem; } pre { white-space: pre-wrap; font: 15px/1.45 monospace; }</style>
</head>
<body>
<pre>${escaped(text)}</pre>
</body>
</html>
`);
}

// The service worker keeps every file of the page, under a name made from
// their contents.
const served = (await readdir(folder, { recursive: true, withFileTypes: true }))
    .filter((entry) => entry.isFile())
    .map((entry) => relative(folder, join(entry.parentPath ?? entry.path, entry.name)).split(sep).join('/'))
    .filter((name) => name !== 'sw.js')
    .sort();
const contents = createHash('sha256');
for (const name of served)
    contents.update(name).update(await readFile(join(folder, name)));
const worker = await readFile(join(folder, 'sw.js'), 'utf8');
await writeFile(join(folder, 'sw.js'), worker
    .replace('CONTENTS', contents.digest('hex').slice(0, 16))
    .replace('FILES', JSON.stringify(served)));
console.log(`the page is in ${folder}`);
