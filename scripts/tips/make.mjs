// Makes the tooltip pictures: each example is drawn by the 3D view's own scene in Chromium on the
// view's dark background and written by the browser's JPEG encoder at 300 × 200 to
// public/tips/<key>-a.jpg (before) and <key>-b.jpg (after). Sketch tools show their curves from the
// front, before the tool as given and after it as the program makes it (sketchExamples.mjs says
// how); solid tools show the bodies the modelling service rebuilds from the example's features,
// with the sketches, work geometry and 3D sketches the view draws beside them for that feature
// list, from the home view, with one camera framing both pictures.
/* global document, window, createImageBitmap, fetch, Buffer, console, process, requestAnimationFrame, setTimeout */
import { mkdir, writeFile } from 'node:fs/promises';
import { resolve } from 'node:path';
import { launchBrowser, startServer } from '../../e2e/harness.mjs';
import { openModulePage } from '../../e2e/modulePage.mjs';
import { BODY_EXAMPLES, EDITOR_EXAMPLES, SKETCH_EXAMPLES } from './examples.mjs';
import { openSketchEditor } from './sketchEditor.mjs';

const out = resolve(import.meta.dirname, '../../public/tips');
const W = 300;
const H = 200;

const session = await openModulePage({ width: W, height: H });
const { page } = session;
let server = null;
let browser = null;
try {
  await page.evaluate(
    async ({ w, h }) => {
      const { Scene } = await import('/src/viewport/Scene.ts');
      const { loadFont } = await import('/src/model/curves/text.ts');
      const { solve } = await import('/src/sketch/solver/index.ts');
      const { computeRegions, sketchGeom } = await import('/src/sketch/profiles/index.ts');
      const { SketchOps } = await import('/src/sketch/ops/index.ts');
      const { refInputs, sketchInputs, workPlaneInputs } = await import('/src/viewport/view/sceneInputs.ts');
      const { constraintPick } = await import('/src/sketch/editor/pickTools.ts');
      const { rotation } = await import('/src/sketch/editor/tools/transform.ts');
      const { circularAngles, gridShifts, reflection } = await import('/src/sketch/editor/tools/patterns.ts');
      await loadFont();
      window.sketchGeom = sketchGeom;
      const { useStore } = await import('/src/model/store/index.ts');
      const { startSketch } = await import('/src/sketch/editor/session.ts');
      const { SketchEditor } = await import('/src/sketch/editor/SketchEditor.ts');
      // the editor's labels and glyphs in the workbench's own styles
      await import('/src/styles/app.css');
      await import('/src/styles/viewport.css');
      const host = document.createElement('div');
      host.id = 'tip-view';
      // the view's dark background, as `picture` lays it under the frame
      const r = Math.hypot(w, h) / 2;
      host.style.cssText =
        `position:relative;width:${w}px;height:${h}px;overflow:hidden;` +
        `background:radial-gradient(${r}px circle at ${w / 2}px ${h * 0.35}px,#1c1c21 0%,#121215 60%,#0d0d0f 100%)`;
      document.body.appendChild(host);
      const scene = new Scene(host);
      // the pictures show the part alone, without the view's corner overlays
      scene.viewCube.render = () => {};
      scene.triad.render = () => {};
      scene.setViewSettings({ style: 'shaded', perspective: false, grid: false });
      scene.resize();
      window.scene = scene;
      const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
      const sub = (a, b) => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
      const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
      /** The body's edges that lie in the plane, in the plane's coordinates. */
      const edgesIn = (plane, mesh) => {
        const y = cross(plane.normal, plane.xDir);
        const out = [];
        for (const e of mesh.edges) {
          const pts = [];
          for (let i = 0; i + 2 < e.length; i += 3) {
            const d = sub([e[i], e[i + 1], e[i + 2]], plane.origin);
            if (Math.abs(dot(d, plane.normal)) > 1e-6) break;
            pts.push([dot(d, plane.xDir), dot(d, y)]);
          }
          if (pts.length * 3 === e.length) out.push(pts);
        }
        return out;
      };
      /**
       * A sketch given as points, lines, circles, arcs, point marks and texts, finished as the sketch
       * core finishes one. `projectEdges` (a body index) first projects that body's edges lying in the
       * sketch plane with the sketch editor's own projection, as Project Geometry does.
       */
      window.finishSketch = (f, meshes = []) => {
        let drawn = {
          points: f.points.map(([id, x, y]) => ({ id, x, y })),
          entities: [
            ...f.lines.map(([id, p1, p2, centerline]) => ({
              id,
              kind: 'line',
              p1,
              p2,
              ...(centerline ? { centerline } : {}),
            })),
            ...f.circles.map(([id, c, r]) => ({ id, kind: 'circle', c, r })),
            ...(f.arcs ?? []).map(([id, c, p1, p2]) => ({ id, kind: 'arc', c, p1, p2 })),
            ...(f.marks ?? []).map(([id, p]) => ({ id, kind: 'point', p })),
            ...(f.texts ?? []).map(([id, p, text, size]) => ({ id, kind: 'text', p, text, size })),
          ],
          constraints: [],
        };
        if (f.projectEdges !== undefined) {
          const ops = new SketchOps(drawn);
          for (const pts of edgesIn(f.plane, meshes[f.projectEdges])) ops.project(pts);
          drawn = ops.sk;
        }
        const sketch = solve(drawn).sketch;
        return {
          id: f.id,
          name: f.name,
          type: 'sketch',
          plane: f.plane,
          sketch,
          geom: sketchGeom(sketch),
          regions: computeRegions(sketch),
        };
      };
      const toMesh = (m) => ({
        positions: new Float32Array(m.positions),
        normals: new Float32Array(m.normals),
        indices: new Uint32Array(m.indices),
        triFace: new Uint32Array(m.indices.length / 3),
        faces: [],
        edges: m.edges.map((e) => new Float32Array(e)),
      });
      /** Shows a part as the 3D view draws it at rest in the part environment. */
      window.showPart = (features, meshes) => {
        const state = {
          features,
          marker: null,
          command: null,
          selection: [],
          mode: 'model',
          editSketchId: null,
          env: 'model',
          meshes,
        };
        scene.setBodies(meshes.map(toMesh));
        scene.setSketches(sketchInputs(state));
        scene.setWorkPlanes(workPlaneInputs(state));
        scene.setRefGeometry(refInputs(state));
      };
      /**
       * The sketch after a modify tool's operation or a constraint tool's picks on `before`, solved as
       * the sketch editor commits it (holding the points a move put in place); null when the tool
       * makes nothing there.
       */
      window.sketchAfter = (before, step) => {
        const at = new Map(before.points.map((p) => [p.id, [p.x, p.y]]));
        const ops = new SketchOps(before);
        const shift = (d) => (p) => [p[0] + d[0], p[1] + d[1]];
        const movable = (ids) => {
          const out = new Set();
          for (const e of before.entities.filter((x) => ids.includes(x.id))) {
            for (const p of [e.p1, e.p2, e.c, e.p].filter(Boolean)) if (p !== 'o') out.add(p);
          }
          return [...out];
        };
        let next = null;
        let held = [];
        const done = (ok) => {
          if (ok) next = ops.clean();
        };
        switch (step.op ?? 'pick') {
          case 'trim':
          case 'extend':
          case 'split':
            done(ops[step.op](step.id, step.at));
            break;
          case 'fillet':
            done(ops.fillet(step.corner, step.r));
            break;
          case 'offset':
            done(ops.offset(step.ids, step.d));
            break;
          case 'move':
          case 'copy':
            done(ops.transform(step.ids, shift(step.by), { copy: step.op === 'copy' }));
            if (step.op === 'move') held = movable(step.ids);
            break;
          case 'rotate':
            done(ops.transform(step.ids, rotation(step.about, step.deg), { rot: (step.deg * Math.PI) / 180 }));
            held = movable(step.ids);
            break;
          case 'scale': {
            const [cx, cy] = step.about;
            const f = (p) => [cx + step.k * (p[0] - cx), cy + step.k * (p[1] - cy)];
            done(ops.transform(step.ids, f, { scale: step.k }));
            held = movable(step.ids);
            break;
          }
          case 'stretch':
            next = {
              ...before,
              points: before.points.map((p) =>
                step.points.includes(p.id) ? { ...p, x: p.x + step.by[0], y: p.y + step.by[1] } : p,
              ),
            };
            held = step.points;
            break;
          case 'mirror': {
            const l = before.entities.find((e) => e.id === step.line);
            const f = reflection(at.get(l.p1), at.get(l.p2));
            done(ops.transform(step.ids, f, { copy: true, mirror: true, mirrorLine: step.line }));
            break;
          }
          case 'patternRect': {
            const shifts = gridShifts(step.countX, step.spacingX, step.countY, step.spacingY);
            done(shifts.every((d) => ops.transform(step.ids, shift(d), { copy: true })));
            break;
          }
          case 'patternCirc': {
            const turns = circularAngles(step.count, step.angle);
            done(
              turns.every((a) =>
                ops.transform(step.ids, rotation(step.about, a), { copy: true, rot: (a * Math.PI) / 180 }),
              ),
            );
            break;
          }
          default: {
            let answer = null;
            for (let n = 1; n <= step.items.length; n++)
              answer = constraintPick(step.pick, before, step.items.slice(0, n));
            next = answer?.sketch ?? null;
          }
        }
        if (!next) return null;
        const solved = solve(next, held);
        return solved.ok ? solved.sketch : null;
      };

      const frames = () =>
        new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 30))));
      /**
       * Opens `before` in the sketch editor on XY, seen from the front as the other sketch pictures,
       * for the tools whose result only the editor shows (dimension labels, constraint glyphs,
       * read-outs); `editorTool` then runs one tool there with clicks in sketch coordinates.
       */
      window.openEditor = async (before) => {
        window.editor?.dispose();
        useStore.setState({ mode: 'model', sketch: null });
        startSketch({ origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] });
        const st = useStore.getState();
        const solved = solve(before);
        st.storeSketch(solved.sketch, solved.dof, solved.ok);
        st.setSketchTool('select');
        scene.setBodies([]);
        scene.setSketches([]);
        scene.setWorkPlanes([]);
        scene.setRefGeometry([]);
        const feature = st.features.find((f) => f.id === useStore.getState().editSketchId);
        window.editor = new SketchEditor(scene, host, feature, () => {});
        scene.setSketchGrid(null);
        scene.setView('front', false);
        scene.fitStart();
        scene.zoomBy(1.7);
        scene.request();
        await frames();
      };
      window.editorTool = async (tool, clicks, keepTool) => {
        useStore.getState().setSketchTool(tool);
        await frames();
        for (const p of clicks) {
          window.editor.core.click(p);
          await frames();
        }
        // the pointer leaves the sketch, so nothing shows hovered
        window.editor.core.move([1e4, 1e4]);
        // back in Select nothing shows hovered; a read-out lasts only while its tool stays on
        if (!keepTool) useStore.getState().setSketchTool('select');
        scene.request();
        await frames();
        const message = useStore.getState().message;
        return message?.level === 'error' ? message.text : null;
      };
      window.closeEditor = () => {
        window.editor?.dispose();
        window.editor = null;
        useStore.setState({ mode: 'model', sketch: null });
        // the editor hid the ground while it was open
        scene.setGroundVisible(true);
      };

      /** The scene's frame over the view's dark background, as JPEG bytes. */
      window.picture = async () => {
        const frame = await createImageBitmap(await (await fetch(scene.capture())).blob());
        const c = document.createElement('canvas');
        c.width = w;
        c.height = h;
        const g = c.getContext('2d');
        const bg = g.createRadialGradient(w / 2, h * 0.35, 0, w / 2, h * 0.35, Math.hypot(w, h) / 2);
        bg.addColorStop(0, '#1c1c21');
        bg.addColorStop(0.6, '#121215');
        bg.addColorStop(1, '#0d0d0f');
        g.fillStyle = bg;
        g.fillRect(0, 0, w, h);
        g.drawImage(frame, 0, 0, w, h);
        const blob = await new Promise((done) => c.toBlob(done, 'image/jpeg', 0.9));
        return Array.from(new Uint8Array(await blob.arrayBuffer()));
      };
    },
    { w: W, h: H },
  );

  /** One picture of a sketch on the XY plane, its curves seen from the front, `selected` ones as picked. */
  const sketchPicture = (sketch, selected = []) =>
    page.evaluate(
      async ([sk, selectedCurves]) => {
        const list = window.sketchGeom(sk);
        const s = window.scene;
        s.setBodies([]);
        s.setWorkPlanes([]);
        s.setRefGeometry([]);
        s.setSketches([
          {
            id: 'example',
            plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
            geom: list,
            regions: [],
            showRegions: false,
            selectedRegions: [],
            ...(selectedCurves.length ? { curvePick: 'curves', selectedCurves } : {}),
          },
        ]);
        s.setView('front', false);
        s.fitStart();
        s.zoomBy(1.7);
        return window.picture();
      },
      [sketch, selected],
    );

  await mkdir(out, { recursive: true });
  const written = [];
  const save = async (name, bytes) => {
    await writeFile(resolve(out, name), Buffer.from(bytes));
    written.push(name);
  };
  // `make-tips key…` makes only those keys' pictures
  const only = process.argv.slice(2);
  const wanted = ([key]) => only.length === 0 || only.includes(key);

  server = await startServer();
  browser = await launchBrowser();
  const bench = await browser.newPage();
  await bench.goto(server.url);
  await bench.waitForFunction(() => window.__plovex?.hasKernel() === true);

  const sketches = Object.entries(SKETCH_EXAMPLES).filter(wanted);
  let editor = null;
  if (sketches.some(([, e]) => e.b.draw)) {
    const drawing = await browser.newPage({ viewport: { width: 1500, height: 940 } });
    await drawing.goto(server.url);
    await drawing.waitForFunction(() => window.__plovex?.hasKernel() === true);
    editor = await openSketchEditor(drawing);
  }
  /** The view as the sketch editor shows it, labels included, through the browser's JPEG encoder. */
  const editorPicture = () => page.locator('#tip-view').screenshot({ type: 'jpeg', quality: 90 });
  for (const [key, { a, b }] of Object.entries(EDITOR_EXAMPLES).filter(wanted)) {
    await page.evaluate((sk) => window.openEditor(sk), a);
    await save(`${key}-a.jpg`, await editorPicture());
    const failed = await page.evaluate(
      ([tool, clicks, keep]) => window.editorTool(tool, clicks, keep),
      [b.tool, b.clicks, b.keepTool === true],
    );
    if (failed) throw new Error(`${key}: ${failed}`);
    await save(`${key}-b.jpg`, await editorPicture());
  }
  await page.evaluate(() => window.closeEditor());
  for (const [key, { a, b }] of sketches) {
    const after = b.draw
      ? await editor.run(b, a)
      : await page.evaluate(([sk, step]) => window.sketchAfter(sk, step), [a, b]);
    if (!after) throw new Error(`${key}: the tool made nothing`);
    if (a) await save(`${key}-a.jpg`, await sketchPicture(a));
    const fresh = b.showNew
      ? after.entities.filter((e) => !a.entities.some((x) => x.id === e.id)).map((e) => e.id)
      : [];
    await save(`${key}-b.jpg`, await sketchPicture(after, fresh));
  }

  /** The features of an example with its sketches finished in the module page. */
  const finished = (features, meshes = []) =>
    page.evaluate(({ list, meshes }) => list.map((f) => (f.type === 'sketch' ? window.finishSketch(f, meshes) : f)), {
      list: features,
      meshes,
    });
  /** The service's rebuild of the features: its body meshes as plain lists, or the refusals. */
  const rebuilt = (features) =>
    bench.evaluate(async (list) => {
      const r = await window.__plovex.rebuild(list);
      const failed = r.features.filter((f) => !f.ok);
      if (failed.length) return { error: JSON.stringify(failed) };
      return {
        meshes: r.meshes.map((m) => ({
          positions: Array.from(m.positions),
          normals: Array.from(m.normals),
          indices: Array.from(m.indices),
          edges: m.edges.map((e) => Array.from(e)),
        })),
      };
    }, features);

  const refused = [];
  for (const [key, example] of Object.entries(BODY_EXAMPLES).filter(wanted)) {
    const before = await finished(example.a);
    const a = await rebuilt(before);
    const after = a.error ? null : await finished(example.b, a.meshes);
    const b = after ? await rebuilt(after) : {};
    if (a.error || b.error) {
      refused.push(`${key}: ${a.error ?? b.error}`);
      continue;
    }
    const shots = await page.evaluate(
      async ({ before, after, a, b, extent }) => {
        const s = window.scene;
        // one camera for both: the home view framing the part after the tool and the example's extent
        window.showPart(after, b);
        s.setView('iso', false);
        const box = s.bounds();
        for (const p of extent) box.expandByPoint({ x: p[0], y: p[1], z: p[2] });
        s.fitBox(box);
        const pose = s.saveView();
        window.showPart(before, a);
        s.restoreView(pose, false);
        const first = await window.picture();
        window.showPart(after, b);
        s.restoreView(pose, false);
        return { before: first, after: await window.picture() };
      },
      { before, after, a: a.meshes, b: b.meshes, extent: example.extent ?? [] },
    );
    await save(`${key}-a.jpg`, shots.before);
    await save(`${key}-b.jpg`, shots.after);
  }
  if (session.errors.length) throw new Error(session.errors.join('\n'));
  console.log(`${written.length} pictures in ${out}`);
  for (const r of refused) console.log(`not made, the service refused ${r}`);
} finally {
  await browser?.close();
  server?.stop();
  await session.close();
}
