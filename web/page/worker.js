// Runs one dialogue: the program, with the page's keyboard as its standard
// input and the page's terminal as its standard output and error. The
// program reads as a console program does, blocking; promise integration
// suspends it there until a line is typed, with no copy of its memory.
import WASI, { WASIProcExit } from './wasi/wasi.js';
import { Fd } from './wasi/fd.js';
import { ConsoleStdout } from './wasi/fs_mem.js';
import * as abi from './wasi/wasi_defs.js';

// Lines typed but not yet read; null where Ctrl-D ended the input.
const typed = [];
let wakeReader = null;

class Keyboard extends Fd {
    fd_fdstat_get() {
        const stat = new abi.Fdstat(abi.FILETYPE_CHARACTER_DEVICE, 0);
        stat.fs_rights_base = BigInt(abi.RIGHTS_FD_READ);
        return { ret: abi.ERRNO_SUCCESS, fdstat: stat };
    }

    fd_read(size) {
        if (size === 0 || typed.length === 0)
            return { ret: abi.ERRNO_SUCCESS, data: new Uint8Array() };
        const next = typed[0];
        if (next === null) {
            typed.shift();
            return { ret: abi.ERRNO_SUCCESS, data: new Uint8Array() };
        }
        const data = next.subarray(0, size);
        if (data.length === next.length)
            typed.shift();
        else
            typed[0] = next.subarray(data.length);
        return { ret: abi.ERRNO_SUCCESS, data };
    }
}

// The page says "waiting for input" for as long as the program waits here.
async function somethingTyped() {
    if (typed.length !== 0)
        return;
    postMessage({ waiting: true });
    while (typed.length === 0)
        await new Promise((resolve) => { wakeReader = resolve; });
    postMessage({ waiting: false });
}

// The bytes are copied, not transferred: the shim counts them after this.
function terminalStream(stream) {
    return new ConsoleStdout((bytes) => postMessage({ stream, bytes }));
}

async function run(module) {
    const wasi = new WASI(['trapezoid'], [], [new Keyboard(), terminalStream(1), terminalStream(2)]);
    const read = wasi.wasiImport.fd_read;
    const imports = {
        wasi_snapshot_preview1: {
            ...wasi.wasiImport,
            fd_read: new WebAssembly.Suspending(async (fd, ...rest) => {
                if (fd === 0)
                    await somethingTyped();
                return read(fd, ...rest);
            }),
        },
    };
    const instance = await WebAssembly.instantiate(module, imports);
    wasi.inst = instance;
    let exit = 0;
    try {
        await WebAssembly.promising(instance.exports._start)();
    } catch (error) {
        if (!(error instanceof WASIProcExit))
            throw error;
        exit = error.code;
    }
    postMessage({ exit });
}

onmessage = ({ data }) => {
    if ('module' in data) {
        run(data.module).catch((error) => postMessage({ failed: String(error.message ?? error) }));
    } else if ('input' in data) {
        typed.push(data.input);
        if (wakeReader) {
            wakeReader();
            wakeReader = null;
        }
    }
};
