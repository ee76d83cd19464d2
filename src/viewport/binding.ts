// The 3D view bound to the design store, outside React: the one place that keeps the scene in
// step with the store (bodies, hidden bodies, view settings, theme and background, sketches, work
// planes, reference geometry, analysis, appearances, pick base, measurement, highlights, the value
// arrow and move gizmo, body poses and requests to the view), routes the view's pointer (view cube,
// plane drags, value arrow, gizmo, the running command's pick, the marking menu) and hands the
// scene to every registered environment's scene layer. It names no environment: what an
// environment draws or takes in the view goes through the environment contract.
//
// Its surface, for the composition root, the frame's host of the view and the environments:
// - `startViewBinding()`: started once by the composition root; gives back what stops it. While
//   started, every view mounted is bound.
// - `mountView(host)`: the frame's host element of the view makes its scene here; gives back the
//   scene (for the widgets drawn round it) and the unmounting. The host draws its overlays from
//   `viewOverlays` (hover, tooltip, plane offset, marking menu, sketch cursor).
// - `viewDocumentPart`: the view's camera as a document tab's share, parked and restored with it.
// - `watchStore(select, apply)`: for an environment's scene layer: `apply` runs whenever the
//   values `select` picks from the design store change (compared one by one), once straight away,
//   and in the same pass as the view's own updates, after them; gives back its removal.
//
// A change of the store is applied in a microtask, so that the several writes of one action reach
// the scene as one state, as the view's effects saw them when they lived in React.
import { themeOf } from '../model/actions';
import type { DocumentPart } from '../model/documentPart';
import { activeEnvironment, environments, watchModifiers } from '../model/input';
import { BACKGROUNDS, customBackground } from '../model/options';
import { planeFromFace } from '../model/planes';
import { useStore, type StoreState } from '../model/store';
import {
  selectCommand,
  selectFeatures,
  selectHiddenBodies,
  selectMeshes,
  selectOptions,
  selectRebuilding,
  selectUnits,
  selectView,
  selectViewRequest,
} from '../model/store/selectors';
import { followSystemTheme, systemPrefersLight } from '../model/systemTheme';
import type { V3 } from '../model/types';
import { bodyLook } from '../appearance/appearances';
import { clearOverlays, openViewMenu, setOverlay, viewOverlays, type ViewOverlayState } from './overlays';
import { arrowTip, clickPick, gizmoAt, normalLookup, onHit, valueArrow, wantFor, type ValueArrow } from './rules';
import { Scene } from './Scene';
import type { CameraPose } from './scene/camera';
import { draftHighlights } from './view/draftRefs';
import { hoverMarkers } from './view/hoverMarkers';
import { navModeRow } from './view/navModes';
import { ViewPointer } from './view/pointer';
import { pickHostOf, ruleSceneOf } from './view/ruleHost';
import {
  ghostShown,
  highlightItems,
  originPlanesShown,
  refInputs,
  sketchInputs,
  workPlaneInputs,
} from './view/sceneInputs';
import { viewMenuAt } from './view/viewMenu';
import { applyViewRequest } from './viewRequests';

/** What the updates of the scene read: the design store, the view's own overlays and the theme. */
interface Inputs {
  s: StoreState;
  o: ViewOverlayState;
  theme: 'dark' | 'light';
}

/** One update of the scene: run when one of the values it depends on changed. */
interface Rule {
  deps(i: Inputs): readonly unknown[];
  run(i: Inputs): void;
  last?: readonly unknown[];
}

/** The value arrow and gizmo point a scene shows now, for the pointer's presses. */
interface Shown {
  arrow: ValueArrow | null;
  gizmo: V3 | null;
}

/** A view being kept in step: its scene, its rules and what undoes its wiring. */
interface Bound {
  rules: Rule[];
  undo: (() => void)[];
}

let started = false;
let mounted: { scene: Scene; host: HTMLElement } | null = null;
let bound: Bound | null = null;
let layerRules: Rule[] = [];
let scheduled = false;
let prefersLight = false;
/**
 * The document generation whose camera a tab brought back, until the view's updates have seen it:
 * the first bodies of a part and an emptied part then leave the camera as the tab kept it.
 */
let keptCameraGen: number | null = null;

function sameDeps(a: readonly unknown[], b: readonly unknown[]): boolean {
  return a.length === b.length && a.every((v, i) => Object.is(v, b[i]));
}

