'use strict';
// The one layout of our authored JSON (scenes, templates, generated content): two-space
// indents, one member or element per line, but short arrays of numbers kept on one line
// (and lists of points eight to a line) so that point lists stay readable and diffs small.
//
// `format` lays out plain JavaScript values (what the generators build). `formatText`
// re-lays out a file: it parses with `parse` below rather than JSON.parse, so that
// reformatting changes whitespace only. JSON.parse would move keys that look like numbers
// to the front of their object, keep only the last of two equal keys, and rewrite number
// text ("1.0" becomes "1", which our loader then reads as an integer).

// A number as it was written in the source.
class JsonNumber {
  constructor(text) { this.text = text; }
}

const isNumber = v => typeof v === 'number' || v instanceof JsonNumber;
const isNumberList = v => Array.isArray(v) && v.every(isNumber);

// Objects parsed from text are Maps (their key order is the file's); generated ones are
// plain objects.
function entriesOf(value) {
  return value instanceof Map ? [...value.entries()] : Object.entries(value);
}

function format(value, indent = '') {
  const inner = indent + '  ';
  if (value instanceof JsonNumber) return value.text;
  if (Array.isArray(value)) {
    if (value.length === 0) return '[]';
    if (isNumberList(value)) return '[' + value.map(v => format(v)).join(', ') + ']';
    if (value.every(isNumberList)) {
      const rows = [];
      for (let i = 0; i < value.length; i += 8) rows.push(value.slice(i, i + 8).map(v => format(v)).join(', '));
      return '[\n' + rows.map(r => inner + r).join(',\n') + '\n' + indent + ']';
    }
    return '[\n' + value.map(v => inner + format(v, inner)).join(',\n') + '\n' + indent + ']';
  }
  if (value && typeof value === 'object') {
    const entries = entriesOf(value);
    if (entries.length === 0) return '{}';
    return '{\n' + entries.map(([k, v]) => inner + JSON.stringify(k) + ': ' + format(v, inner)).join(',\n') +
      '\n' + indent + '}';
  }
  return JSON.stringify(value);
}

class JsonSyntaxError extends Error {}

// Sticky, so that they match at the parser's position without copying the rest of the text.
const STRING = /"(?:[^"\\\u0000-\u001f]|\\["\\/bfnrt]|\\u[0-9a-fA-F]{4})*"/y;
const SCALAR = /-?(?:0|[1-9]\d*)(?:\.\d+)?(?:[eE][+-]?\d+)?|true|false|null/y;

// Strict JSON (no comments, no trailing commas), with objects as Maps and numbers as
// JsonNumber. Errors give the line and column.
function parse(text) {
  let i = 0;
  const fail = what => {
    const before = text.slice(0, i).split('\n');
    throw new JsonSyntaxError(`line ${before.length}, column ${before[before.length - 1].length + 1}: ${what}`);
  };
  const space = () => { while (i < text.length && ' \t\r\n'.includes(text[i])) i++; };
  const expect = ch => {
    space();
    if (text[i] !== ch) fail(`expected '${ch}'`);
    i++;
  };
  const string = () => {
    STRING.lastIndex = i;
    const m = STRING.exec(text);
    if (!m) fail('expected a string');
    i += m[0].length;
    return JSON.parse(m[0]);
  };
  const value = () => {
    space();
    const ch = text[i];
    if (ch === '{') {
      i++;
      const map = new Map();
      space();
      if (text[i] === '}') { i++; return map; }
      for (;;) {
        space();
        const at = i;
        const key = string();
        if (map.has(key)) { i = at; fail(`the key "${key}" appears twice in one object`); }
        expect(':');
        map.set(key, value());
        space();
        if (text[i] === ',') { i++; continue; }
        if (text[i] === '}') { i++; return map; }
        fail("expected ',' or '}'");
      }
    }
    if (ch === '[') {
      i++;
      const list = [];
      space();
      if (text[i] === ']') { i++; return list; }
      for (;;) {
        list.push(value());
        space();
        if (text[i] === ',') { i++; continue; }
        if (text[i] === ']') { i++; return list; }
        fail("expected ',' or ']'");
      }
    }
    if (ch === '"') return string();
    SCALAR.lastIndex = i;
    const m = SCALAR.exec(text);
    if (!m) fail('expected a value');
    i += m[0].length;
    if (m[0] === 'true') return true;
    if (m[0] === 'false') return false;
    if (m[0] === 'null') return null;
    return new JsonNumber(m[0]);
  };
  const result = value();
  space();
  if (i < text.length) fail('unexpected text after the end');
  return result;
}

// The text a file must have: its value laid out as above, ending in one newline.
function formatText(text) {
  return format(parse(text)) + '\n';
}

module.exports = { format, formatText, parse, JsonSyntaxError };
