// The inputs each command needs, in order, with what picks them and whether they are in: the
// step list the tool card shows and the view's hint line reads. `f` is the draft and `f0` the
// command's start record (or the draft), which tells an input the command chose by itself from
// one the user picked.
import { axisFromRefs } from '../../model/planes';
import type { Command, PickMode } from '../../model/session';
import type { Feature, FeatureOf, LenUnit } from '../../model/types';
import type { CountUnit } from './units';

export interface Step {
  label: string;
  done: boolean;
  /** how many items are picked */
  count?: number;
  unit?: CountUnit;
  /** the pick mode that serves it */
  pick?: PickMode;
  optional?: boolean;
  /** a note that the input was filled automatically */
  auto?: string;
  /** the tip shown while its pick is active */
  hint?: string;
  /** one keeps adding here: the card never moves on from it by itself */
  stay?: boolean;
}

export interface StepContext {
  units: LenUnit;
  /** the part's features, for the kind of a path's sketch */
  features: readonly Feature[];
}

export interface CommandSteps {
  steps: Step[];
  /** what is left to set in the panel; empty when nothing */
  values: string;
}

/** The fine drag step as the document unit writes it. */
export const fineStep = (units: LenUnit) => (units === 'in' ? '0.01 in' : '0.1 mm');

export const PROFILE_HINT =
  'Click inside a closed shape  ·  violet = used, grey dashed = not  ·  click again or Ctrl+click removes';

type Any = Record<string, unknown>;
const field = <T>(f: Feature, key: string): T | undefined => (f as unknown as Any)[key] as T | undefined;
const listOf = (f: Feature, key: string): unknown[] => field<unknown[]>(f, key) ?? [];

function profile(f: Feature, label: string, hint = PROFILE_HINT): Step {
  const n = listOf(f, 'regions').length;
  return { label, pick: 'region', done: n > 0, count: n, hint };
}

function faces(f: Feature, label: string, hint: string, optional = false): Step {
  const n = listOf(f, 'faces').length;
  const step: Step = { label, pick: 'face', done: n > 0, count: n, hint };
  return optional ? { ...step, optional } : step;
}

function edges(f: Feature, label: string): Step {
  const n = listOf(f, 'edges').length;
  return {
    label,
    pick: 'edge',
    done: n > 0,
    count: n,
    hint: 'Click the edges on the part  ·  click again or Ctrl+click removes one',
  };
}

const same = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

function withDefault(f: Feature, f0: Feature, step: Omit<Step, 'done'>, keys: string[], note: string): Step {
  const untouched = keys.every((k) => same(field(f, k), field(f0, k)));
  return untouched ? { ...step, done: true, auto: note } : { ...step, done: true };
}

function feats(f: Feature): Step {
  const n = listOf(f, 'features').length;
  return { label: 'Features to copy - tick them in the panel', done: n > 0, count: n };
}

function curves(f: Feature, label: string): Step {
  const sketch = field<string>(f, 'sketch');
  const n = listOf(f, 'curves').length;
  const step: Step = {
    label,
    pick: 'curves',
    done: !!sketch,
    count: n,
    unit: 'curves',
    hint: 'Click sketch lines / arcs / splines (open curves work)  ·  none picked = all curves of that sketch  ·  click again removes',
  };
  return sketch && n === 0 ? { ...step, auto: 'all curves of the sketch' } : step;
}

const pathN = (f: Feature, key: 'path' | 'path2' = 'path') => field<{ geom: string[] }>(f, key)?.geom.length ?? 0;
const pathSketch = (f: Feature) => field<{ sketch: string }>(f, 'path')?.sketch ?? '';

function axisStep(f: Feature, f0: Feature, auto: string | null, hint: string): Step {
  const axis = field<string>(f, 'axis');
  const step: Step = { label: 'Click the axis line', pick: 'axis', done: !!axis, hint };
  return auto && axis && axis === field<string>(f0, 'axis') ? { ...step, auto } : step;
}

type Table = (f: Feature, f0: Feature, ctx: StepContext) => CommandSteps;

const rows = (values: string, ...steps: Step[]): CommandSteps => ({ steps, values });

