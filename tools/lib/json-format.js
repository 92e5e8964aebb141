'use strict';
// JSON with two-space indents, but short arrays of numbers kept on one line so that
// point lists stay readable and diffs stay small.
function format(value, indent = '') {
  const inner = indent + '  ';
  if (Array.isArray(value)) {
    if (value.length === 0) return '[]';
    if (value.every(v => typeof v === 'number')) return '[' + value.join(', ') + ']';
    if (value.every(v => Array.isArray(v) && v.every(n => typeof n === 'number'))) {
      const rows = [];
      for (let i = 0; i < value.length; i += 8) rows.push(value.slice(i, i + 8).map(v => format(v)).join(', '));
      return '[\n' + rows.map(r => inner + r).join(',\n') + '\n' + indent + ']';
    }
    return '[\n' + value.map(v => inner + format(v, inner)).join(',\n') + '\n' + indent + ']';
  }
  if (value && typeof value === 'object') {
    const keys = Object.keys(value);
    if (keys.length === 0) return '{}';
    return '{\n' + keys.map(k => inner + JSON.stringify(k) + ': ' + format(value[k], inner)).join(',\n') + '\n' + indent + '}';
  }
  return JSON.stringify(value);
}
module.exports = { format };
