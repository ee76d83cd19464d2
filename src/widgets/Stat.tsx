// One cell of a readout grid: the label, the value and, when given, the line under it.
import { Fragment } from 'react';

/** The value with a line break allowed after each "×", so a box size wraps between its extents. */
function breakable(value: string) {
  const parts = value.split('×');
  if (parts.length === 1) return value;
  return parts.map((part, i) => (
    <Fragment key={i}>
      {i > 0 && '×'}
      {i > 0 && <wbr />}
      {part}
    </Fragment>
  ));
}

/** One readout: its label, its value and, when given, the line under it and its tone. */
export interface StatText {
  label: string;
  value: string;
  sub?: string;
  tone?: 'ok' | 'bad' | 'info';
}

export function Stat({ label, value, sub, tone }: StatText) {
  return (
    <div className={tone ? `stat ${tone}` : 'stat'}>
      <span className="stat-label">{label}</span>
      <span className="stat-value">{breakable(value)}</span>
      {sub !== undefined && <span className="stat-sub">{sub}</span>}
    </div>
  );
}
