#!/usr/bin/env node
// Scrivlet's own UI art, drawn as SVG: round candy-coloured buttons with white symbols,
// stars, locks, page dots, the guiding hand, panels, backgrounds, clouds, the mascot
// Pobble and the five trophies. No words anywhere: the players cannot read yet.
// Buttons are 192 px on the 1920 x 1080 canvas, about 2 cm on a 10-inch tablet, so a
// small finger hits them easily.
// usage: ui-art.js OUTDIR   (writes NAME.svg files; tools/make-ui rasterises them)
'use strict';
const fs = require('fs');
const path = require('path');
const out = process.argv[2];
if (!out) { console.error('usage: ui-art.js OUTDIR'); process.exit(2); }
fs.mkdirSync(out, { recursive: true });

const svg = (w, h, body, defs = '') =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">` +
  (defs ? `<defs>${defs}</defs>` : '') + body + '</svg>\n';
const files = {};
const put = (name, text) => { files[name] = text; };

// Colours: a face colour and a darker rim for each.
const C = {
  orange: ['#FF9F1C', '#D97706'], blue: ['#38A3FF', '#1D6FD6'], green: ['#4CC76A', '#2A9446'],
  pink: ['#FF6FA8', '#D9407D'], purple: ['#9D6BFF', '#6C3FD6'], yellow: ['#FFD23F', '#DDA300'],
  red: ['#FF5C5C', '#CC3333'], teal: ['#2EC4B6', '#1A8E84'], grey: ['#B8C0CC', '#8792A2'],
};
const INK = '#3B2F5C'; // outline colour of drawn things

