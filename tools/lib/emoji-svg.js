#!/usr/bin/env node
// Writes one icon of the Fluent Emoji Flat set (Iconify JSON form) as a standalone SVG.
// usage: emoji-svg.js ICON-NAME OUT.svg
'use strict';
const fs = require('fs');
const set = require('@iconify-json/fluent-emoji-flat/icons.json');

function resolve(name, depth = 0) {
  if (set.icons[name]) return set.icons[name];
  const alias = set.aliases && set.aliases[name];
  if (alias && depth < 8) return { ...resolve(alias.parent, depth + 1), ...alias, parent: undefined };
  return null;
}

function iconSvg(name) {
  const icon = resolve(name);
  if (!icon) throw new Error(`no icon named "${name}" in fluent-emoji-flat`);
  const w = icon.width || set.width || 16;
  const h = icon.height || set.height || 16;
  const left = icon.left || 0;
  const top = icon.top || 0;
  return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" ` +
    `width="${w}" height="${h}" viewBox="${left} ${top} ${w} ${h}">${icon.body}</svg>\n`;
}

module.exports = { iconSvg, resolve };

if (require.main === module) {
  const [name, out] = process.argv.slice(2);
  if (!name || !out) { console.error('usage: emoji-svg.js ICON-NAME OUT.svg'); process.exit(2); }
  fs.writeFileSync(out, iconSvg(name));
}
