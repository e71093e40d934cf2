// The page's side of the program: a terminal that does what a console's
// line discipline does (echo, Backspace, Enter sends the line, Ctrl-D ends
// the input), and a Worker per run, so a long count never blocks the page.
import { missingFeatures, program, suspending, workerForRun } from './program.js';
import { FitAddon } from './addon-fit.js';
import { Terminal } from './xterm.js';

const status = document.getElementById('status');
const screen = document.getElementById('terminal');

function show(text, failed = false) {
    status.textContent = text;
    status.classList.toggle('failed', failed);
}

// A new version of the site takes over from the one this page was loaded
// from: the page loads it at once if nothing was typed yet, not even half a
// line, and says so otherwise, so that its scripts never mix with the new
// ones' and nothing typed is lost.
let typedAnything = false;
function watchForUpdates() {
    if (!navigator.serviceWorker?.controller)
        return;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (!typedAnything) {
            location.reload();
            return;
        }
        const note = document.getElementById('updated');
        note.textContent = 'This page was updated: reload it to run the new version.';
        note.hidden = false;
    });
}

// The figure of what a run computed, a module of its own that loads once
// the first prompt shows, so that it costs the first prompt nothing. It is
// told of each run's end, and of nothing else.
let figureModule = null;
const figure = () => (figureModule ??= import('./figure.js').catch(() => null));

// What a run that ended printed, as the program printed it.
const reportedArea = (output) => /the trapezoidal method is: (\S+)$/.exec(output)?.[1];

// After the terminal has drawn the report: the figure's arithmetic and
// drawing must not hold back the frame that shows it.
const afterNextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));

function tellFigure(record) {
    Promise.all([figure(), afterNextFrame()]).then(([module]) => {
        if (record)
            module?.showRun(record);
        else
            module?.runWithoutReport();
    });
}

