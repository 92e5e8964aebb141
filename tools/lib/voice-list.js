#!/usr/bin/env node
// Prints every voice clip to make, one "name<TAB>text" line each: the fixed lines of
// voice-lines.tsv, one clip per picture word, and one per sentence of the sentence
// catalogue (its clip path names the file). A name listed twice is an error, except a
// picture word that voice-lines.tsv respells.
'use strict';
const fs = require('fs');
const path = require('path');
const tools = path.join(__dirname, '..');
const root = path.join(tools, '..');

const rows = f => fs.readFileSync(path.join(tools, f), 'utf8').split('\n')
  .filter(l => l.trim() && !l.startsWith('#')).map(l => l.split('\t'));

const lines = new Map();
for (const [name, text] of rows('voice-lines.tsv')) {
  if (lines.has(name)) throw new Error(`voice-lines.tsv: ${name} twice`);
  lines.set(name, text);
}
const clips = new Map();
for (const [word] of rows('pictures.tsv')) clips.set(word, lines.get(word) || word);
for (const [name, text] of lines) clips.set(name, text);

const sentences = JSON.parse(fs.readFileSync(path.join(root, 'assets/content/catalogue_sentences.json'), 'utf8'));
for (const s of sentences.shapes) {
  const name = path.basename(s.clip, '.ogg');
  if (clips.has(name)) throw new Error(`sentence clip ${name} clashes with another clip`);
  clips.set(name, s.template.text);
}
for (const [name, text] of clips) {
  if (!/^[a-z0-9-]+$/.test(name)) throw new Error(`bad clip name "${name}"`);
  process.stdout.write(`${name}\t${text}\n`);
}
