// The numbers of the property column: the part's mass, volume, area and size over the bodies of
// the last rebuild, and the readouts of a two-point measurement. Pure functions of their inputs,
// so every text can be checked in both document units without a store.
import type { BodyInfo } from '../../model/report';
import { density } from '../../model/materials';
import type { MeasurePoint } from '../../model/session';
import { fmtArea, fmtLenFixed, fmtVolume, unitLabel, type LenUnit } from '../../model/units';
import type { StatText } from '../../widgets/Stat';

type V3 = readonly [number, number, number] | readonly number[];

const finite = (v: number | null | undefined): number => (typeof v === 'number' && Number.isFinite(v) ? v : 0);

/** "1 body", "0 bodies", "3 bodies". */
export const bodyCount = (n: number): string => `${n} ${n === 1 ? 'body' : 'bodies'}`;

/** The mass text of `grams`: pounds in an inch document, else kilograms from 1000 g, else grams. */
export function massText(grams: number, u: LenUnit): string {
  if (u === 'in') return `${(grams / 453.59237).toFixed(3)} lb`;
  return grams >= 1000 ? `${(grams / 1000).toFixed(3)} kg` : `${grams.toFixed(1)} g`;
}

/** An extent with trailing zeros dropped: two decimals in mm, three in inches. */
function extentText(mm: number, u: LenUnit): string {
  const v = u === 'in' ? mm / 25.4 : mm;
  const s = String(Number(v.toFixed(u === 'in' ? 3 : 2)));
  return s === '-0' ? '0' : s;
}

/** The union of the bodies' boxes as "X×Y×Z", or "–" when no body has a known box. */
export function sizeText(bodies: readonly BodyInfo[], u: LenUnit): string {
  const lo = [Infinity, Infinity, Infinity];
  const hi = [-Infinity, -Infinity, -Infinity];
  let any = false;
  for (const b of bodies) {
    const box = b.bbox;
    if (!box || box.length < 6 || box.slice(0, 6).some((v) => typeof v !== 'number' || !Number.isFinite(v))) continue;
    any = true;
    for (let i = 0; i < 3; i++) {
      lo[i] = Math.min(lo[i], box[i] as number);
      hi[i] = Math.max(hi[i], box[i + 3] as number);
    }
  }
  if (!any) return '–';
  return [0, 1, 2].map((i) => extentText(hi[i] - lo[i], u)).join('×');
}

/** The four cells of the "Physical" card. */
export function physicalStats(bodies: readonly BodyInfo[], material: string, u: LenUnit): StatText[] {
  const volume = bodies.reduce((sum, b) => sum + finite(b.volume), 0);
  const area = bodies.reduce((sum, b) => sum + finite(b.area), 0);
  const grams = (volume / 1000) * density(material);
  const [vol, volUnit] = fmtVolume(volume, u);
  const [ar, arUnit] = fmtArea(area, u);
  return [
    { label: 'Mass', value: massText(grams, u) },
    { label: 'Volume', value: vol, sub: volUnit },
    { label: 'Area', value: ar, sub: arUnit },
    { label: 'Size', value: sizeText(bodies, u), sub: `${unitLabel(u)} (X×Y×Z)` },
  ];
}

const dot = (a: V3, b: V3) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const len = (a: V3) => Math.sqrt(dot(a, a));

/** A normal that can give a direction: three finite numbers, not all zero. */
function usableNormal(n: V3 | undefined): V3 | null {
  if (!n || n.length < 3 || ![0, 1, 2].every((i) => Number.isFinite(n[i]))) return null;
  return len(n) > 1e-12 ? n : null;
}

/** The readouts of two measured points; a zero-length or broken normal counts as none. */
export function measureStats(a: MeasurePoint, b: MeasurePoint, u: LenUnit): StatText[] {
  const d = [0, 1, 2].map((i) => finite(b.p[i]) - finite(a.p[i]));
  const nA = usableNormal(a.normal);
  const nB = usableNormal(b.normal);
  const out: StatText[] = [];
  let faceDistance = false;
  if (nA && nB) {
    const c = dot(nA, nB) / (len(nA) * len(nB));
    if (Math.abs(c) > 1 - 1e-6) {
      faceDistance = true;
      out.push({
        label: 'Face distance',
        value: fmtLenFixed(Math.abs(dot(d, nA)) / len(nA), 3, u),
        sub: unitLabel(u),
        tone: 'ok',
      });
    } else {
      const deg = (Math.acos(Math.min(1, Math.abs(c))) * 180) / Math.PI;
      out.push({ label: 'Face angle', value: deg.toFixed(2), sub: '°', tone: 'ok' });
    }
  }
  out.push({
    label: faceDistance ? 'Point distance' : 'Distance',
    value: fmtLenFixed(len(d), 3, u),
    sub: unitLabel(u),
    tone: faceDistance ? undefined : 'ok',
  });
  ['ΔX', 'ΔY', 'ΔZ'].forEach((label, i) => out.push({ label, value: fmtLenFixed(d[i], 3, u), sub: unitLabel(u) }));
  return out;
}
