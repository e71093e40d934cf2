// The page's standard input as the program reads it, through the WASI shim
// into a module's memory: a read never gets more than its buffer holds,
// since the shim copies whatever it is handed, and the bytes beyond the
// buffer would be overwritten without a word.
//     node test/keyboard.test.mjs [--site folder]
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

const here = dirname(fileURLToPath(import.meta.url));
const { values: options } = parseArgs({
    options: { site: { type: 'string', default: join(here, '../../build/wasm/web') } },
});
const site = pathToFileURL(resolve(options.site) + '/').href;
const { Keyboard, typed } = await import(new URL('keyboard.js', site));
const { default: WASI } = await import(new URL('wasi/wasi.js', site));

// A module's memory, as the shim sees it, with an iovec at 0 that names a
// buffer of `size` bytes at 64, every byte after it set to a guard value.
function reader(size) {
    const memory = new WebAssembly.Memory({ initial: 1 });
    const wasi = new WASI(['trapezoid'], [], [new Keyboard()]);
    wasi.inst = { exports: { memory } };
    const bytes = new Uint8Array(memory.buffer);
    const view = new DataView(memory.buffer);
    view.setUint32(0, 64, true);
    view.setUint32(4, size, true);
    bytes.fill(0xa5, 64 + size);
    // Reads once, as the program's read does: what it got, and whether
    // the memory past its buffer kept its guard.
    return () => {
        assert.equal(wasi.wasiImport.fd_read(0, 0, 1, 8), 0);
        const got = view.getUint32(8, true);
        assert.ok(got <= size, `a read of ${size} bytes got ${got}`);
        assert.ok(bytes.subarray(64 + size).every((byte) => byte === 0xa5), `a read of ${size} bytes wrote past its buffer`);
        return new TextDecoder().decode(bytes.subarray(64, 64 + got));
    };
}

describe('the keyboard', () => {
    for (const [size, line] of [[1, '0 100\n'], [1024, '0 ' + '0'.repeat(3000) + '100 4\n'],
                                [4096, '0 ' + '0'.repeat(30000) + '100 4\n']]) {
        test(`hands a ${line.length}-byte line over in reads of ${size} bytes, no more at a time`, () => {
            typed.length = 0;
            typed.push(new TextEncoder().encode(line), null);
            const read = reader(size);
            let whole = '';
            for (let part = read(); part !== ''; part = read())
                whole += part;
            assert.equal(whole, line);
            // The end of the input comes once, then reads wait again.
            assert.deepEqual(typed, []);
        });
    }

    test('gives nothing to a read of no bytes, and keeps the line for the next', () => {
        typed.length = 0;
        typed.push(new TextEncoder().encode('4\n'));
        assert.equal(reader(0)(), '');
        assert.equal(reader(2)(), '4\n');
    });
});
