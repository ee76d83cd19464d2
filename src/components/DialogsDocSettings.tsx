// The body of "Document Settings": the open document's length unit and its sheet-metal defaults,
// which travel with the document. Each change goes through `setUnits` or `setSheet`, which mark
// the document as changed (a unit only when it differs).
import { useStore } from '../model/store';
import { selectSheet, selectUnits } from '../model/store/selectors';
import { SHEET_RANGE, type LenUnit, type SheetStyle } from '../model/types';
import { NumField } from '../widgets/fields/NumField';
import { Seg } from '../widgets/fields/Seg';

const UNIT_CHOICES = [
  ['mm', 'Millimetre (mm)'],
  ['in', 'Inch (in)'],
] as const satisfies readonly (readonly [LenUnit, string])[];

const setSheet = (patch: Partial<SheetStyle>) => useStore.getState().setSheet(patch);

export function DocSettingsBody() {
  const units = useStore(selectUnits);
  const sheet = useStore(selectSheet);
  return (
    <>
      <div className="field">
        <span className="field-label">Units</span>
        <Seg label="Units" value={units} options={UNIT_CHOICES} onChange={(u) => useStore.getState().setUnits(u)} />
      </div>
      <div className="hint-small">
        Lengths are shown and typed in this unit; the part itself does not change. Any unit can still be typed: 25 mm,
        1/4 in, 2&quot;.
      </div>
      <div className="field-group">
        <div className="group-label">Sheet Metal Defaults</div>
        <NumField
          label="Thickness"
          {...SHEET_RANGE.thickness}
          value={sheet.thickness}
          onChange={(thickness) => setSheet({ thickness })}
        />
        <NumField
          label="Bend radius"
          {...SHEET_RANGE.bendRadius}
          value={sheet.bendRadius}
          onChange={(bendRadius) => setSheet({ bendRadius })}
        />
        <NumField
          label="K-factor"
          unit=""
          {...SHEET_RANGE.kFactor}
          value={sheet.kFactor}
          onChange={(kFactor) => setSheet({ kFactor })}
        />
      </div>
      <div className="hint-small">
        K-factor 0.44 suits air-bent mild steel; 0.33 soft aluminium; 0.5 hard materials.
      </div>
    </>
  );
}