// ---- symbols, drawn in a 100 x 100 box, white -------------------------------------
const W = 'fill="#fff"';
const WS = (w = 10) => `fill="none" stroke="#fff" stroke-width="${w}" stroke-linecap="round" stroke-linejoin="round"`;
const symbols = {
  home: `<path ${W} d="M50 14 L88 48 Q91 52 86 53 L80 53 L80 84 Q80 88 76 88 L60 88 L60 66 Q60 62 56 62 L44 62 Q40 62 40 66 L40 88 L24 88 Q20 88 20 84 L20 53 L14 53 Q9 52 12 48 Z"/>`,
  next: `<path ${W} d="M34 18 Q30 16 30 22 L30 78 Q30 84 34 82 L82 54 Q86 50 82 46 Z"/>`,
  previous: `<path ${W} d="M66 18 Q70 16 70 22 L70 78 Q70 84 66 82 L18 54 Q14 50 18 46 Z"/>`,
  play: `<path ${W} d="M36 16 Q31 13 31 20 L31 80 Q31 87 36 84 L84 55 Q89 50 84 45 Z"/>`,
  back: `<path ${WS(12)} d="M78 50 L26 50 M46 28 L24 50 L46 72"/>`,
  reset: `<path ${WS(11)} d="M76 50 A26 26 0 1 1 64 28"/><path ${W} d="M56 14 L80 22 L62 40 Z"/>`,
  speaker: `<path ${W} d="M16 38 L32 38 L52 20 Q56 18 56 23 L56 77 Q56 82 52 80 L32 62 L16 62 Q12 62 12 58 L12 42 Q12 38 16 38 Z"/>` +
    `<path ${WS(8)} d="M66 38 Q72 50 66 62 M76 28 Q88 50 76 72"/>`,
  'speaker-off': `<path ${W} d="M16 38 L32 38 L52 20 Q56 18 56 23 L56 77 Q56 82 52 80 L32 62 L16 62 Q12 62 12 58 L12 42 Q12 38 16 38 Z"/>` +
    `<path ${WS(8)} d="M66 38 L86 62 M86 38 L66 62"/>`,
  music: `<path ${W} d="M38 24 L80 14 L80 66 A12 10 0 1 1 72 57 L72 32 L46 38 L46 74 A12 10 0 1 1 38 65 Z"/>`,
  'music-off': `<path ${W} d="M38 24 L80 14 L80 66 A12 10 0 1 1 72 57 L72 32 L46 38 L46 74 A12 10 0 1 1 38 65 Z" opacity=".55"/>` +
    `<path stroke="#fff" stroke-width="9" stroke-linecap="round" d="M18 18 L84 86"/>`,
  help: `<path ${W} d="M50 12 A26 26 0 0 1 66 58 Q62 62 62 68 L38 68 Q38 62 34 58 A26 26 0 0 1 50 12 Z"/>` +
    `<rect ${W} x="38" y="72" width="24" height="7" rx="3.5"/><rect ${W} x="41" y="82" width="18" height="7" rx="3.5"/>` +
    `<path fill="none" stroke="#FFE680" stroke-width="5" stroke-linecap="round" d="M42 30 Q50 24 58 30"/>`,
  settings: (() => {
    let teeth = '';
    for (let i = 0; i < 8; i++) teeth += `<rect ${W} x="43" y="8" width="14" height="20" rx="4" transform="rotate(${i * 45} 50 50)"/>`;
    return teeth + `<circle ${W} cx="50" cy="50" r="29"/><circle fill="currentColor" cx="50" cy="50" r="12"/>`;
  })(),
  timed: `<circle ${W} cx="50" cy="56" r="32"/><rect ${W} x="42" y="10" width="16" height="10" rx="3"/><rect ${W} x="47" y="16" width="6" height="10"/>` +
    `<rect ${W} x="74" y="22" width="10" height="8" rx="2" transform="rotate(45 79 26)"/>` +
    `<path fill="none" stroke="currentColor" stroke-width="7" stroke-linecap="round" d="M50 56 L50 36 M50 56 L64 64"/>`,
  // The stopwatch switched off: faded, struck through (the clock bar is hidden with it).
  'timed-off': `<g opacity=".55"><circle ${W} cx="50" cy="56" r="32"/><rect ${W} x="42" y="10" width="16" height="10" rx="3"/><rect ${W} x="47" y="16" width="6" height="10"/>` +
    `<path fill="none" stroke="currentColor" stroke-width="7" stroke-linecap="round" d="M50 56 L50 36 M50 56 L64 64"/></g>` +
    `<path stroke="#fff" stroke-width="17" stroke-linecap="round" d="M16 16 L86 90"/><path stroke="#E5484D" stroke-width="9" stroke-linecap="round" d="M16 16 L86 90"/>`,
  untimed: `<path ${WS(11)} d="M50 50 C38 32 14 32 14 50 C14 68 38 68 50 50 C62 32 86 32 86 50 C86 68 62 68 50 50 Z"/>`,
  pencil: `<g transform="rotate(45 50 50)"><rect ${W} x="38" y="6" width="24" height="14" rx="5"/><rect ${W} x="38" y="23" width="24" height="46"/>` +
    `<path ${W} d="M38 72 L62 72 L50 94 Z"/></g>`,
  close: `<path ${WS(13)} d="M26 26 L74 74 M74 26 L26 74"/>`,
  ok: `<path ${WS(13)} d="M20 52 L42 72 L80 28"/>`,
  keyboard: `<rect ${W} x="8" y="26" width="84" height="50" rx="9"/>` +
    [0, 1, 2, 3, 4].map(i => `<rect fill="currentColor" x="${17 + i * 14}" y="35" width="9" height="9" rx="2"/>`).join('') +
    [0, 1, 2, 3, 4].map(i => `<rect fill="currentColor" x="${17 + i * 14}" y="48" width="9" height="9" rx="2"/>`).join('') +
    `<rect fill="currentColor" x="30" y="61" width="40" height="8" rx="2"/>`,
  fullscreen: `<path ${WS(10)} d="M16 38 L16 16 L38 16 M62 16 L84 16 L84 38 M84 62 L84 84 L62 84 M38 84 L16 84 L16 62"/>`,
  windowed: `<path ${WS(10)} d="M38 16 L38 38 L16 38 M62 16 L62 38 L84 38 M84 62 L62 62 L62 84 M16 62 L38 62 L38 84"/>`,
  lock: `<path ${WS(10)} d="M32 46 L32 34 A18 18 0 0 1 68 34 L68 46"/><rect ${W} x="20" y="44" width="60" height="44" rx="10"/>` +
    `<circle fill="currentColor" cx="50" cy="63" r="7"/><rect fill="currentColor" x="47" y="64" width="6" height="13" rx="3"/>`,
  grownup: `<circle ${W} cx="36" cy="26" r="13"/><path ${W} d="M16 90 L16 58 Q16 44 36 44 Q56 44 56 58 L56 90 Z"/>` +
    `<circle ${W} cx="72" cy="48" r="9"/><path ${W} d="M58 90 L58 72 Q58 62 72 62 Q86 62 86 72 L86 90 Z"/>`,
};

function button(face, rim, symbolName, size = 192) {
  const r = size / 2 - 10;
  const cx = size / 2, cy = size / 2 - 4;
  const s = r * 1.12 / 100;
  return svg(size, size,
    `<ellipse cx="${cx}" cy="${size - 10}" rx="${r * 0.8}" ry="7" fill="#000" opacity=".15"/>` +
    `<circle cx="${cx}" cy="${cy + 7}" r="${r}" fill="${rim}"/>` +
    `<circle cx="${cx}" cy="${cy}" r="${r}" fill="${face}"/>` +
    `<circle cx="${cx}" cy="${cy}" r="${r - 6}" fill="none" stroke="#fff" stroke-opacity=".35" stroke-width="4"/>` +
    `<path d="M${cx - r * 0.62} ${cy - r * 0.45} A${r * 0.78} ${r * 0.78} 0 0 1 ${cx + r * 0.2} ${cy - r * 0.76}" fill="none" stroke="#fff" stroke-opacity=".55" stroke-width="9" stroke-linecap="round"/>` +
    `<g transform="translate(${cx - 50 * s} ${cy - 50 * s + 3}) scale(${s})" color="${rim}">` +
    `<g transform="translate(0 3)" opacity=".25" style="filter:none">${symbols[symbolName].replace(/#fff/g, '#000')}</g>` +
    `${symbols[symbolName]}</g>`);
}

