// Runs a WASI program under node with this process's standard streams and
// arguments, and ends with the program's exit status:
//     node --no-warnings run.mjs program.wasm [argument...]
// The program gets no environment and no file system, as in a browser.
// The record of what it read, which the page's figure takes, goes nowhere
// here: standard output is the dialogue, byte for byte.
import { readFile } from 'node:fs/promises';
import { WASI } from 'node:wasi';

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({ version: 'preview1', args: [program, ...args], env: {}, returnOnExit: true });
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, {
    ...wasi.getImportObject(),
    trapezoid_page: { computed() {} },
});
process.exitCode = wasi.start(instance);
