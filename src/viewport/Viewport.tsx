// The 3D view's React component: it creates the scene in its host element, follows the host's
// size, and keeps the scene in step with the design store (bodies, hidden bodies, view settings,
// theme and background, navigation options and requests to the view). The first rebuild of a
// part with bodies frames it, unless a command is running.
import { useEffect, useRef, useState } from 'react';
import { BACKGROUNDS, customBackground } from '../model/options';
import { useStore } from '../model/store';
import {
  selectCommand,
  selectFeatures,
  selectHiddenBodies,
  selectMeshes,
  selectOptions,
  selectUnits,
  selectView,
  selectViewRequest,
} from '../model/store/selectors';
import { useTheme } from '../components/frame/theme';
import { Scene } from './Scene';
import { applyViewRequest } from './viewRequests';
import '../styles/viewport.css';

/** The live scene, for whoever draws into the view or captures it; null while none is mounted. */
export let activeScene: Scene | null = null;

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

export function Viewport() {
  const host = useRef<HTMLDivElement>(null);
  const [scene, setScene] = useState<Scene | null>(null);
  const meshes = useStore(selectMeshes);
  const hidden = useStore(selectHiddenBodies);
  const features = useStore(selectFeatures);
  const view = useStore(selectView);
  const options = useStore(selectOptions);
  const units = useStore(selectUnits);
  const request = useStore(selectViewRequest);
  const pageTheme = useTheme();
  const fitted = useRef(false);
  const handled = useRef(request?.n ?? 0);

  useEffect(() => {
    const el = host.current;
    if (!el) return;
    const s = new Scene(el);
    activeScene = s;
    useStore.setState({ rendererInfo: s.rendererInfo() });
    const observer = new ResizeObserver(() => s.resize());
    observer.observe(el);
    setScene(s);
    return () => {
      observer.disconnect();
      s.dispose();
      if (activeScene === s) activeScene = null;
      setScene(null);
    };
  }, []);

  useEffect(() => {
    if (!scene) return;
    scene.setBodies(meshes);
    scene.setHiddenBodies(useStore.getState().hiddenBodies);
    // a rebuild during a command leaves both the view and the first-time flag alone
    if (selectCommand(useStore.getState())) return;
    if (meshes.length > 0 && !fitted.current) scene.fitAll();
    fitted.current = meshes.length > 0;
  }, [scene, meshes]);

  useEffect(() => scene?.setHiddenBodies(hidden), [scene, hidden]);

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
    if (!scene || !request || request.n === handled.current) return;
    handled.current = request.n;
    const s = useStore.getState();
    const error = applyViewRequest(scene, request.name, s);
    if (error) s.toast(error, 'error');
  }, [scene, request]);

  return <div ref={host} className="viewport-host" data-testid="viewport" />;
}
