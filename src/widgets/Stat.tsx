// One cell of a readout grid: the label, the value and, when given, the line under it. The value
// keeps to one line: one too long for its cell (a box size of three long extents) is drawn smaller
// until it fits, its characters counted for the stylesheet, as the values are set in a monospace.
import type { CSSProperties } from 'react';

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
      <span className="stat-value" style={{ '--chars': value.length } as CSSProperties}>
        {value}
      </span>
      {sub !== undefined && <span className="stat-sub">{sub}</span>}
    </div>
  );
}
