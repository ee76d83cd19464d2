// The 3D view's host in the frame: the element the scene draws in and the overlays round it (the
// mode banner, the hint line, the navigation bar with its display menu, the extra fixed views, the
// cursor coordinates, the graphics label, what environments lay over the view (the render studio's
// progress, the sketch's drive panel, the assembly's bar, tips and menu, the sheet-metal flat
// pattern), a drag's tooltip and the marking menu). The scene is made and kept in step with the
// store by the view's binding (`src/viewport/binding.ts`); this component only mounts it and draws
// what the binding puts in the view's overlays.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useStore as useStoreOf } from 'zustand';
import { mountView } from '../../viewport/binding';
import { closeViewMenu, viewOverlays, type ViewOverlayState } from '../../viewport/overlays';
import type { Scene } from '../../viewport/Scene';
import { MarkingMenu } from '../frame/MarkingMenu';
import { FrameLayerView, FramePlaceView } from '../frame/slots';
import { Banner } from './Banner';
import { CursorCoords } from './CursorCoords';
import { ExtraViews } from './ExtraViews';
import { GraphicsLabel } from './GraphicsLabel';
import { HintLine } from './HintLine';
import { NavBar } from './NavBar';
import '../../styles/viewport.css';

/** The event the browser tests dispatch on the window to make the view fail some times in a row. */
const TEST_FAULT_EVENT = 'plovex-test-view-fault';
/** The faults still to throw, and their text. */
const testFaults = { text: '', left: 0 };

function useOverlay<T>(select: (o: ViewOverlayState) => T): T {
  return useStoreOf(viewOverlays, select);
}

export function Viewport() {
  const host = useRef<HTMLDivElement>(null);
  const [scene, setScene] = useState<Scene | null>(null);
  const hover = useOverlay((o) => o.hover);
  const tooltip = useOverlay((o) => o.tooltip);
  const planeOffset = useOverlay((o) => o.planeOffset);
  const menu = useOverlay((o) => o.menu);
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

  useEffect(() => {
    const el = host.current;
    if (!el) return;
    const view = mountView(el);
    setScene(view.scene);
    return () => {
      view.unmount();
      setScene(null);
    };
  }, []);

  return (
    <div className="viewport">
      <div ref={host} className="viewport-host" data-testid="viewport" />
      <Banner planeOffset={planeOffset} />
      <NavBar scene={scene} />
      <ExtraViews scene={scene} />
      <CursorCoords />
      <GraphicsLabel />
      <FramePlaceView place="hint" own={() => <HintLine hover={hover} />} />
      <FrameLayerView layer="overlay" />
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
          onClose={closeViewMenu}
        />
      )}
    </div>
  );
}
