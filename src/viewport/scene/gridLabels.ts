// Distance labels along the grid's axes: which distances get one, their text in document units,
// and the sprites that show them, one cached texture per text and theme, hidden by parts and kept
// 11 pixels high.
import * as THREE from 'three';
import type { SceneTheme } from './palette';

/** label height on screen, CSS pixels */
export const LABEL_PX = 11;
const LABEL_GREY: Record<SceneTheme, string> = { dark: '#8b8e99', light: '#6b6e78' };
/** canvas pixels of the text's font size and of the texture's height */
const FONT_PX = 24;
const CANVAS_PX = 32;

/**
 * The distances from the origin along one axis that get a label: every major line (5 steps) up to
 * `limit` on both sides, none while the grid's centre on that axis lies further than 2 × limit
 * from the origin.
 */
export function labelStops(step: number, limit: number, centre: number): number[] {
  const major = 5 * step;
  if (!(major > 0) || Math.abs(centre) > 2 * limit) return [];
  const out: number[] = [];
  for (let k = 1; k * major <= limit * (1 + 1e-9); k++) out.push(k * major, -k * major);
  return out;
}

/** The label limit of the ground grid: min(0.6 × h / 1.6, 70 steps), h its half-extent. */
export const groundLabelLimit = (half: number, step: number) => Math.min((0.6 * half) / 1.6, 70 * step);
/** The label limit of a sketch grid: min(0.36 V, 70 steps), V the view's larger side in mm. */
export const sketchLabelLimit = (viewSize: number, step: number) => Math.min(0.36 * viewSize, 70 * step);

/** A distance in document units with at most 4 decimals. */
export function labelText(mm: number, unitMm: number): string {
  const v = Math.round((Math.abs(mm) / unitMm) * 1e4) / 1e4;
  return String(v);
}

interface CachedLabel {
  material: THREE.SpriteMaterial;
  aspect: number;
}

/** Label materials, one per text and theme, kept for the view's life. */
export class LabelCache {
  private readonly cache = new Map<string, CachedLabel>();

  get(text: string, theme: SceneTheme): CachedLabel {
    const key = `${text}|${theme}`;
    let hit = this.cache.get(key);
    if (!hit) {
      hit = this.make(text, theme);
      this.cache.set(key, hit);
    }
    return hit;
  }

  private make(text: string, theme: SceneTheme): CachedLabel {
    const canvas = document.createElement('canvas');
    const ctx = canvas.getContext('2d')!;
    const font = `500 ${FONT_PX}px system-ui, sans-serif`;
    ctx.font = font;
    const width = Math.ceil(ctx.measureText(text).width) + 4;
    canvas.width = width;
    canvas.height = CANVAS_PX;
    ctx.font = font;
    ctx.fillStyle = LABEL_GREY[theme];
    ctx.textBaseline = 'middle';
    ctx.fillText(text, 2, CANVAS_PX / 2);
    const texture = new THREE.CanvasTexture(canvas);
    texture.colorSpace = THREE.SRGBColorSpace;
    texture.anisotropy = 1;
    const material = new THREE.SpriteMaterial({
      map: texture,
      transparent: true,
      depthWrite: false,
      toneMapped: false,
    });
    return { material, aspect: width / CANVAS_PX };
  }

  get size(): number {
    return this.cache.size;
  }

  dispose(): void {
    for (const { material } of this.cache.values()) {
      material.map?.dispose();
      material.dispose();
    }
    this.cache.clear();
  }
}

export interface LabelSpot {
  position: THREE.Vector3;
  text: string;
}

/** Sprites of the labels (their materials belong to the cache; nothing here needs disposing). */
export function buildLabels(spots: readonly LabelSpot[], theme: SceneTheme, cache: LabelCache): THREE.Group {
  const group = new THREE.Group();
  for (const s of spots) {
    const { material, aspect } = cache.get(s.text, theme);
    const sprite = new THREE.Sprite(material);
    sprite.position.copy(s.position);
    // just right of and below the line's point
    sprite.center.set(-0.12, 1.05);
    sprite.userData.aspect = aspect;
    group.add(sprite);
  }
  return group;
}

/** Keeps the labels 11 pixels high for a view of `wpp` mm per pixel. */
export function sizeLabels(group: THREE.Object3D | null, wpp: number): void {
  if (!group) return;
  const h = LABEL_PX * wpp * (CANVAS_PX / FONT_PX);
  for (const o of group.children) {
    if (o instanceof THREE.Sprite) o.scale.set(h * (o.userData.aspect as number), h, 1);
  }
}

/**
 * The labels along a grid's two axes through `origin` (directions `u` and `v`), for a grid centred
 * at (cu, cv) in those axes.
 */
export function axisLabelSpots(
  origin: THREE.Vector3,
  u: THREE.Vector3,
  v: THREE.Vector3,
  centre: readonly [number, number],
  step: number,
  limit: number,
  unitMm: number,
): LabelSpot[] {
  const spots: LabelSpot[] = [];
  [u, v].forEach((axis, i) => {
    for (const d of labelStops(step, limit, centre[i])) {
      spots.push({ position: origin.clone().addScaledVector(axis, d), text: labelText(d, unitMm) });
    }
  });
  return spots;
}
