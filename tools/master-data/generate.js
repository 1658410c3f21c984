#!/usr/bin/env node
// Writes the shipped travel-guide seed files (airports, cities, states and provinces, countries,
// and the airport coordinates the mileage step reads) from the pinned source packages.
// Usage: node generate.js [output directory, default ../../share/master]
'use strict';

const fs = require('fs');
const path = require('path');
const { loadSources } = require('./lib/sources');
const { fold, matchForm, isCodePage437, unfoldable } = require('./lib/text');
const { makeServedCityFinder } = require('./lib/served-city');
const { makeRecordBuilder, STATE_COUNTRIES } = require('./lib/records');
const { nearest } = require('./lib/geo');

const CITY_POPULATION = 100000;

// Airports with scheduled service under a three-letter code and a named place.
const isShippedAirport = (a) =>
  (a.type === 'large_airport' || a.type === 'medium_airport') &&
  a.scheduled_service === 'yes' &&
  /^[A-Z]{3}$/.test(a.iata_code) &&
  a.municipality.trim() !== '';

// Plain code-unit order of whole lines: TAB sorts below every character, so lines order like
// blank-padded fields, and no locale can change the result.
const byText = (a, b) => (a < b ? -1 : a > b ? 1 : 0);

function writeTable(dir, name, rows) {
  for (const row of rows) {
    for (const value of row) {
      if (!isCodePage437(String(value)) || /\t/.test(value)) throw new Error(`bad value in ${name}: ${value}`);
    }
  }
  const lines = rows.map((r) => r.map((v) => String(v).trimEnd()).join('\t')).sort(byText);
  fs.writeFileSync(path.join(dir, name), lines.map((l) => l + '\n').join(''));
  return lines.length;
}

function main() {
  const outDir = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'share', 'master'));
  fs.mkdirSync(outDir, { recursive: true });
  const src = loadSources();
  const build = makeRecordBuilder(src);

  const citiesByCountry = new Map();
  for (const c of src.cities) {
    if (!citiesByCountry.has(c.iso2)) citiesByCountry.set(c.iso2, []);
    citiesByCountry.get(c.iso2).push(c);
  }
  const countryName = (iso2, fallback) => fold(src.countries[iso2]?.name || fallback || iso2);

  // Airports and the city each serves.
  const finder = makeServedCityFinder(citiesByCountry);
  const airports = src.airports.filter(isShippedAirport);
  const ruleCounts = {};
  const servedCities = new Map();  // database index -> city row
  const municipalities = new Map();  // CITY/STATE/COUNTRY -> first airport naming it
  const airportRows = [];
  const geoRows = [];
  for (const a of airports) {
    const served = finder.find(a);
    ruleCounts[served.rule] = (ruleCounts[served.rule] || 0) + 1;
    let key;
    if (served.city) {
      servedCities.set(served.city.index, served.city);
      key = build.cityOfDatabase(served.city);
    } else {
      key = build.cityOfMunicipality(a);
      const id = `${key.city}\t${key.state}\t${key.country}`;
      if (!municipalities.has(id)) municipalities.set(id, a);
    }
    airportRows.push(build.airportRecord(a, key));
    geoRows.push([a.iata_code, a.latitude_deg, a.longitude_deg, a.type === 'large_airport' ? 'L' : 'M',
      key.city, key.state, key.country]);
  }
  const unused = finder.unusedOverrides();
  if (unused.length > 0) throw new Error(`overrides for airports not shipped: ${unused.join(' ')}`);

  // Cities: the larger ones, the capitals and every city an airport serves.
  const cityRows = [];
  const shippedCityKeys = new Set();
  for (const c of src.cities) {
    const wanted = (c.population || 0) >= CITY_POPULATION || c.capital === 'primary' || c.capital === 'admin' ||
      servedCities.has(c.index);
    if (!wanted) continue;
    cityRows.push(build.cityRecord(c, countryName(c.iso2, c.country)));
    const k = build.cityOfDatabase(c);
    shippedCityKeys.add(`${k.city}\t${k.state}\t${k.country}`);
  }
  for (const [id, a] of municipalities) {
    if (shippedCityKeys.has(id)) continue;  // a database city of the same name already stands for it
    cityRows.push(build.municipalityRecord(a, countryName(a.iso_country)));
    shippedCityKeys.add(id);
  }

  // States and provinces: capital from the cities database, primary zone by population.
  const stateRows = [];
  const statesRegions = src.regions.filter((r) => STATE_COUNTRIES.has(r.iso_country) && /^[A-Z]{2}$/.test(r.local_code));
  for (const region of statesRegions) {
    const inState = src.cities.filter((c) => c.iso2 === region.iso_country && build.stateOf(c.iso2, c.admin_name) === region.local_code);
    const capital = inState.find((c) => c.capital === 'admin') || inState.find((c) => c.capital === 'primary');
    const largest = inState.filter((c) => c.population !== null).reduce((b, c) => (!b || c.population > b.population ? c : b), null);
    const zonePopulation = new Map();
    for (const z of src.zoneCities) {
      if (z.iso2 !== region.iso_country || matchForm(z.province) !== matchForm(region.name)) continue;
      zonePopulation.set(z.timezone, (zonePopulation.get(z.timezone) || 0) + (z.pop || 0));
    }
    const zones = [...zonePopulation].sort((x, y) => y[1] - x[1] || byText(x[0], y[0]));
    const zone = zones.length > 0 ? zones[0][0] : build.zoneAt(capital.lat, capital.lon, region.iso_country);
    const airportCount = airports.filter((a) => a.iso_region === region.code).length;
    stateRows.push(build.stateRecord(region, capital, largest, zone, airportCount));
  }

  const countryRows = Object.entries(src.countries).map(([iso2, c]) => build.countryRecord(iso2, c));

  const counts = {
    'airports.tsv': writeTable(outDir, 'airports.tsv', airportRows),
    'airports-geo.tsv': writeTable(outDir, 'airports-geo.tsv', geoRows),
    'cities.tsv': writeTable(outDir, 'cities.tsv', cityRows),
    'states.tsv': writeTable(outDir, 'states.tsv', stateRows),
    'countries.tsv': writeTable(outDir, 'countries.tsv', countryRows),
  };
  const summary = [
    `wrote ${outDir}: ` + Object.entries(counts).map(([f, n]) => `${f} ${n}`).join(', '),
    'served city by rule: ' + Object.entries(ruleCounts).sort().map(([r, n]) => `${r} ${n}`).join(', '),
  ];
  if (unfoldable.size > 0) {
    summary.push('dropped characters: ' + [...unfoldable].map(([ch, n]) => `${ch} ${n}`).join(', '));
  }
  process.stderr.write(summary.join('\n') + '\n');
}

main();