function runRule(rule: Rule, i: Inputs): void {
  const deps = rule.deps(i);
  if (rule.last && sameDeps(deps, rule.last)) return;
  rule.last = deps;
  rule.run(i);
}

function inputs(): Inputs {
  const s = useStore.getState();
  return { s, o: viewOverlays.getState(), theme: themeOf(s.options.theme, prefersLight) };
}

/** Applies what changed to the scene: the view's own rules, then the environments' layers'. */
function flush(): void {
  scheduled = false;
  if (!bound) return;
  const i = inputs();
  for (const rule of bound.rules) runRule(rule, i);
  for (const rule of layerRules) runRule(rule, i);
}

function schedule(): void {
  if (scheduled || !bound) return;
  scheduled = true;
  queueMicrotask(flush);
}

/** Puts the chosen background behind the canvas; answers whether it is a light one. */
function applyBackground(id: string | undefined, colors: Parameters<typeof customBackground>[0]): boolean | null {
  const root = document.documentElement.style;
  const custom = id === 'custom' ? customBackground(colors) : null;
  const preset = BACKGROUNDS.find((b) => b[0] === id);
  const css = custom?.css ?? (preset && preset[0] !== 'custom' ? preset[2] : null);
  if (css) root.setProperty('--viewport-bg', css);
  else root.removeProperty('--viewport-bg');
  if (custom) return custom.light;
  return preset && preset[2] ? preset[3] : null;
}

