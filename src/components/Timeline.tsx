// The timeline under the 3D view: step buttons, then every feature in order as a small button
// with the End of Part marker between them. Dragging the marker shows the rolled-back features at
// once and moves the marker where it is let go; nothing moves while a command runs or a sketch is
// open. The dragged position and the open menu are the timeline's own, kept while it is shown.
import {
  useCallback,
  useEffect,
  useRef,
  useState,
  type PointerEvent as ReactPointerEvent,
  type ReactNode,
} from 'react';
import { runAction } from '../model/actions';
import { useStore } from '../model/store';
import {
  selectBusy,
  selectEditedFeatureId,
  selectFeatureSel,
  selectFeatures,
  selectMarker,
  selectStatusOf,
} from '../model/store/selectors';
import type { Feature } from '../model/types';
import '../styles/browser.css';
import { ContextMenu, type MenuEntry } from './BrowserMenu';
import { rowClasses, rowState, timelineTooltip } from './BrowserRows';
import { FEATURE_ICON } from '../model/featureIcons';
import { Icon } from '../widgets/Icon';
import { indexUnder, kindTint, markerRequest, shownPosition } from './TimelineModel';

const STEPS = [
  ['timeline.beginning', 'Beginning', 'first'],
  ['timeline.back', 'Step back', 'prev'],
  ['timeline.forward', 'Step forward', 'next'],
  ['timeline.end', 'End', 'last'],
] as const;

function timelineMenu(id: string): MenuEntry[] {
  const ctx = { feature: id };
  return [
    { action: 'timeline.edit', ctx },
    { action: 'timeline.markerHere', ctx },
    { action: 'feature.suppress', ctx },
    'separator',
    { action: 'feature.delete', ctx, danger: true },
  ];
}

function Item({
  feature,
  index,
  pos,
  onMenu,
}: {
  feature: Feature;
  index: number;
  pos: number;
  onMenu: (x: number, y: number) => void;
}) {
  const status = useStore(selectStatusOf(feature.id));
  const editedId = useStore(selectEditedFeatureId);
  const featureSel = useStore(selectFeatureSel);
  const state = rowState(feature, index, { marker: pos, status, editedId, featureSel });
  const ctx = { feature: feature.id };
  return (
    <button
      type="button"
      className={`tl-item tint-${kindTint(feature.type)} ${rowClasses(state)}`}
      title={timelineTooltip(feature, state, status)}
      data-feature={feature.id}
      onClick={(e) => {
        if (e.detail > 1) return;
        runAction('feature.select', { ...ctx, via: 'click' });
      }}
      onDoubleClick={() => {
        if (!state.rolledBack) runAction('timeline.edit', { ...ctx, via: 'click' });
      }}
      onContextMenu={(e) => {
        e.preventDefault();
        // the menu opens above the pointer, since the timeline sits at the bottom of the window
        onMenu(e.clientX, e.clientY - 150);
      }}
    >
      <Icon name={FEATURE_ICON[feature.type]} size={17} />
    </button>
  );
}

function MarkerHandle({ onPress }: { onPress: (e: ReactPointerEvent) => void }) {
  return (
    <div className="tl-marker" title="Drag to roll back the history" role="separator" onPointerDown={onPress}>
      <span className="tl-marker-bar" />
    </div>
  );
}

export function Timeline() {
  const features = useStore(selectFeatures);
  const marker = useStore(selectMarker);
  const busy = useStore(selectBusy);
  const [dragged, setDragged] = useState<number | null>(null);
  const [menu, setMenu] = useState<{ id: string; x: number; y: number } | null>(null);
  const strip = useRef<HTMLDivElement>(null);
  const closeMenu = useCallback(() => setMenu(null), []);
  const n = features.length;
  const pos = shownPosition(dragged, marker, n);
  const dragging = dragged !== null;

  useEffect(() => {
    if (!dragging) return;
    const under = (x: number) => {
      const items = strip.current?.querySelectorAll('.tl-item') ?? [];
      const middles = Array.from(items, (el) => {
        const r = el.getBoundingClientRect();
        return r.left + r.width / 2;
      });
      return indexUnder(x, middles);
    };
    const move = (e: PointerEvent) => setDragged(under(e.clientX));
    const release = (e: PointerEvent) => {
      setDragged(null);
      const { id, ctx } = markerRequest(under(e.clientX), useStore.getState().features);
      runAction(id, { ...ctx, via: 'click' });
    };
    const cancel = () => setDragged(null);
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', release);
    window.addEventListener('pointercancel', cancel);
    return () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', release);
      window.removeEventListener('pointercancel', cancel);
    };
  }, [dragging]);

  const press = (e: ReactPointerEvent) => {
    if (busy || e.button !== 0) return;
    e.preventDefault();
    setDragged(pos);
  };

  const strips: ReactNode[] = [];
  features.forEach((f, i) => {
    if (i === pos) strips.push(<MarkerHandle key="marker" onPress={press} />);
    strips.push(<Item key={f.id} feature={f} index={i} pos={pos} onMenu={(x, y) => setMenu({ id: f.id, x, y })} />);
  });
  if (n > 0 && pos >= n) strips.push(<MarkerHandle key="marker" onPress={press} />);

  return (
    <div className={`timeline card${dragging ? ' dragging' : ''}`} onClick={closeMenu}>
      <div className="tl-steps">
        {STEPS.map(([id, label, icon]) => (
          <button
            key={id}
            type="button"
            className="icon-btn tl-step"
            title={label}
            aria-label={label}
            disabled={busy}
            onClick={() => runAction(id, { via: 'click' })}
          >
            <Icon name={icon} size={16} />
          </button>
        ))}
      </div>
      <div className="tl-strip" ref={strip}>
        {n === 0 ? <span className="tl-empty">Timeline · features appear here as you model</span> : strips}
      </div>
      {menu && features.some((f) => f.id === menu.id) ? (
        <ContextMenu x={menu.x} y={menu.y} entries={timelineMenu(menu.id)} onClose={closeMenu} />
      ) : null}
    </div>
  );
}
