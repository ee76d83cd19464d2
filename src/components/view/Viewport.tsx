// The 3D view's React component: it creates the scene in its host element, follows the host's
// size, keeps the scene in step with the design store (bodies, hidden bodies, view settings,
// theme and background, sketches, work planes, reference geometry, analysis, appearances, pick
// base, measurement, highlights, the value arrow and move gizmo, and requests to the view),
// routes the pointer to whoever owns it (view cube, plane drags, value arrow, gizmo, the running
// command's pick), and draws the view's own widgets round the canvas: the mode banner, the hint
// line, the navigation bar with its display menu, the extra fixed views, the render progress, the
// sheet-metal flat pattern, the cursor coordinates, the graphics label and the marking menu. The first rebuild of a part with
// bodies frames it, unless a command is running. The sketch editor, the render studio, the form
// and assembly environments and the scan meshes plug in as registered environments, which the
// view's pointer and its marking menu offer their events to.
import { lazy, Suspense, useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { actionById, runAction } from '../../model/actions';
import { BACKGROUNDS, customBackground } from '../../model/options';
import { sketchHooks, useStore } from '../../model/store';
import {
  selectFeatures,
  selectHiddenBodies,
  selectMeshes,
  selectOptions,
  selectRebuilding,
  selectUnits,
  selectView,
  selectViewRequest,
} from '../../model/store/selectors';
import { Icon } from '../frame/Icon';
import { useTheme } from '../frame/theme';
import { watchModifiers } from '../frame/frameKeys';
import { activeEnvironment, environments } from '../../model/input';
import { MarkingMenu } from '../frame/MarkingMenu';
import type { ContextMenu, MenuItem, Radial } from '../../model/menu';
import { planeFromFace } from '../../model/planes';
import { bodyLook } from '../../render/appearances';
import type { GizmoHandle } from '../../viewport/pick/gizmo';
import type { Hit } from '../../viewport/pick/types';
import {
  arrowTip,
  clickPick,
  gizmoAt,
  normalLookup,
  onHit,
  valueArrow,
  wantFor,
  type ValueArrow,
} from '../../viewport/rules';
import { Scene } from '../../viewport/Scene';
import type { V3 } from '../../model/types';
import { applyViewRequest } from '../../viewport/viewRequests';
import { Banner } from './Banner';
import { CursorCoords } from './CursorCoords';
import { ExtraViews } from './ExtraViews';
import { GraphicsLabel } from './GraphicsLabel';
import { HintLine } from './HintLine';
import { SketchDrivePanel } from '../sketch/SketchDrivePanel';
import { NavBar } from './NavBar';
import { RenderProgress } from './RenderProgress';
import { placeMenu } from '../../viewport/view/menuPlace';
import { modelMenu, type MenuEntry } from '../../viewport/view/modelMenu';
import { navModeRow } from '../../viewport/view/navModes';
import { ViewPointer } from '../../viewport/view/pointer';
import { meshClick } from '../../mesh/viewLink';
import { useMesh } from '../../mesh/store';
import { useSketchEditor } from '../../sketch/editor/useSketchEditor';
import { openEditor } from '../../sketch/editor/current';
import { zoomAllInSketch } from '../../sketch/editor/zoomAll';
import { sketchPlaneOfHit } from '../../viewport/view/sketchOn';
import { draftHighlights } from '../../viewport/view/draftRefs';
import { hoverMarkers } from '../../viewport/view/hoverMarkers';
import { pickHostOf, ruleSceneOf } from '../../viewport/view/ruleHost';
import {
  ghostShown,
  highlightItems,
  originPlanesShown,
  refInputs,
  sketchInputs,
  workPlaneInputs,
} from '../../viewport/view/sceneInputs';
import '../../styles/viewport.css';

/** The sheet-metal flat pattern's card, loaded the first time it is shown. */
const FlatPatternPanel = lazy(() => import('../../drawing/flat/FlatPatternPanel'));

/** The left button's navigation mode, which the scene applies at every press. */
function setSceneNavMode(scene: Scene, mode: Scene['navMode']): void {
  scene.navMode = mode;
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

/** The event the browser tests dispatch on the window to make the view fail some times in a row. */
const TEST_FAULT_EVENT = 'plovex-test-view-fault';
/** The faults still to throw, and their text. */
const testFaults = { text: '', left: 0 };

interface OpenMenu extends ContextMenu {
  x: number;
  y: number;
}

/** A menu entry as the marking menu draws it: disabled while its action cannot run. */
function menuItem(entry: MenuEntry): MenuItem {
  const action = actionById(entry.action);
  const ctx = { ...entry.ctx, via: 'menu' as const };
  const enabled = action?.enabled(useStore.getState(), ctx) ?? false;
  return {
    label: entry.label,
    icon: entry.icon,
    check: entry.check,
    disabled: entry.disabled || !enabled,
    run: () => {
      // "New Sketch" starts on the plane or face the menu was opened over
      const on = entry.sketchOn ? sketchPlaneOfHit(entry.sketchOn) : null;
      const start = sketchHooks().start;
      if (on && start && enabled) start(on.plane, on.on);
      else runAction(entry.action, ctx);
    },
  };
}

export function Viewport() {
  const host = useRef<HTMLDivElement>(null);
  const [scene, setScene] = useState<Scene | null>(null);
  const meshes = useStore(selectMeshes);
  const baseMeshes = useStore((s) => s.baseMeshes);
  const hidden = useStore(selectHiddenBodies);
  const features = useStore(selectFeatures);
  const view = useStore(selectView);
  const options = useStore(selectOptions);
  const units = useStore(selectUnits);
  const request = useStore(selectViewRequest);
  const navMode = useStore((s) => s.navMode);
  const measure = useStore((s) => s.measure);
  const selection = useStore((s) => s.selection);
  const env = useStore((s) => s.env);
  const mode = useStore((s) => s.mode);
  const inSketch = mode === 'sketch';
  const marker = useStore((s) => s.marker);
  const command = useStore((s) => s.command);
  const commandRunning = command !== null;
  const rebuilding = useStore(selectRebuilding);
  const editSketchId = useStore((s) => s.editSketchId);
  const showOriginPlanes = useStore((s) => s.showOriginPlanes);
  const pickingSketchPlane = useStore((s) => s.pickingSketchPlane);
  const analysis = useStore((s) => s.analysis);
  const sectionOffset = useStore((s) => s.sectionOffset);
  const appearances = useStore((s) => s.appearances);
  const result = useStore((s) => s.result);
  const bodyPoses = useStore((s) => s.bodyPoses);
  const showFlat = useStore((s) => s.showFlat);
  const pageTheme = useTheme();
  const scanFit = useMesh((s) => s.fit);
  const fitted = useRef(false);
  const handled = useRef(request?.n ?? 0);
  const [hover, setHover] = useState<Hit | null>(null);
  const [menu, setMenu] = useState<OpenMenu | null>(null);
  const [tooltip, setTooltip] = useState<{ x: number; y: number; text: string } | null>(null);
  const [hot, setHot] = useState<'arrow' | GizmoHandle | null>(null);
  const [ctrlHeld, setCtrlHeld] = useState(false);
  /** the offset of a new sketch's plane being dragged out of a face, for the banner */
  const [planeOffset, setPlaneOffset] = useState<string | null>(null);
  /** the value arrow and gizmo point now shown, for the pointer's presses */
  const arrowRef = useRef<ValueArrow | null>(null);
  const gizmoRef = useRef<V3 | null>(null);
  // the browser tests' automation hook may make the view fail a number of times in a row, to try
  // the view guard: each mount (and each new request) fails before the scene is made
  const [faultRequest, setFaultRequest] = useState(0);
  useLayoutEffect(() => {
    if (testFaults.left <= 0) return;
    testFaults.left--;
    throw new Error(testFaults.text);
  }, [faultRequest]);
  useEffect(() => {
    if (!('__plovex' in window)) return;
    const fail = (e: Event) => {
      const detail = (e as CustomEvent<{ text?: string; times?: number }>).detail ?? {};
      testFaults.text = String(detail.text ?? 'test fault');
      testFaults.left = Number(detail.times ?? 1);
      setFaultRequest((n) => n + 1);
    };
    window.addEventListener(TEST_FAULT_EVENT, fail);
    return () => window.removeEventListener(TEST_FAULT_EVENT, fail);
  }, []);
  /** face normals per picked point, cleared whenever the command's draft changes */
  const normals = useRef(new Map<string, V3>());
  /** the kind of the last newly started command, for "Repeat" */
  const lastKind = useRef<string | null>(null);

  useEffect(() => {
    const el = host.current;
    if (!el) return;
    const s = new Scene(el);
    useStore.getState().setRendererInfo(s.rendererInfo());
    const observer = new ResizeObserver(() => s.resize());
    observer.observe(el);
    setScene(s);
    return () => {
      observer.disconnect();
      s.dispose();
      setScene(null);
    };
  }, []);

  useEffect(
    () =>
      useStore.subscribe((s, prev) => {
        if (s.command && s.command !== prev.command && !prev.command && !s.command.editId) {
          lastKind.current = s.command.kind;
        }
      }),
    [],
  );

  useEffect(() => {
    if (!scene) return;
    scene.setBodies(meshes);
    scene.setHiddenBodies(useStore.getState().hiddenBodies);
  }, [scene, meshes]);

  // The first bodies of a part frame the view. A command's previews leave both the view and the
  // first-time flag alone. Its end is looked at too, since OK usually rebuilds nothing new: the
  // last preview already is the part. Meshes a rebuild on its way will replace (a cancelled
  // command's preview) are not framed.
  useEffect(() => {
    if (!scene || commandRunning || rebuilding) return;
    if (meshes.length > 0 && !fitted.current) scene.fitAll();
    fitted.current = meshes.length > 0;
  }, [scene, meshes, commandRunning, rebuilding]);

  // each environment's own layer of the scene
  useEffect(() => {
    if (!scene) return;
    const removers = environments().map((env) => env.sceneLayer?.(scene));
    return () => removers.forEach((remove) => remove?.());
  }, [scene]);

  useEffect(() => scene?.setHiddenBodies(hidden), [scene, hidden]);
  useEffect(() => scene?.setPickBase(baseMeshes), [scene, baseMeshes]);

  useEffect(() => {
    if (!scene || features.length > 0) return;
    scene.setView('iso', false);
    // the old bodies may still be drawn until the empty result arrives
    scene.fitStart();
    fitted.current = false;
  }, [scene, features.length]);

  useEffect(() => scene?.setViewSettings(view), [scene, view]);
  useEffect(() => scene?.setUnit(units === 'in' ? 25.4 : 1), [scene, units]);

  useEffect(() => {
    if (!scene) return;
    const light = applyBackground(view.background, options.colors);
    scene.setTheme(light === null ? pageTheme : light ? 'light' : 'dark');
  }, [scene, view.background, options.colors, pageTheme]);

  useEffect(() => {
    scene?.setNavigation(options.invertZoom ? -options.zoomSpeed : options.zoomSpeed, options.orbitButton === 'right');
  }, [scene, options.invertZoom, options.zoomSpeed, options.orbitButton]);

  useEffect(() => {
    if (scene) setSceneNavMode(scene, navMode);
  }, [scene, navMode]);

  useEffect(() => scene?.setMeasure(measure?.pts.map((p) => p.p) ?? []), [scene, measure]);

  useEffect(() => {
    const el = host.current;
    if (!scene || !el) return;
    const hovered = env !== 'render' && hover && (hover.kind === 'face' || hover.kind === 'edge') ? hover : null;
    const refs = draftHighlights(command, ruleSceneOf(scene, el));
    scene.highlight(highlightItems({ selection, env }, null, refs), hovered);
  }, [scene, selection, env, hover, meshes, baseMeshes, command]);

  // what the scene draws besides the bodies
  useEffect(() => {
    if (!scene) return;
    const s = useStore.getState();
    scene.setSketches(sketchInputs(s));
    scene.setWorkPlanes(workPlaneInputs(s));
  }, [scene, features, marker, command, selection, mode, editSketchId, env, pageTheme]);

  const hovered3d = hover?.kind === 'sketch3d' ? (hover.sketch ?? null) : null;
  useEffect(() => {
    if (scene) scene.setRefGeometry(refInputs(useStore.getState(), hovered3d));
  }, [scene, features, marker, command, env, meshes, hovered3d]);

  useEffect(() => {
    if (!scene) return;
    // a new sketch's plane being dragged out of a face hides them
    const shown = originPlanesShown({ showOriginPlanes, pickingSketchPlane, env }) && planeOffset === null;
    scene.setPlanesVisible(shown);
  }, [scene, showOriginPlanes, pickingSketchPlane, env, planeOffset]);

  useEffect(() => scene?.setGhost(ghostShown({ command })), [scene, command]);

  useEffect(() => {
    // a draft angle of 0 would colour nothing: it reads as 1 degree
    const param = analysis === 'draft' && sectionOffset === 0 ? 1 : sectionOffset;
    scene?.setAnalysis(analysis, param);
  }, [scene, analysis, sectionOffset, meshes]);

  useEffect(() => {
    scene?.setColors({ grid: options.colors?.grid ?? null, sketch: options.colors?.sketch ?? null });
  }, [scene, options.colors]);

  useEffect(() => scene?.showTriad(options.showTriad), [scene, options.showTriad]);

  useEffect(() => {
    if (!scene) return;
    const ids: Record<number, string> = {};
    meshes.forEach((_m, i) => {
      // before the first result, index keys are all there is
      const id = result ? bodyLook(appearances, result.bodies, i) : appearances[String(i)];
      if (id) ids[i] = id;
    });
    scene.setAppearances(ids);
  }, [scene, appearances, result, meshes]);

  // the hovered plane and profile, and the grid previewed on a plane while one is chosen
  useEffect(() => {
    if (!scene) return;
    scene.hoverPlane(hover?.kind === 'plane' ? (hover.work ?? hover.label ?? null) : null);
    if (hover?.kind === 'region') scene.hoverRegion(hover.sketch ?? null, hover.index ?? null, ctrlHeld);
    else scene.hoverRegion(null, null);
    let preview = null;
    if (pickingSketchPlane && !openEditor() && hover) {
      if (hover.kind === 'plane' && hover.plane) preview = hover.plane;
      else if (hover.kind === 'face' && hover.label === 'plane' && hover.normal) {
        preview = planeFromFace(hover.point, hover.normal);
      }
    }
    scene.setPreviewGrid(preview);
  }, [scene, hover, ctrlHeld, pickingSketchPlane]);

  useEffect(() => {
    normals.current.clear();
  }, [command?.draft]);

  // the running command's value arrow and move gizmo
  useEffect(() => {
    const el = host.current;
    if (!scene || !el) return;
    const s = useStore.getState();
    const rs = ruleSceneOf(scene, el);
    const arrow = valueArrow(s, normalLookup(rs, normals.current));
    arrowRef.current = arrow;
    scene.setValueArrow(arrow ? { position: arrowTip(arrow), dir: arrow.dir } : null, hot === 'arrow');
    const at = gizmoAt(s, rs.pickBodies());
    gizmoRef.current = at;
    scene.setGizmo(at, hot !== 'arrow' ? hot : null);
  }, [scene, command, baseMeshes, meshes, features, hot]);

  useEffect(() => watchModifiers(setCtrlHeld), []);
  useEffect(() => scene?.setBodyTransforms(bodyPoses), [scene, bodyPoses]);

  useEffect(() => {
    if (!scene || !request || request.n === handled.current) return;
    handled.current = request.n;
    const s = useStore.getState();
    const editor = openEditor();
    if (request.name === 'fit' && editor) return zoomAllInSketch(scene, editor);
    const error = applyViewRequest(scene, request.name, s);
    if (error) s.toast(error, 'error');
  }, [scene, request]);

  const openMenu = useCallback((x: number, y: number, hit: Hit | null) => {
    const el = host.current;
    const s = useStore.getState();
    // an active environment gives its own menu, or none
    const env = activeEnvironment(s);
    if (el && env) {
      const r = el.getBoundingClientRect();
      const m = env.contextMenu?.(x + r.left, y + r.top);
      if (m) setMenu({ ...placeMenu(x, y, el.clientWidth, el.clientHeight), ...m });
      return;
    }
    if (!el || s.env !== 'model') return;
    const at = placeMenu(x, y, el.clientWidth, el.clientHeight);
    const m = modelMenu(s, hit, lastKind.current);
    const radial: Radial = {};
    for (const [slot, entry] of Object.entries(m.radial)) radial[slot as keyof Radial] = menuItem(entry!);
    setMenu({ ...at, radial, list: m.list.map(menuItem) });
  }, []);

  useEffect(() => {
    const el = host.current;
    if (!scene || !el) return;
    const pickHost = pickHostOf(scene, el);
    let marked = false;
    const pointer = new ViewPointer(el, scene, {
      want: () => wantFor(useStore.getState()),
      click: (at, mod) => {
        if (!meshClick(scene, at)) clickPick(pickHost, at, mod);
      },
      menu: (x, y, hit) => openMenu(x, y, hit),
      hover: setHover,
      hovered: (at, hit) => {
        const markers = hoverMarkers(pickHost, at, hit);
        // nothing to clear while nothing is marked
        if (!markers && !marked) return;
        scene.setMarkers(markers);
        marked = markers !== null;
      },
      navMode: () => useStore.getState().navMode,
      inCommand: () => useStore.getState().command !== null,
      sketch: () => (openEditor() ? { tool: useStore.getState().sketchTool } : null),
      arrow: () => arrowRef.current,
      gizmo: () => gizmoRef.current,
      hot: setHot,
      tooltip: setTooltip,
      planeClick: (hit) => onHit(pickHost, hit, 'replace'),
      planeOffset: setPlaneOffset,
      startSketch: (plane, on) => pickHost.startSketch(plane, on),
    });
    // what was hovered may no longer be drawn once the origin planes show or hide
    const unsubscribe = useStore.subscribe((now, before) => {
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
  }, [scene, openMenu]);

  const coords = useSketchEditor(scene, host);

  const cursor = inSketch ? 'crosshair' : hover ? 'pointer' : navMode ? navModeRow(navMode)[4] : undefined;

  return (
    <div className="viewport">
      <div ref={host} className="viewport-host" data-testid="viewport" style={{ cursor }} />
      <Banner planeOffset={planeOffset} />
      <NavBar scene={scene} />
      <ExtraViews scene={scene} />
      <RenderProgress />
      <CursorCoords at={coords} />
      <GraphicsLabel />
      <HintLine hover={hover} scanFit={scanFit} />
      <SketchDrivePanel />
      {showFlat && (
        <Suspense fallback={null}>
          <FlatPatternPanel exportIcon={<Icon name="export" size={14} />} closeIcon={<Icon name="x" size={14} />} />
        </Suspense>
      )}
      {tooltip && (
        <div className="vp-tooltip" style={{ left: tooltip.x, top: tooltip.y }}>
          {tooltip.text}
        </div>
      )}
      {menu && (
        <MarkingMenu
          x={menu.x}
          y={menu.y}
          radial={menu.radial}
          list={menu.list}
          listTitle={menu.title ?? 'Model'}
          onClose={() => setMenu(null)}
        />
      )}
    </div>
  );
}