const buttons = {
  home: 'orange', next: 'green', previous: 'green', play: 'green', back: 'orange', reset: 'blue', speaker: 'purple',
  'speaker-off': 'grey', music: 'pink', 'music-off': 'grey', help: 'yellow', settings: 'teal', timed: 'blue',
  'timed-off': 'grey', untimed: 'purple', pencil: 'orange', close: 'red', ok: 'green', keyboard: 'teal', fullscreen: 'blue', windowed: 'blue',
  lock: 'grey', grownup: 'teal',
};
for (const [name, colour] of Object.entries(buttons)) put(`button-${name}`, button(...C[colour], name));

// ---- stars, locks, marks, page dots ------------------------------------------------
const starPath = (cx, cy, R, r) => {
  let d = '';
  for (let i = 0; i < 10; i++) {
    const a = -Math.PI / 2 + i * Math.PI / 5, rr = i % 2 ? r : R;
    d += (i ? 'L' : 'M') + (cx + rr * Math.cos(a)).toFixed(2) + ' ' + (cy + rr * Math.sin(a)).toFixed(2) + ' ';
  }
  return d + 'Z';
};
put('star-on', svg(128, 128,
  `<path d="${starPath(64, 70, 58, 28)}" fill="#E09A00" stroke="#E09A00" stroke-width="10" stroke-linejoin="round"/>` +
  `<path d="${starPath(64, 66, 58, 28)}" fill="#FFD23F" stroke="#FFD23F" stroke-width="10" stroke-linejoin="round"/>` +
  `<path d="${starPath(64, 66, 40, 19)}" fill="#FFE680" stroke="#FFE680" stroke-width="6" stroke-linejoin="round"/>` +
  `<circle cx="46" cy="46" r="7" fill="#fff" opacity=".9"/>`));
put('star-off', svg(128, 128,
  `<path d="${starPath(64, 70, 58, 28)}" fill="#A7AFBD" stroke="#A7AFBD" stroke-width="10" stroke-linejoin="round"/>` +
  `<path d="${starPath(64, 66, 58, 28)}" fill="#D5DAE2" stroke="#D5DAE2" stroke-width="10" stroke-linejoin="round"/>` +
  `<path d="${starPath(64, 66, 40, 19)}" fill="#E6E9EE" stroke="#E6E9EE" stroke-width="6" stroke-linejoin="round"/>`));
put('lock', svg(128, 128,
  `<path d="M38 58 L38 42 A26 26 0 0 1 90 42 L90 58" fill="none" stroke="#8792A2" stroke-width="13" stroke-linecap="round"/>` +
  `<rect x="22" y="54" width="84" height="64" rx="16" fill="#CC8A00"/><rect x="22" y="50" width="84" height="62" rx="16" fill="#FFC83D"/>` +
  `<circle cx="64" cy="76" r="10" fill="${INK}"/><rect x="59" y="78" width="10" height="20" rx="5" fill="${INK}"/>`));
put('unlock', svg(128, 128,
  `<path d="M38 58 L38 42 A26 26 0 0 1 90 42 L90 28" fill="none" stroke="#8792A2" stroke-width="13" stroke-linecap="round" transform="translate(26 -8)"/>` +
  `<rect x="22" y="54" width="84" height="64" rx="16" fill="#2A9446"/><rect x="22" y="50" width="84" height="62" rx="16" fill="#4CC76A"/>` +
  `<circle cx="64" cy="76" r="10" fill="${INK}"/><rect x="59" y="78" width="10" height="20" rx="5" fill="${INK}"/>`));
put('mark-right', svg(128, 128,
  `<circle cx="64" cy="68" r="56" fill="#2A9446"/><circle cx="64" cy="62" r="56" fill="#4CC76A"/>` +
  `<path d="M36 64 L56 84 L94 42" fill="none" stroke="#fff" stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>`));
put('mark-wrong', svg(128, 128,
  `<circle cx="64" cy="68" r="56" fill="#CC3333"/><circle cx="64" cy="62" r="56" fill="#FF5C5C"/>` +
  `<path d="M42 40 L86 84 M86 40 L42 84" fill="none" stroke="#fff" stroke-width="16" stroke-linecap="round"/>`));
