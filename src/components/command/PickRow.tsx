// A row standing for something picked in the 3D view: how much is picked (or a text of its own),
// marked while the view picks for it; a click makes it the one picked for, and its clear button
// empties it without doing so.
import { Icon } from '../../widgets/Icon';
import type { PickMode } from '../../model/session';
import { setPick, usePick } from './draft';
import '../../styles/command.css';

export interface PickRowProps {
  label: string;
  count: number;
  active: boolean;
  onActivate?(): void;
  onClear?(): void;
  text?: string;
}

export function PickRow({ label, count, active, onActivate, onClear, text }: PickRowProps) {
  return (
    <div
      className={active ? 'pick-row active' : 'pick-row'}
      role={onActivate ? 'button' : undefined}
      aria-pressed={onActivate ? active : undefined}
      onClick={onActivate}
    >
      <span className="pick-dot" />
      <span className="pick-label">{label}</span>
      <span className="pick-count">{text ?? (count > 0 ? `${count} selected` : 'none')}</span>
      {onClear && count > 0 && (
        <button
          type="button"
          className="mini"
          title="Clear"
          aria-label={`Clear ${label}`}
          onClick={(e) => {
            e.stopPropagation();
            onClear();
          }}
        >
          <Icon name="x" size={14} />
        </button>
      )}
    </div>
  );
}

/** A pick row of one pick mode: marked while the view picks in that mode, a click sets it. */
export function ModePickRow(props: Omit<PickRowProps, 'active' | 'onActivate'> & { mode: PickMode }) {
  const pick = usePick();
  const { mode, ...row } = props;
  return <PickRow {...row} active={pick === mode} onActivate={() => setPick(mode)} />;
}

/** The pick row of a kind with a single pick mode: always marked, nothing to switch to. */
export function FixedPickRow(props: Omit<PickRowProps, 'active' | 'onActivate'>) {
  return <PickRow {...props} active />;
}
