// The package for a CommonJS project: require("riravu"). The package is an
// ES module that instantiates its WebAssembly with a top-level await, which
// require cannot wait for, so this hands out the same API behind promises:
//
//   const { ready } = require("riravu");
//   ready.then(({ formatLength, readLength }) => console.log(formatLength(66.5)));
//
// `ready` resolves to the module's default instance ("." as the decimal
// separator); createRiravu(options) to another, as the ES module's does.

"use strict";

let loaded = null;
function load() {
  loaded ??= import("./index.js");
  return loaded;
}

module.exports = {
  get ready() {
    return load().then((m) => m.default);
  },
  createRiravu(options) {
    return load().then((m) => m.createRiravu(options));
  },
};