/** The updates of one scene, in the order they are applied. */
function sceneRules(scene: Scene, host: HTMLElement, shown: Shown, viewRequestSeen: number): Rule[] {
  /** whether the bodies shown have been framed once */
  let fitted = false;
  let handled = viewRequestSeen;
  /** face normals per picked point, cleared whenever the command's draft changes */
  const normals = new Map<string, V3>();
  const rs = ruleSceneOf(scene, host);
  const rule = (deps: Rule['deps'], run: Rule['run']): Rule => ({ deps, run });
  return [
    rule(
      ({ s }) => [selectMeshes(s)],
      ({ s }) => {
        scene.setBodies(selectMeshes(s));
        scene.setHiddenBodies(s.hiddenBodies);
      },
    ),
    // The first bodies of a part frame the view. A command's previews leave both the view and the
    // first-time flag alone. Its end is looked at too, since OK usually rebuilds nothing new: the
    // last preview already is the part. Meshes a rebuild on its way will replace (a cancelled
    // command's preview) are not framed.
    // A tab brought back with its camera has been framed already: its bodies count as framed.
    rule(
      ({ s }) => [selectMeshes(s), selectCommand(s) !== null, selectRebuilding(s), s.docGen],
      ({ s }) => {
        const meshes = selectMeshes(s);
        if (s.docGen === keptCameraGen) {
          fitted = meshes.length > 0;
          return;
        }
        if (selectCommand(s) !== null || selectRebuilding(s)) return;
        if (meshes.length > 0 && !fitted) scene.fitAll();
        fitted = meshes.length > 0;
      },
    ),
    rule(
      ({ s }) => [selectHiddenBodies(s)],
      ({ s }) => scene.setHiddenBodies(selectHiddenBodies(s)),
    ),
    rule(
      ({ s }) => [s.baseMeshes],
      ({ s }) => scene.setPickBase(s.baseMeshes),
    ),
    rule(
      ({ s }) => [selectFeatures(s).length],
      ({ s }) => {
        // a document with no features of its own (an assembly) brought back keeps its camera
        if (selectFeatures(s).length > 0 || s.docGen === keptCameraGen) return;
        scene.setView('iso', false);
        // the old bodies may still be drawn until the empty result arrives
        scene.fitStart();
        fitted = false;
      },
    ),
    rule(
      ({ s }) => [selectView(s)],
      ({ s }) => scene.setViewSettings(selectView(s)),
    ),
    rule(
      ({ s }) => [selectUnits(s)],
      ({ s }) => scene.setUnit(selectUnits(s) === 'in' ? 25.4 : 1),
    ),
    rule(
      ({ s, theme }) => [selectView(s).background, selectOptions(s).colors, theme],
      ({ s, theme }) => {
        const light = applyBackground(selectView(s).background, selectOptions(s).colors);
        scene.setTheme(light === null ? theme : light ? 'light' : 'dark');
      },
    ),
    rule(
      ({ s }) => [s.options.invertZoom, s.options.zoomSpeed, s.options.orbitButton],
      ({ s }) => {
        const o = s.options;
        scene.setNavigation(o.invertZoom ? -o.zoomSpeed : o.zoomSpeed, o.orbitButton === 'right');
      },
    ),
    rule(
      ({ s }) => [s.navMode],
      ({ s }) => {
        // the left button's navigation mode, which the scene applies at every press
        scene.navMode = s.navMode;
      },
    ),
    rule(
      ({ s }) => [s.measure],
      ({ s }) => scene.setMeasure(s.measure?.pts.map((p) => p.p) ?? []),
    ),
    rule(
      ({ s, o }) => [s.selection, s.env, o.hover, s.meshes, s.baseMeshes, s.command],
      ({ s, o }) => {
        const hover = o.hover;
        const hovered = s.env !== 'render' && hover && (hover.kind === 'face' || hover.kind === 'edge') ? hover : null;
        const refs = draftHighlights(s.command, rs);
        scene.highlight(highlightItems({ selection: s.selection, env: s.env }, null, refs), hovered);
      },
    ),
    // what the scene draws besides the bodies
    rule(
      ({ s, theme }) => [s.features, s.marker, s.command, s.selection, s.mode, s.editSketchId, s.env, theme],
      ({ s }) => {
        scene.setSketches(sketchInputs(s));
        scene.setWorkPlanes(workPlaneInputs(s));
      },
    ),
    rule(
      ({ s, o }) => [s.features, s.marker, s.command, s.env, s.meshes, hovered3d(o)],
      ({ s, o }) => scene.setRefGeometry(refInputs(s, hovered3d(o))),
    ),
    rule(
      ({ s, o }) => [s.showOriginPlanes, s.pickingSketchPlane, s.env, o.planeOffset],
      ({ s, o }) => {
        // a new sketch's plane being dragged out of a face hides them
        scene.setPlanesVisible(originPlanesShown(s) && o.planeOffset === null);
      },
    ),
    rule(
      ({ s }) => [s.command],
      ({ s }) => scene.setGhost(ghostShown(s)),
    ),
    rule(
      ({ s }) => [s.analysis, s.sectionOffset, s.meshes],
      ({ s }) => {
        // a draft angle of 0 would colour nothing: it reads as 1 degree
        const param = s.analysis === 'draft' && s.sectionOffset === 0 ? 1 : s.sectionOffset;
        scene.setAnalysis(s.analysis, param);
      },
    ),
    rule(
      ({ s }) => [s.options.colors],
      ({ s }) => scene.setColors({ grid: s.options.colors?.grid ?? null, sketch: s.options.colors?.sketch ?? null }),
    ),
    rule(
      ({ s }) => [s.options.showTriad],
      ({ s }) => scene.showTriad(s.options.showTriad),
    ),
    rule(
      ({ s }) => [s.appearances, s.result, s.meshes],
      ({ s }) => {
        const ids: Record<number, string> = {};
        s.meshes.forEach((_m, i) => {
          // before the first result, index keys are all there is
          const id = s.result ? bodyLook(s.appearances, s.result.bodies, i) : s.appearances[String(i)];
          if (id) ids[i] = id;
        });
        scene.setAppearances(ids);
      },
    ),
    // the hovered plane and profile, and the grid previewed on a plane while one is chosen
    rule(
      ({ s, o }) => [o.hover, o.ctrlHeld, s.pickingSketchPlane, s.mode],
      ({ s, o }) => {
        const hover = o.hover;
        scene.hoverPlane(hover?.kind === 'plane' ? (hover.work ?? hover.label ?? null) : null);
        if (hover?.kind === 'region') scene.hoverRegion(hover.sketch ?? null, hover.index ?? null, o.ctrlHeld);
        else scene.hoverRegion(null, null);
        let preview = null;
        if (s.pickingSketchPlane && s.mode !== 'sketch' && hover) {
          if (hover.kind === 'plane' && hover.plane) preview = hover.plane;
          else if (hover.kind === 'face' && hover.label === 'plane' && hover.normal) {
            preview = planeFromFace(hover.point, hover.normal);
          }
        }
        scene.setPreviewGrid(preview);
      },
    ),
    rule(
      ({ s }) => [s.command?.draft],
      () => normals.clear(),
    ),
    // the running command's value arrow and move gizmo
    rule(
      ({ s, o }) => [s.command, s.baseMeshes, s.meshes, s.features, o.hot],
      ({ s, o }) => {
        const arrow = valueArrow(s, normalLookup(rs, normals));
        shown.arrow = arrow;
        scene.setValueArrow(arrow ? { position: arrowTip(arrow), dir: arrow.dir } : null, o.hot === 'arrow');
        const at = gizmoAt(s, rs.pickBodies());
        shown.gizmo = at;
        scene.setGizmo(at, o.hot !== 'arrow' ? o.hot : null);
      },
    ),
    rule(
      ({ s }) => [s.bodyPoses],
      ({ s }) => scene.setBodyTransforms(s.bodyPoses),
    ),
    rule(
      ({ s }) => [selectViewRequest(s)],
      ({ s }) => {
        const request = selectViewRequest(s);
        if (!request || request.n === handled) return;
        handled = request.n;
        if (activeEnvironment(s)?.viewRequest?.(scene, request.name)) return;
        const error = applyViewRequest(scene, request.name, s);
        if (error) s.toast(error, 'error');
      },
    ),
    rule(
      ({ s, o }) => [s.mode, o.hover !== null, s.navMode],
      ({ s, o }) => {
        const cursor =
          s.mode === 'sketch' ? 'crosshair' : o.hover ? 'pointer' : s.navMode ? navModeRow(s.navMode)[4] : '';
        host.style.cursor = cursor ?? '';
      },
    ),
    // the pass that brought a tab's camera back is over: from now on its document is framed as any
    rule(
      ({ s }) => [s.docGen],
      ({ s }) => {
        if (s.docGen === keptCameraGen) keptCameraGen = null;
      },
    ),
  ];
}

