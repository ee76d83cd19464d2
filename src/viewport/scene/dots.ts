// Round dots of a fixed size in pixels (sketch points, work points, 3D sketch points), optionally
// drawn over everything.
import * as THREE from 'three';

export interface DotStyle {
  color: number;
  /** CSS pixels */
  size: number;
  opacity?: number;
  /** false draws the dots over everything */
  depthTest?: boolean;
}

const VERTEX = /* glsl */ `
uniform float size;
void main() {
  gl_Position = projectionMatrix * modelViewMatrix * vec4(position, 1.0);
  gl_PointSize = size;
}`;

const FRAGMENT = /* glsl */ `
uniform vec3 color;
uniform float opacity;
void main() {
  vec2 d = gl_PointCoord - 0.5;
  if (dot(d, d) > 0.25) discard;
  gl_FragColor = vec4(color, opacity);
  #include <colorspace_fragment>
}`;

export function dotMaterial(style: DotStyle): THREE.ShaderMaterial {
  const ratio = typeof window === 'undefined' ? 1 : window.devicePixelRatio || 1;
  const opacity = style.opacity ?? 1;
  const overAll = style.depthTest === false;
  return new THREE.ShaderMaterial({
    uniforms: {
      color: { value: new THREE.Color(style.color) },
      opacity: { value: opacity },
      size: { value: style.size * ratio },
    },
    vertexShader: VERTEX,
    fragmentShader: FRAGMENT,
    transparent: opacity < 1 || overAll,
    depthTest: !overAll,
    depthWrite: !overAll,
    toneMapped: false,
  });
}

/** Dots at the given points (x, y, z each), of `material` when the caller keeps one of `style`. */
export function dots(points: ArrayLike<number>, style: DotStyle, material = dotMaterial(style)): THREE.Points {
  const g = new THREE.BufferGeometry();
  g.setAttribute('position', new THREE.Float32BufferAttribute(Array.from(points), 3));
  const p = new THREE.Points(g, material);
  if (style.depthTest === false) p.renderOrder = 10;
  return p;
}