function surfaceSteps(f: Feature): CommandSteps | null {
  switch (f.type) {
    case 'extrude':
      return rows('Set the distance and direction', curves(f, 'Click the curves to extrude into a surface'));
    case 'revolve':
      return rows(
        'Set the angle',
        curves(f, 'Click the curves to turn'),
        axisStep(f, f, null, 'Click a sketch line to turn around'),
      );
    case 'sweep':
      return rows('', curves(f, 'Click the profile curves'), {
        label: 'Click the path',
        pick: 'path',
        done: pathN(f) > 0 || !!pathSketch(f),
        count: pathN(f),
        unit: 'curves',
        hint: "Click the path's lines / arcs, or a 3D sketch",
      });
    default:
      return null;
  }
}

const STEPS: Partial<Record<Feature['type'], Table>> = {
  patch: (f) => rows('A flat surface fills each profile', profile(f, 'Click the closed profile(s) to fill')),
  stitch: (f) => {
    const n = listOf(f, 'bodies').length;
    return rows('Tolerance: gaps smaller than this are closed', {
      label: 'Click the surface bodies to stitch (at least 2)',
      pick: 'face',
      done: n >= 2,
      count: n,
      unit: 'bodies',
      hint: 'Click each surface  ·  click again removes  ·  a closed result becomes a solid',
    });
  },
  extrude: (f) =>
    rows(
      'Set the distance (type it or drag the arrow), taper, direction and Join / Cut / New body',
      profile(f, 'Click the profile(s) to extrude'),
    ),
  revolve: (f, f0) =>
    rows(
      'Set the angle (360° = full turn) and Join / Cut / New body',
      profile(f, 'Click the profile to turn'),
      axisStep(
        f,
        f0,
        'found a line automatically - click a centreline to change it',
        'Click a sketch line to turn around (a centreline is best)',
      ),
    ),
  loft: (f) => {
    const n = listOf(f, 'sections').length;
    return rows('Choose smooth or ruled, and Join / Cut / New body', {
      label: 'Click the sections in order (at least 2)',
      pick: 'region',
      done: n >= 2,
      count: n,
      unit: 'sections',
      hint: 'Each section is a closed shape on its own sketch / plane  ·  click them in order  ·  Ctrl+click removes',
    });
  },
  sweep: (f, _f0, ctx) => {
    const sketch = pathSketch(f);
    const on3d = !!sketch && ctx.features.some((x) => x.id === sketch && x.type === 'sketch3d');
    const path: Step = {
      label: 'Click the path',
      pick: 'path',
      done: pathN(f) > 0 || on3d,
      count: on3d ? 1 : pathN(f),
      unit: on3d ? '3D sketch' : 'curves',
      hint: 'Click the lines / arcs of the path sketch, or a 3D sketch, the profile runs along',
    };
    return rows('Choose Join / Cut / New body', profile(f, 'Click the profile (cross-section)'), path);
  },
  coil: (f, f0) =>
    rows(
      'Set pitch, turns and direction',
      profile(f, 'Click the profile (wire cross-section)'),
      axisStep(f, f0, 'found a line automatically', 'Click the sketch line the coil winds around'),
    ),
  emboss: (f) =>
    rows(
      'Set the depth, emboss or engrave',
      profile(f, 'Click the text / shape to emboss', 'Click the text or closed shape  ·  Ctrl+click removes'),
    ),
  fillet: (f) => rows('Set the radius', edges(f, 'Click the edges to round')),
  chamfer: (f) => rows('Set the distance', edges(f, 'Click the edges to chamfer')),
  shell: (f) =>
    rows(
      'Set the wall thickness',
      faces(
        f,
        'Click the face(s) to leave open',
        'Click the face that should be open (e.g. the top)  ·  none picked = closed hollow part',
        true,
      ),
    ),
  draft: (f, f0) =>
    rows(
      'Set the draft angle',
      faces(f, 'Click the faces to taper', 'Click the side walls that should get the draft angle'),
      withDefault(
        f,
        f0,
        {
          label: 'Click the fixed plane (hinge)',
          pick: 'fixedPlane',
          hint: 'Click the face / plane that keeps its size  ·  the pull goes along its normal',
        },
        ['fixedOrigin', 'fixedNormal'],
        'default: the ground plane',
      ),
    ),
  thicken: (f) =>
    rows(
      'Set the thickness (whole part or faces)',
      field<string>(f, 'mode') === 'body'
        ? { label: 'Choose the part in the panel', done: true }
        : faces(f, 'Click the faces to thicken', 'Click the faces  ·  Ctrl+click removes'),
    ),
  deleteFace: (f) =>
    rows('', faces(f, 'Click the faces to delete', 'The part closes up over the removed faces  ·  Ctrl+click removes')),
  hole: (f) => {
    const n = listOf(f, 'positions').length;
    const sketch = field<string>(f, 'sketch');
    const step: Step = {
      label: 'Pick the hole centres',
      pick: 'facePoint',
      done: n > 0 || !!sketch,
      count: n,
      unit: 'placed',
      hint: sketch
        ? 'Holes go on the sketch points  ·  or click a flat face to place centres yourself'
        : 'Click on a flat face to place hole centres (one per click)',
    };
    return rows(
      'Set diameter, depth (or through all) and simple / counterbore / countersink',
      sketch && n === 0 ? { ...step, auto: 'using the points of the last sketch' } : step,
    );
  },
  mirror: (f, f0) =>
    rows(
      'Choose join to the part or keep separate',
      feats(f),
      withDefault(
        f,
        f0,
        {
          label: 'Click the mirror plane',
          pick: 'plane',
          hint: 'Click an origin plane or a flat face to mirror about',
        },
        ['origin', 'normal'],
        'default: the YZ plane',
      ),
    ),
  patternRect: (f) => rows('Set direction, count and spacing for each direction', feats(f)),
  patternCirc: (f, f0) =>
    rows(
      'Set the count and the angle (360° = all round)',
      feats(f),
      withDefault(
        f,
        f0,
        {
          label: 'Click the axis to turn around',
          pick: 'axisRef',
          hint: 'Click the centre bore (round face), a straight edge or a face  ·  or pick X / Y / Z in the panel',
        },
        ['origin', 'axis'],
        "default: the feature's own direction",
      ),
    ),
  patternSketch: (f) =>
    rows('', feats(f), { label: 'Choose the sketch with the points in the panel', done: !!field<string>(f, 'sketch') }),
  moveBody: (f, f0, ctx) => {
    const body = field<number>(f, 'body') ?? 0;
    const part: Step = {
      label: 'Click the part to move',
      pick: 'face',
      done: true,
      hint: 'Click any face of the part',
    };
    const moved = !same(field(f, 'translate'), field(f0, 'translate')) || field(f, 'angle') !== field(f0, 'angle');
    return rows(
      `Or type the distances / rotation  ·  Shift while dragging = ${fineStep(ctx.units)} steps`,
      body === field<number>(f0, 'body')
        ? { ...part, auto: `body ${body + 1} is preselected - click another part to change` }
        : part,
      { label: 'Drag an arrow (along X / Y / Z) or a square (in a plane)', done: moved },
    );
  },
  thread: (f) =>
    rows('Pick the size / pitch and the length', {
      label: 'Click the cylindrical face',
      pick: 'cylinder',
      done: (field<number>(f, 'radius') ?? 0) > 0,
      hint: 'Click the round face of a shaft (external) or a hole (internal)',
    }),
  split: (f, f0) =>
    rows(
      'Choose which side(s) to keep',
      withDefault(
        f,
        f0,
        {
          label: 'Click the split plane / face',
          pick: 'plane',
          hint: 'Click an origin plane, work plane or flat face to cut the part with',
        },
        ['origin', 'normal'],
        'default: the YZ plane',
      ),
    ),
  combine: () =>
    rows('Choose Join / Cut / Intersect', {
      label: 'Choose the base part and the tool part(s) in the panel',
      done: true,
    }),
  pipe: (f) => {
    const step: Step = {
      label: 'Click the path',
      pick: 'path',
      done: pathN(f) > 0 || !!pathSketch(f),
      count: pathN(f),
      unit: 'curves',
      hint: 'Click the lines / arcs (or 3D sketch) the pipe follows',
    };
    return rows(
      'Set the outer diameter and the wall (0 = solid rod)',
      pathSketch(f) && pathN(f) === 0 ? { ...step, auto: 'using the last 3D sketch' } : step,
    );
  },
  rib: (f) => {
    const step: Step = {
      label: 'Click the rib line(s)',
      pick: 'path',
      done: true,
      count: pathN(f),
      unit: 'curves',
      hint: 'Click the open sketch lines the rib follows',
    };
    return rows('Set the thickness', pathN(f) === 0 ? { ...step, auto: 'all open lines of the sketch' } : step);
  },
  workPlane: (_f, _f0, ctx) =>
    rows('Set the offset or angle', {
      label: 'Click a plane or flat face',
      pick: 'plane',
      done: true,
      hint: `Click a plane / flat face  ·  drag it to offset (Shift = ${fineStep(ctx.units)})  ·  click a work axis, edge or line to incline it (then type the angle)`,
    }),
  workAxis: (f, f0) => {
    const wa = f as FeatureOf<'workAxis'>;
    const refs = wa.refs ?? [];
    const axis = axisFromRefs(refs);
    const resolves = !!axis && !('error' in axis) && !(refs.length === 1 && refs[0].kind === 'plane');
    const start = f0 as FeatureOf<'workAxis'>;
    const moved = !same(wa.origin, start.origin) || !same(wa.dir, start.dir);
    return rows(axis && 'label' in axis && resolves ? `Axis ${axis.label}` : '', {
      label:
        refs.length === 1 && refs[0].kind === 'point'
          ? 'Click the 2nd point, a plane or a line'
          : 'Click two points, a point + plane, two planes, or an edge',
      pick: 'axisRef',
      done: resolves || moved,
      hint: '2 points = through them · point + plane = normal through the point · point + line = parallel · 2 planes = where they meet · an edge, line or round face on its own',
    });
  },
  workPoint: (f, f0) =>
    rows('Or type the coordinates', {
      label: 'Click on the model to place the point',
      pick: 'point3d',
      done: !same(field(f, 'point'), field(f0, 'point')),
      hint: 'Corners snap (green dot)',
    }),
  ucs: () => rows('Type the origin and directions'),
  sketch3d: (f) => {
    const n = listOf(f, 'points').length;
    return rows(
      '',
      {
        label: 'Click points (on the model or in space)',
        pick: 'point3d',
        done: n >= 2,
        count: n,
        unit: 'points',
        stay: true,
        hint: 'Points in space lie on the X / Y / Z plane facing you, through the last point  ·  rotate the view to go up / down',
      },
      {
        label: 'Edit: click a point and drag its arrows  ·  Delete removes it  ·  constraints in the panel',
        pick: 'edit3d',
        done: false,
      },
    );
  },
  smFace: (f) => rows('Set thickness and bend radius', profile(f, 'Click the profile of the plate')),
  smFlange: (f) =>
    rows(field(f, 'hem') === true ? 'Set the hem length and gap' : 'Set the angle and length', {
      label: field(f, 'hem') === true ? 'Click the edge to fold over' : 'Click the edge to bend up',
      pick: 'edge',
      done: !!field(f, 'edge'),
      hint: 'Click an outer edge of the sheet',
    }),
  smContour: (f) => {
    const step: Step = {
      label: 'Click the open profile line(s)',
      pick: 'path',
      done: true,
      count: pathN(f),
      unit: 'curves',
      hint: 'Click the open lines the sheet is bent along',
    };
    return rows('Set the width and thickness', pathN(f) === 0 ? { ...step, auto: 'all lines of the sketch' } : step);
  },
  smLoft: (f) =>
    rows('Set the thickness', {
      label: 'Click rail 1, then rail 2 (in the panel)',
      pick: 'path',
      done: pathN(f) > 0 && pathN(f, 'path2') > 0,
      hint: 'Click the curves of the first rail, switch to Rail 2 in the panel, click its curves',
    }),
  smCut: (f) => rows('', profile(f, 'Click the shape to cut out')),
};

/** The inputs of the running command and the line of what is left to set. */
export function commandSteps(cmd: Pick<Command, 'draft' | 'start'>, ctx: StepContext): CommandSteps {
  const f = cmd.draft;
  const f0 = cmd.start ?? f;
  if (field<boolean>(f, 'surface')) {
    const surface = surfaceSteps(f);
    if (surface) return surface;
  }
  return STEPS[f.type]?.(f, f0, ctx) ?? rows('Set the values in the panel');
}
