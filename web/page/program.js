// The program's module, fetched and compiled, and the worker of its first
// run, both started as soon as this script arrives: index.html runs it
// without waiting for the others, so the module compiles and the worker
// loads its scripts while xterm.js is compiled and the terminal made.
// page.js imports the same instance.

// What the program needs: WebAssembly, and a Worker to run in.
export function missingFeatures() {
    const missing = [];
    if (typeof WebAssembly !== 'object')
        missing.push('WebAssembly');
    if (typeof Worker !== 'function')
        missing.push('Web Workers');
    return missing;
}

// Promise integration lets the program wait in its blocking read of the
// keyboard as it is; without it, the module Asyncify transformed waits
// there by unwinding its stack, which costs a module a quarter larger.
export const suspending = typeof WebAssembly === 'object' &&
    typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function';
const moduleFile = suspending ? 'trapezoid.wasm' : 'trapezoid-asyncify.wasm';

async function compileProgram() {
    const response = await fetch(moduleFile);
    if (!response.ok)
        throw new Error(`${moduleFile}: ${response.status} ${response.statusText}`);
    // Compiling from the bytes, not the stream, works whatever type the
    // server gives the file.
    return WebAssembly.compile(await response.arrayBuffer());
}

const newWorker = () => new Worker('worker.js', { type: 'module' });

// Opened as a file, nothing can run, and loading.js says so.
const canRun = location.protocol !== 'file:' && missingFeatures().length === 0;

// A failure is the run's to report, when it waits for the module; until
// then it is no error of the page's.
export const program = canRun ? compileProgram() : null;
program?.catch(() => {});

// A worker that failed before a run took it is replaced, so that the run
// hears of the failure itself.
let spare = canRun ? newWorker() : null;
let spareFailed = false;
spare?.addEventListener('error', (event) => {
    spareFailed = true;
    event.preventDefault();
});

// The worker started early, once; a new one for every later run.
export function workerForRun() {
    const early = spareFailed ? null : spare;
    spare = null;
    return early ?? newWorker();
}
