// Validates SARIF logs with the SARIF multitool and prints what it finds.
// Usage: node validate_sarif.js NODE_MODULES [--allow RULE]... LOG...
// Exit status: 0 no error and no warning but those of the rules allowed, 1
// some, 2 the check could not run.
"use strict";
const { spawnSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const [modules, ...rest] = process.argv.slice(2);
const allowed = new Set();
const logs = [];
for (let i = 0; i < rest.length; ++i) {
  if (rest[i] === "--allow") allowed.add(rest[++i]);
  else logs.push(rest[i]);
}
const tool = require(path.join(modules, "@microsoft/sarif-multitool"));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "talint-sarif-"));
let status = 0;
try {
  for (const log of logs) {
    const report = path.join(work, "report.sarif");
    const run = spawnSync(tool, ["validate", log, "--output", report, "--log", "ForceOverwrite"], {
      encoding: "utf8",
      // The tool needs no culture data; this spares it the ICU libraries.
      env: { ...process.env, DOTNET_SYSTEM_GLOBALIZATION_INVARIANT: "1" },
    });
    if (run.error || !fs.existsSync(report)) {
      console.error(`${log}: the validator did not run: ${run.error || run.stdout + run.stderr}`);
      process.exit(2);
    }
    const results = JSON.parse(fs.readFileSync(report, "utf8")).runs[0].results || [];
    for (const r of results) {
      const level = r.level || "warning";
      console.log(`${log}: ${level} ${r.ruleId} (${r.message.id}: ${r.message.arguments})`);
      if ((level === "error" || level === "warning") && !allowed.has(r.ruleId)) status = 1;
    }
    if (run.status !== 0 && status === 0) {
      console.log(`${log}: the validator ended with status ${run.status}:\n${run.stdout}`);
      status = 1;
    }
  }
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(status);
