// What the page's tests in every browser share: the program's prompts and
// report, and the site served as plain static files.
import { spawn } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

export const bounds_prompt = 'Enter left and right bounds>';
export const count_prompt = 'Enter number of subintervals>';
export const report = ['The approximate total area using', 'the trapezoidal method is: 14.204645'];

// python3's http.server on a free port of the loopback, its log of the
// paths it served kept.
export async function serve(folder) {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                     '--directory', folder], { stdio: ['ignore', 'pipe', 'pipe'] });
    const served = [];
    server.stderr.setEncoding('utf8');
    server.stderr.on('data', (text) => {
        for (const match of text.matchAll(/"GET ([^ ]+) HTTP/g))
            served.push(match[1]);
    });
    const origin = await new Promise((resolve, reject) => {
        server.stdout.setEncoding('utf8');
        let said = '';
        server.stdout.on('data', (text) => {
            said += text;
            const match = said.match(/port (\d+)/);
            if (match)
                resolve(`http://127.0.0.1:${match[1]}`);
        });
        server.on('exit', (code) => reject(new Error(`the web server ended with status ${code}`)));
    });
    return { origin, served, stop: () => server.kill() };
}

// A static server of the test's own, which types files as Debian 12's
// nginx does (its mime.types knows neither .mjs nor .md), and can answer a
// path late (after so many milliseconds, or once a promise that a function
// gives settles) or with an error instead.
const nginxTypes = {
    '.html': 'text/html', '.css': 'text/css', '.js': 'application/javascript',
    '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
};

// Files are dated, as nginx dates them, a month ago unless `extra` serves
// them, which is dated now: a month-old deployment, and what replaces it.
// Under a prefix (/trapezoid) the site is a folder of a larger one, and
// nothing outside it is found.
export async function serveLikeNginx(folder, { failing = {}, late = {}, extra = {}, prefix = '' } = {}) {
    const monthAgo = new Date(Date.now() - 30 * 24 * 3600 * 1000).toUTCString();
    const answered = [];
    const server = createServer(async (request, response) => {
        const asked = normalize(decodeURIComponent(new URL(request.url, 'http://here').pathname));
        const inside = asked.startsWith(`${prefix}/`);
        const path = inside ? asked.slice(prefix.length) : '/outside-the-site';
        const file = extra[path] ?? join(folder, path === '/' ? 'index.html' : path);
        if (typeof late[path] === 'function')
            await late[path]();
        else if (late[path])
            await new Promise((resolve) => setTimeout(resolve, late[path]));
        let status = failing[path] ?? 200;
        let body = '';
        if (status === 200) {
            try {
                body = await readFile(file);
            } catch {
                status = 404;
            }
        }
        response.writeHead(status, { 'Content-Type': nginxTypes[extname(file)] ?? 'application/octet-stream',
                                     'Last-Modified': extra[path] ? new Date().toUTCString() : monthAgo });
        response.end(body);
        answered.push([path, status]);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const stop = () => {
        server.close();
        server.closeAllConnections();
    };
    return { origin: `http://127.0.0.1:${server.address().port}${prefix}`, answered, stop };
}

// The terminal's rows as the user reads them, blank rows at the end left
// out. It runs in the page, so it uses nothing from here. The terminal
// draws what it was given at the next animation frame, so the rows are
// read in a frame asked for after that one: whatever the page did before
// the read (a status shown after a write, say) is on screen by then.
export async function shownRows() {
    await new Promise((resolve) => requestAnimationFrame(resolve));
    const rows = [...document.querySelectorAll('.xterm-rows > div')]
        .map((row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd());
    while (rows.length && rows.at(-1) === '')
        rows.pop();
    return rows;
}
