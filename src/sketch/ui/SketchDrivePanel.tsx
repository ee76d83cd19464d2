// The sketch editor's Drive panel over the 3D view: the dimension being driven, its Start and End,
// Steps per run, Repeat times, the there-and-back switch, and the buttons that run it. Closing
// puts the dimension back at the value it had.
import { useState } from 'react';
import { evalExpr } from '../../model/expr';
import { fmtLenEdit, evalLen, unitLabel } from '../../model/units';
import {
  closeDrive,
  driveToStart,
  pauseDrive,
  playDrive,
  setDriveFields,
  spanOf,
  useSketchDrive,
  type DriveSetup,
  type DriveState,
} from '../editor/tools/drive';
import { Icon } from '../../widgets/Icon';

type FieldName = 'start' | 'end' | 'steps' | 'repeat';

const num = (v: number) => String(Math.round(v * 1000) / 1000);

export function SketchDrivePanel() {
  const drive = useSketchDrive((s) => s.drive);
  // the fields start afresh for each drive opened
  return drive ? <DriveCard key={drive.dimId} drive={drive} /> : null;
}

function DriveCard({ drive }: { drive: DriveState }) {
  const angle = drive.kind === 'angle';
  const shown = (v: number) => (angle ? num(v) : fmtLenEdit(v));
  const [texts, setTexts] = useState<Record<FieldName, string>>(() => ({
    start: shown(drive.start),
    end: shown(drive.end),
    steps: String(drive.steps),
    repeat: String(drive.repeat),
  }));

  const edit = (name: FieldName, text: string) => {
    setTexts({ ...texts, [name]: text });
    const value = name === 'start' || name === 'end' ? (angle ? evalExpr(text) : evalLen(text)) : evalExpr(text);
    if (value === null || !Number.isFinite(value)) return;
    if ((name === 'steps' || name === 'repeat') && value < 1) return;
    setDriveFields({ [name]: value } as Partial<DriveSetup>);
  };
  const field = (label: string, name: FieldName, after: string) => (
    <label className="sk-drive-field">
      <span>{label}</span>
      <input
        aria-label={label}
        spellCheck={false}
        value={texts[name]}
        onChange={(e) => edit(name, e.target.value)}
        onKeyDown={(e) => e.stopPropagation()}
      />
      <span className="sk-drive-unit">{after}</span>
    </label>
  );
  const unit = angle ? '°' : unitLabel();
  const progress = drive.t / spanOf(drive);

  return (
    <section className="pp-card sk-drive" aria-label={drive.title}>
      <header className="pp-head">
        <h3>{drive.title}</h3>
        <span className="pp-aside">{drive.kind}</span>
        <button type="button" className="pp-close" title="Close" aria-label="Close" onClick={() => closeDrive()}>
          <Icon name="x" size={14} />
        </button>
      </header>
      {field('Start', 'start', unit)}
      {field('End', 'end', unit)}
      {field('Steps', 'steps', 'per run')}
      {field('Repeat', 'repeat', 'times')}
      <label className="sk-drive-check">
        <input type="checkbox" checked={drive.cycle} onChange={(e) => setDriveFields({ cycle: e.target.checked })} />
        <span>Start → End → Start</span>
      </label>
      <div className="pp-actions sk-drive-buttons">
        <button type="button" title="Reverse" aria-label="Reverse" onClick={() => playDrive(-1)}>
          ◀
        </button>
        <button type="button" title="Pause" aria-label="Pause" onClick={pauseDrive}>
          ❚❚
        </button>
        <button type="button" title="Forward" aria-label="Forward" className="accent" onClick={() => playDrive(1)}>
          ▶
        </button>
        <button type="button" title="Back to start" aria-label="Back to start" onClick={driveToStart}>
          ⟲
        </button>
      </div>
      <div className="pp-progress" role="progressbar" aria-valuenow={Math.round(progress * 100)}>
        <span style={{ width: `${progress * 100}%` }} />
      </div>
      <p className="pp-aside" data-testid="drive-value">
        {shown(drive.value)} {unit}
      </p>
    </section>
  );
}
