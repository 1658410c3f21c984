// Builds the travel-guide records of every shipped type as arrays of field values in the order of
// the city file's record layout, each value folded and fitted to its field's width.
'use strict';

const { fold, matchForm, fitAirportName, fitPlaceName, fitLine } = require('./text');
const { formatLatLon, nearest } = require('./geo');
const { standardTime, formatOffset, threeLetterZone } = require('./timezones');

const WIDTH = { TYPE: 2, CITY: 19, STATE: 2, COUNTRY: 6, BASE_DESC: 19, RATING: 3, DESC: 60 };
const STATE_COUNTRIES = new Set(['US', 'CA']);

// Names of states, provinces and countries too wide for 19 characters, shortened by hand the
// way they are commonly written; everything else goes through the general place-name rules.
const SHORT_NAMES = {
  'US-DC': 'Dist. of Columbia',
  'CA-NL': 'Newfoundland & Lab.',
  'CA-NT': 'Northwest Terr.',
  'CA-PE': 'Pr. Edward Island',
  AE: 'Utd Arab Emirates',
  BA: 'Bosnia-Herzegovina',
  CC: 'Cocos Islands',
  CD: 'Congo (Kinshasa)',
  CF: 'Central African Rep',
  CG: 'Congo (Brazzaville)',
  GS: 'South Georgia',
  HM: 'Heard & McDonald Is',
  IO: 'British Ind. Ocean',
  KN: 'St Kitts & Nevis',
  MP: 'N. Mariana Islands',
  PM: 'St-Pierre-Miquelon',
  SJ: 'Svalbard/Jan Mayen',
  ST: 'Sao Tome & Principe',
  TC: 'Turks & Caicos Is',
  TF: 'French S. Territory',
  UM: 'US Outlying Islands',
  VC: 'St Vincent & Gren.',
  VG: 'British Virgin Is',
};

const thousands = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ',');

// A record line: TYPE, CITY, STATE, COUNTRY, BASE_DESC, RATING, PRICE, RATING_DATE, DESC1-3.
function record(type, city, state, country, baseDesc, rating, desc) {
  const [d1 = '', d2 = '', d3 = ''] = desc.map((d) => fitLine(d, WIDTH.DESC));
  return [type, city, state, country, baseDesc, rating, '0', '0', d1, d2, d3];
}

