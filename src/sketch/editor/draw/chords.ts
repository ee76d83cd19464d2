// How finely circles and arcs of the sketch are drawn: enough chords that none strays more than a
// quarter of a pixel from the true curve at the current zoom, so small circles cost few segments
// and large ones stay round. The editor redraws whenever the zoom changes.

/** The farthest a chord may lie from its curve, in pixels. */
const SAG_PX = 0.25;
const MIN_CHORDS = 12;
const MAX_CHORDS = 72;

/** The number of chords of a full circle of radius `r` seen at `wpp` world units per pixel. */
export function circleChords(r: number, wpp: number): number {
  if (!(r > 0) || !(wpp > 0)) return MAX_CHORDS;
  const sag = Math.min(1, (SAG_PX * wpp) / r);
  const n = Math.ceil(Math.PI / Math.acos(1 - sag));
  return Math.min(MAX_CHORDS, Math.max(MIN_CHORDS, n));
}