/** The item whose 3D sketch is hovered, for its reference geometry. */
function hovered3d(o: ViewOverlayState): string | null {
  return o.hover?.kind === 'sketch3d' ? (o.hover.sketch ?? null) : null;
}

/** The pointer of the view's host, routed to the view's widgets, the command's pick and the environments. */
function routePointer(scene: Scene, host: HTMLElement, shown: Shown): () => void {
  const pickHost = pickHostOf(scene, host);
  /** the kind of the last newly started command, for "Repeat" */
  let lastKind: string | null = null;
  let marked = false;
  const pointer = new ViewPointer(host, scene, {
    want: () => wantFor(useStore.getState()),
    click: (at, mod) => {
      if (!activeEnvironment(useStore.getState())?.click?.(scene, at)) clickPick(pickHost, at, mod);
    },
    menu: (x, y, hit) => {
      const menu = viewMenuAt(host, x, y, hit, lastKind);
      if (menu) openViewMenu(menu);
    },
    hover: (hit) => setOverlay('hover', hit),
    hovered: (at, hit) => {
      const markers = hoverMarkers(pickHost, at, hit);
      // nothing to clear while nothing is marked
      if (!markers && !marked) return;
      scene.setMarkers(markers);
      marked = markers !== null;
    },
    navMode: () => useStore.getState().navMode,
    inCommand: () => useStore.getState().command !== null,
    sketch: () => {
      const s = useStore.getState();
      return s.mode === 'sketch' ? { tool: s.sketchTool } : null;
    },
    arrow: () => shown.arrow,
    gizmo: () => shown.gizmo,
    hot: (hot) => setOverlay('hot', hot),
    tooltip: (tooltip) => setOverlay('tooltip', tooltip),
    planeClick: (hit) => onHit(pickHost, hit, 'replace'),
    planeOffset: (planeOffset) => setOverlay('planeOffset', planeOffset),
    startSketch: (plane, on) => pickHost.startSketch(plane, on),
  });
  const unsubscribe = useStore.subscribe((now, before) => {
    if (now.command && now.command !== before.command && !before.command && !now.command.editId) {
      lastKind = now.command.kind;
    }
    // what was hovered may no longer be drawn once the origin planes show or hide
    if (
      now.showOriginPlanes !== before.showOriginPlanes ||
      now.pickingSketchPlane !== before.pickingSketchPlane ||
      now.env !== before.env
    ) {
      pointer.clearHover();
    }
  });
  return () => {
    unsubscribe();
    pointer.dispose();
  };
}

