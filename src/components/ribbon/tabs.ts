// Which tabs the ribbon shows and which one is selected, from the environment, the sketch mode
// and the assembly state. The selection follows three rules, applied in order whenever their
// inputs change, the later one winning; between changes it stays where the user put it.
import type { StoreState } from '../../model/store';

export type TabId =
  | 'model'
  | 'surface'
  | 'sketch'
  | 'inspect'
  | 'tools'
  | 'view'
  | 'env'
  | 'studio'
  | 'sheet'
  | 'drawing'
  | 'mesh'
  | 'form'
  | 'assemble'
  | 'component';

export interface Tab {
  id: TabId;
  label: string;
  /** drawn in the accent colour while selected */
  contextual: boolean;
}

export type Env = StoreState['env'];

/** What the tab rules read. */
export interface TabInputs {
  env: Env;
  sketching: boolean;
  /** an assembly is open at its top level */
  asmTop: boolean;
  /** a component of an assembly is edited in place */
  inPlace: boolean;
}

const tab = (id: TabId, label: string, contextual = false): Tab => ({ id, label, contextual });

export function visibleTabs({ env, sketching, asmTop, inPlace }: TabInputs): Tab[] {
  if (asmTop && env !== 'drawing') {
    return [
      tab('assemble', 'Assemble'),
      tab('view', 'View'),
      ...(env === 'render' ? [tab('studio', 'Render', true)] : []),
    ];
  }
  if (env === 'drawing') return [tab('drawing', 'Place Views', true)];
  if (env === 'form') return [tab('form', 'Form', true), tab('inspect', 'Inspect'), tab('view', 'View')];
  const tabs: Tab[] = [];
  if (inPlace) tabs.push(tab('component', 'Component', true));
  tabs.push(tab('model', '3D Model'));
  if (env === 'sheet') tabs.push(tab('sheet', 'Sheet Metal', true));
  if (sketching) tabs.push(tab('sketch', 'Sketch', true));
  tabs.push(tab('surface', 'Surface'), tab('inspect', 'Inspect'), tab('tools', 'Tools'), tab('view', 'View'));
  tabs.push(tab('env', 'Environments'));
  if (env === 'render') tabs.push(tab('studio', 'Render', true));
  if (env === 'mesh') tabs.push(tab('mesh', 'Mesh', true));
  return tabs;
}

/** Rule 1: the assembly state changed. */
export function afterAssemblyChange(selected: TabId, { env, asmTop, inPlace }: TabInputs): TabId {
  if (asmTop) return env === 'render' ? 'studio' : 'assemble';
  if (inPlace) return 'model';
  return selected === 'assemble' || selected === 'component' ? 'model' : selected;
}

/** Rule 2: the sketch mode or the environment changed. */
export function afterSketchChange(selected: TabId, { env, sketching }: TabInputs): TabId {
  if (sketching) return 'sketch';
  if (selected === 'sketch') return env === 'sheet' ? 'sheet' : 'model';
  return selected;
}

const TAB_OF_ENV: Partial<Record<Env, TabId>> = {
  render: 'studio',
  sheet: 'sheet',
  drawing: 'drawing',
  mesh: 'mesh',
  form: 'form',
};

/** Rule 3: the environment changed. */
export function afterEnvChange({ env, asmTop }: TabInputs): TabId {
  return TAB_OF_ENV[env] ?? (asmTop ? 'assemble' : 'model');
}

/**
 * The selected tab after the inputs went from `before` to `now` (`before` null: at start, when
 * all three rules apply).
 */
export function followTab(selected: TabId, before: TabInputs | null, now: TabInputs): TabId {
  let next = selected;
  const envChanged = !before || before.env !== now.env;
  if (!before || before.asmTop !== now.asmTop || before.inPlace !== now.inPlace) next = afterAssemblyChange(next, now);
  if (envChanged || before.sketching !== now.sketching) next = afterSketchChange(next, now);
  if (envChanged) next = afterEnvChange(now);
  return next;
}
