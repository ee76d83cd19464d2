// The ribbon's sketch tab while a 2D sketch is open: the editor's tools and operations in the
// panels Create, Modify, Pattern, Constrain, Format and Inspect, and Exit with Finish Sketch. The
// main drawing tools are large buttons, the rest stacks of three; the geometric constraints are
// columns of icons named by their tooltips, so that the whole tab fits a 1500 px window. Circle,
// arc, rectangle and fillet are split buttons that show the variant used last, whether it was
// chosen on the ribbon, by its key or from the marking menu.
import { useStore } from '../../model/store';
import { actionBtn, type Btn, type Col } from '../../widgets/Panel';
import { rememberVariant } from '../../widgets/splitMemory';
import type { PanelSpec } from '../../widgets/ribbon';

/** A sketch tool's or operation's button; its tooltip key is "sk-" and the name. */
const sk = (name: string): Btn => actionBtn(`sketch.${name}`, `sk-${name}`);

const stack = (...names: string[]): Col => names.map(sk);

/** A column of icon buttons: for tools whose pictures say enough, with the label as tooltip. */
const icons = (...names: string[]): Col => names.map((name) => ({ ...sk(name), compact: true }));

/** The split buttons' variants, the one shown first leading. */
export const SPLITS = {
  circle: ['circle', 'circleTangent', 'ellipse'],
  arc: ['arc', 'arcTangent', 'arcCenter'],
  rect: ['rect', 'rect3', 'rectCenter'],
  fillet: ['sketchFillet', 'sketchChamfer'],
} as const satisfies Record<string, readonly string[]>;

/** A split button: the variant used last, with all of them in its drop-down. */
const split = (names: readonly string[]): Btn => {
  const menu = names.map(sk);
  return { ...menu[0]!, menu };
};

const CIRCLE = split(SPLITS.circle);
const ARC = split(SPLITS.arc);
const RECT = split(SPLITS.rect);
const FILLET = split(SPLITS.fillet);

export const SKETCH: PanelSpec[] = [
  {
    title: 'Create',
    cols: [sk('line'), CIRCLE, ARC, RECT, stack('slot', 'spline', 'point'), [FILLET, sk('text'), sk('project')]],
  },
  {
    title: 'Modify',
    cols: [stack('move', 'copy', 'rotate'), stack('trim', 'extend', 'split'), stack('scale', 'stretch', 'offset')],
  },
  { title: 'Pattern', cols: [stack('skPatternRect', 'skPatternCirc', 'skMirror')] },
  {
    title: 'Constrain',
    cols: [
      sk('dimension'),
      stack('autoConstrain', 'drive', 'driven'),
      icons('coincident', 'collinear', 'concentric'),
      icons('fix', 'parallel', 'perpendicular'),
      icons('horizontal', 'vertical', 'tangent'),
      icons('smooth', 'symmetric', 'equal'),
      icons('midpoint', 'showConstraints'),
    ],
  },
  { title: 'Format', cols: [stack('toggleConstruction', 'toggleCenterline', 'toggleCenterPoint')] },
  // its M measures in the model only: in a sketch the letter moves
  { title: 'Inspect', cols: [{ ...actionBtn('inspect.measure'), key: undefined }] },
  { title: 'Exit', cols: [actionBtn('sketch.finish')] },
];

// A tool taken up by its key or from the marking menu counts as used, like a choice on the ribbon.
const SPLIT_BUTTONS: readonly Btn[] = [CIRCLE, ARC, RECT, FILLET];
useStore.subscribe((now, before) => {
  if (now.sketchTool === before.sketchTool) return;
  const id = `sketch.${now.sketchTool}`;
  for (const btn of SPLIT_BUTTONS) {
    const variant = btn.menu!.find((b) => b.action === id);
    if (variant) rememberVariant(btn.menu!, variant);
  }
});
