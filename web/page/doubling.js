// The areas of the figure's doubling table, by the program's own rule: the
// module's exported trapezoid_area, in a worker of its own, so that a large
// count never blocks the page. The rule calls nothing of the system's, so
// every import the module names is refused here.
// The module's rule and the run's bounds, once the module is instantiated:
// the counts that come meanwhile wait for it.
let ready = null;

function refusedImports(module) {
    const imports = {};
    for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
        if (kind !== 'function')
            continue;
        imports[from] ??= {};
        imports[from][name] = () => {
            throw new Error(`the rule called ${from}.${name}`);
        };
    }
    return imports;
}

onmessage = async ({ data }) => {
    try {
        if ('module' in data) {
            ready = WebAssembly.instantiate(data.module, refusedImports(data.module))
                .then((instance) => ({ area: instance.exports.trapezoid_area, left: data.left, right: data.right }));
            return;
        }
        const { area, left, right } = await ready;
        const started = performance.now();
        const computed = area(left, right, data.count);
        postMessage({ count: data.count, area: computed, seconds: (performance.now() - started) / 1000 });
    } catch (error) {
        postMessage({ failed: String(error.message ?? error) });
    }
};
