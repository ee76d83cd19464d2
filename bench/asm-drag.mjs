// Benchmark of one drag frame in the assembly's 3D view, in Chromium: the workbench composed as at
// start-up (without the rebuild client) with its view mounted, and an assembly of 50 occurrences
// and 60 joints open in it: ten four-bar linkages, each a grounded frame, a crank, a coupler, a
// rocker and a pin (rigid on the coupler, turning in the rocker: two joints share that axis). The
// first linkage's crank is dragged round its pivot; each frame is timed from the pointer move to
// the page having handled it: the handler, the drag solve, the re-solve and composition of the
// assembly, the overlay and the view's update of its bodies. Animation frames are held back while
// timed (the drag's own frame callback is run in the step), so the software renderer's drawing is
// left out. Prints the median and the 90th percentile; target: the median within a 16 ms frame.
/* global document, window, PointerEvent */ // the page's
import { openModulePage } from '../e2e/modulePage.mjs';

const STEPS = 60;
const ROUNDS = 5;

const session = await openModulePage({ width: 1200, height: 800 });
const { page } = session;
try {
  await page.evaluate(async () => {
    const { mountWorkbenchView } = await import('/bench/viewMount.ts');
    const { useAsm } = await import('/src/assembly/state.ts');
    const { refresh, replaceAssembly, partKey } = await import('/src/assembly/refresh.ts');
    const { useStore } = await import('/src/model/store/index.ts');

    const frame = document.createElement('div');
    frame.style.cssText = 'position:absolute;left:0;top:0;width:1200px;height:800px;display:flex';
    document.body.appendChild(frame);
    mountWorkbenchView(frame);

    /** A bar of length L along X from the origin: a 32-sided prism of radius 2.5, its ends capped. */
    const bar = (L) => {
      const n = 32;
      const positions = [];
      const triFace = [];
      const ring = (x) =>
        Array.from({ length: n }, (_, i) => [
          x,
          2.5 * Math.cos((2 * Math.PI * i) / n),
          2.5 * Math.sin((2 * Math.PI * i) / n),
        ]);
      const a = ring(0);
      const b = ring(L);
      for (let i = 0; i < n; i++) {
        const j = (i + 1) % n;
        positions.push(...a[i], ...b[i], ...b[j], ...a[i], ...b[j], ...a[j]);
        triFace.push(0, 0);
      }
      for (let i = 1; i + 1 < n; i++) {
        positions.push(...a[0], ...a[i + 1], ...a[i], ...b[0], ...b[i], ...b[i + 1]);
        triFace.push(1, 2);
      }
      const edge = (r) => new Float32Array([...r, r[0]].flat());
      return {
        positions: new Float32Array(positions),
        normals: new Float32Array(positions.length),
        indices: Uint32Array.from({ length: positions.length / 3 }, (_, k) => k),
        triFace: new Uint32Array(triFace),
        faces: [
          { type: 'cylinder', center: [L / 2, 0, 0], dir: [1, 0, 0], axisPt: [0, 0, 0], radius: 2.5 },
          { type: 'plane', center: [0, 0, 0], dir: [-1, 0, 0], axisPt: [0, 0, 0], radius: 0 },
          { type: 'plane', center: [L, 0, 0], dir: [1, 0, 0], axisPt: [0, 0, 0], radius: 0 },
        ],
        edges: [edge(a), edge(b)],
      };
    };
    const lengths = { frame: 40, crank: 15, coupler: 40, rocker: 30, pin: 5 };
    const components = Object.entries(lengths).map(([name]) => ({ id: name, name, part: { features: [] } }));
    const results = Object.fromEntries(
      Object.entries(lengths).map(([name, L], i) => [
        name,
        {
          key: partKey(components[i]),
          res: {
            features: [],
            bodies: [{ volume: 1, area: 1, cog: [0, 0, 0], bbox: [0, -2.5, -2.5, L, 2.5, 2.5], key: 'b' }],
            meshes: [bar(L)],
          },
        },
      ]),
    );
    const rz = (deg, x, y) => {
      const c = Math.cos((deg * Math.PI) / 180);
      const s = Math.sin((deg * Math.PI) / 180);
      return [c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, x, y, 0, 1];
    };
    // the four-bar at a crank angle of 60°: pivots A (0, 0) and D (40, 0), B on the crank, C on the rocker
    const B = [15 * Math.cos(Math.PI / 3), 15 * Math.sin(Math.PI / 3)];
    const D = [40, 0];
    const dx = D[0] - B[0];
    const dy = D[1] - B[1];
    const d = Math.hypot(dx, dy);
    const along = (40 * 40 - 30 * 30 + d * d) / (2 * d);
    const h = Math.sqrt(40 * 40 - along * along);
    const C = [B[0] + (along * dx - h * dy) / d, B[1] + (along * dy + h * dx) / d];
    const deg = (v) => (Math.atan2(v[1], v[0]) * 180) / Math.PI;
    const crankA = 60;
    const couplerA = deg([C[0] - B[0], C[1] - B[1]]);
    const rockerA = deg([C[0] - D[0], C[1] - D[1]]);
    const origin = (occ, o) => ({ occ, o, z: [0, 0, 1], x: [1, 0, 0] });
    const occurrences = [];
    const joints = [];
    const joint = (id, type, a, b, values) =>
      joints.push({ id, name: id, type, a, b, flip: true, offset: [0, 0, 0], angle: 0, values });
    for (let m = 0; m < 10; m++) {
      const y = 60 * m;
      const id = (name) => `${name}${m}`;
      occurrences.push(
        { id: id('frame'), comp: 'frame', name: `Frame:${m + 1}`, T: rz(0, 0, y), grounded: true },
        { id: id('crank'), comp: 'crank', name: `Crank:${m + 1}`, T: rz(crankA, 0, y) },
        { id: id('coupler'), comp: 'coupler', name: `Coupler:${m + 1}`, T: rz(couplerA, B[0], B[1] + y) },
        { id: id('rocker'), comp: 'rocker', name: `Rocker:${m + 1}`, T: rz(rockerA, D[0], y) },
        { id: id('pin'), comp: 'pin', name: `Pin:${m + 1}`, T: rz(couplerA, C[0], C[1] + y) },
      );
      joint(id('jA'), 'revolute', origin(id('crank'), [0, 0, 0]), origin(id('frame'), [0, 0, 0]), [crankA]);
      joint(id('jB'), 'revolute', origin(id('coupler'), [0, 0, 0]), origin(id('crank'), [15, 0, 0]), [
        couplerA - crankA,
      ]);
      joint(id('jD'), 'revolute', origin(id('rocker'), [0, 0, 0]), origin(id('frame'), [40, 0, 0]), [rockerA]);
      joint(id('jC'), 'revolute', origin(id('coupler'), [40, 0, 0]), origin(id('rocker'), [30, 0, 0]), [
        couplerA - rockerA,
      ]);
      joint(id('jP'), 'rigid', origin(id('pin'), [0, 0, 0]), origin(id('coupler'), [40, 0, 0]), []);
      joint(id('jQ'), 'revolute', origin(id('pin'), [0, 0, 0]), origin(id('rocker'), [30, 0, 0]), [couplerA - rockerA]);
    }
    replaceAssembly();
    useAsm.setState({ doc: { components, occurrences, joints }, results, sel: [{ kind: 'occ', id: 'crank0' }] });
    refresh();
    if (useAsm.getState().doc.occurrences.length !== 50 || joints.length !== 60) throw new Error('not 50 and 60');
    if (Object.keys(useAsm.getState().status).length)
      throw new Error(`problems: ${JSON.stringify(useAsm.getState().status)}`);
    useStore.getState().requestView('fit');
    await new Promise((r) => window.setTimeout(r, 500));

    const host = document.querySelector('canvas.viewport-canvas').parentElement;
    const channel = new MessageChannel();
    const turn = () =>
      new Promise((done) => {
        channel.port1.onmessage = () => done();
        channel.port2.postMessage(0);
      });
    const settle = async () => {
      for (let i = 0; i < 3; i++) await turn();
    };
    const { activeView } = await import('/src/assembly/viewport/view.ts');
    const { toWorld } = await import('/src/assembly/mat4.ts');
    const clientOf = (p) => {
      const view = activeView();
      const q = view.toScreen(p);
      const r = view.host.getBoundingClientRect();
      return { x: q.x + r.left, y: q.y + r.top };
    };
    const fire = (type, at, buttons) =>
      host.dispatchEvent(
        new PointerEvent(type, {
          clientX: at.x,
          clientY: at.y,
          button: 0,
          buttons,
          bubbles: true,
          pointerId: 1,
          pointerType: 'mouse',
        }),
      );
    const crankValue = () => useAsm.getState().doc.joints[0].values[0];
    window.benchDrag = async (steps) => {
      const crank = useAsm.getState().doc.occurrences.find((o) => o.id === 'crank0');
      const start = clientOf(toWorld(crank.T, [15, 0, 2.5]));
      const pivot = clientOf([0, 0, 2.5]);
      const r = Math.hypot(start.x - pivot.x, start.y - pivot.y);
      const a0 = Math.atan2(start.y - pivot.y, start.x - pivot.x);
      const { requestAnimationFrame, cancelAnimationFrame } = window;
      const times = [];
      const before = crankValue();
      let swing = 0;
      fire('pointerdown', start, 1);
      try {
        for (let i = 1; i <= steps; i++) {
          // back and forth over 40° round the pivot
          const a = a0 + (20 * Math.sin((i / steps) * 2 * Math.PI) * Math.PI) / 180;
          const at = { x: pivot.x + r * Math.cos(a), y: pivot.y + r * Math.sin(a) };
          const held = [];
          window.requestAnimationFrame = (cb) => (held.push(cb), held.length);
          window.cancelAnimationFrame = () => {};
          const t = performance.now();
          fire('pointermove', at, 1);
          for (const cb of held.splice(0)) cb(performance.now());
          await settle();
          times.push(performance.now() - t);
          swing = Math.max(swing, Math.abs(crankValue() - before));
          Object.assign(window, { requestAnimationFrame, cancelAnimationFrame });
        }
      } finally {
        Object.assign(window, { requestAnimationFrame, cancelAnimationFrame });
        fire('pointerup', clientOf([0, 0, 0]), 0);
      }
      await new Promise((r2) => window.setTimeout(r2, 50));
      return { times, swing, past: useAsm.getState().past.length };
    };
  });
  const all = [];
  let check = null;
  await page.evaluate(() => window.benchDrag(20)); // warm-up
  for (let round = 0; round < ROUNDS; round++) {
    const r = await page.evaluate((n) => window.benchDrag(n), STEPS);
    all.push(...r.times);
    check = r;
  }
  if (session.errors.length) throw new Error(session.errors.join('\n'));
  if (!(check.swing > 5)) throw new Error(`the crank did not follow the drag (it swung ${check.swing}°)`);
  const at = (q) => [...all].sort((a, b) => a - b)[Math.floor(q * (all.length - 1))];
  console.log(
    `assembly drag frame, 50 occurrences and 60 joints (pointer move, drag solve, refresh, composition, overlay): ` +
      `median ${at(0.5).toFixed(2)} ms, 90th percentile ${at(0.9).toFixed(2)} ms over ${all.length} frames ` +
      `(target: within a 16 ms frame; the crank swung ${check.swing.toFixed(1)}°, ${check.past} undo steps recorded)`,
  );
} finally {
  await session.close();
}