// Praise for a level won without the clock: a beaming star among sparkles (no count of
// stars, since none were at stake).
put('praise', svg(256, 256,
  [[34, 60, 14], [222, 48, 12], [214, 200, 16], [40, 206, 10], [128, 18, 9]]
    .map(([x, y, r]) => `<path d="${starPath(x, y, r, r * 0.42)}" fill="#FFE680" stroke="#FFD23F" stroke-width="3" stroke-linejoin="round"/>`).join('') +
  `<path d="${starPath(128, 142, 100, 50)}" fill="#E09A00" stroke="#E09A00" stroke-width="14" stroke-linejoin="round"/>` +
  `<path d="${starPath(128, 136, 100, 50)}" fill="#FFD23F" stroke="#FFD23F" stroke-width="14" stroke-linejoin="round"/>` +
  `<ellipse cx="108" cy="128" rx="8" ry="11" fill="${INK}"/><ellipse cx="148" cy="128" rx="8" ry="11" fill="${INK}"/>` +
  `<path d="M100 152 Q128 180 156 152" fill="none" stroke="${INK}" stroke-width="8" stroke-linecap="round"/>` +
  `<circle cx="94" cy="150" r="8" fill="#FF8FB8" opacity=".7"/><circle cx="162" cy="150" r="8" fill="#FF8FB8" opacity=".7"/>`));
put('page-dot-on', svg(48, 48, `<circle cx="24" cy="24" r="18" fill="#FF9F1C" stroke="#fff" stroke-width="5"/>`));
put('page-dot-off', svg(48, 48, `<circle cx="24" cy="24" r="13" fill="#fff" stroke="#D5DAE2" stroke-width="4"/>`));
put('arrow-left', svg(128, 128,
  `<path d="M84 18 L36 64 L84 110" fill="none" stroke="#D97706" stroke-width="26" stroke-linecap="round" stroke-linejoin="round" transform="translate(0 5)"/>` +
  `<path d="M84 18 L36 64 L84 110" fill="none" stroke="#FF9F1C" stroke-width="26" stroke-linecap="round" stroke-linejoin="round"/>`));
put('arrow-right', svg(128, 128,
  `<path d="M44 18 L92 64 L44 110" fill="none" stroke="#D97706" stroke-width="26" stroke-linecap="round" stroke-linejoin="round" transform="translate(0 5)"/>` +
  `<path d="M44 18 L92 64 L44 110" fill="none" stroke="#FF9F1C" stroke-width="26" stroke-linecap="round" stroke-linejoin="round"/>`));

// ---- the guiding hand: a friendly glove pointing up-left with its index finger tip
// at the top-left corner region (the tip is at 34, 14 of the 160 x 160 image). -------
put('hand', svg(160, 160,
  `<g stroke="${INK}" stroke-width="6" stroke-linejoin="round" stroke-linecap="round">` +
  `<path fill="#FFFFFF" d="M34 16 Q44 8 52 16 L70 62 Q76 54 86 58 Q94 50 104 56 Q114 50 122 60 L136 96 Q146 128 118 146 Q92 160 68 142 L44 110 Q36 98 46 92 Q56 88 64 98 L66 100 L30 30 Q28 22 34 16 Z"/>` +
  `<path fill="none" d="M86 58 L96 84 M104 56 L114 82"/>` +
  `</g><path d="M40 20 Q44 16 48 20" fill="none" stroke="#fff" stroke-width="4"/>` +
  `<path d="M72 128 Q92 140 114 128" fill="none" stroke="#D5DAE2" stroke-width="6" stroke-linecap="round"/>`));

// ---- panels and dialogs: cards with a thick soft border (9-slice: 64 px corners) ---
const panel = (w, h, face, border, band) => svg(w, h,
  `<rect x="6" y="14" width="${w - 12}" height="${h - 20}" rx="48" fill="#000" opacity=".12"/>` +
  `<rect x="6" y="6" width="${w - 12}" height="${h - 20}" rx="48" fill="${border}"/>` +
  `<rect x="20" y="20" width="${w - 40}" height="${h - 48}" rx="36" fill="${face}"/>` +
  (band ? `<path d="M20 56 Q20 20 56 20 L${w - 56} 20 Q${w - 20} 20 ${w - 20} 56 L${w - 20} 110 L20 110 Z" fill="${band}"/>` : ''));
