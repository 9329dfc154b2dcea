// Records the answers of a native riravu to the cases of tool_cases.mjs in
// tool_answers.json, for the JavaScript tests on machines without a native
// build: node js/test/make_tool_answers.mjs build/release/tools/riravu/riravu
import { spawnSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { cases, toolArguments } from "./tool_cases.mjs";

export function askTool(tool, c) {
  const run = spawnSync(tool, toolArguments(c), { encoding: "utf8", env: { ...process.env, LC_ALL: "C.UTF-8" } });
  if (run.error) throw run.error;
  return { stdout: run.stdout.split("\n").slice(0, c.inputs.length), stderr: run.stderr.split("\n").filter((l) => l) };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const tool = process.argv[2] ?? "build/release/tools/riravu/riravu";
  const answers = cases.map((c) => askTool(tool, c));
  writeFileSync(new URL("./tool_answers.json", import.meta.url), `${JSON.stringify(answers, null, 1)}\n`);
  console.log(`${answers.length} answers from ${tool}`);
}
