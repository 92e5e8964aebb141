'use strict';
// The authored-JSON formatter: its layout, that re-laying out a file changes whitespace
// only, the errors it names, and the command line's --check.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync, spawnSync } = require('child_process');
const { format, formatText, JsonSyntaxError } = require('../lib/json-format');

const tool = path.join(__dirname, '..', 'format-json');

test('number lists stay on one line, point lists eight to a line, the rest one per line', () => {
  const points = Array.from({ length: 9 }, (_, i) => [i, -i]);
  assert.strictEqual(
    format({ a: [1, 2.5], b: points, c: [{ d: 'x' }], e: {}, f: [] }),
    '{\n  "a": [1, 2.5],\n  "b": [\n' +
      '    [0, 0], [1, -1], [2, -2], [3, -3], [4, -4], [5, -5], [6, -6], [7, -7],\n    [8, -8]\n  ],\n' +
      '  "c": [\n    {\n      "d": "x"\n    }\n  ],\n  "e": {},\n  "f": []\n}');
});

test('re-laying out keeps number text, key order and every value', () => {
  const source = '{"z": 1.0, "10": 1e3, "2": [ -0.50 ,0], "s": "caf\\u00e9 \\"q\\"", "n": null, "t": true}';
  const out = formatText(source);
  assert.strictEqual(out,
    '{\n  "z": 1.0,\n  "10": 1e3,\n  "2": [-0.50, 0],\n  "s": "café \\"q\\"",\n  "n": null,\n  "t": true\n}\n');
  assert.deepStrictEqual(JSON.parse(out), JSON.parse(source));
  assert.strictEqual(formatText(out), out, 'a formatted text is left as it is');
});

test('what is not strict JSON is named with its line and column', () => {
  const cases = [
    ['{"a": 1,\n "a": 2}', /line 2, column 2: the key "a" appears twice/],
    ['{"a": [1, 2,]}', /line 1, column 13: expected a value/],
    ['// note\n{}', /line 1, column 1: expected a value/],
    ['{"a": 1} x', /unexpected text after the end/],
    ['{"a": 01}', /expected ',' or '}'/],
    ['"tab\there"', /expected a string|expected a value/],
  ];
  for (const [text, message] of cases) {
    assert.throws(() => formatText(text), e => e instanceof JsonSyntaxError && message.test(e.message), text);
  }
});

test('--check names the files out of form and changes nothing; without it they are rewritten', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'format-json-'));
  const good = path.join(dir, 'good.json'), bad = path.join(dir, 'sub', 'bad.json');
  const broken = path.join(dir, 'broken.json'), other = path.join(dir, 'notes.txt');
  fs.mkdirSync(path.dirname(bad));
  fs.writeFileSync(good, formatText('{"a": [1, 2]}'));
  fs.writeFileSync(bad, '{"a":[1,2]}');
  fs.writeFileSync(other, '{');
  try {
    let run = spawnSync(process.execPath, [tool, '--check', dir], { encoding: 'utf8' });
    assert.strictEqual(run.status, 1);
    assert.match(run.stderr, /sub\/bad\.json: not in the formatter's form/);
    assert.doesNotMatch(run.stderr, /good\.json|notes\.txt/);
    assert.strictEqual(fs.readFileSync(bad, 'utf8'), '{"a":[1,2]}');

    execFileSync(process.execPath, [tool, dir]);
    assert.strictEqual(fs.readFileSync(bad, 'utf8'), '{\n  "a": [1, 2]\n}\n');
    assert.strictEqual(spawnSync(process.execPath, [tool, '--check', dir]).status, 0);

    fs.writeFileSync(broken, '{"a": 1,}');
    run = spawnSync(process.execPath, [tool, dir], { encoding: 'utf8' });
    assert.strictEqual(run.status, 1);
    assert.match(run.stderr, /broken\.json: not strict JSON: line 1, column 9/);
    assert.strictEqual(fs.readFileSync(broken, 'utf8'), '{"a": 1,}', 'a broken file is left as it is');
  } finally {
    fs.rmSync(dir, { recursive: true });
  }
});
