// The display menu of the 3D view's navigation bar: the visual styles with their shortcuts, what
// is shown, the view background, the multiple-views layout and the camera. Each entry runs the
// registry action the ribbon and the shortcuts run; a press outside the menu or Escape closes it.
import { useEffect, useRef } from 'react';
import { actionById, keyLabel, runAction } from '../../model/actions';
import { BACKGROUNDS, customBackground, VISUAL_STYLES } from '../../model/options';
import { useStore } from '../../model/store';
import { useOutsideClick, useOverlayKeys } from '../../widgets/useOutsideClick';
import { useKeptInside } from '../../widgets/useKeptInside';

/** The CSS of a background's swatch; the theme's own reads from the page. */
function swatch(id: string, css: string | null, colors: Parameters<typeof customBackground>[0]): string {
  if (id === 'custom') return customBackground(colors)?.css ?? 'transparent';
  // the theme's own: half the dark theme's view, half the light one's
  return css ?? 'linear-gradient(135deg, #121215 50%, #eef0f4 50%)';
}

function Check({ on }: { on: boolean }) {
  return <span className="vp-menu-check">{on ? '✓' : ''}</span>;
}

function ActionRow({ id, label }: { id: string; label?: string }) {
  const action = actionById(id)!;
  const on = useStore((s) => action.active?.(s, {}) ?? false);
  const key = action.keys?.[0];
  return (
    <button
      type="button"
      role="menuitemcheckbox"
      aria-checked={on}
      className="vp-menu-row"
      onClick={() => runAction(id, { via: 'menu' })}
    >
      <Check on={on} />
      <span className="vp-menu-text">{label ?? action.label}</span>
      {key && <span className="vp-menu-key">{keyLabel(key)}</span>}
    </button>
  );
}

export function DisplayMenu({ onClose }: { onClose: () => void }) {
  const root = useRef<HTMLDivElement>(null);
  const close = useRef(onClose);
  useEffect(() => {
    close.current = onClose;
  }, [onClose]);
  const background = useStore((s) => s.view.background ?? 'theme');
  const colors = useStore((s) => s.options.colors);

  // the menu's own button toggles it
  useOutsideClick(root, () => close.current(), { keep: (target) => !!target.closest?.('[data-display-toggle]') });
  // Escape closes the menu and goes on to whoever else takes it
  useOverlayKeys((e) => {
    if (e.key === 'Escape') close.current();
    return false;
  });
  useEffect(() => {
    root.current?.querySelector<HTMLButtonElement>('button')?.focus();
  }, []);

  // the menu hangs from its toggle in the view's corner; a low window slides it up
  useKeptInside(root, []);

  const chooseBackground = (id: string) => {
    const s = useStore.getState();
    s.setView({ background: id });
    if (id === 'custom' && !customBackground(s.options.colors)) s.setDialog('options');
  };

  return (
    <div className="menu vp-display-menu" role="menu" ref={root} aria-label="Display">
      <div className="vp-menu-col">
        <div className="vp-menu-head">Visual Style</div>
        {VISUAL_STYLES.map(([style, name]) => (
          <ActionRow key={style} id={`view.style.${style}`} label={name} />
        ))}
        <div className="vp-menu-head">Object Visibility</div>
        <ActionRow id="view.originPlanes" label="Origin Planes" />
        <ActionRow id="view.sketches" label="Sketches" />
        <ActionRow id="view.workFeatures" label="Work Features" />
        <ActionRow id="view.grid" label="Grid" />
        <div className="vp-menu-head">Camera</div>
        <ActionRow id="view.ortho" label="Orthographic" />
        <ActionRow id="view.perspective" label="Perspective" />
      </div>
      <div className="vp-menu-col">
        <div className="vp-menu-head">Environment</div>
        {BACKGROUNDS.map(([id, label, css]) => (
          <button
            key={id}
            type="button"
            role="menuitemradio"
            aria-checked={background === id}
            className="vp-menu-row"
            onClick={() => chooseBackground(id)}
          >
            <Check on={background === id} />
            <span className="vp-swatch" style={{ background: swatch(id, css, colors) }} />
            <span className="vp-menu-text">{id === 'custom' ? 'Custom colours…' : label}</span>
          </button>
        ))}
        <div className="vp-menu-head">Layout</div>
        <ActionRow id="view.quad" label="Multiple Views (Top / Front / Right)" />
      </div>
    </div>
  );
}