function start() {
    // Opened as a file, the page says so from loading.js.
    if (location.protocol === 'file:')
        return;
    window.trapezoidStarted = true;
    // Offline on the next visit; a browser without service workers, or one
    // that refuses this one, loads the page from the server each time.
    // The worker's own script skips the HTTP cache, and is checked for a
    // new version on every visit.
    navigator.serviceWorker?.register('sw.js', { updateViaCache: 'none' })
        .then((registration) => registration.update()).catch(() => {});
    watchForUpdates();
    const missing = missingFeatures();
    if (missing.length) {
        screen.remove();
        document.getElementById('how').remove();
        document.getElementById('keys').remove();
        show(`This browser cannot run the program: it lacks ${missing.join(' and ')}.`, true);
        return;
    }

    // Standard error's red is light enough for 4.5:1 on the background. On
    // a narrow screen the font is smaller, and smaller still where the box
    // would hold fewer columns than the report's last line and the cursor
    // after it take, so that the line stays whole down to 320 px, whatever
    // scrollbar the browser draws; the columns are as many as the box holds.
    const rows = 14;
    const fontSize = () => (window.innerWidth <= 600 ? 13 : 15);
    const reportColumns = 'the trapezoidal method is: 14.204645'.length + 1;
    const smallestFont = 9;
    const terminal = new Terminal({
        convertEol: true, cols: 80, rows, cursorBlink: true, fontSize: fontSize(),
        theme: { background: '#1d1f21', brightRed: '#ff6b6b' },
    });
    const fit = new FitAddon();
    terminal.loadAddon(fit);
    // Keys the browser handles, not the terminal. Tab leaves the terminal,
    // as it leaves any other control (a pasted tab still reaches the line).
    // Ctrl+V and Cmd+V paste, as Ctrl+Shift+V does; Ctrl+A and Cmd+A select
    // all the terminal shows; Ctrl+C copies when text is selected and stops
    // the run only when none is, and Ctrl+Shift+C and Cmd+C always copy.
    terminal.attachCustomKeyEventHandler((event) => {
        if (event.key === 'Tab')
            return false;
        if (event.type !== 'keydown' || !(event.ctrlKey || event.metaKey) || event.altKey)
            return true;
        const key = event.key.toLowerCase();
        if (key === 'v')
            return false;
        if (key === 'a') {
            terminal.selectAll();
            event.preventDefault();
            return false;
        }
        return !(key === 'c' && (event.shiftKey || event.metaKey || terminal.hasSelection()));
    });
    terminal.open(screen);
    terminal.focus();
    const encoder = new TextEncoder();
    // What the terminal shows, as text in a log that assistive technology
    // reads and announces: xterm's own screen-reader mode would also drop
    // text that arrives as an input event without a key, as some input
    // methods send it.
    const transcript = document.getElementById('transcript');
    // Whether the log's last line is ended, so that each run's report, which
    // ends in no line break, is a line of its own there, as it is on the
    // screen once the next run begins.
    let logLineEnded = true;
    const record = (text) => {
        if (!text)
            return;
        transcript.append(text);
        logLineEnded = text.endsWith('\n');
    };

    let worker = null;
    // Everything the terminal shows but the line being typed, as it was
    // written, so that a new size can show it all again, wrapped anew.
    let shownSoFar = '';
    const commit = (text) => {
        shownSoFar += text;
        return drawn(text);
    };
    const streamDecoders = { 1: new TextDecoder(), 2: new TextDecoder() };
    let running = false;
    let line = [];

    // The run's record for the figure: what the program read and computed,
    // and what it wrote on standard output.
    let computed = null;
    let output = '';

    function finish(text, failed, exit = null) {
        const printed = reportedArea(output);
        tellFigure(exit === 0 && computed && printed ? { ...computed, printed } : null);
        computed = null;
        output = '';
        worker?.terminate();
        worker = null;
        running = false;
        // What was typed and not sent stays as the screen shows it, for the
        // redraws to come.
        later(() => record(takeLine()));
        show(`${text} Press Enter to run it again.`, failed);
    }

    async function run() {
        running = true;
        show('Running.');
        worker = workerForRun();
        const own = worker;
        // What the program writes joins the echo's chain, in the order it
        // comes, so that typeahead and output show as they would at a
        // console, whatever the machine's speed.
        own.onmessage = ({ data }) => {
            if (own === worker)
                later(() => take(data));
        };
        const take = async (data) => {
            if ('stream' in data) {
                const text = streamDecoders[data.stream].decode(data.bytes, { stream: true });
                record(text);
                if (data.stream === 1)
                    output += text;
                // Standard error in red, as its own stream.
                await commit(data.stream === 2 ? `\x1b[91m${text}\x1b[0m` : text);
            } else if (own !== worker) {
                // Stopped while this waited its turn: the run's output
                // still shows, but the run is over.
            } else if ('computed' in data) {
                computed = data.computed;
            } else if ('waiting' in data) {
                show(data.waiting ? 'Waiting for input.' : 'Running.');
                if (data.waiting)
                    figure();
            } else if ('exit' in data) {
                finish(`Exit status ${data.exit}.`, data.exit !== 0, data.exit);
            } else if ('failed' in data) {
                finish(`The program failed: ${data.failed}.`, true);
            }
        };
        own.onerror = (event) => {
            event.preventDefault();
            if (own === worker)
                finish(`The program could not run: ${event.message || 'its worker failed to load'}.`, true);
        };
        try {
            const module = await program;
            if (own === worker)
                own.postMessage({ module, asyncified: !suspending });
        } catch (error) {
            // Stopped while it loaded, the run is over already.
            if (own === worker)
                finish(`The program could not be loaded: ${error.message}.`, true);
        }
    }

    // The line is edited as it is shown. Each key's echo, and each piece of
    // the program's output, waits for the terminal to have drawn everything
    // before it, so that all of it shows in the order it came.
    let echoing = Promise.resolve();
    const later = (action) => { echoing = echoing.then(action); };
    const drawn = (data) => new Promise((resolve) => terminal.write(data, resolve));
    const typed = () => line.join('');

    // A run of characters, however long, is drawn in one write: a paste
    // costs what drawing its characters once costs.
    async function echo(text) {
        typedAnything = true;
        await drawn(text);
        for (const character of text)
            line.push(character);
    }

    // The line as typed, handed over: it stays on the screen as written.
    function takeLine() {
        const text = typed();
        line = [];
        shownSoFar += text;
        return text;
    }

    // Shows everything again, in one write: what was written, then the line
    // being typed. Erasing so leaves nothing behind, whatever the wraps and
    // the widths of the characters were, and a new width wraps it all anew.
    async function redraw() {
        terminal.reset();
        await drawn(shownSoFar + typed());
    }

    // Erases the line from its index-th character on. The last character
    // alone, one column wide and not the first of its row, is rubbed out
    // where it stands, as a console rubs it out, so that a Backspace costs
    // the same however much was pasted before it; anything else redraws.
    async function eraseFrom(index) {
        if (index < 0 || index >= line.length)
            return;
        const alone = index === line.length - 1 && /^[ -~]$/.test(line[index]);
        const column = terminal.buffer.active.cursorX;
        line.length = index;
        if (alone && column > 0 && column < terminal.cols)
            await drawn('\b \b');
        else
            await redraw();
    }

    function send(input) {
        typedAnything = true;
        worker?.postMessage({ input: input === null ? null : encoder.encode(input) });
    }

    function enter() {
        later(async () => {
            const text = takeLine();
            await commit('\r\n');
            record(text + '\n');
            send(text + '\n');
        });
    }

    function endInput() {
        // As on a console: at the start of a line the read sees the end of
        // the input; within one, the line goes without its Enter.
        later(() => {
            const text = takeLine();
            send(text.length ? text : null);
        });
    }

    // The button means what its name says at any point of the line: what
    // was typed goes, and then the end of the input, as Ctrl-D twice does.
    function endAllInput() {
        later(() => {
            const text = takeLine();
            if (text.length)
                send(text);
            send(null);
        });
    }

    // What was typed stays, as the screen shows it, with ^C after it.
    function stop() {
        later(() => {
            record(`${takeLine()}^C\n`);
            return commit('^C');
        });
        finish('Stopped.', true);
    }

    // For keyboards without Ctrl, as on phones.
    document.getElementById('stop').addEventListener('click', () => {
        if (running)
            stop();
        terminal.focus();
    });
    document.getElementById('end').addEventListener('click', () => {
        if (running)
            endAllInput();
        terminal.focus();
    });

    let afterReturn = false;
    terminal.onData((data) => {
        // Keys that send escape sequences (arrows, function keys) have no
        // meaning here.
        if (data.startsWith('\x1b'))
            return;
        // The characters to show, gathered until a key that is not one of
        // them, and echoed in one piece.
        let pending = '';
        const echoPending = () => {
            if (!pending)
                return;
            const text = pending;
            pending = '';
            later(() => echo(text));
        };
        for (const key of data) {
            // Pasted text may end its lines in CR LF: that is one Enter.
            const isEnter = key === '\r' || (key === '\n' && !afterReturn);
            afterReturn = key === '\r';
            if (running && (key === '\t' || (key >= ' ' && key !== '\x7f'))) {
                // A pasted tab still separates two numbers.
                pending += key === '\t' ? ' ' : key;
                continue;
            }
            echoPending();
            if (!running) {
                if (isEnter) {
                    later(() => {
                        if (!logLineEnded)
                            record('\n');
                        return commit('\r\n');
                    });
                    run();
                }
            } else if (isEnter) {
                enter();
            } else if (key === '\n') {
                // The second half of a CR LF.
            } else if (key === '\x7f' || key === '\b') {
                later(() => eraseFrom(line.length - 1));
            } else if (key === '\x15') { // Ctrl-U
                later(() => eraseFrom(0));
            } else if (key === '\x04') { // Ctrl-D
                endInput();
            } else if (key === '\x03') { // Ctrl-C
                stop();
            }
        }
        echoPending();
    });

    // On every change of size (a window narrowed, a phone turned) the font
    // and the columns follow the box, and everything shown is written again
    // at the new width, the line being typed included, so that nothing
    // wrapped at the old width stays cut.
    let fitted = { cols: 0, fontSize: 0 };
    const refit = () => later(async () => {
        let size;
        for (let px = fontSize(); ; --px) {
            terminal.options.fontSize = px;
            size = fit.proposeDimensions();
            if (!size || size.cols >= reportColumns || px <= smallestFont)
                break;
        }
        if (!size || !(size.cols > 0))
            return;
        const cols = Math.min(size.cols, 100);
        if (cols === fitted.cols && terminal.options.fontSize === fitted.fontSize)
            return;
        fitted = { cols, fontSize: terminal.options.fontSize };
        terminal.resize(cols, rows);
        await redraw();
    });
    refit();
    window.addEventListener('resize', refit);
    new ResizeObserver(refit).observe(screen);

    run();
}

start();
