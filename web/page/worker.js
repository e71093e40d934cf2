// Runs one dialogue: the program, with the page's keyboard as its standard
// input and the page's terminal as its standard output and error. The
// program reads as a console program does, blocking. Promise integration
// suspends it there until a line is typed, with no copy of its memory;
// where a browser lacks it, the page sends the module that Asyncify
// transformed, which unwinds its stack into a buffer at the read, and is
// rewound into it once a line is typed.
//
// Every module of the worker's is imported here, the shim's inner ones
// too, so that the browser fetches them all in one round rather than one
// level of imports after another (build.mjs checks it).
import WASI, { WASIProcExit } from './wasi/wasi.js';
import './wasi/debug.js';
import { Fd } from './wasi/fd.js';
import * as abi from './wasi/wasi_defs.js';
import { Keyboard, typed } from './keyboard.js';

let wakeReader = null;

// The page says "waiting for input" for as long as the program waits here.
async function somethingTyped() {
    if (typed.length !== 0)
        return;
    postMessage({ waiting: true });
    while (typed.length === 0)
        await new Promise((resolve) => { wakeReader = resolve; });
    postMessage({ waiting: false });
}

// Standard output or error: the page's terminal, a character device that
// takes every byte it is given. The bytes are copied, not transferred: the
// shim counts them after this.
class TerminalStream extends Fd {
    constructor(stream) {
        super();
        this.stream = stream;
    }

    fd_fdstat_get() {
        const stat = new abi.Fdstat(abi.FILETYPE_CHARACTER_DEVICE, 0);
        stat.fs_rights_base = BigInt(abi.RIGHTS_FD_WRITE);
        return { ret: abi.ERRNO_SUCCESS, fdstat: stat };
    }

    fd_filestat_get() {
        return { ret: abi.ERRNO_SUCCESS, filestat: new abi.Filestat(0n, abi.FILETYPE_CHARACTER_DEVICE, 0n) };
    }

    fd_write(bytes) {
        postMessage({ stream: this.stream, bytes });
        return { ret: abi.ERRNO_SUCCESS, nwritten: bytes.byteLength };
    }
}

// What the dialogue read and computed, handed over before its report is
// written: the page's figure shows these very values, and the streams
// carry the dialogue alone.
const page = {
    computed: (left, right, subintervals, area) => postMessage({ computed: { left, right, subintervals, area } }),
};

function newWasi() {
    return new WASI(['trapezoid'], [], [new Keyboard(), new TerminalStream(1), new TerminalStream(2)]);
}

// The exit status, from the exit the program asked for.
async function exitOf(started) {
    try {
        await started();
    } catch (error) {
        if (!(error instanceof WASIProcExit))
            throw error;
        return error.code;
    }
    return 0;
}

async function runSuspending(module) {
    const wasi = newWasi();
    const read = wasi.wasiImport.fd_read;
    const imports = {
        trapezoid_page: page,
        wasi_snapshot_preview1: {
            ...wasi.wasiImport,
            // Suspended only while nothing is typed: a read that has its
            // bytes returns them at once, as a long line's many reads do,
            // rather than suspending the program and resuming it each time.
            fd_read: new WebAssembly.Suspending((fd, ...rest) => (fd === 0 && typed.length === 0
                ? somethingTyped().then(() => read(fd, ...rest)) : read(fd, ...rest))),
        },
    };
    const instance = await WebAssembly.instantiate(module, imports);
    wasi.inst = instance;
    return exitOf(() => WebAssembly.promising(instance.exports._start)());
}

// Asyncify's states, and the buffer its stack goes to: a page of memory the
// program's own allocator never hands out, as it grows memory past it.
const unwinding = 1;
const rewinding = 2;

async function runAsyncified(module) {
    const wasi = newWasi();
    const read = wasi.wasiImport.fd_read;
    let exports = null;
    let data = 0;
    let typedLater = null;
    const imports = {
        trapezoid_page: page,
        wasi_snapshot_preview1: {
            ...wasi.wasiImport,
            fd_read: (fd, ...rest) => {
                if (exports.asyncify_get_state() === rewinding) {
                    exports.asyncify_stop_rewind();
                } else if (fd === 0 && typed.length === 0) {
                    const view = new DataView(exports.memory.buffer);
                    view.setUint32(data, data + 8, true);
                    view.setUint32(data + 4, data + 65536, true);
                    typedLater = somethingTyped();
                    exports.asyncify_start_unwind(data);
                    return 0;
                }
                return read(fd, ...rest);
            },
        },
    };
    const instance = await WebAssembly.instantiate(module, imports);
    wasi.inst = instance;
    exports = instance.exports;
    data = exports.memory.grow(1) * 65536;
    return exitOf(async () => {
        for (;;) {
            exports._start();
            if (exports.asyncify_get_state() !== unwinding)
                return;
            exports.asyncify_stop_unwind();
            await typedLater;
            exports.asyncify_start_rewind(data);
        }
    });
}

onmessage = ({ data }) => {
    if ('module' in data) {
        (data.asyncified ? runAsyncified : runSuspending)(data.module)
            .then((exit) => postMessage({ exit }))
            .catch((error) => postMessage({ failed: String(error.message ?? error) }));
    } else if ('input' in data) {
        typed.push(data.input);
        if (wakeReader) {
            wakeReader();
            wakeReader = null;
        }
    }
};
