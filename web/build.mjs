// Gathers what the page serves into one folder of plain static files:
//     node build.mjs [trapezoid.wasm [folder [node_modules]]]
// by default the wasm preset's module, into build/wasm/web, with the
// packages npm installed into build/wasm/npm. Nothing is bundled: the page
// loads each module as its own file.
import { cp, mkdir, readdir, rm } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const program = resolve(process.argv[2] ?? join(here, '../build/wasm/trapezoid.wasm'));
const folder = resolve(process.argv[3] ?? join(here, '../build/wasm/web'));
const modules = resolve(process.argv[4] ?? join(here, '../build/wasm/npm/node_modules'));

await rm(folder, { recursive: true, force: true });
await mkdir(join(folder, 'wasi'), { recursive: true });

const copies = [
    [program, 'trapezoid.wasm'],
    [join(here, '../LICENSE'), 'LICENSE'],
    [join(modules, '@xterm/xterm/lib/xterm.mjs'), 'xterm.mjs'],
    [join(modules, '@xterm/xterm/css/xterm.css'), 'xterm.css'],
    [join(modules, '@xterm/xterm/LICENSE'), 'xterm.LICENSE'],
];
for (const name of await readdir(join(here, 'page')))
    copies.push([join(here, 'page', name), name]);
const shim = join(modules, '@bjorn3/browser_wasi_shim');
for (const name of await readdir(join(shim, 'dist'))) {
    if (name.endsWith('.js'))
        copies.push([join(shim, 'dist', name), join('wasi', name)]);
}
for (const name of ['LICENSE-MIT', 'LICENSE-APACHE'])
    copies.push([join(shim, name), join('wasi', name)]);

for (const [from, to] of copies)
    await cp(from, join(folder, to));
console.log(`the page is in ${folder}`);
