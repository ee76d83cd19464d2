// Actions of the View tab and the view shortcuts: what is shown, the theme, the display styles
// (Ctrl+4 to Ctrl+9), the projection, the four-view layout and the named views.
import { VISUAL_STYLES, type StoreState } from '../store';
import type { IconName } from './icons';
import { always, call, type ActionContext, type UserAction } from './types';

type ViewSettings = StoreState['view'];
type VisualStyle = ViewSettings['style'];

/** Toggles a view flag; `shownByDefault` flags count as on while unset. */
function viewFlag(
  id: string,
  label: string,
  icon: IconName,
  flag: 'grid' | 'sketches' | 'workFeatures' | 'quad',
  shownByDefault: boolean,
): UserAction {
  const on = (s: StoreState) => s.view[flag] ?? shownByDefault;
  return {
    id,
    label,
    icon,
    enabled: always,
    active: on,
    perform: (s) => ({ calls: [call('setView', { [flag]: !on(s) })] }),
  };
}

function originPlanes(id: string, label: string): UserAction {
  return {
    id,
    label,
    icon: 'plane',
    enabled: always,
    active: (s) => s.showOriginPlanes,
    perform: () => ({ calls: [call('toggleOriginPlanes')] }),
  };
}

/** The ribbon's names and icons of the display styles; the keys come with the styles' table. */
const STYLE_BUTTONS: Record<VisualStyle, [string, IconName]> = {
  shaded: ['Shaded', 'shaded'],
  shadedHidden: ['Shaded + Hidden Edges', 'shadedEdges'],
  shadedEdges: ['Shaded + Visible Edges', 'shadedEdges'],
  wireframe: ['Wireframe', 'wireframe'],
  wireHidden: ['Wireframe + Hidden Edges', 'wireframe'],
  wireVisible: ['Wireframe + Visible Edges', 'wireframe'],
};

function styleAction([style, styleName, digit]: readonly [VisualStyle, string, string]): UserAction {
  const [label, icon] = STYLE_BUTTONS[style];
  return {
    id: `view.style.${style}`,
    label,
    icon,
    keys: [`Ctrl+${digit}`],
    scope: 'app',
    enabled: always,
    active: (s) => s.view.style === style,
    // the shortcut names the style it chose, since nothing else on screen may show it
    perform: (_s, ctx) => ({
      calls: [call('setView', { style })],
      ...(ctx.via === 'key' ? { message: { text: styleName, level: 'info' as const } } : {}),
    }),
  };
}

function projection(id: string, label: string, icon: IconName, perspective: boolean): UserAction {
  return {
    id,
    label,
    icon,
    enabled: always,
    active: (s) => s.view.perspective === perspective,
    perform: () => ({ calls: [call('setView', { perspective })] }),
  };
}

function namedView(id: string, label: string, icon: IconName, name: string, key?: string): UserAction {
  const base = {
    id,
    label,
    icon,
    enabled: always,
    perform: () => ({ calls: [call('requestView', name)] }),
  };
  return key ? { ...base, keys: [key], scope: 'view' } : base;
}

/**
 * The theme an option stands for: "system" follows what the system asks for, and no option at
 * all counts as dark.
 */
export function themeOf(option: StoreState['options']['theme'] | undefined, prefersLight: boolean): 'dark' | 'light' {
  const theme = option ?? 'dark';
  if (theme === 'system') return prefersLight ? 'light' : 'dark';
  return theme;
}

/** The theme in effect. */
export function effectiveTheme(s: StoreState, ctx: ActionContext): 'dark' | 'light' {
  return themeOf(s.options.theme, ctx.prefersLight === true);
}

export const VIEW_ACTIONS: readonly UserAction[] = [
  originPlanes('view.originPlanes', 'Origin Planes'),
  originPlanes('menu.originPlanes', 'Show Origin Planes'),
  viewFlag('view.grid', 'Grid', 'grid', 'grid', false),
  viewFlag('view.sketches', 'Sketches', 'sketch', 'sketches', true),
  viewFlag('view.workFeatures', 'Work Features', 'workPlane', 'workFeatures', true),
  {
    id: 'view.theme',
    label: 'Light Mode',
    icon: 'sun',
    enabled: always,
    show: (s, ctx) =>
      effectiveTheme(s, ctx) === 'dark' ? { label: 'Light Mode', icon: 'sun' } : { label: 'Dark Mode', icon: 'moon' },
    perform: (s, ctx) => ({
      calls: [call('setOptions', { theme: effectiveTheme(s, ctx) === 'dark' ? 'light' : 'dark' })],
    }),
  },
  {
    id: 'view.appearance',
    label: 'Appearance',
    icon: 'appearance',
    enabled: always,
    perform: () => ({ calls: [call('showPanel', 'appearance')] }),
  },
  ...VISUAL_STYLES.map(styleAction),
  projection('view.ortho', 'Orthographic', 'ortho', false),
  projection('view.perspective', 'Perspective', 'perspective', true),
  viewFlag('view.quad', 'Multiple Views', 'grid', 'quad', false),
  namedView('view.zoomAll', 'Zoom All', 'fit', 'fit'),
  namedView('view.home', 'Home View', 'home', 'iso', 'F6'),
  namedView('view.lookAt', 'Look At', 'lookAt', 'lookAt'),
];
