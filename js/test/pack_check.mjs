// `npm pack` of the package folder gives a tarball that installs offline
// into an empty project and imports there, with nothing of the build tree:
// node js/test/pack_check.mjs (after the wasm build).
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
  const app = join(work, "app");
  mkdirSync(app);
  writeFileSync(join(app, "package.json"), '{ "name": "app", "version": "1.0.0", "type": "module" }\n');
  npm(["install", "--offline", "--no-audit", "--no-fund", "--silent", join(work, tarball)], app);
  writeFileSync(join(app, "main.js"), `import { formatLength, readLength, version } from "riravu";
console.log(formatLength(66.5), readLength("5 ft 6 in"), version);\n`);
  const out = execFileSync(process.execPath, ["main.js"], { cwd: app, encoding: "utf8" });
  if (out.trim() !== `5' 6 1/2" 66 ${JSON.parse(npm(["pkg", "get", "version"], folder))}`) {
    throw new Error(`the installed package printed ${out}`);
  }
  console.log(`installed ${tarball} and imported it: ${out.trim()}`);
} finally {
  rmSync(work, { recursive: true, force: true });
}
