// The navigation bar of the 3D view: the Pan, Zoom and Free Orbit modes (pressing the active one
// turns it off), Zoom All, Zoom In, Zoom Out, Look At and the display menu; while a mode is on, a
// pill says so and offers to turn it off. Escape turns a mode off in the input router, before
// anything else sees the key (so it works from a value box too), and still reaches the others.
import { useState } from 'react';
import { runAction } from '../../model/actions';
import { useStore } from '../../model/store';
import { Icon } from '../../widgets/Icon';
import type { Scene } from '../../viewport/Scene';
import { DisplayMenu } from './DisplayMenu';
import { NAV_MODES, navPillText } from '../../viewport/view/navModes';

export const ZOOM_IN = 1.25;
export const ZOOM_OUT = 0.8;

function NavButton({
  label,
  icon,
  active,
  onClick,
  title = label,
}: {
  label: string;
  icon: Parameters<typeof Icon>[0]['name'];
  active?: boolean;
  onClick: () => void;
  title?: string;
}) {
  return (
    <button
      type="button"
      className={`vp-nav-btn${active ? ' active' : ''}`}
      title={title}
      aria-label={label}
      aria-pressed={active === undefined ? undefined : active}
      onClick={onClick}
    >
      <Icon name={icon} size={16} />
    </button>
  );
}

export function NavBar({ scene }: { scene: Scene | null }) {
  const navMode = useStore((s) => s.navMode);
  const [menuOpen, setMenuOpen] = useState(false);

  return (
    <>
      <div className="vp-navbar" role="toolbar" aria-label="Navigation">
        {NAV_MODES.map(([mode, label, icon]) => (
          <NavButton
            key={mode}
            label={label}
            icon={icon}
            active={navMode === mode}
            onClick={() => useStore.getState().setNavMode(navMode === mode ? null : mode)}
          />
        ))}
        <span className="vp-nav-sep" />
        <NavButton label="Zoom All" icon="fit" onClick={() => runAction('view.zoomAll', { via: 'click' })} />
        <NavButton label="Zoom In" icon="plus" onClick={() => scene?.zoomBy(ZOOM_IN)} />
        <NavButton label="Zoom Out" icon="minus" onClick={() => scene?.zoomBy(ZOOM_OUT)} />
        <NavButton label="Look At" icon="lookAt" onClick={() => runAction('view.lookAt', { via: 'click' })} />
        <span className="vp-nav-sep" />
        <span data-display-toggle>
          <NavButton label="Display" icon="shadedEdges" active={menuOpen} onClick={() => setMenuOpen((o) => !o)} />
        </span>
      </div>
      {menuOpen && <DisplayMenu onClose={() => setMenuOpen(false)} />}
      {navMode && (
        <div className="vp-navpill" role="status">
          <span>{navPillText(navMode)}</span>
          <button type="button" onClick={() => useStore.getState().setNavMode(null)}>
            Turn off <kbd>Esc</kbd>
          </button>
        </div>
      )}
    </>
  );
}
