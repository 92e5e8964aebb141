#!/usr/bin/env node
// Follow-the-line geometry. Each line is authored as a few control points in canvas
// units (1920 x 1080, origin at the canvas centre, x right, y up). From them this tool
// derives, by one smooth curve (Catmull-Rom through the points), everything the game
// needs so that picture and collider always agree:
//   - the line picture: a full-canvas PNG of a friendly dotted road (via SVG),
//   - the collider: the centre line sampled every STEP units, with a radius,
//   - the start and end positions (where the two pictures sit),
// and writes them back into each line's "template" in assets/content/follow_the_line.json.
// usage: lines.js SVG-DIR     (the caller rasterises SVG-DIR/*.svg into assets/images/lines)
'use strict';
const fs = require('fs');
const path = require('path');
const { format } = require('./json-format');

const root = path.join(__dirname, '..', '..');
const file = path.join(root, 'assets/content/follow_the_line.json');
const svgDir = process.argv[2];
const CW = 1920, CH = 1080, STEP = 24, ROAD = 100, MARGIN = 110;

const add = (a, b) => [a[0] + b[0], a[1] + b[1]];
const sub = (a, b) => [a[0] - b[0], a[1] - b[1]];
const mul = (a, s) => [a[0] * s, a[1] * s];
const dist = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);

// Catmull-Rom through the points as cubic Bezier segments [p0, c1, c2, p1].
function beziers(pts) {
  const segs = [];
  for (let i = 0; i + 1 < pts.length; i++) {
    const p0 = pts[Math.max(0, i - 1)], p1 = pts[i], p2 = pts[i + 1], p3 = pts[Math.min(pts.length - 1, i + 2)];
    segs.push([p1, add(p1, mul(sub(p2, p0), 1 / 6)), sub(p2, mul(sub(p3, p1), 1 / 6)), p2]);
  }
  return segs;
}
function bez([a, b, c, d], t) {
  const u = 1 - t;
  return [0, 1].map(k => u * u * u * a[k] + 3 * u * u * t * b[k] + 3 * u * t * t * c[k] + t * t * t * d[k]);
}
// Points along the curve, evenly spaced by arc length (the last one is the end point).
function sample(segs) {
  const fine = [segs[0][0]];
  for (const s of segs) for (let k = 1; k <= 64; k++) fine.push(bez(s, k / 64));
  const out = [fine[0]];
  let carry = 0;
  for (let i = 1; i < fine.length; i++) {
    let a = fine[i - 1];
    const b = fine[i];
    let seg = dist(a, b);
    while (carry + seg >= STEP) {
      const t = (STEP - carry) / seg;
      a = add(a, mul(sub(b, a), t));
      out.push(a);
      seg = dist(a, b);
      carry = 0;
    }
    carry += seg;
  }
  const end = fine[fine.length - 1];
  if (dist(out[out.length - 1], end) > 1e-6) out.push(end);
  return out;
}
const toPx = ([x, y]) => [x + CW / 2, CH / 2 - y];
const round1 = v => Math.round(v * 10) / 10;

function pathData(segs) {
  const f = p => toPx(p).map(v => v.toFixed(1)).join(' ');
  return `M${f(segs[0][0])} ` + segs.map(s => `C${f(s[1])} ${f(s[2])} ${f(s[3])}`).join(' ');
}
function picture(segs, start, end) {
  const d = pathData(segs);
  const [sx, sy] = toPx(start), [ex, ey] = toPx(end);
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${CW}" height="${CH}" viewBox="0 0 ${CW} ${CH}">` +
    `<path d="${d}" fill="none" stroke="#000" stroke-opacity=".10" stroke-width="${ROAD + 16}" stroke-linecap="round" stroke-linejoin="round" transform="translate(0 8)"/>` +
    `<path d="${d}" fill="none" stroke="#E39B2D" stroke-width="${ROAD + 16}" stroke-linecap="round" stroke-linejoin="round"/>` +
    `<path d="${d}" fill="none" stroke="#FFD98A" stroke-width="${ROAD}" stroke-linecap="round" stroke-linejoin="round"/>` +
    `<path d="${d}" fill="none" stroke="#fff" stroke-width="12" stroke-dasharray="26 30" stroke-linecap="round"/>` +
    `<circle cx="${sx}" cy="${sy}" r="92" fill="#8FDB7C" stroke="#fff" stroke-width="10"/>` +
    `<circle cx="${ex}" cy="${ey}" r="92" fill="#FFB3CF" stroke="#fff" stroke-width="10"/></svg>\n`;
}
// Total turning of the path in radians: how curly it is.
function turning(pts) {
  let sum = 0;
  for (let i = 2; i < pts.length; i++) {
    const a = sub(pts[i - 1], pts[i - 2]), b = sub(pts[i], pts[i - 1]);
    sum += Math.abs(Math.atan2(a[0] * b[1] - a[1] * b[0], a[0] * b[0] + a[1] * b[1]));
  }
  return sum;
}

const data = JSON.parse(fs.readFileSync(file, 'utf8'));
if (svgDir) fs.mkdirSync(svgDir, { recursive: true });
let problems = 0;
for (const cat of data.followTheLineObjectsCategories) {
  const slug = cat.name.toLowerCase().replace(/[^a-z0-9]+/g, '-');
  let prev = null;
  cat.followTheLineObjects.forEach((line, i) => {
    const cp = line.controlPoints;
    if (!Array.isArray(cp) || cp.length < 2) throw new Error(`${cat.name} ${i}: needs at least two control points`);
    const segs = beziers(cp);
    const pts = sample(segs);
    const length = pts.slice(1).reduce((s, p, k) => s + dist(pts[k], p), 0);
    const curl = turning(pts);
    for (const [x, y] of pts) {
      if (Math.abs(x) > CW / 2 - MARGIN || Math.abs(y) > CH / 2 - MARGIN) {
        console.error(`lines: ${cat.name} ${i} leaves the play area at (${x.toFixed(0)}, ${y.toFixed(0)})`); problems++; break;
      }
    }
    if (prev && (length <= prev.length || curl <= prev.curl)) {
      console.error(`lines: ${cat.name} ${i} is not longer and curlier than the line before it`); problems++;
    }
    prev = { length, curl };
    const name = `${slug}-${i}`;
    const sprite = `images/lines/${name}.png`;
    line.templateImage = sprite;
    line.template = {
      name,
      sprite,
      spriteSize: [CW, CH],
      lineWidth: ROAD,
      collider: pts.map(p => p.map(round1)),
      colliderRadius: ROAD / 2,
      startPosition: cp[0],
      endPosition: cp[cp.length - 1],
      length: Math.round(length),
    };
    if (svgDir) fs.writeFileSync(path.join(svgDir, name + '.svg'), picture(segs, cp[0], cp[cp.length - 1]));
    console.log(`${name}\tlength ${Math.round(length)}\tturning ${(curl * 180 / Math.PI).toFixed(0)} deg\t${pts.length} collider points`);
  });
}
if (problems) process.exit(1);
fs.writeFileSync(file, format(data) + '\n');