put('panel', panel(512, 512, '#FFFDF5', '#FFB84D'));
put('panel-blue', panel(512, 512, '#F3F9FF', '#5DB2FF'));
// No title band: a dialog's top holds its picture, not an empty strip.
put('dialog', panel(1000, 700, '#FFFDF5', '#9D6BFF'));
put('card', panel(300, 300, '#FFFFFF', '#FFD23F'));
put('card-locked', panel(300, 300, '#EEF0F4', '#B8C0CC'));
put('button-wide', (() => {
  const w = 520, h = 192;
  return svg(w, h, `<rect x="10" y="24" width="${w - 20}" height="${h - 36}" rx="70" fill="#D97706"/>` +
    `<rect x="10" y="10" width="${w - 20}" height="${h - 36}" rx="70" fill="#FF9F1C"/>` +
    `<path d="M70 36 L${w - 140} 36" stroke="#fff" stroke-opacity=".5" stroke-width="10" stroke-linecap="round"/>`);
})());
put('overlay', svg(16, 16, `<rect width="16" height="16" fill="#1A1033" opacity=".6"/>`));

// ---- timer bar: frame and fill (the fill is cut horizontally by the game) ------------
put('bar-frame', svg(800, 96, `<rect x="6" y="10" width="788" height="80" rx="40" fill="#6C3FD6"/>` +
  `<rect x="6" y="4" width="788" height="80" rx="40" fill="#9D6BFF"/><rect x="20" y="16" width="760" height="56" rx="28" fill="#E9E1FF"/>`));
put('bar-fill', svg(760, 56, `<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFE680"/>` +
  `<stop offset="1" stop-color="#FFB000"/></linearGradient></defs><rect width="760" height="56" rx="28" fill="url(#g)"/>` +
  `<path d="M30 16 L730 16" stroke="#fff" stroke-opacity=".6" stroke-width="8" stroke-linecap="round"/>`));

// ---- clouds and backgrounds ------------------------------------------------------------
const cloud = (x, y, s, o = 1) => `<g transform="translate(${x} ${y}) scale(${s})" opacity="${o}">` +
  `<path fill="#fff" d="M40 150 Q0 150 4 118 Q8 88 44 90 Q48 44 100 42 Q138 10 180 40 Q230 26 248 74 Q296 76 296 114 Q294 150 256 150 Z"/>` +
  `<path fill="#DDEBFA" d="M40 150 Q14 150 8 132 Q60 144 120 138 Q210 146 290 128 Q282 150 256 150 Z"/></g>`;
put('cloud-1', svg(300, 160, cloud(0, 0, 1)));
put('cloud-2', svg(300, 160, `<g transform="translate(300 0) scale(-1 1)">${cloud(0, 0, 1)}</g>`));
const sky = `<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7CC8FF"/><stop offset="1" stop-color="#D8F0FF"/></linearGradient>`;
put('background-meadow', svg(1920, 1080,
  `<rect width="1920" height="1080" fill="url(#sky)"/>` +
  `<circle cx="1700" cy="170" r="110" fill="#FFE680"/><circle cx="1700" cy="170" r="84" fill="#FFD23F"/>` +
  cloud(180, 110, 0.9) + cloud(760, 60, 0.7) + cloud(1260, 190, 0.6) +
  `<path fill="#8FDB7C" d="M0 800 Q300 660 640 760 Q980 860 1300 740 Q1620 630 1920 720 L1920 1080 L0 1080 Z"/>` +
  `<path fill="#62C35A" d="M0 900 Q380 800 760 890 Q1160 980 1500 870 Q1740 800 1920 860 L1920 1080 L0 1080 Z"/>`, sky));
put('background-sky', svg(1920, 1080,
  `<rect width="1920" height="1080" fill="url(#sky)"/>` + cloud(120, 140, 0.8, 0.9) + cloud(1500, 90, 0.7, 0.9) +
  cloud(900, 820, 0.9, 0.8) + cloud(-60, 860, 0.8, 0.8) + cloud(1600, 800, 0.8, 0.8), sky));
put('background-paper', svg(1920, 1080,
  `<rect width="1920" height="1080" fill="#FFFBEF"/>` +
  [...Array(12).keys()].map(i => `<rect x="0" y="${60 + i * 90}" width="1920" height="3" fill="#E3EEFA"/>`).join('') +
  `<rect x="150" y="0" width="4" height="1080" fill="#FFC7D6"/>`));
put('background-night', svg(1920, 1080,
  `<defs><linearGradient id="n" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2B2467"/><stop offset="1" stop-color="#5B4BB0"/></linearGradient></defs>` +
  `<rect width="1920" height="1080" fill="url(#n)"/>` +
  [[200, 150], [520, 300], [880, 120], [1240, 260], [1560, 140], [1760, 420], [340, 520], [1080, 480], [640, 700], [1480, 660]]
    .map(([x, y], i) => `<path d="${starPath(x, y, 14 + (i % 3) * 5, 6 + (i % 3) * 2)}" fill="#FFE680" opacity="${0.6 + (i % 4) * 0.1}"/>`).join('') +
  `<circle cx="1600" cy="860" r="120" fill="#FFF6CC"/><circle cx="1650" cy="820" r="110" fill="#5B4BB0"/>`));

