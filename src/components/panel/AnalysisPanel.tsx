// The settings of the analysis shown in the 3D view. The draft analysis's minimum angle and the
// section analysis's cut offset are one store field; the draft analysis starts at 1°, written into
// the field when it is still 0, so the field and the colouring agree from the first frame.
import { useEffect } from 'react';
import type { Analysis } from '../../model/session';
import { useStore } from '../../model/store';
import { Icon } from '../../widgets/Icon';
import { NumField } from '../../widgets/fields/NumField';

type Kind = NonNullable<Analysis>;

const TITLE: Record<Kind, string> = {
  zebra: 'Zebra Analysis',
  draft: 'Draft Analysis',
  curvature: 'Curvature Analysis',
  section: 'Section Analysis',
};

const HINT: Record<Kind, string> = {
  zebra: 'Smooth stripes across edges = tangent / curvature-continuous surfaces.',
  draft: 'Pull direction +Y. Green/blue: enough draft · yellow: less than min · red: vertical walls.',
  curvature: 'Blue = flat, red = tight curvature.',
  section: 'Slices the model at the center along X; move the cut with the offset.',
};

/** The minimum draft angle the draft analysis starts with. */
export const START_DRAFT_DEG = 1;

export function AnalysisPanel() {
  const analysis = useStore((s) => s.analysis);
  const offset = useStore((s) => s.sectionOffset);
  useEffect(() => {
    if (analysis === 'draft' && useStore.getState().sectionOffset === 0)
      useStore.getState().setSectionOffset(START_DRAFT_DEG);
  }, [analysis]);
  if (!analysis) return null;
  const setOffset = (v: number) => useStore.getState().setSectionOffset(v);
  return (
    <section className="pp-card" aria-label={TITLE[analysis]}>
      <header className="pp-head">
        <h3>{TITLE[analysis]}</h3>
        <button type="button" className="pp-close" title="Close" onClick={() => useStore.getState().setAnalysis(null)}>
          <Icon name="x" size={14} />
        </button>
      </header>
      {analysis === 'draft' && (
        <NumField
          label="Min draft"
          unit="°"
          min={0.1}
          value={offset === 0 ? START_DRAFT_DEG : offset}
          onChange={setOffset}
        />
      )}
      {analysis === 'section' && <NumField label="Cut offset (X)" value={offset} onChange={setOffset} />}
      <p className="pp-hint">{HINT[analysis]}</p>
    </section>
  );
}
