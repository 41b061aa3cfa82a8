// The command line under node reads the machine's environment (HOME, LANG, CREAKWOOD_ASSETS), as
// the native one does; emscripten's own starts empty.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () { Object.assign(ENV, process.env); });
