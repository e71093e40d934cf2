// The program's standard input in the page: the lines typed and not yet
// read, handed to the program no more at a time than its read asks for, as
// a console's line discipline hands them over.
import { Fd } from './wasi/fd.js';
import * as abi from './wasi/wasi_defs.js';

// Lines typed but not yet read, as bytes; null where Ctrl-D ended the input.
export const typed = [];

export class Keyboard extends Fd {
    fd_fdstat_get() {
        const stat = new abi.Fdstat(abi.FILETYPE_CHARACTER_DEVICE, 0);
        stat.fs_rights_base = BigInt(abi.RIGHTS_FD_READ);
        return { ret: abi.ERRNO_SUCCESS, fdstat: stat };
    }

    // The shim copies what this gives into the program's buffer of `size`
    // bytes, whatever its length: a byte more would overwrite the memory
    // after that buffer.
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
