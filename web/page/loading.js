// Says why the program cannot start when page.js, a module, never runs: the
// page was opened as a file, which browsers do not load modules from, or a
// script could not be loaded or was not served as JavaScript. A classic
// script, so that it runs where modules do not.
'use strict';
(function () {
    // What cannot work is not shown: the terminal, its keys and how to use
    // them; the message and the links to the documents stay.
    function show(text) {
        const say = () => {
            const status = document.getElementById('status');
            status.textContent = text;
            status.classList.add('failed');
            document.body.classList.add('cannot-run');
        };
        if (document.readyState === 'loading')
            document.addEventListener('DOMContentLoaded', say);
        else
            say();
    }

    if (location.protocol === 'file:') {
        show('This page must be served, not opened as a file: in its folder, run ' +
             '"python3 -m http.server" and open http://localhost:8000/.');
        return;
    }

    // Which of the page's scripts failed, and how.
    async function failedScript() {
        for (const name of ['page.js', 'program.js', 'xterm.js', 'addon-fit.js', 'worker.js', 'keyboard.js']) {
            const url = new URL(name, location.href).href;
            try {
                const response = await fetch(url, { cache: 'no-store' });
                const type = response.headers.get('Content-Type') ?? 'no type';
                if (!response.ok)
                    return `${url}: ${response.status} ${response.statusText}`;
                if (!/javascript/i.test(type))
                    return `${url}: served as ${type}, not as JavaScript`;
            } catch (error) {
                return `${url}: ${error.message}`;
            }
        }
        return 'one of its scripts';
    }

    window.addEventListener('error', async (event) => {
        if (!(event.target instanceof HTMLScriptElement) || window.trapezoidStarted)
            return;
        show(`The page could not load ${await failedScript()}.`);
    }, true);
})();
