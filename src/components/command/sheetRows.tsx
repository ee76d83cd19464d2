// The rows of the sheet-metal kinds. A face's thickness, bend radius and K-factor are the
// document's style too; a hem is a flange folded flat, typed by the gap it leaves.
import { useStore } from '../../model/store';
import {
  SHEET_RANGE,
  type SheetStyle,
  type SmContourFeature,
  type SmCutFeature,
  type SmFaceFeature,
  type SmFlangeFeature,
  type SmLoftFeature,
} from '../../model/types';
import { NumField } from '../../widgets/fields/NumField';
import { up, usePick } from './draft';
import { FlipButton, Hint } from './Group';
import { ModePickRow, PickRow } from './PickRow';

/** Changes a face and the document's style alike. */
function styled(patch: Partial<SheetStyle>): void {
  up(patch);
  useStore.getState().setSheet(patch);
}

export function SmFaceRows({ draft }: { draft: SmFaceFeature }) {
  return (
    <>
      <ModePickRow label="Profile" mode="region" count={draft.regions.length} onClear={() => up({ regions: [] })} />
      <NumField
        label="Thickness"
        value={draft.thickness}
        {...SHEET_RANGE.thickness}
        onChange={(thickness) => styled({ thickness })}
      />
      <NumField
        label="Bend radius"
        value={draft.bendRadius}
        {...SHEET_RANGE.bendRadius}
        onChange={(bendRadius) => styled({ bendRadius })}
      />
      <NumField
        label="K-factor"
        unit=""
        value={draft.kFactor}
        {...SHEET_RANGE.kFactor}
        onChange={(kFactor) => styled({ kFactor })}
      />
      <FlipButton label="Flip side" onClick={() => up({ reverse: !draft.reverse })} />
    </>
  );
}

export function SmFlangeRows({ draft }: { draft: SmFlangeFeature }) {
  const sheetRadius = useStore((s) => s.sheet.bendRadius);
  const hem = draft.hem === true;
  const radius = draft.bendRadius ?? sheetRadius;
  return (
    <>
      <ModePickRow label="Edge" mode="edge" count={draft.edge ? 1 : 0} onClear={() => up({ edge: null })} />
      {!hem && (
        <NumField
          label="Angle"
          unit="°"
          value={draft.angle}
          {...SHEET_RANGE.angle}
          onChange={(angle) => up({ angle })}
        />
      )}
      <NumField
        label={hem ? 'Hem length' : 'Distance'}
        value={draft.length}
        {...SHEET_RANGE.length}
        onChange={(length) => up({ length })}
      />
      <NumField
        label={hem ? 'Gap' : 'Bend radius'}
        value={hem ? 2 * radius : radius}
        {...SHEET_RANGE.bendRadius}
        onChange={(v) => up({ bendRadius: hem ? v / 2 : v })}
      />
      <Hint>Pick an edge on the top or bottom face; the {hem ? 'hem folds' : 'flange bends'} toward that side.</Hint>
    </>
  );
}

export function SmContourRows({ draft }: { draft: SmContourFeature }) {
  const lines = draft.path.geom.length;
  return (
    <>
      <ModePickRow
        label="Profile"
        mode="path"
        count={lines}
        text={lines ? `${lines} line(s)` : 'all lines'}
        onClear={() => up({ path: { sketch: draft.path.sketch, geom: [] } })}
      />
      <NumField label="Width" value={draft.width} {...SHEET_RANGE.length} onChange={(width) => up({ width })} />
      <NumField
        label="Thickness"
        value={draft.thickness}
        {...SHEET_RANGE.thickness}
        onChange={(thickness) => up({ thickness })}
      />
      <NumField
        label="Bend radius"
        value={draft.bendRadius}
        {...SHEET_RANGE.bendRadius}
        onChange={(bendRadius) => up({ bendRadius })}
      />
      <NumField
        label="K-factor"
        unit=""
        value={draft.kFactor}
        {...SHEET_RANGE.kFactor}
        onChange={(kFactor) => up({ kFactor })}
      />
      <FlipButton label="Flip side" onClick={() => up({ flip: !draft.flip })} />
    </>
  );
}

export function SmLoftRows({ draft }: { draft: SmLoftFeature }) {
  const pick = usePick();
  const rail = draft.rail ?? 1;
  const mids = draft.mids ?? [];
  const railRow = (n: 1 | 2, path = n === 1 ? draft.path : draft.path2) => (
    <PickRow
      label={`Rail ${n}`}
      count={path.geom.length}
      text={path.geom.length ? `${path.geom.length} curve(s)` : 'pick curves'}
      active={pick === 'path' && rail === n}
      onActivate={() => {
        up({ rail: n });
        useStore.getState().setPick('path');
      }}
      onClear={() => up(n === 1 ? { path: { sketch: '', geom: [] } } : { path2: { sketch: '', geom: [] } })}
    />
  );
  return (
    <>
      {railRow(1)}
      {mids.length > 0 && (
        <PickRow
          label="Middle rails"
          count={mids.length}
          active={false}
          text={`${mids.length} rail(s)`}
          onClear={() => up({ mids: [] })}
        />
      )}
      {railRow(2)}
      <NumField
        label="Thickness"
        value={draft.thickness}
        {...SHEET_RANGE.thickness}
        onChange={(thickness) => up({ thickness })}
      />
      <FlipButton label="Flip side" onClick={() => up({ flip: !draft.flip })} />
      <Hint>
        A smooth sheet between two curves (splines, arcs, lines) on any sketch planes. Unfolds into its true flat shape.
      </Hint>
    </>
  );
}

export function SmCutRows({ draft }: { draft: SmCutFeature }) {
  return (
    <>
      <ModePickRow label="Profiles" mode="region" count={draft.regions.length} onClear={() => up({ regions: [] })} />
      <Hint>Sketch on a face of the sheet; the cut also appears in the flat pattern.</Hint>
    </>
  );
}
