// The drive panel: plays a driving dimension of a mechanism sketch from Start to End, solving the
// sketch every frame from the last pose and moving each linked body on screen with its line or
// point. Nothing of the document changes but the links; the bodies return to rest on "⟲", on a
// change of dimension and when the panel closes. No frame adds an undo step.
import { useEffect, useMemo, useRef, useState } from 'react';
import { evalExpr } from '../../model/expr';
import { useStore } from '../../model/store';
import type { MotionLink, SketchData } from '../../model/types';
import { docUnit, evalLen, fmtLenEdit, fmtLenU, niceLen, unitLabel } from '../../model/units';
import { Icon } from '../../widgets/Icon';
import { drivingDims, linkMatrices, openingDim, Poser, type DrivingDim } from './drive';

const STOPPED = 'Drive stopped: the mechanism cannot move further';
const num = (v: number) => String(Math.round(v * 1000) / 1000);
const NO_LINKS: MotionLink[] = [];

function dimText(d: DrivingDim): string {
  const v = d.dim.value ?? 0;
  const value = d.dim.kind === 'angle' ? `${num(v)}°` : fmtLenU(v);
  return `${d.sketch.name} · ${d.dim.name ?? d.dim.kind} = ${value}`;
}

/** The link choices of a sketch: its non-construction lines, then their distinct end points. */
function linkChoices(sk: SketchData, inch: boolean): { value: string; label: string }[] {
  const at = new Map(sk.points.map((p) => [p.id, p]));
  const lines = sk.entities.filter((e) => e.kind === 'line' && !e.construction);
  const out: { value: string; label: string }[] = [];
  const ends: string[] = [];
  lines.forEach((e, i) => {
    if (e.kind !== 'line') return;
    const a = at.get(e.p1);
    const b = at.get(e.p2);
    const len = a && b ? Math.hypot(b.x - a.x, b.y - a.y) : 0;
    out.push({ value: `line:${e.id}`, label: `Line ${i + 1} (${inch ? fmtLenU(len) : `${len.toFixed(1)} mm`})` });
    for (const p of [e.p1, e.p2]) if (!ends.includes(p)) ends.push(p);
  });
  ends.forEach((id, i) => {
    const p = at.get(id);
    if (p) out.push({ value: `point:${id}`, label: `Point ${i + 1} (${Math.round(p.x)}, ${Math.round(p.y)})` });
  });
  return out;
}

interface Anim {
  frame: number;
  dir: number;
  t: number;
  last: number;
  poser: Poser | null;
}

function halt(a: Anim): void {
  cancelAnimationFrame(a.frame);
  a.frame = 0;
  a.dir = 0;
}

/** Stops, forgets the pose and the position, and puts every body back at rest. */
function backToRest(a: Anim, setProgress: (p: number) => void): void {
  halt(a);
  a.t = 0;
  a.poser = null;
  setProgress(0);
  useStore.getState().setBodyPoses([]);
}

function startEnd(d: DrivingDim | undefined): [string, string] {
  if (!d) return ['0', '0'];
  const v = d.dim.value ?? 0;
  if (d.dim.kind === 'angle') return [num(v), num(v + 360)];
  return [fmtLenEdit(v), fmtLenEdit(v + niceLen(10))];
}

