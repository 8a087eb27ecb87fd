// Validates JSON documents against a JSON Schema (draft 2020-12).
// Usage: node validate_json.js NODE_MODULES SCHEMA DOCUMENT...
// Exit status: 0 all valid, 1 one is not, 2 the check could not run.
"use strict";
const fs = require("fs");
const path = require("path");

const [modules, schemaPath, ...documents] = process.argv.slice(2);
let validate;
try {
  const Ajv2020 = require(path.join(modules, "ajv/dist/2020")).default;
  const addFormats = require(path.join(modules, "ajv-formats"));
  const ajv = new Ajv2020({ allErrors: true, strict: true });
  addFormats(ajv);
  validate = ajv.compile(JSON.parse(fs.readFileSync(schemaPath, "utf8")));
} catch (error) {
  console.error(`cannot load the schema: ${error.message}`);
  process.exit(2);
}
let status = 0;
for (const document of documents) {
  if (!validate(JSON.parse(fs.readFileSync(document, "utf8")))) {
    for (const e of validate.errors) console.log(`${document}: ${e.instancePath} ${e.message}`);
    status = 1;
  }
}
process.exit(status);
