// `npm pack` of the package folder gives a tarball that installs offline
// into an empty project and loads there, with nothing of the build tree: as
// an ES module (import) and from CommonJS (require, whose API comes behind
// a promise). node js/test/pack_check.mjs (after the wasm build).
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const folder = fileURLToPath(new URL("..", import.meta.url));
const work = mkdtempSync(join(tmpdir(), "riravu-pack-"));
try {
  // The npm CMake found (RIRAVU_NPM), or the one on PATH.
  const npm = (args, cwd) => execFileSync(process.env.RIRAVU_NPM || "npm", args, { cwd, encoding: "utf8", stdio: ["ignore", "pipe", "inherit"] });
  const tarball = npm(["pack", folder, "--pack-destination", work, "--silent"], work).trim().split("\n").pop();
  const version = JSON.parse(npm(["pkg", "get", "version"], folder));
  const expected = `5' 6 1/2" 66 ${version}`;
  // One project of each module system, each with its own main.js.
  const projects = {
    "an ES module": ["module", `import { formatLength, readLength, version } from "riravu";
console.log(formatLength(66.5), readLength("5 ft 6 in"), version);\n`],
    "a CommonJS": ["commonjs", `const { ready } = require("riravu");
ready.then(({ formatLength, readLength, version }) => console.log(formatLength(66.5), readLength("5 ft 6 in"), version));\n`],
  };
  for (const [name, [type, main]] of Object.entries(projects)) {
    const app = join(work, type);
    mkdirSync(app);
    writeFileSync(join(app, "package.json"), `{ "name": "app-${type}", "version": "1.0.0", "type": "${type}" }\n`);
    npm(["install", "--offline", "--no-audit", "--no-fund", "--silent", join(work, tarball)], app);
    writeFileSync(join(app, "main.js"), main);
    const out = execFileSync(process.execPath, ["main.js"], { cwd: app, encoding: "utf8" });
    if (out.trim() !== expected) throw new Error(`the ${name} project printed ${out}`);
    console.log(`installed ${tarball} into ${name} project: ${out.trim()}`);
    if (type === "module") {
      // riravu/element resolves, with its types, and loads outside a
      // browser too (it defines the elements only where there is a DOM).
      writeFileSync(join(app, "element.js"), `import { RiravuLengthInput, RiravuAngleInput } from "riravu/element";
console.log(typeof RiravuLengthInput, RiravuAngleInput.defaultKind, RiravuLengthInput.formAssociated);\n`);
      const element = execFileSync(process.execPath, ["element.js"], { cwd: app, encoding: "utf8" }).trim();
      if (element !== "function angle true") throw new Error(`riravu/element printed ${element}`);
      for (const file of ["element.js", "element.d.ts"]) {
        execFileSync(process.execPath, ["-e", `require("fs").accessSync("node_modules/riravu/${file}")`], { cwd: app });
      }
      console.log(`riravu/element in ${name} project: ${element}`);
    }
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
