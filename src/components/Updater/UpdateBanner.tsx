// The update banner: what a check found, the download's progress, or why the install failed, in a
// card over the bottom right corner. Mounting it schedules the quiet check 4 s after start.
import { useEffect, type ReactNode } from 'react';
import { Icon } from '../../widgets/Icon';
import { UPDATE_TEXT, updateBanner, useUpdate } from './store';
import { checkForUpdates, installUpdate } from './update';
import './updateBanner.css';

export const FIRST_CHECK_DELAY_MS = 4000;

const hide = updateBanner.hide;

async function tryAgain(): Promise<void> {
  await checkForUpdates(true);
  if (useUpdate.getState().phase === 'available') await installUpdate();
}

export function UpdateBanner(): ReactNode {
  const { phase, current, version, notes, got, total, error } = useUpdate();

  useEffect(() => {
    const timer = window.setTimeout(() => void checkForUpdates(false), FIRST_CHECK_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, []);

  if (phase === 'hidden') return null;
  const failed = phase === 'error';
  const closable = phase === 'available' || failed;
  const fill = phase === 'installing' ? 100 : total ? Math.min(100, (got / total) * 100) : null;

  return (
    <div className="update-banner" role="status" data-phase={phase}>
      <div className="update-head">
        <Icon name={failed ? 'warning' : 'refresh'} size={16} />
        <span className="update-title">{failed ? UPDATE_TEXT.failedTitle : UPDATE_TEXT.title(version)}</span>
        {closable && (
          <button
            type="button"
            className="update-close"
            title={UPDATE_TEXT.later}
            aria-label={UPDATE_TEXT.later}
            onClick={hide}
          >
            <Icon name="x" size={14} />
          </button>
        )}
      </div>
      {phase === 'available' && (
        <>
          <p className="update-line">
            {UPDATE_TEXT.youHave(current)}
            {notes === '' && UPDATE_TEXT.noNotes}
          </p>
          {notes !== '' && <div className="update-notes">{notes}</div>}
          <div className="update-actions">
            <button type="button" className="update-pill" onClick={hide}>
              {UPDATE_TEXT.later}
            </button>
            <button type="button" className="accent-btn update-now" onClick={() => void installUpdate()}>
              <Icon name="import" size={14} />
              {UPDATE_TEXT.updateNow}
            </button>
          </div>
        </>
      )}
      {(phase === 'downloading' || phase === 'installing') && (
        <>
          <p className="update-line">
            {phase === 'installing' ? UPDATE_TEXT.restarting : UPDATE_TEXT.downloading(got, total)}
          </p>
          <div className="update-bar">
            {fill === null ? (
              <div className="update-fill indeterminate" />
            ) : (
              <div className="update-fill" style={{ width: `${fill}%` }} />
            )}
          </div>
        </>
      )}
      {failed && (
        <>
          <p className="update-error">{error}</p>
          <div className="update-actions">
            <button type="button" className="update-pill" onClick={hide}>
              {UPDATE_TEXT.close}
            </button>
            <button type="button" className="accent-btn" onClick={() => void tryAgain()}>
              {UPDATE_TEXT.tryAgain}
            </button>
          </div>
        </>
      )}
    </div>
  );
}
