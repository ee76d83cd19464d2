// The ribbon's sketch tab while a 2D sketch is open: the editor's tools and operations in the
// panels Create, Modify, Pattern, Constrain, Format and Inspect, and Exit with Finish Sketch.
import { actionBtn, type Btn, type Col } from './Panel';
import type { PanelSpec } from './tabBodies';

/** A sketch tool's or operation's button; its tooltip key is "sk-" and the name. */
const sk = (name: string) => actionBtn(`sketch.${name}`, `sk-${name}`);

const stack = (...names: string[]): Col => names.map(sk);

/** A split button: the first variant, with all of them in its drop-down. */
const split = (...names: string[]): Btn => ({ ...sk(names[0]), menu: names.map(sk) });

export const SKETCH: PanelSpec[] = [
  {
    title: 'Create',
    cols: [
      sk('line'),
      [
        split('circle', 'circleTangent', 'ellipse'),
        split('arc', 'arcTangent', 'arcCenter'),
        split('rect', 'rect3', 'rectCenter'),
      ],
      stack('slot', 'spline', 'point'),
      [split('sketchFillet', 'sketchChamfer'), sk('text'), sk('project')],
    ],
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
      stack('coincident', 'collinear', 'concentric'),
      stack('fix', 'parallel', 'perpendicular'),
      stack('horizontal', 'vertical', 'tangent'),
      stack('smooth', 'symmetric', 'equal'),
      stack('midpoint', 'showConstraints'),
    ],
  },
  { title: 'Format', cols: [stack('toggleConstruction', 'toggleCenterline', 'toggleCenterPoint')] },
  { title: 'Inspect', cols: [actionBtn('inspect.measure')] },
  { title: 'Exit', cols: [actionBtn('sketch.finish')] },
];
