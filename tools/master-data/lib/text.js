// Turns source text into field values: folds it into the characters of code page 437 and
// fits it to a field width by fixed, ordered rules, so the same input always gives the same value.
'use strict';

// Code points of code page 437 bytes 0x80-0xFF; with printable ASCII these are the characters a
// text field may hold. Box-drawing and mathematical glyphs are kept out of place names.
const CP437_HIGH =
  'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»' +
  '░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
  'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■';
const LETTERS_437 = new Set([...'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜáíóúñÑß']);
const CP437_ALL = new Set([...CP437_HIGH]);

// Letters and marks without an accent-stripping decomposition, folded by hand.
const HAND_FOLDS = {
  'ł': 'l', 'Ł': 'L', 'đ': 'd', 'Đ': 'D', 'ð': 'd', 'Ð': 'D', 'ø': 'o', 'Ø': 'O',
  'þ': 'th', 'Þ': 'Th', 'œ': 'oe', 'Œ': 'OE', 'ı': 'i', 'ħ': 'h', 'Ħ': 'H', 'ə': 'e',
  'Ə': 'E', 'ŀ': 'l', 'Ŀ': 'L', 'ŧ': 't', 'Ŧ': 'T', 'ƒ': 'f',
  '‘': "'", '’': "'", 'ʻ': "'", 'ʼ': "'", '´': "'", '`': "'", 'ʿ': "'", 'ʾ': "'",
  '“': '"', '”': '"', '„': '"', '–': '-', '—': '-', '‐': '-', '‑': '-', ' ': ' ',
};

const unfoldable = new Map();  // character -> count, reported by the generator

// One character of NFC text as code page 437 text: kept when the code page has the letter,
// else its accents are stripped; characters with no Latin form are dropped and counted.
function foldChar(ch) {
  const code = ch.codePointAt(0);
  if (code >= 0x20 && code < 0x7f) return ch;
  if (LETTERS_437.has(ch)) return ch;
  if (ch in HAND_FOLDS) return HAND_FOLDS[ch];
  const base = ch.normalize('NFD').replace(/[\u0300-\u036f]/g, '');
  if (base !== ch && [...base].every((c) => c.codePointAt(0) < 0x7f || c in HAND_FOLDS)) {
    return [...base].map((c) => (c.codePointAt(0) < 0x7f ? c : HAND_FOLDS[c])).join('');
  }
  if (/[\u0300-\u036f]/.test(ch)) return '';  // a stray combining mark
  unfoldable.set(ch, (unfoldable.get(ch) || 0) + 1);
  return '';
}

// Source text as a clean single-line value: code page 437 letters, single blanks, no tabs.
function fold(text) {
  const folded = [...String(text ?? '').normalize('NFC')].map(foldChar).join('');
  return folded.replace(/\s+/g, ' ').trim();
}

// Plain ASCII, lower case, letters and digits only: the form in which names are compared.
function matchForm(text) {
  return fold(text)
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/ß/g, 'ss')
    .replace(/[æÆ]/g, 'ae')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, ' ')
    .trim();
}

const tidy = (s) => s.replace(/\s+/g, ' ').replace(/\s+([,)])/g, '$1').trim();

// Words that make a cut name read badly when left at its end ("Santa Cruz de la").
const DANGLING = /(?:[\s,&/-]+|[\s-]+(?:and|of|the|de|del|la|le|les|da|do|dos|das|di|du|des|el|al|y|e|i|in|on|upon|am|an|der|den|von|van|St|Ste|Mt|Ft))+$/;

// The last resort of every rule list: cut at the width, back to the last blank or hyphen when
// that keeps at least half the width, and drop dangling joining words and punctuation.
function cut(text, width) {
  if (text.length <= width) return text;
  let head = text.slice(0, width);
  const brk = Math.max(head.lastIndexOf(' '), head.lastIndexOf('-'));
  if (text[width] !== ' ' && text[width] !== '-' && brk >= Math.ceil(width / 2)) head = head.slice(0, brk);
  let trimmed = head;
  for (let before = ''; before !== trimmed; ) {
    before = trimmed;
    trimmed = trimmed.replace(DANGLING, '');
  }
  return (trimmed.length > 0 ? trimmed : head).trim();
}

// Applies the rules in order, each only while the text is still too wide, then cuts.
function fitByRules(text, width, rules) {
  let value = fold(text);
  for (const [pattern, replacement] of rules) {
    if (value.length <= width) break;
    value = tidy(value.replace(pattern, replacement));
  }
  return cut(value, width);
}

// Airport names: the usual aviation abbreviations first, then the generic word "Airport".
const AIRPORT_NAME_RULES = [
  [/^Aeropuerto Internacional (?:de |del )?(.*)$/, '$1 Intl'],
  [/^(?:Aeropuerto|Aeroporto|Aéroport)(?: de| do| da| del)? /, ''],
  [/\bInternational\b/g, 'Intl'],
  [/\bInternacional\b/g, 'Intl'],
  [/\s*\bAirport\b/g, ''],
  [/\bRegional\b/g, 'Rgnl'],
  [/\bMunicipal\b/g, 'Muni'],
  [/\bNational\b/g, 'Natl'],
  [/\bMemorial\b/g, 'Mem'],
  [/\bCounty\b/g, 'Co'],
  [/\bAir Base\b/g, 'AB'],
  [/\bAirfield\b/g, 'Afld'],
  [/\bField\b/g, 'Fld'],
  [/\bDomestic\b/g, 'Dom'],
  [/\bSaint\b/g, 'St'],
  [/\bSainte\b/g, 'Ste'],
  [/\bMount\b/g, 'Mt'],
  [/\bFort\b/g, 'Ft'],
  [/\s*\([^)]*\)/g, ''],
];

// Place names (cities, regions, capitals): shorter joining words, then common abbreviations,
// then an explanatory part in parentheses or after a comma goes.
const PLACE_NAME_RULES = [
  [/ and /g, ' & '],
  [/\bSaint\b/g, 'St'],
  [/\bSainte\b/g, 'Ste'],
  [/\bMount\b/g, 'Mt'],
  [/\bFort\b/g, 'Ft'],
  [/\s*\([^)]*\)/g, ''],
  [/,.*$/, ''],
];

const fitAirportName = (text, width) => fitByRules(text, width, AIRPORT_NAME_RULES);
const fitPlaceName = (text, width) => fitByRules(text, width, PLACE_NAME_RULES);
const fitLine = (text, width) => cut(fold(text), width);

function isCodePage437(text) {
  return [...text].every((c) => {
    const code = c.codePointAt(0);
    return (code >= 0x20 && code < 0x7f) || CP437_ALL.has(c);
  });
}

module.exports = {
  fold, matchForm, cut, fitAirportName, fitPlaceName, fitLine, isCodePage437, unfoldable,
};