export function DrivePanel() {
  const features = useStore((s) => s.features);
  const bodyCount = useStore((s) => s.result?.bodies.length ?? 0);
  const motion = useStore((s) => s.motion);
  const inch = useStore((s) => s.units === 'in');
  const dims = useMemo(() => drivingDims(features), [features]);
  const [key, setKey] = useState(() => openingDim(dims, motion?.sketch)?.key ?? '');
  const [texts, setTexts] = useState(() => {
    const [start, end] = startEnd(openingDim(dims, motion?.sketch));
    return { start, end, steps: '120', reps: '2' };
  });
  const [progress, setProgress] = useState(0);
  const chosen = dims.find((d) => d.key === key) ?? dims[0];
  const links = motion && chosen && motion.sketch === chosen.sketch.id ? motion.links : NO_LINKS;
  const anim = useRef<Anim>({ frame: 0, dir: 0, t: 0, last: 0, poser: null });

  const stop = () => halt(anim.current);
  const reset = () => backToRest(anim.current, setProgress);
  // back to rest when the dimension changes and when the panel closes
  useEffect(() => {
    const a = anim.current;
    return () => backToRest(a, setProgress);
  }, [chosen?.key]);

  const play = (dir: 1 | -1) => {
    stop();
    if (!chosen) return;
    const angle = chosen.dim.kind === 'angle';
    const read = (t: string) => (angle ? evalExpr(t) : evalLen(t, {}, docUnit())) ?? 0;
    const s0 = read(texts.start);
    const s1 = read(texts.end);
    const steps = Number(texts.steps);
    const reps = Number(texts.reps);
    const n = Number.isFinite(steps) && texts.steps.trim() !== '' ? Math.max(1, Math.round(steps)) : 60;
    const total = Number.isFinite(reps) && texts.reps.trim() !== '' ? Math.max(1, Math.round(reps)) : 1;
    const a = anim.current;
    a.poser ??= new Poser(chosen.sketch.sketch, chosen.dim.id);
    a.dir = dir;
    let first = true;
    const frame = (now: number) => {
      const k = first ? 1 : Math.max(1, Math.round((now - a.last) / 16.7));
      first = false;
      a.last = now;
      a.t = Math.min(total, Math.max(0, a.t + (dir * k) / n));
      const u = a.t >= total ? 1 : a.t - Math.floor(a.t);
      const pose = a.poser!.pose(s0 + (s1 - s0) * u);
      if (!pose) {
        useStore.getState().toast(STOPPED, 'error');
        stop();
        return;
      }
      const poses = linkMatrices(chosen.sketch, pose, links, bodyCount);
      useStore.getState().setBodyPoses(poses.map((m) => (m ? [...m.elements] : null)));
      setProgress(a.t / total);
      if ((dir === 1 && a.t >= total) || (dir === -1 && a.t <= 0)) {
        stop();
        return;
      }
      a.frame = requestAnimationFrame(frame);
    };
    a.last = performance.now();
    a.frame = requestAnimationFrame(frame);
  };

  const relink = (body: number, choice: string) => {
    if (!chosen) return;
    const kept = links.filter((l) => l.body !== body);
    const [kind, ref] = choice.split(':');
    if (kind === 'line' || kind === 'point') kept.push({ body, ref, kind });
    useStore.getState().setMotion({ sketch: chosen.sketch.id, links: kept.sort((x, y) => x.body - y.body) });
  };
  const close = () => useStore.getState().setPanel('props');
  const field = (label: string, name: keyof typeof texts, unit?: string) => (
    <label className="pp-field">
      <span>{unit ? `${label} (${unit})` : label}</span>
      <input spellCheck={false} value={texts[name]} onChange={(e) => setTexts({ ...texts, [name]: e.target.value })} />
    </label>
  );

  return (
    <section className="pp-card" aria-label="Drive Constraint">
      <header className="pp-head">
        <h3>Drive Constraint</h3>
        <button type="button" className="pp-close" title="Close" onClick={close}>
          <Icon name="x" size={14} />
        </button>
      </header>
      {!chosen ? (
        <p className="pp-hint">Add a driving dimension (e.g. the crank angle) to a mechanism sketch first.</p>
      ) : (
        <>
          <label className="pp-field">
            <span>Dimension</span>
            <select value={chosen.key} onChange={(e) => setKey(e.target.value)}>
              {dims.map((d) => (
                <option key={d.key} value={d.key}>
                  {dimText(d)}
                </option>
              ))}
            </select>
          </label>
          <div className="pp-stats">
            {field('Start', 'start', chosen.dim.kind === 'angle' ? '°' : unitLabel())}
            {field('End', 'end', chosen.dim.kind === 'angle' ? '°' : unitLabel())}
            {field('Steps', 'steps')}
            {field('Repetitions', 'reps')}
          </div>
          <div className="pp-actions pp-drive-buttons">
            <button type="button" title="Reverse" onClick={() => play(-1)}>
              ◀
            </button>
            <button type="button" title="Pause" onClick={stop}>
              ❚❚
            </button>
            <button type="button" title="Forward" className="accent" onClick={() => play(1)}>
              ▶
            </button>
            <button type="button" title="Back to start" onClick={reset}>
              ⟲
            </button>
          </div>
          <div className="pp-progress" role="progressbar" aria-valuenow={Math.round(progress * 100)}>
            <span style={{ width: `${progress * 100}%` }} />
          </div>
          <h4 className="pp-sub">Bodies follow {chosen.sketch.name}</h4>
          {Array.from({ length: bodyCount }, (_, i) => {
            const l = links.find((x) => x.body === i);
            return (
              <label key={i} className="pp-field">
                <span>Body {i + 1}</span>
                <select value={l ? `${l.kind}:${l.ref}` : 'fixed'} onChange={(e) => relink(i, e.target.value)}>
                  <option value="fixed">Fixed</option>
                  {linkChoices(chosen.sketch.sketch, inch).map((c) => (
                    <option key={c.value} value={c.value}>
                      {c.label}
                    </option>
                  ))}
                </select>
              </label>
            );
          })}
          <p className="pp-hint">
            A body linked to a line turns and moves with it; linked to a point it slides with it. The model returns to
            its rest pose when the panel closes.
          </p>
        </>
      )}
    </section>
  );
}