/** Binds a mounted scene: its updates applied once, the environments' layers and the pointer added. */
function bind(scene: Scene, host: HTMLElement): Bound {
  const s = useStore.getState();
  s.setRendererInfo(scene.rendererInfo());
  const resize = new ResizeObserver(() => scene.resize());
  resize.observe(host);
  const shown: Shown = { arrow: null, gizmo: null };
  const b: Bound = { rules: sceneRules(scene, host, shown, selectViewRequest(s)?.n ?? 0), undo: [] };
  bound = b;
  const i = inputs();
  for (const rule of b.rules) runRule(rule, i);
  const layers = environments().map((env) => env.sceneLayer?.(scene));
  b.undo.push(
    () => resize.disconnect(),
    () => layers.forEach((remove) => remove?.()),
    watchModifiers((ctrlHeld) => setOverlay('ctrlHeld', ctrlHeld)),
    routePointer(scene, host, shown),
  );
  return b;
}

function unbind(): void {
  const b = bound;
  if (!b) return;
  bound = null;
  for (const undo of b.undo.reverse()) undo();
  layerRules = [];
}

/** Starts keeping every mounted view in step with the store; gives back what stops it. */
export function startViewBinding(): () => void {
  if (started) return () => {};
  started = true;
  prefersLight = systemPrefersLight();
  const stops = [
    useStore.subscribe(schedule),
    // the overlays the scene's updates read; the others (menu, tooltip, cursor) are the frame's
    viewOverlays.subscribe((o, before) => {
      if (
        o.hover !== before.hover ||
        o.hot !== before.hot ||
        o.ctrlHeld !== before.ctrlHeld ||
        o.planeOffset !== before.planeOffset
      ) {
        schedule();
      }
    }),
    followSystemTheme(() => {
      prefersLight = systemPrefersLight();
      schedule();
    }),
  ];
  if (mounted) bind(mounted.scene, mounted.host);
  return () => {
    unbind();
    stops.forEach((stop) => stop());
    started = false;
  };
}

/**
 * Makes the view's scene in its host element and binds it while the binding runs; gives back the
 * scene and the unmounting, which unbinds it and disposes of the scene.
 */
export function mountView(host: HTMLElement): { scene: Scene; unmount(): void } {
  const scene = new Scene(host);
  const view = { scene, host };
  // one view is bound at a time: a new one takes the binding over
  unbind();
  mounted = view;
  clearOverlays();
  if (started) bind(scene, host);
  return {
    scene,
    unmount() {
      if (mounted === view) {
        unbind();
        mounted = null;
      }
      scene.dispose();
    },
  };
}

/** The mounted view's camera as plain numbers, for the page's automation; null without a view. */
export function viewCamera(): { target: number[]; dir: number[]; up: number[]; distance: number; zoom: number } | null {
  const pose = mounted?.scene.saveView();
  if (!pose) return null;
  const { target, dir, up, distance, zoom } = pose;
  return { target: target.toArray(), dir: dir.toArray(), up: up.toArray(), distance, zoom };
}

/** Whether the mounted view's camera is on a flight between views, for the page's automation. */
export function viewFlying(): boolean {
  return mounted?.scene.rig.animating ?? false;
}

/**
 * The view's share of a document tab: its camera. A parked tab takes the camera along and gets it
 * back when it returns, exactly, whatever its document holds (an assembly has no features of its
 * own); a document new to the view starts at the home view framing the start cube, as the first
 * document does.
 */
export const viewDocumentPart: DocumentPart = {
  name: 'view',
  park: () => mounted?.scene.saveView() ?? null,
  restore(share) {
    const scene = mounted?.scene;
    if (!scene) return;
    if (share) {
      scene.restoreView(share as CameraPose, false);
      keptCameraGen = useStore.getState().docGen;
      return;
    }
    scene.setView('home', false);
    scene.fitStart();
  },
};

/**
 * For an environment's scene layer: runs `apply` with the store's state now, and again whenever a
 * value `select` picks changes, after the view's own updates; gives back its removal.
 */
export function watchStore(select: (s: StoreState) => readonly unknown[], apply: (s: StoreState) => void): () => void {
  const rule: Rule = { deps: ({ s }) => select(s), run: ({ s }) => apply(s) };
  layerRules = [...layerRules, rule];
  runRule(rule, inputs());
  return () => {
    layerRules = layerRules.filter((r) => r !== rule);
  };
}
