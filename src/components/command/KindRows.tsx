// The rows of the running command's kind, one entry per kind with a dialog; kinds without an
// entry (sketches, forms, imported and derived bodies) show none.
import type { ReactNode } from 'react';
import type { Feature, FeatureOf, FeatureType } from '../../model/types';
import {
  ChamferRows,
  CombineRows,
  DeleteFaceRows,
  DraftRows,
  FilletRows,
  MoveBodyRows,
  ShellRows,
  SplitRows,
  ThickenRows,
} from './bodyRows';
import { HoleRows } from './HoleRows';
import { CoilRows, EmbossRows, PipeRows, RibRows, SweepRows } from './pathRows';
import { MirrorRows, PatternCircRows, PatternRectRows, PatternSketchRows } from './patternRows';
import { ExtrudeRows, LoftRows, PatchRows, RevolveRows, StitchRows } from './profileRows';
import { Sketch3dRows } from './Sketch3dRows';
import { SmContourRows, SmCutRows, SmFaceRows, SmFlangeRows, SmLoftRows } from './sheetRows';
import { ThreadRows } from './ThreadRows';
import { WorkPlaneRows } from './WorkPlaneRows';
import { UcsRows, WorkAxisRows, WorkPointRows } from './workRows';

type RowsOf = { [K in FeatureType]?: (props: { draft: FeatureOf<K> }) => ReactNode };

export const KIND_ROWS: RowsOf = {
  extrude: ExtrudeRows,
  revolve: RevolveRows,
  loft: LoftRows,
  patch: PatchRows,
  stitch: StitchRows,
  sweep: SweepRows,
  pipe: PipeRows,
  coil: CoilRows,
  rib: RibRows,
  emboss: EmbossRows,
  fillet: FilletRows,
  chamfer: ChamferRows,
  shell: ShellRows,
  draft: DraftRows,
  thread: ThreadRows,
  split: SplitRows,
  combine: CombineRows,
  moveBody: MoveBodyRows,
  thicken: ThickenRows,
  deleteFace: DeleteFaceRows,
  hole: HoleRows,
  mirror: MirrorRows,
  patternRect: PatternRectRows,
  patternCirc: PatternCircRows,
  patternSketch: PatternSketchRows,
  sketch3d: Sketch3dRows,
  workPlane: WorkPlaneRows,
  workAxis: WorkAxisRows,
  workPoint: WorkPointRows,
  ucs: UcsRows,
  smFace: SmFaceRows,
  smFlange: SmFlangeRows,
  smContour: SmContourRows,
  smLoft: SmLoftRows,
  smCut: SmCutRows,
};

export function KindRows({ draft }: { draft: Feature }) {
  const Rows = KIND_ROWS[draft.type] as ((props: { draft: Feature }) => ReactNode) | undefined;
  return Rows ? <Rows key={draft.id} draft={draft} /> : null;
}
