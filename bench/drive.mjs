// Benchmark of one frame of the drive panel, in Chromium: solving a 50-entity linkage for the next
// value of its crank angle from the last pose, the display matrices of the 17 bodies linked to its
// rockers, and handing them to the 3D view's scene (`setBodyTransforms`), against the sketch
// solver's own solve of the same sketch from the same pose. The linkage is a chain of 16
// parallelograms hung from fixed ground points: 17 rockers, 16 couplers, 16 ground lines and a point
// on the crank's tip. Each run sweeps the crank from 30° to 150° and back in 3° steps; the solver
// alone walks the same chain of poses. Prints the figures (the fastest run of each, and the medians);
// target: the frame <= 1.2x the solve, and under 4 ms.
/* global document */ // the page's, in the functions evaluated there
import { openModulePage } from '../e2e/modulePage.mjs';

const ROUNDS = 40;

const session = await openModulePage({ width: 800, height: 600 });
const { page } = session;
try {
  const r = await page.evaluate(async (rounds) => {
    const { Scene } = await import('/src/viewport/Scene.ts');
    const { solve } = await import('/src/sketch/solver/index.ts');
    const { linkMatrices, Poser } = await import('/src/components/panel/drive.ts');
    const THREE = await import('/e2e/pageThree.mjs');
    const host = document.createElement('div');
    host.style.cssText = 'position:absolute;left:0;top:0;width:800px;height:600px';
    document.body.appendChild(host);
    const scene = new Scene(host);

    const ROCKERS = 17;
    const rad = (d) => (d * Math.PI) / 180;
    const points = [];
    const entities = [];
    const constraints = [];
    for (let i = 0; i < ROCKERS; i++) {
      // rockers of 20 at 60°, a little off so that the rest pose is solved too
      const wob = 0.3 * Math.sin(i * 12.9898);
      points.push({ id: `g${i}`, x: 30 * i, y: 0, fixed: true });
      points.push({ id: `t${i}`, x: 30 * i + 10 + wob, y: 17.32 - wob });
      entities.push({ id: `r${i}`, kind: 'line', p1: `g${i}`, p2: `t${i}` });
      constraints.push({ id: `len${i}`, kind: 'distance', refs: [`g${i}`, `t${i}`], value: 20 });
      if (i > 0) {
        entities.push({ id: `c${i}`, kind: 'line', p1: `t${i - 1}`, p2: `t${i}` });
        entities.push({ id: `f${i}`, kind: 'line', p1: `g${i - 1}`, p2: `g${i}` });
        constraints.push({ id: `cl${i}`, kind: 'distance', refs: [`t${i - 1}`, `t${i}`], value: 30 });
      }
    }
    entities.push({ id: 'tip', kind: 'point', p: 't0' });
    constraints.push({ id: 'crank', kind: 'angle', refs: ['r0'], value: 60 });
    const rest = solve({ points, entities, constraints }).sketch;
    const sketch = {
      id: 'k',
      name: 'Linkage',
      type: 'sketch',
      plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, -1, 0] },
      sketch: rest,
      geom: [],
      regions: [],
    };
    const links = Array.from({ length: ROCKERS }, (_, i) => ({ body: i, ref: `r${i}`, kind: 'line' }));

    // a 4 × 4 × 20 bar along each rocker
    const box = new THREE.BoxGeometry(4, 4, 20).toNonIndexed();
    const bodies = Array.from({ length: ROCKERS }, (_, i) => {
      const g = box.clone().translate(30 * i, 0, 10);
      const positions = g.getAttribute('position').array;
      return {
        positions,
        normals: g.getAttribute('normal').array,
        indices: new Uint32Array(positions.length / 3).map((_, k) => k),
        triFace: new Uint32Array(positions.length / 9),
        faces: [],
        edges: [],
      };
    });
    scene.setBodies(bodies);

    const values = [];
    for (let v = 30; v <= 150; v += 3) values.push(v);
    for (let v = 147; v >= 30; v -= 3) values.push(v);

    /** The solver alone, each value from the last pose, as the drive solves. */
    const solveRun = () => {
      let last = rest;
      for (const v of values) {
        const r = solve({
          points: last.points,
          entities: last.entities,
          constraints: last.constraints.map((c) => (c.id === 'crank' ? { ...c, value: v } : c)),
        });
        if (!r.ok) throw new Error(`the linkage jams at ${v}°`);
        last = r.sketch;
      }
      return last;
    };
    /** The drive's frames: the pose, the link matrices and the scene's body matrices. */
    const driveRun = () => {
      const poser = new Poser(rest, 'crank');
      let last = null;
      for (const v of values) {
        last = poser.pose(v);
        if (!last) throw new Error(`the drive stops at ${v}°`);
        scene.setBodyTransforms(linkMatrices(sketch, last, links, ROCKERS));
      }
      return last;
    };

    // both walk the same poses: the last rocker ends parallel to the crank
    const end = driveRun();
    const at = (id) => end.points.find((p) => p.id === id);
    const turn = Math.atan2(at('t16').y - at('g16').y, at('t16').x - at('g16').x);
    if (Math.abs(turn - rad(30)) > 1e-6) throw new Error(`the last rocker ends at ${(turn * 180) / Math.PI}°`);
    const m = scene.bodyTransforms()[16];
    if (Math.abs(m[0] - Math.cos(rad(-30))) > 1e-9) throw new Error('the last body does not follow its rocker');
    solveRun();

    const timed = (run) => {
      const t = performance.now();
      run();
      return (performance.now() - t) / values.length;
    };
    // warm up, then take turns round by round so that the machine's load falls on both alike; the
    // fastest round of each is the one least disturbed by the other work on the machine
    for (let i = 0; i < 5; i++) [solveRun, driveRun].forEach(timed);
    const samples = { solve: [], frame: [] };
    for (let i = 0; i < rounds; i++) {
      samples.solve.push(timed(solveRun));
      samples.frame.push(timed(driveRun));
    }
    scene.dispose();
    const fastest = (xs) => Math.min(...xs);
    const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    return {
      entities: rest.entities.length,
      constraints: rest.constraints.length,
      steps: values.length,
      solveMs: fastest(samples.solve),
      frameMs: fastest(samples.frame),
      solveMedian: median(samples.solve),
      frameMedian: median(samples.frame),
    };
  }, ROUNDS);
  const ratio = r.frameMs / r.solveMs;
  console.log(
    `drive frame, linkage of ${r.entities} entities and ${r.constraints} constraints, 17 linked bodies, ` +
      `fastest of ${ROUNDS} runs of ${r.steps} steps: frame ${r.frameMs.toFixed(3)} ms; ` +
      `the solver alone ${r.solveMs.toFixed(3)} ms (${ratio.toFixed(2)}x; medians ${r.frameMedian.toFixed(3)} and ` +
      `${r.solveMedian.toFixed(3)} ms); target <= 1.2x and < 4 ms: ` +
      (ratio <= 1.2 && r.frameMs < 4 ? 'met' : 'NOT MET'),
  );
  if (session.errors.length) throw new Error(session.errors.join('\n'));
} finally {
  await session.close();
}
