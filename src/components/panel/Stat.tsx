// One cell of a readout grid: the label, the value and, when given, the line under it.
import type { StatText } from './readouts';

export function Stat({ label, value, sub, tone }: StatText) {
  return (
    <div className={tone ? `stat ${tone}` : 'stat'}>
      <span className="stat-label">{label}</span>
      <span className="stat-value">{value}</span>
      {sub !== undefined && <span className="stat-sub">{sub}</span>}
    </div>
  );
}
