// Standard-time abbreviation and offset of an IANA zone, read from the rule string that ends
// every compiled zone file of the system's tzdata, so no clock or locale enters the output.
'use strict';

const fs = require('fs');
const path = require('path');

const ZONEINFO = process.env.ZONEINFO_DIR || '/usr/share/zoneinfo';

// "EST5EDT,M3.2.0,M11.1.0" or "<+04>-4" or "IST-1GMT0,M10.5.0,M3.5.0/1": a name, an offset
// west of UTC, and optionally a second (daylight) name and offset.
const RULE = /^(<[^>]+>|[A-Za-z]+)([-+]?\d+(?::\d+){0,2})(?:(<[^>]+>|[A-Za-z]+)([-+]?\d+(?::\d+){0,2})?)?(?:,.*)?$/;

function hoursToMinutes(text) {
  const sign = text.startsWith('-') ? -1 : 1;
  const [h, m = '0'] = text.replace(/^[-+]/, '').split(':');
  return sign * (Number(h) * 60 + Number(m));
}

const cache = new Map();

// { zone, abbreviation, utcOffsetMinutes } of standard time: of the two times a zone keeps, the
// one with the lower offset (a zone whose rules call winter time "daylight" gets winter too).
function standardTime(zone) {
  if (cache.has(zone)) return cache.get(zone);
  const data = fs.readFileSync(path.join(ZONEINFO, zone), 'latin1');
  const footer = data.trimEnd().split('\n').pop();
  const m = RULE.exec(footer);
  if (!m) throw new Error(`unreadable rule string for ${zone}: ${footer}`);
  const unquote = (name) => name.replace(/[<>]/g, '');
  let abbreviation = unquote(m[1]);
  let offset = -hoursToMinutes(m[2]);
  if (m[3]) {
    const dstOffset = m[4] ? -hoursToMinutes(m[4]) : offset + 60;
    if (dstOffset < offset) {
      abbreviation = unquote(m[3]);
      offset = dstOffset;
    }
  }
  const result = { zone, abbreviation, utcOffsetMinutes: offset };
  cache.set(zone, result);
  return result;
}

// "UTC-5", "UTC+5:30", "UTC": the offset as travellers write it.
function formatOffset(minutes) {
  if (minutes === 0) return 'UTC';
  const sign = minutes < 0 ? '-' : '+';
  const abs = Math.abs(minutes);
  const mm = abs % 60;
  return `UTC${sign}${Math.floor(abs / 60)}${mm ? ':' + String(mm).padStart(2, '0') : ''}`;
}

// The three-character zone of a state record: a four-letter name drops its "S" of "Standard"
// (AKST -> AKT), anything longer still is cut.
function threeLetterZone(abbreviation) {
  let z = abbreviation;
  if (z.length > 3 && /ST$/.test(z)) z = z.slice(0, -2) + 'T';
  return z.slice(0, 3);
}

module.exports = { standardTime, formatOffset, threeLetterZone };
