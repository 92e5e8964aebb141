#!/usr/bin/env node
// Composes and renders the calm background tune: a music-box melody over a soft
// arpeggio and bass in C major (I-vi-IV-V), 24 bars at about 80 beats a minute (72 s).
// Every note fits inside its own slot and the reverb tail of the end is folded back
// onto the start, so the piece loops without a seam.
// usage: music.js WORKDIR OUT.wav
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const [work, outWav] = process.argv.slice(2);
const RATE = 44100;
const EIGHTH = 16538;            // samples; a whole number keeps every voice in step
const BAR = 8 * EIGHTH;
const BARS = 24;

const chords = { C: ['C', 'E', 'G'], Am: ['A', 'C', 'E'], F: ['F', 'A', 'C'], G: ['G', 'B', 'D'] };
const progression = ['C', 'Am', 'F', 'G'];
const pentatonic = ['C5', 'D5', 'E5', 'G5', 'A5', 'C6', 'D6'];

// A small fixed-seed generator: the tune is the same on every machine.
let seed = 20240601;
const rand = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };

const rhythms = [[4, 2, 2], [2, 2, 4], [8], [2, 2, 2, 2], [6, 2], [4, 4], [3, 1, 4]]; // in eighths
function phrase(bars, startChordIndex, endOnDominant) {
  const notes = [];
  let at = 3; // index into the pentatonic scale
  for (let b = 0; b < bars; b++) {
    const chord = chords[progression[(startChordIndex + b) % 4]];
    const rhythm = rhythms[Math.floor(rand() * rhythms.length)];
    rhythm.forEach((len, i) => {
      if (i === 0) {
        // Land on a chord tone at the start of each bar.
        const tones = pentatonic.map((n, k) => [n, k]).filter(([n]) => chord.includes(n[0]));
        [, at] = tones.reduce((best, t) => Math.abs(t[1] - at) < Math.abs(best[1] - at) ? t : best);
      } else {
        at = Math.max(0, Math.min(pentatonic.length - 1, at + [-1, 1, -2, 2, 1, -1][Math.floor(rand() * 6)]));
      }
      notes.push({ note: pentatonic[at], len });
    });
  }
  if (endOnDominant) {
    const last = notes[notes.length - 1];
    last.note = 'G5';
  }
  return notes;
}
const A = phrase(4, 0, false), B = phrase(4, 0, true), C = phrase(4, 0, true);
const rest = [{ note: null, len: 8 }, { note: null, len: 8 }, { note: null, len: 8 }, { note: null, len: 8 }];
const melody = [...A, ...B, ...A, ...C, ...rest, ...B];

let n = 0;
function note(kind, freq, len, gainDb) {
  const file = path.join(work, `n${n++}.wav`);
  const samples = len * EIGHTH;
  if (!freq) {
    execFileSync('sox', ['-R', '-n', '-r', RATE, '-c', 1, '-b', 16, file, 'trim', '0', `${samples}s`]);
  } else {
    // Quick attack, then a decay that reaches silence inside the slot.
    execFileSync('sox', ['-R', '-n', '-r', RATE, '-c', 1, '-b', 16, file, 'synth', `${samples}s`, kind, freq,
      'fade', 'q', '0.01', `${samples}s`, `${Math.floor(samples * 0.9)}s`, 'gain', gainDb]);
  }
  return file;
}
function voice(name, notes) {
  const files = notes.map(x => note(x.kind, x.note, x.len, x.gain));
  const out = path.join(work, `${name}.wav`);
  execFileSync('sox', ['-R', ...files, out]);
  return out;
}

const bars = [...Array(BARS).keys()];
const arpeggio = bars.flatMap(b => {
  const [r, t, f] = chords[progression[b % 4]];
  const oct = x => x + (x === 'C' || x === 'D' || x === 'E' ? '4' : '3');
  return [r, f, t, f, r, f, t, f].map(x => ({ kind: 'sine', note: oct(x), len: 1, gain: -9 }));
});
const bass = bars.map(b => ({ kind: 'triangle', note: chords[progression[b % 4]][0] + '2', len: 8, gain: -6 }));
const tune = melody.map(x => ({ kind: 'pluck', note: x.note, len: x.len, gain: -3 }));

const total = BARS * BAR;
const lens = [tune, arpeggio, bass].map(v => v.reduce((s, x) => s + x.len, 0) * EIGHTH);
if (lens.some(l => l !== total)) throw new Error(`voices differ in length: ${lens} vs ${total}`);

const mel = voice('melody', tune), arp = voice('arpeggio', arpeggio), bas = voice('bass', bass);
const mix = path.join(work, 'mix.wav');
execFileSync('sox', ['-R', '-m', '-v', '0.55', mel, '-v', '0.35', arp, '-v', '0.45', bas, mix]);
// Three copies through the reverb, keep the middle one: its start carries the tail of
// the copy before it, exactly as when the game loops it.
const triple = path.join(work, 'triple.wav');
// (-V1: sox warns that the trim ends after the "expected" end, which it cannot know
// once reverb has run; the output is checked to be exactly one loop long below.)
execFileSync('sox', ['-V1', '-R', mix, mix, mix, triple, 'reverb', '45', '50', '70', 'remix', '1',
  'trim', `${total}s`, `${total}s`]);
execFileSync('sox', ['-R', triple, '-r', '22050', '-b', '16', outWav, 'norm', '-4']);
const got = Number(execFileSync('soxi', ['-s', outWav]).toString().trim());
if (got !== total / 2) throw new Error(`tune is ${got} samples long, expected ${total / 2}`);
fs.writeFileSync(path.join(work, 'length.txt'), (total / RATE).toFixed(2));
