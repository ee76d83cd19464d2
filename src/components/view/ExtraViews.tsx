// The extra fixed views of the "Multiple Views" layout: TOP, FRONT and RIGHT beside the main view,
// each with its own renderer, drawn after every main frame and on resize; a click on one turns
// the main view that way.
import { useEffect, useRef } from 'react';
import * as THREE from 'three';
import { useStore } from '../../model/store';
import type { Scene } from '../../viewport/Scene';
import type { Vec3 } from '../../viewport/scene/views';

/** [label, view name, direction, up] */
export const EXTRA_VIEWS: readonly (readonly [string, string, Vec3, Vec3])[] = [
  ['TOP', 'top', [0, 1, 0], [0, 0, -1]],
  ['FRONT', 'front', [0, 0, 1], [0, 1, 0]],
  ['RIGHT', 'right', [1, 0, 0], [0, 1, 0]],
];

function ExtraView({
  scene,
  label,
  name,
  dir,
  up,
}: {
  scene: Scene;
  label: string;
  name: string;
  dir: Vec3;
  up: Vec3;
}) {
  const host = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    const el = host.current;
    if (!el) return;
    const renderer = new THREE.WebGLRenderer({ antialias: true, alpha: true });
    renderer.setPixelRatio(window.devicePixelRatio || 1);
    renderer.setClearColor(0x000000, 0);
    renderer.domElement.className = 'vp-extra-canvas';
    el.appendChild(renderer.domElement);
    const size = new THREE.Vector2();
    const draw = () => {
      const [w, h] = [Math.max(1, el.clientWidth), Math.max(1, el.clientHeight)];
      renderer.getSize(size);
      if (size.x !== w || size.y !== h) renderer.setSize(w, h, false);
      scene.renderAux(renderer, dir, up);
    };
    const unlisten = scene.addRenderListener(draw);
    const observer = new ResizeObserver(draw);
    observer.observe(el);
    draw();
    return () => {
      unlisten();
      observer.disconnect();
      renderer.dispose();
      renderer.domElement.remove();
    };
  }, [scene, dir, up]);
  return (
    <button
      type="button"
      className="vp-extra"
      ref={host}
      aria-label={`Turn the view to ${label}`}
      onClick={() => scene.setView(name, true)}
    >
      <span className="vp-extra-label">{label}</span>
    </button>
  );
}

export function ExtraViews({ scene }: { scene: Scene | null }) {
  const quad = useStore((s) => s.view.quad === true && s.env !== 'render');
  if (!quad || !scene) return null;
  return (
    <div className="vp-extras">
      {EXTRA_VIEWS.map(([label, name, dir, up]) => (
        <ExtraView key={label} scene={scene} label={label} name={name} dir={dir} up={up} />
      ))}
    </div>
  );
}
