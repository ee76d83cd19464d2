// The creation panel of the mesh environment: primitives by size, placement and segments, a loft
// through sketches ticked in order, and a mirrored copy of the selected mesh.
import { useState } from 'react';
import { meshActions } from '../actions';
import type { PrimKind } from '../create';
import type { Vec3 } from '../types';
import { useStore } from '../../model/store';
import type { SketchFeature } from '../../model/types';
import { NumField } from '../../widgets/fields/NumField';
import { Seg } from '../../widgets/fields/Seg';
import './mesh.css';

type Kind = PrimKind | 'loft';

const KINDS: readonly (readonly [Kind, string])[] = [
  ['box', 'Box'],
  ['cylinder', 'Cylinder'],
  ['cone', 'Cone'],
  ['sphere', 'Sphere'],
  ['torus', 'Torus'],
  ['loft', 'Loft'],
];

const SIZE_LABELS: Record<PrimKind, readonly string[]> = {
  box: ['Width X', 'Height Y', 'Depth Z'],
  cylinder: ['Ø X', 'Height Y', 'Ø Z'],
  cone: ['Bottom Ø', 'Height Y', 'Top Ø'],
  sphere: ['Ø X', 'Ø Y', 'Ø Z'],
  torus: ['Ring Ø', 'Tube Ø'],
};

const set3 = (v: Vec3, i: number, x: number): Vec3 => v.map((old, k) => (k === i ? x : old)) as Vec3;

/** The unsuppressed sketches with a closed profile that is not an island. */
function loftableSketches(features: readonly { type: string }[]): SketchFeature[] {
  return features.filter(
    (f): f is SketchFeature =>
      f.type === 'sketch' && !(f as SketchFeature).suppressed && (f as SketchFeature).regions?.some((r) => !r.island),
  );
}

export function CreateMeshPanel() {
  const [kind, setKind] = useState<Kind>('box');
  const [name, setName] = useState('');
  const [color, setColor] = useState('#c8ccd4');
  const [size, setSize] = useState<Vec3>([100, 100, 100]);
  const [pos, setPos] = useState<Vec3>([0, 50, 0]);
  const [rot, setRot] = useState<Vec3>([0, 0, 0]);
  const [segments, setSegments] = useState(32);
  const [ticked, setTicked] = useState<string[]>([]);
  const [samples, setSamples] = useState(32);
  const features = useStore((s) => s.features);
  const sketches = loftableSketches(features);
  const label = KINDS.find((k) => k[0] === kind)![1];
  return (
    <section className="mesh-panel" aria-label="Create Mesh">
      <div className="mesh-panel-head">
        Create Mesh <span className="mesh-panel-note">from scratch</span>
      </div>
      <Seg<Kind> label="Kind" value={kind} options={KINDS} onChange={(k) => setKind(k)} small />
      <div className="mesh-row">
        <label className="mesh-text">
          Name
          <input value={name} placeholder="automatic" onChange={(e) => setName(e.target.value)} />
        </label>
        <label className="mesh-text">
          Color
          <input type="color" value={color} onChange={(e) => setColor(e.target.value)} />
        </label>
      </div>
      {kind === 'loft' ? (
        <>
          {sketches.length === 0 ? (
            <div className="mesh-hint">Draw closed cross-sections in sketches on parallel work planes first.</div>
          ) : (
            sketches.map((s) => {
              const at = ticked.indexOf(s.id);
              return (
                <label key={s.id} className="mesh-check">
                  <input
                    type="checkbox"
                    checked={at >= 0}
                    onChange={() => setTicked(at >= 0 ? ticked.filter((id) => id !== s.id) : [...ticked, s.id])}
                  />
                  {at >= 0 ? `${at + 1}. ` : ''}
                  {s.name}
                </label>
              );
            })
          )}
          <NumField
            label="Points / section"
            unit=""
            min={8}
            value={samples}
            onChange={(v) => setSamples(Math.max(8, Math.round(v)))}
          />
          <button
            type="button"
            className="mesh-btn primary"
            disabled={ticked.filter((id) => sketches.some((s) => s.id === id)).length < 2}
            onClick={() =>
              meshActions.loftMesh(
                ticked.filter((id) => sketches.some((s) => s.id === id)),
                samples,
                color,
                name,
              )
            }
          >
            Create loft mesh
          </button>
        </>
      ) : (
        <>
          <div className="mesh-panel-note">Size</div>
          <div className="mesh-fields">
            {SIZE_LABELS[kind].map((l, i) => (
              <NumField key={l} label={l} value={size[i]} onChange={(v) => setSize(set3(size, i, v))} />
            ))}
          </div>
          <div className="mesh-panel-note">Position</div>
          <div className="mesh-fields">
            {(['X', 'Y', 'Z'] as const).map((l, i) => (
              <NumField key={l} label={l} value={pos[i]} onChange={(v) => setPos(set3(pos, i, v))} />
            ))}
          </div>
          <div className="mesh-panel-note">Rotation</div>
          <div className="mesh-fields">
            {(['X', 'Y', 'Z'] as const).map((l, i) => (
              <NumField key={l} label={l} unit="°" value={rot[i]} onChange={(v) => setRot(set3(rot, i, v))} />
            ))}
          </div>
          {kind !== 'box' ? (
            <NumField
              label="Segments"
              unit=""
              min={3}
              value={segments}
              onChange={(v) => setSegments(Math.max(3, Math.round(v)))}
            />
          ) : null}
          <button
            type="button"
            className="mesh-btn primary"
            onClick={() => meshActions.createPrimitive({ kind, size, pos, rot, segments, color }, name)}
          >
            Create {label}
          </button>
        </>
      )}
      <button type="button" className="mesh-btn" onClick={() => meshActions.mirrorCopy()}>
        Mirror copy of selected (cut plane)
      </button>
    </section>
  );
}