// ---- activity pictures for the menus (no words) ----------------------------------------
put('mode-tracing', svg(256, 256,
  `<rect x="16" y="16" width="224" height="224" rx="40" fill="#fff" stroke="#38A3FF" stroke-width="10"/>` +
  `<path d="M70 190 L128 56 L186 190" fill="none" stroke="#D5DAE2" stroke-width="26" stroke-linecap="round" stroke-linejoin="round"/>` +
  `<path d="M70 190 L128 56 L150 108" fill="none" stroke="#FF6FA8" stroke-width="26" stroke-linecap="round" stroke-linejoin="round"/>` +
  `<g transform="translate(150 108) rotate(-25)"><rect x="-12" y="-96" width="24" height="78" fill="#FFD23F" stroke="${INK}" stroke-width="5"/>` +
  `<path d="M-12 -18 L12 -18 L0 6 Z" fill="#F2C79B" stroke="${INK}" stroke-width="5" stroke-linejoin="round"/></g>`));
put('mode-follow-the-line', svg(256, 256,
  `<rect x="16" y="16" width="224" height="224" rx="40" fill="#fff" stroke="#4CC76A" stroke-width="10"/>` +
  `<path d="M52 196 C40 120 140 170 128 110 C116 54 200 96 204 52" fill="none" stroke="#FFB84D" stroke-width="30" stroke-linecap="round"/>` +
  `<path d="M52 196 C40 120 140 170 128 110 C116 54 200 96 204 52" fill="none" stroke="#fff" stroke-width="6" stroke-dasharray="14 14" stroke-linecap="round"/>` +
  `<circle cx="52" cy="196" r="20" fill="#4CC76A"/><path d="${starPath(204, 52, 26, 12)}" fill="#FFD23F" stroke="#DDA300" stroke-width="4" stroke-linejoin="round"/>`));
put('mode-letter-connect', svg(256, 256,
  `<rect x="16" y="16" width="224" height="224" rx="40" fill="#fff" stroke="#9D6BFF" stroke-width="10"/>` +
  `<path d="M64 80 L184 110 L92 190" fill="none" stroke="#9D6BFF" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>` +
  [[64, 80, '#FF6FA8'], [184, 110, '#38A3FF'], [92, 190, '#FF9F1C']].map(([x, y, c]) =>
    `<circle cx="${x}" cy="${y}" r="30" fill="${c}" stroke="#fff" stroke-width="6"/><circle cx="${x}" cy="${y}" r="9" fill="#fff"/>`).join('')));
put('mode-match-it', svg(256, 256,
  `<rect x="16" y="16" width="224" height="224" rx="40" fill="#fff" stroke="#FF6FA8" stroke-width="10"/>` +
  `<rect x="40" y="48" width="64" height="64" rx="14" fill="#FF5C5C"/><rect x="40" y="144" width="64" height="64" rx="14" fill="#38A3FF"/>` +
  `<rect x="152" y="48" width="64" height="64" rx="14" fill="#38A3FF"/><rect x="152" y="144" width="64" height="64" rx="14" fill="#FF5C5C"/>` +
  `<path d="M104 80 Q128 128 152 176 M104 176 Q128 128 152 80" fill="none" stroke="${INK}" stroke-width="8" stroke-linecap="round"/>`));
put('mode-words', svg(256, 256,
  `<rect x="16" y="16" width="224" height="224" rx="40" fill="#fff" stroke="#FF9F1C" stroke-width="10"/>` +
  `<path d="M128 78 Q96 58 52 64 L52 188 Q96 182 128 200 Q160 182 204 188 L204 64 Q160 58 128 78 Z" fill="#38A3FF" stroke="${INK}" stroke-width="6" stroke-linejoin="round"/>` +
  `<path d="M128 86 Q98 70 64 74 L64 176 Q98 172 128 188 Z M128 86 Q158 70 192 74 L192 176 Q158 172 128 188 Z" fill="#fff" stroke="${INK}" stroke-width="5" stroke-linejoin="round"/>` +
  `<path d="M80 104 L112 108 M80 126 L112 130 M80 148 L104 151 M144 108 L176 104 M144 130 L176 126 M144 151 L168 148" stroke="#B8C0CC" stroke-width="7" stroke-linecap="round"/>`));
put('mode-custom-word', svg(256, 256,
  `<rect x="16" y="16" width="224" height="224" rx="40" fill="#fff" stroke="#2EC4B6" stroke-width="10"/>` +
  `<g transform="translate(28 40) scale(2)" color="#2EC4B6">${symbols.keyboard.replace(/#fff/g, '#2EC4B6').replace(/currentColor/g, '#fff')}</g>`));
// The settings' drawing styles: the printed stroke filled in colour (the line style is
// "Line" below).
put('style-fill', svg(256, 256,
  `<path d="M40 200 C20 110 130 170 120 100 C110 40 210 90 216 48" fill="none" stroke="#B8C0CC" stroke-width="50" stroke-linecap="round"/>` +
  `<path d="M40 200 C20 110 130 170 120 100 C110 40 210 90 216 48" fill="none" stroke="#FF9F1C" stroke-width="38" stroke-linecap="round"/>`));
