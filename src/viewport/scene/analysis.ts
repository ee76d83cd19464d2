// The analysis views that replace the body materials: zebra stripes that move with the view, the
// draft angle against the pull direction (world Y), curvature as vertex colours from blue (flat) to
// red (tight), and a section that keeps the half of the part up to a plane across X.
import * as THREE from 'three';

export type Rgb = readonly [number, number, number];

export const DRAFT_COLORS = {
  up: [0.2, 0.78, 0.35] as Rgb,
  down: [0.3, 0.55, 1.0] as Rgb,
  steep: [1.0, 0.75, 0.2] as Rgb,
  vertical: [1.0, 0.27, 0.23] as Rgb,
};

/** sin of the draft angle limit: the parameter in degrees, never below 0.1°. */
export const draftLimit = (degrees: number) => Math.sin((Math.max(0.1, degrees) * Math.PI) / 180);

/**
 * Curvature per vertex, 0 (flat) to 1 (tight): for each triangle edge longer than 1e-9, |Δn| / |Δp|
 * is added to both ends; a vertex takes the mean over its edges, t = min(1, 5 k).
 */
export function curvatureValues(
  positions: ArrayLike<number>,
  normals: ArrayLike<number>,
  indices: ArrayLike<number>,
): Float32Array {
  const n = positions.length / 3;
  const sum = new Float64Array(n);
  const count = new Uint32Array(n);
  const edge = (a: number, b: number) => {
    const dp = Math.hypot(
      positions[3 * a] - positions[3 * b],
      positions[3 * a + 1] - positions[3 * b + 1],
      positions[3 * a + 2] - positions[3 * b + 2],
    );
    if (dp <= 1e-9) return;
    const dn = Math.hypot(
      normals[3 * a] - normals[3 * b],
      normals[3 * a + 1] - normals[3 * b + 1],
      normals[3 * a + 2] - normals[3 * b + 2],
    );
    const k = dn / dp;
    sum[a] += k;
    sum[b] += k;
    count[a]++;
    count[b]++;
  };
  for (let i = 0; i + 2 < indices.length; i += 3) {
    const [a, b, c] = [indices[i], indices[i + 1], indices[i + 2]];
    edge(a, b);
    edge(b, c);
    edge(c, a);
  }
  const t = new Float32Array(n);
  for (let v = 0; v < n; v++) t[v] = count[v] ? Math.min(1, (5 * sum[v]) / count[v]) : 0;
  return t;
}

/** Vertex colours HSL(0.66 · (1 − t), 0.85, 0.5), in the renderer's working colour space. */
export function curvatureColors(t: Float32Array): Float32Array {
  const out = new Float32Array(t.length * 3);
  const c = new THREE.Color();
  for (let i = 0; i < t.length; i++) {
    c.setHSL(0.66 * (1 - t[i]), 0.85, 0.5);
    out[3 * i] = c.r;
    out[3 * i + 1] = c.g;
    out[3 * i + 2] = c.b;
  }
  return out;
}

/** Gives a body's geometry its curvature colours (once). */
export function ensureCurvatureColors(g: THREE.BufferGeometry): void {
  if (g.getAttribute('color')) return;
  const pos = g.getAttribute('position');
  const nor = g.getAttribute('normal');
  const index = g.getIndex();
  if (!pos || !nor || !index) return;
  const t = curvatureValues(pos.array, nor.array, index.array);
  g.setAttribute('color', new THREE.BufferAttribute(curvatureColors(t), 3));
}

const ANALYSIS_COMMON = {
  side: THREE.DoubleSide,
  polygonOffset: true,
  polygonOffsetFactor: 1,
  polygonOffsetUnits: 1,
  toneMapped: false,
} as const;

const ZEBRA_VERTEX = /* glsl */ `
varying vec3 vNormal;
varying vec3 vView;
void main() {
  vNormal = normalMatrix * normal;
  vec4 p = modelViewMatrix * vec4(position, 1.0);
  vView = p.xyz;
  gl_Position = projectionMatrix * p;
}`;

const ZEBRA_FRAGMENT = /* glsl */ `
varying vec3 vNormal;
varying vec3 vView;
void main() {
  vec3 n = normalize(vNormal) * (gl_FrontFacing ? 1.0 : -1.0);
  vec3 r = reflect(normalize(vView), n);
  float s = fract(6.0 * r.y) >= 0.5 ? 0.96 : 0.04;
  gl_FragColor = vec4(vec3(s), 1.0);
}`;

const DRAFT_VERTEX = /* glsl */ `
varying vec3 vWorldNormal;
void main() {
  vWorldNormal = mat3(modelMatrix) * normal;
  gl_Position = projectionMatrix * modelViewMatrix * vec4(position, 1.0);
}`;

const vec3 = (c: Rgb) => `vec3(${c.map((x) => x.toFixed(4)).join(', ')})`;
const DRAFT_FRAGMENT = /* glsl */ `
uniform float limit;
varying vec3 vWorldNormal;
void main() {
  float d = normalize(vWorldNormal).y;
  vec3 c = ${vec3(DRAFT_COLORS.steep)};
  if (d > limit) c = ${vec3(DRAFT_COLORS.up)};
  if (d < -limit) c = ${vec3(DRAFT_COLORS.down)};
  if (abs(d) < 0.002) c = ${vec3(DRAFT_COLORS.vertical)};
  gl_FragColor = vec4(c, 1.0);
}`;

/** The analysis materials of the view, made once. */
export class AnalysisMaterials {
  readonly zebra = new THREE.ShaderMaterial({
    ...ANALYSIS_COMMON,
    vertexShader: ZEBRA_VERTEX,
    fragmentShader: ZEBRA_FRAGMENT,
  });
  readonly draft = new THREE.ShaderMaterial({
    ...ANALYSIS_COMMON,
    uniforms: { limit: { value: draftLimit(1) } },
    vertexShader: DRAFT_VERTEX,
    fragmentShader: DRAFT_FRAGMENT,
  });
  readonly curvature = new THREE.MeshBasicMaterial({ ...ANALYSIS_COMMON, vertexColors: true });
  /** keeps x ≤ its constant */
  readonly sectionPlane = new THREE.Plane(new THREE.Vector3(-1, 0, 0), 0);

  setDraftAngle(degrees: number): void {
    this.draft.uniforms.limit.value = draftLimit(degrees);
  }

  /** Cuts at x = centre of the box + offset. */
  setSection(box: THREE.Box3, offset: number): void {
    const cx = box.isEmpty() ? 0 : (box.min.x + box.max.x) / 2;
    this.sectionPlane.constant = cx + offset;
  }

  dispose(): void {
    this.zebra.dispose();
    this.draft.dispose();
    this.curvature.dispose();
  }
}
