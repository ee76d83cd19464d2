// The body of "Application Options": how the workbench behaves and looks, kept for the user across
// runs. It reads the options from the design store on every render and writes each change at once
// through `setOptions` (and `setView` for the background the colours select).
import { useStore } from '../model/store';
import { selectOptions, selectView } from '../model/store/selectors';
import type { AppOptions } from '../model/options';
import { COLOR_FIELDS, changeColors, resetAllColors, shownColor, type ColorChange, type Theme } from './DialogsColors';
import { NumField } from '../widgets/fields/NumField';
import { Seg } from '../widgets/fields/Seg';
import { Toggle } from '../widgets/fields/Toggle';

const ORBIT_CHOICES = [
  ['middleShift', 'Shift + middle'],
  ['right', 'Right button'],
] as const;

const THEME_CHOICES = [
  ['dark', 'Dark'],
  ['light', 'Light'],
  ['system', 'Follow system'],
] as const;

const setOptions = (patch: Partial<AppOptions>) => useStore.getState().setOptions(patch);

function applyColors(change: ColorChange) {
  setOptions({ colors: change.colors });
  if (change.background !== undefined) useStore.getState().setView({ background: change.background });
}

/** The theme the page shows now, as the frame wrote it on the root element. */
function pageTheme(): Theme {
  return document.documentElement.dataset.theme === 'light' ? 'light' : 'dark';
}

function DrawingArea({ options }: { options: AppOptions }) {
  const background = useStore(selectView).background;
  const colors = options.colors;
  const theme = pageTheme();
  const anySet = COLOR_FIELDS.some((f) => colors?.[f.key]);
  return (
    <div className="field-group">
      <div className="group-label">Drawing Area</div>
      {COLOR_FIELDS.map((f) => (
        <div className="field color-field" key={f.key}>
          <span className="field-label">{f.label}</span>
          {colors?.[f.key] ? (
            <button
              type="button"
              className="mini"
              title="Back to the theme colour"
              onClick={() => applyColors(changeColors(colors, { [f.key]: undefined }))}
            >
              Reset
            </button>
          ) : null}
          <span className={colors?.[f.key] ? 'color-hex' : 'color-hex fallback'}>{shownColor(f, colors, theme)}</span>
          <input
            type="color"
            aria-label={f.label}
            value={shownColor(f, colors, theme)}
            onChange={(e) => applyColors(changeColors(colors, { [f.key]: e.target.value }))}
          />
        </div>
      ))}
      {anySet ? (
        <button type="button" className="pill-btn reset-all" onClick={() => applyColors(resetAllColors(background))}>
          Reset all to the theme
        </button>
      ) : null}
      <div className="hint-small">
        Same colour top and bottom = a plain background. The Display menu's Environment switches between these and the
        built-in backgrounds.
      </div>
    </div>
  );
}

export function OptionsBody() {
  const options = useStore(selectOptions);
  return (
    <>
      <Toggle
        label="Reverse zoom direction"
        value={options.invertZoom}
        onChange={(invertZoom) => setOptions({ invertZoom })}
      />
      <NumField
        label="Zoom speed"
        unit="×"
        min={0.1}
        value={options.zoomSpeed}
        onChange={(zoomSpeed) => setOptions({ zoomSpeed })}
      />
      <div className="field">
        <span className="field-label">Orbit with</span>
        <Seg
          label="Orbit with"
          value={options.orbitButton}
          options={ORBIT_CHOICES}
          onChange={(orbitButton) => setOptions({ orbitButton })}
        />
      </div>
      <div className="field">
        <span className="field-label">Theme</span>
        <Seg
          label="Theme"
          value={options.theme ?? 'dark'}
          options={THEME_CHOICES}
          onChange={(theme) => setOptions({ theme })}
        />
      </div>
      <Toggle label="Show axis triad" value={options.showTriad} onChange={(showTriad) => setOptions({ showTriad })} />
      <Toggle
        label="Return to 3D view when finishing a sketch"
        value={options.restoreViewOnExit}
        onChange={(restoreViewOnExit) => setOptions({ restoreViewOnExit })}
      />
      <DrawingArea options={options} />
    </>
  );
}
