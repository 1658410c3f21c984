// Decides which city an airport serves. The airport data names a municipality, which is often
// the suburb or district the runways lie in; travellers look airports up by the city they fly to.
'use strict';

const fs = require('fs');
const path = require('path');
const { matchForm } = require('./text');
const { kmBetween } = require('./geo');

const SAME_NAME_KM = 50;
const LARGE_CITY_KM = 30;
const LARGE_CITY_POPULATION = 100000;
const OVERRIDE_MAX_KM = 120;

// IATA code -> city name of the cities database, for airports the rules get wrong.
function loadOverrides(file) {
  const overrides = new Map();
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (line.trim() === '' || line.startsWith('#')) continue;
    const [iata, city] = line.split('\t');
    overrides.set(iata.trim(), city.trim());
  }
  return overrides;
}

// The names a municipality may stand for: the whole, the part before and the part inside
// parentheses, every comma- or slash-separated part, and the name without "Ciudad de"
// ("Arnavutkoy, Istanbul" -> itself, "Arnavutkoy", "Istanbul").
function nameVariants(municipality) {
  const names = [municipality, municipality.replace(/\s*\(.*$/, ''), ...(municipality.match(/\(([^)]*)\)/) || []).slice(1)];
  for (const n of [...names]) names.push(...n.split(/[,/]|\s+-\s+/));
  names.push(municipality.replace(/^Ciudad de /, ''));
  return [...new Set(names.map(matchForm).filter(Boolean))];
}

function makeServedCityFinder(citiesByCountry, overridesFile) {
  const overrides = loadOverrides(overridesFile || path.join(__dirname, '..', 'served-city-overrides.tsv'));
  const usedOverrides = new Set();

  const withDistance = (airport, cities) =>
    cities.map((c) => ({ city: c, km: kmBetween(airport.lat, airport.lon, c.lat, c.lon) }));
  const closest = (list) => list.reduce((best, x) => (best === null || x.km < best.km ? x : best), null);

  // { city, rule }: city is a row of the cities database, or null when the airport keeps its
  // municipality; rule names the step that decided, for the generator's summary.
  function find(airport) {
    const candidates = citiesByCountry.get(airport.iso_country) || [];
    const override = overrides.get(airport.iata_code);
    if (override !== undefined) {
      usedOverrides.add(airport.iata_code);
      const wanted = matchForm(override);
      const named = withDistance(airport, candidates.filter((c) => matchForm(c.city) === wanted));
      const hit = closest(named);
      if (!hit || hit.km > OVERRIDE_MAX_KM) {
        throw new Error(`override ${airport.iata_code} -> ${override}: no such city near the airport`);
      }
      return { city: hit.city, rule: 'override' };
    }
    const near = withDistance(airport, candidates).filter((x) => x.km <= SAME_NAME_KM);
    // Of the places the municipality may name, the most populous: "Pendik, Istanbul" is served
    // as Istanbul, "Paisley, Renfrewshire" as Paisley.
    const variants = new Set(nameVariants(airport.municipality));
    const same = near.filter((x) => variants.has(matchForm(x.city.city)) || variants.has(matchForm(x.city.city_ascii)));
    if (same.length > 0) {
      const biggest = same.reduce((b, x) => ((x.city.population || 0) > (b.city.population || 0) ? x : b));
      return { city: biggest.city, rule: 'same name' };
    }
    const large = near.filter((x) => x.km <= LARGE_CITY_KM && (x.city.population || 0) >= LARGE_CITY_POPULATION);
    if (large.length > 0) {
      const biggest = large.reduce((b, x) => (x.city.population > b.city.population ? x : b));
      return { city: biggest.city, rule: 'large city nearby' };
    }
    return { city: null, rule: 'municipality' };
  }

  const unusedOverrides = () => [...overrides.keys()].filter((k) => !usedOverrides.has(k));
  return { find, unusedOverrides };
}

module.exports = { makeServedCityFinder };
