// Great-circle distance for matching places to each other. Only used to decide which city an
// airport serves and which time-zone city lies nearest; shipped distances are geodesics
// computed by the C++ mileage step.
'use strict';

const EARTH_RADIUS_KM = 6371.0088;
const rad = (deg) => (deg * Math.PI) / 180;

function kmBetween(lat1, lon1, lat2, lon2) {
  const dLat = rad(lat2 - lat1);
  const dLon = rad(lon2 - lon1);
  const h = Math.sin(dLat / 2) ** 2 + Math.cos(rad(lat1)) * Math.cos(rad(lat2)) * Math.sin(dLon / 2) ** 2;
  return 2 * EARTH_RADIUS_KM * Math.asin(Math.min(1, Math.sqrt(h)));
}

// The candidate nearest to (lat, lon); ties go to the earlier candidate, so the answer does not
// depend on anything but the order of the list.
function nearest(lat, lon, candidates) {
  let best = null;
  let bestKm = Infinity;
  for (const c of candidates) {
    const km = kmBetween(lat, lon, c.lat, c.lon);
    if (km < bestKm) {
      best = c;
      bestKm = km;
    }
  }
  return best ? { item: best, km: bestKm } : null;
}

// "40.6398 N, 73.7789 W"
function formatLatLon(lat, lon) {
  const part = (v, pos, neg) => `${Math.abs(v).toFixed(4)} ${v < 0 ? neg : pos}`;
  return `${part(lat, 'N', 'S')}, ${part(lon, 'E', 'W')}`;
}

module.exports = { kmBetween, nearest, formatLatLon };