function makeRecordBuilder(src) {
  const regionName = new Map(src.regions.map((r) => [r.code, r.name]));
  // "US" + "new york" -> "NY"; the cities database names states, the airport data codes them.
  const stateCodeByName = new Map(
    src.regions
      .filter((r) => STATE_COUNTRIES.has(r.iso_country) && /^[A-Z]{2}$/.test(r.local_code))
      .map((r) => [`${r.iso_country}:${matchForm(r.name)}`, r.local_code]),
  );
  const zoneCitiesByCountry = new Map();
  for (const z of src.zoneCities) {
    if (!zoneCitiesByCountry.has(z.iso2)) zoneCitiesByCountry.set(z.iso2, []);
    zoneCitiesByCountry.get(z.iso2).push(z);
  }

  // ISO alpha-3 code; the cities database's own code for places the country list lacks.
  const countryCode = (iso2, fallback) => src.alpha3[iso2] || fallback || iso2;
  const stateOf = (iso2, adminName) =>
    STATE_COUNTRIES.has(iso2) ? stateCodeByName.get(`${iso2}:${matchForm(adminName)}`) || '' : '';
  const cityName = (name) => fitPlaceName(name, WIDTH.CITY);

  // The zone of the nearest city of the time-zone list in the same country (anywhere, when the
  // list has no city of that country).
  function zoneAt(lat, lon, iso2) {
    const hit = nearest(lat, lon, zoneCitiesByCountry.get(iso2) || src.zoneCities);
    return hit.item.timezone;
  }
  function zoneLine(zone) {
    const std = standardTime(zone);
    return `Time zone ${zone} (${std.abbreviation}, ${formatOffset(std.utcOffsetMinutes)})`;
  }

  // A served-city key, so an airport record and its city record agree on CITY, STATE, COUNTRY.
  function cityOfDatabase(c) {
    return { city: cityName(c.city), state: stateOf(c.iso2, c.admin_name), country: countryCode(c.iso2, c.iso3) };
  }
  function cityOfMunicipality(a) {
    const code = a.iso_region.split('-')[1] || '';
    const state = STATE_COUNTRIES.has(a.iso_country) && /^[A-Z]{2}$/.test(code) ? code : '';
    return { city: cityName(a.municipality), state, country: countryCode(a.iso_country) };
  }

  function airportRecord(a, served) {
    const icao = [a.ident, a.gps_code].find((c) => /^[A-Z]{4}$/.test(c || ''));
    const elevation = a.elevation_ft === '' ? '' : `; elevation ${thousands(Number(a.elevation_ft))} ft`;
    const size = a.type === 'large_airport' ? 'Large' : 'Medium';
    const region = fold(regionName.get(a.iso_region) || '');
    const place = [a.municipality, region.startsWith('(') ? '' : region].filter(Boolean).join(', ');
    return record('A', served.city, served.state, served.country, fitAirportName(a.name, WIDTH.BASE_DESC),
      a.iata_code, [
        a.name,
        `${icao ? `ICAO ${icao}; ` : ''}${formatLatLon(a.lat, a.lon)}${elevation}`,
        `${size} airport in ${place}`,
      ]);
  }

  function cityRecord(c, countryName) {
    const key = cityOfDatabase(c);
    const capital =
      c.capital === 'primary' ? `; capital of ${countryName}` : c.capital === 'admin' ? `; capital of ${fold(c.admin_name)}` : '';
    const population = c.population === null ? 'Population not recorded' : `Population ${thousands(c.population)}`;
    return record('C', key.city, key.state, key.country, fitPlaceName(c.admin_name, WIDTH.BASE_DESC), '', [
      population + capital,
      `${fold(c.country)}; ${formatLatLon(c.lat, c.lon)}`,
      zoneLine(zoneAt(c.lat, c.lon, c.iso2)),
    ]);
  }

  // A served place missing from the cities database: only what the airport data says of it.
  function municipalityRecord(a, countryName) {
    const key = cityOfMunicipality(a);
    const region = fold(regionName.get(a.iso_region) || '');
    return record('C', key.city, key.state, key.country, fitPlaceName(region.startsWith('(') ? '' : region, WIDTH.BASE_DESC), '', [
      'Population not recorded',
      `${countryName}; airport ${a.iata_code} at ${formatLatLon(a.lat, a.lon)}`,
      zoneLine(zoneAt(a.lat, a.lon, a.iso_country)),
    ]);
  }

  function stateRecord(region, capital, largest, zone, airportCount) {
    const std = standardTime(zone);
    const name = SHORT_NAMES[region.code] || fitPlaceName(region.name, WIDTH.CITY);
    return record('SR', name, region.local_code, countryCode(region.iso_country),
      capital ? cityName(capital.city) : '', threeLetterZone(std.abbreviation), [
        `${fold(region.name)}; time zone ${zone} (${std.abbreviation}, ${formatOffset(std.utcOffsetMinutes)})`,
        largest ? `Largest city ${fold(largest.city)}, population ${thousands(largest.population)}` : '',
        `Airports with scheduled service: ${airportCount}`,
      ]);
  }

  function countryRecord(iso2, c) {
    const name = SHORT_NAMES[iso2] || fitPlaceName(c.name, WIDTH.CITY);
    const calling = c.phone.map((p) => `+${p}`).join(', ');
    const currency = c.currency
      .map((code) => (src.currencies[code] ? `${fold(src.currencies[code].name)} (${code})` : code))
      .join(', ');
    const languages = c.languages.map((l) => fold(src.languages[l]?.name || l)).join(', ');
    return record('NR', name, iso2, countryCode(iso2), fitPlaceName(c.capital || '', WIDTH.BASE_DESC), '', [
      `${fold(c.name)}; ${src.continents[c.continent]}; calling code ${calling}`,
      `Currency ${currency || 'none'}`,
      `Languages ${languages || 'not recorded'}`,
    ]);
  }

  return {
    countryCode, stateOf, cityOfDatabase, cityOfMunicipality, zoneAt,
    airportRecord, cityRecord, municipalityRecord, stateRecord, countryRecord,
  };
}

module.exports = { makeRecordBuilder, WIDTH, STATE_COUNTRIES };