// Badges on the album's style button: which style the previews are drawn in.
const strokeLine = 'M40 200 C20 110 130 170 120 100 C110 40 210 90 216 48';
const badge = (inner) => svg(128, 128,
  `<circle cx="64" cy="68" r="56" fill="#000" opacity=".15"/><circle cx="64" cy="64" r="56" fill="#fff" stroke="#FF9F1C" stroke-width="8"/>` +
  `<g transform="translate(24 24) scale(0.3125)">${inner}</g>`);
put('badge-fill', badge(
  `<path d="${strokeLine}" fill="none" stroke="#B8C0CC" stroke-width="54" stroke-linecap="round"/>` +
  `<path d="${strokeLine}" fill="none" stroke="#FF9F1C" stroke-width="40" stroke-linecap="round"/>`));
put('badge-line', badge(
  `<path d="${strokeLine}" fill="none" stroke="#FF9F1C" stroke-width="34" stroke-linecap="round"/>` +
  `<path d="${strokeLine}" fill="none" stroke="#fff" stroke-width="8" stroke-dasharray="16 16" stroke-linecap="round"/>`));
// The follow-the-line album title: the game keys its stored stars on this picture's
// name, so it must stay "Line".
put('Line', svg(256, 256,
  `<path d="M40 200 C20 110 130 170 120 100 C110 40 210 90 216 48" fill="none" stroke="#FF9F1C" stroke-width="34" stroke-linecap="round"/>` +
  `<path d="M40 200 C20 110 130 170 120 100 C110 40 210 90 216 48" fill="none" stroke="#fff" stroke-width="7" stroke-dasharray="14 14" stroke-linecap="round"/>`));

// ---- pencils for the colour chooser: one per palette colour, point up ------------------
const pencils = { red: '#FF3B3B', orange: '#FF9F1C', yellow: '#FFE01A', green: '#2EBF4F', cyan: '#1AD9E8', blue: '#2F6BFF',
  purple: '#9D4DFF', pink: '#FF6FA8', brown: '#9A5B2B', black: '#333333' };
for (const [name, c] of Object.entries(pencils)) {
  put(`pencil-${name}`, svg(96, 288,
    `<g stroke="${INK}" stroke-width="5" stroke-linejoin="round">` +
    `<path d="M18 96 L48 12 L78 96 Z" fill="#F5D0A9"/><path d="M37 42 L48 12 L59 42 Z" fill="${c}"/>` +
    `<rect x="18" y="96" width="60" height="150" fill="${c}"/>` +
    `<rect x="18" y="246" width="60" height="16" fill="#C9CED6"/><path d="M18 262 L78 262 L78 270 Q78 282 66 282 L30 282 Q18 282 18 270 Z" fill="#FF9BB5"/></g>` +
    `<rect x="30" y="104" width="8" height="134" fill="#fff" opacity=".35"/>`));
}

// ---- Pobble, the mascot: a round, happy purple friend holding a pencil -----------------
const pobble = (w, h) => svg(w, h,
  `<g transform="scale(${w / 512}) translate(22 40) scale(0.86)">` +
  `<ellipse cx="256" cy="486" rx="150" ry="18" fill="#000" opacity=".12"/>` +
  `<path d="M118 400 Q96 460 150 470 L200 470 Q214 440 196 420 Z" fill="#6C3FD6"/>` +
  `<path d="M394 400 Q416 460 362 470 L312 470 Q298 440 316 420 Z" fill="#6C3FD6"/>` +
  `<path d="M256 48 Q420 48 440 260 Q452 440 256 444 Q60 440 72 260 Q92 48 256 48 Z" fill="#9D6BFF"/>` +
  `<path d="M256 150 Q360 150 370 290 Q374 410 256 412 Q138 410 142 290 Q152 150 256 150 Z" fill="#C9B0FF"/>` +
  `<path d="M150 70 Q120 10 170 20 Q196 28 198 58 Z" fill="#9D6BFF"/><path d="M362 70 Q392 10 342 20 Q316 28 314 58 Z" fill="#9D6BFF"/>` +
  `<ellipse cx="196" cy="196" rx="42" ry="48" fill="#fff"/><ellipse cx="316" cy="196" rx="42" ry="48" fill="#fff"/>` +
  `<circle cx="204" cy="204" r="22" fill="${INK}"/><circle cx="308" cy="204" r="22" fill="${INK}"/>` +
  `<circle cx="212" cy="194" r="8" fill="#fff"/><circle cx="316" cy="194" r="8" fill="#fff"/>` +
  `<ellipse cx="150" cy="270" rx="26" ry="16" fill="#FF6FA8" opacity=".6"/><ellipse cx="362" cy="270" rx="26" ry="16" fill="#FF6FA8" opacity=".6"/>` +
  `<path d="M206 272 Q256 330 306 272 Q256 296 206 272 Z" fill="${INK}" stroke="${INK}" stroke-width="10" stroke-linejoin="round"/>` +
  `<path d="M236 300 Q256 314 276 300" fill="#FF6FA8"/>` +
  `<path d="M80 300 Q20 280 34 220" fill="none" stroke="#9D6BFF" stroke-width="34" stroke-linecap="round"/>` +
  `<path d="M432 300 Q500 300 488 214" fill="none" stroke="#9D6BFF" stroke-width="34" stroke-linecap="round"/>` +
  `<g transform="translate(486 196) rotate(20)" stroke="${INK}" stroke-width="6" stroke-linejoin="round">` +
  `<rect x="-16" y="-150" width="32" height="120" fill="#FFD23F"/><path d="M-16 -30 L16 -30 L0 4 Z" fill="#F5D0A9"/>` +
  `<rect x="-16" y="-168" width="32" height="18" fill="#FF9BB5"/></g>` +
  `<circle cx="488" cy="214" r="26" fill="#9D6BFF"/><circle cx="34" cy="218" r="26" fill="#9D6BFF"/>` +
  `</g>`);
