// The four lists that choose a standard thread (standard, size, designation, class) and the
// summary of the one chosen. The owner stores what they report and passes it back.
import { useUnits } from '../../model/store/selectors';
import {
  STANDARD_LABEL,
  seriesKey,
  threadClasses,
  threadName,
  threadSizes,
  threadsOfSize,
  type ThreadSpec,
  type ThreadStandard,
} from '../../model/threads';
import { Hint } from './Group';
import { SelectField } from './SelectField';
import { specOf, threadSummary, type ThreadChoice } from './threadChoice';

export interface ThreadFieldsProps {
  value: ThreadChoice;
  /** a thread on a shaft rather than in a hole */
  external: boolean;
  onChange(t: ThreadSpec, cls: string): void;
}

const STANDARDS = (Object.keys(STANDARD_LABEL) as ThreadStandard[]).map((s) => [s, STANDARD_LABEL[s]] as const);

/** The first thread of the size of the standard nearest in major diameter; a tie keeps the smaller. */
function nearestSize(standard: ThreadStandard, major: number): ThreadSpec {
  let best: ThreadSpec | null = null;
  for (const size of threadSizes(standard)) {
    const t = threadsOfSize(standard, size)[0];
    if (!best || Math.abs(t.major - major) < Math.abs(best.major - major)) best = t;
  }
  return best!;
}

/** 1/4 is shown 1/4", numbered and metric sizes plainly. */
const sizeLabel = (standard: ThreadStandard, size: string) =>
  standard === 'ansi' && !size.startsWith('#') ? `${size}"` : size;

export function ThreadFields({ value, external, onChange }: ThreadFieldsProps) {
  const unit = useUnits();
  const t = specOf(value);
  const classes = threadClasses(t.standard, external);
  const cls = classes.includes(value.cls) ? value.cls : classes[0];
  const designations = threadsOfSize(t.standard, t.size);
  return (
    <div className="field-group thread-fields">
      <SelectField
        label="Thread type"
        value={t.standard}
        options={STANDARDS}
        onChange={(s) => {
          const standard = s as ThreadStandard;
          if (standard !== t.standard) onChange(nearestSize(standard, t.major), threadClasses(standard, external)[0]);
        }}
      />
      <SelectField
        label="Size"
        value={t.size}
        options={threadSizes(t.standard).map((s) => [s, sizeLabel(t.standard, s)] as const)}
        onChange={(size) => onChange(threadsOfSize(t.standard, size)[0], cls)}
      />
      <SelectField
        label="Designation"
        value={seriesKey(t)}
        options={designations.map((d) => [seriesKey(d), threadName(d)] as const)}
        onChange={(key) =>
          onChange(
            designations.find((d) => seriesKey(d) === key)!,
            cls,
          )
        }
      />
      <SelectField
        label="Class"
        value={cls}
        options={classes.map((c) => [c, c] as const)}
        onChange={(c) => onChange(t, c)}
      />
      <Hint>{threadSummary(t, cls, unit)}</Hint>
    </div>
  );
}
