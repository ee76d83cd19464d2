// The part environments' ribbon: part modelling's tabs (3D Model, Surface, Inspect, Tools, View,
// Environments), on which every other environment stands, and sheet metal's tab beside 3D Model.
// Each button stands for a registry action; a feature command's button carries its kind as the
// tooltip key.
import type { EnvironmentRibbon, RibbonTab } from '../model/environment';
import { actionBtn, panelsBody } from '../widgets/Panel';
import { placeAfter, type PanelSpec } from '../widgets/ribbon';

/** A command button: its tooltip key is the kind it starts. */
const cmd = (kind: string) => actionBtn(kind, kind);
const act = (id: string) => actionBtn(id);
/** A surface button: it starts a command, but is never drawn as the running one. */
const surf = (id: string) => ({ ...actionBtn(id), stateless: true });

/** Shows the part's material list and draws the eye to it. */
function pulseMaterialSelect(): void {
  setTimeout(() => {
    const select = document.getElementById('material-select');
    if (!select) return;
    select.focus();
    select.classList.add('pulse');
    setTimeout(() => select.classList.remove('pulse'), 1200);
  }, 50);
}

const startSketch = () => actionBtn('sketch');

const MODEL = (): PanelSpec[] => [
  { title: 'Sketch', cols: [startSketch(), [cmd('sketch3d')]] },
  {
    title: 'Create',
    cols: [
      cmd('extrude'),
      cmd('revolve'),
      [cmd('loft'), cmd('sweep'), cmd('coil')],
      [cmd('pipe'), actionBtn('env.createForm', 'form')],
      [cmd('rib'), cmd('emboss'), act('derive')],
      [act('import')],
    ],
  },
  {
    title: 'Modify',
    cols: [
      cmd('hole'),
      cmd('fillet'),
      [cmd('chamfer'), cmd('shell'), cmd('draft')],
      [cmd('thread'), cmd('split'), cmd('combine')],
      [cmd('moveBody'), cmd('thicken'), cmd('deleteFace')],
    ],
  },
  { title: 'Work Features', cols: [cmd('workPlane'), [cmd('workAxis'), cmd('workPoint'), cmd('ucs')]] },
  { title: 'Pattern', cols: [[cmd('patternRect'), cmd('patternCirc'), cmd('patternSketch')], [cmd('mirror')]] },
  { title: 'Convert', cols: [act('env.convertSheet')] },
];

const SURFACE = (): PanelSpec[] => [
  {
    title: 'Create',
    cols: [
      surf('surface.extrude'),
      surf('surface.revolve'),
      [surf('surface.sweep'), surf('surface.loft'), surf('patch')],
    ],
  },
  { title: 'Modify', cols: [surf('stitch'), surf('surface.thicken')] },
];

const SHEET = (): PanelSpec[] => [
  { title: 'Sketch', cols: [startSketch()] },
  {
    title: 'Create',
    cols: [cmd('smFace'), cmd('smContour'), cmd('smLoft'), [cmd('smFlange'), act('sheet.hem')]],
  },
  {
    title: 'Modify',
    cols: [cmd('smCut'), [actionBtn('sheet.cornerRound', 'fillet'), actionBtn('sheet.cornerChamfer', 'chamfer')]],
  },
  { title: 'Flat Pattern', cols: [act('sheet.flatPattern'), [act('sheet.exportDxf')]] },
  { title: 'Setup', cols: [act('sheet.defaults')] },
  { title: 'Exit', cols: [act('sheet.finish')] },
];

const INSPECT = (): PanelSpec[] => [
  { title: 'Measure', cols: [act('inspect.measure')] },
  { title: 'Motion', cols: [act('inspect.drive')] },
  { title: 'Physical', cols: [act('inspect.properties')] },
  {
    title: 'Analysis',
    cols: [[act('inspect.zebra'), act('inspect.draft'), act('inspect.curvature')], act('inspect.section')],
  },
];

const TOOLS = (): PanelSpec[] => [
  { title: 'Material', cols: [actionBtn('tools.material', undefined, pulseMaterialSelect)] },
  { title: 'Options', cols: [act('tools.options'), act('tools.documentSettings')] },
];

const VIEW = (): PanelSpec[] => [
  {
    title: 'Visibility',
    cols: [
      [act('view.originPlanes'), act('view.grid')],
      [act('view.sketches'), act('view.workFeatures')],
    ],
  },
  { title: 'Theme', cols: [act('view.theme')] },
  {
    title: 'Appearance',
    cols: [
      act('view.appearance'),
      [act('view.style.shaded'), act('view.style.shadedHidden'), act('view.style.shadedEdges')],
      [act('view.style.wireframe'), act('view.style.wireHidden'), act('view.style.wireVisible')],
      [act('view.ortho'), act('view.perspective')],
    ],
  },
  { title: 'Layout', cols: [act('view.quad')] },
  { title: 'Navigate', cols: [act('view.zoomAll'), [act('view.home'), act('view.lookAt')]] },
];

const ENV = (): PanelSpec[] => [
  { title: 'Begin', cols: [act('env.render'), act('env.sheet'), act('env.drawing'), act('env.mesh')] },
];

const tab = (id: string, label: string, panels: () => PanelSpec[], contextual = false): RibbonTab => ({
  id,
  label,
  contextual,
  body: panelsBody(panels),
});

/** The part's tabs, the panels of each made when drawn (their buttons look up registry actions). */
export const PART_TABS: readonly RibbonTab[] = [
  tab('model', '3D Model', MODEL),
  tab('surface', 'Surface', SURFACE),
  tab('inspect', 'Inspect', INSPECT),
  tab('tools', 'Tools', TOOLS),
  tab('view', 'View', VIEW),
  tab('env', 'Environments', ENV),
];

const SHEET_TAB = tab('sheet', 'Sheet Metal', SHEET, true);

/** Part modelling: its tabs are the ribbon's ground, and 3D Model is where the ribbon falls back to. */
export const partRibbon: EnvironmentRibbon = {
  tabs: () => PART_TABS,
  home: () => 'model',
  base: true,
};

/** Sheet metal: its tab beside 3D Model, asked for while the part is sheet metal. */
export const sheetRibbon: EnvironmentRibbon = {
  tabs: (below, s) => (s.env === 'sheet' ? placeAfter(below, ['model'], SHEET_TAB) : below),
  home: (s) => (s.env === 'sheet' ? 'sheet' : null),
  base: true,
};

/** Every panel of the part's tabs, for the tests that check their buttons. */
export const PART_PANELS: Readonly<Record<string, () => PanelSpec[]>> = {
  model: MODEL,
  surface: SURFACE,
  sheet: SHEET,
  inspect: INSPECT,
  tools: TOOLS,
  view: VIEW,
  env: ENV,
};