put('mascot', pobble(512, 512));

// ---- trophies: a gold cup with a badge telling what was finished -----------------------
// 0 capital letters, 1 small letters, 2 numbers, 3 shapes, 4 everything else.
const badges = [
  `<path d="M-40 44 L0 -48 L40 44 M-24 10 L24 10" fill="none" stroke="#fff" stroke-width="18" stroke-linecap="round" stroke-linejoin="round"/>`,
  `<circle cx="-6" cy="12" r="28" fill="none" stroke="#fff" stroke-width="17"/><path d="M22 -16 L22 42" stroke="#fff" stroke-width="17" stroke-linecap="round"/>`,
  `<path d="M-16 -30 L8 -46 L8 46 M-18 46 L32 46" fill="none" stroke="#fff" stroke-width="17" stroke-linecap="round" stroke-linejoin="round"/>`,
  `<path d="M-42 36 L-14 -26 L14 36 Z" fill="#fff"/><circle cx="28" cy="-4" r="22" fill="#fff" opacity=".85"/>`,
  `<path d="${starPath(0, 4, 50, 22)}" fill="#fff" stroke="#fff" stroke-width="6" stroke-linejoin="round"/>`,
];
const badgeColours = ['#FF5C5C', '#38A3FF', '#4CC76A', '#9D6BFF', '#FF6FA8'];
badges.forEach((badge, i) => put(`trophy-${i}`, svg(512, 512,
  `<ellipse cx="256" cy="490" rx="160" ry="16" fill="#000" opacity=".12"/>` +
  `<path d="M140 110 Q40 100 56 190 Q70 260 170 280" fill="none" stroke="#E09A00" stroke-width="30" stroke-linecap="round"/>` +
  `<path d="M372 110 Q472 100 456 190 Q442 260 342 280" fill="none" stroke="#E09A00" stroke-width="30" stroke-linecap="round"/>` +
  `<path d="M120 60 L392 60 Q400 250 300 320 L212 320 Q112 250 120 60 Z" fill="#FFC83D"/>` +
  `<path d="M150 80 Q150 200 210 270" fill="none" stroke="#FFE680" stroke-width="20" stroke-linecap="round"/>` +
  `<rect x="110" y="44" width="292" height="34" rx="17" fill="#E09A00"/>` +
  `<rect x="226" y="318" width="60" height="70" fill="#E09A00"/>` +
  `<path d="M160 470 L176 400 Q180 386 196 386 L316 386 Q332 386 336 400 L352 470 Z" fill="#9A5B2B"/>` +
  `<rect x="140" y="462" width="232" height="26" rx="10" fill="#7A4420"/>` +
  `<circle cx="256" cy="180" r="86" fill="${badgeColours[i]}" stroke="#fff" stroke-width="10"/>` +
  `<g transform="translate(256 180)">${badge}</g>`)));

// ---- logo: Pobble beside the game's name (the one place with letters: it is a name) ----
put('logo', svg(1200, 480,
  `<g transform="translate(20 0)">${pobble(460, 460).replace(/^<svg[^>]*>|<\/svg>\n$/g, '')}</g>` +
  `<text x="500" y="300" font-family="Andika" font-weight="bold" font-size="190" fill="#6C3FD6" stroke="#fff" stroke-width="14" paint-order="stroke">Scrivlet</text>`));

for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(out, name + '.svg'), text);
console.log(`ui-art: ${Object.keys(files).length} drawings`);
