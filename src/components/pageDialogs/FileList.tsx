// The entries of the folder a file dialog shows: a name, a size and a date per row, folders first.
// A click chooses an entry, a double click (or Enter) opens a folder or takes a file. Only the rows
// in sight are drawn, so a folder of many thousand files scrolls as lightly as a short one.
import { useEffect, useRef, useState } from 'react';
import type { FolderEntry } from '../../kernel/folders';
import { Icon } from '../../widgets/Icon';
import { sizeText } from './paths';

export const ROW_HEIGHT = 28;
const LIST_HEIGHT = 340;
// rows drawn beyond the visible ones above and below, so a fast scroll shows no gap
const SPARE_ROWS = 8;

const dateFormat = new Intl.DateTimeFormat(undefined, {
  year: 'numeric',
  month: 'short',
  day: 'numeric',
  hour: '2-digit',
  minute: '2-digit',
});

interface FileListProps {
  entries: readonly FolderEntry[];
  selected: readonly string[];
  loading: boolean;
  onPick: (entry: FolderEntry, e: { ctrlKey: boolean; shiftKey: boolean }) => void;
  onActivate: (entry: FolderEntry) => void;
}

/** Mounted afresh for each folder (keyed by it), so a new folder shows from its top. */
export function FileList({ entries, selected, loading, onPick, onActivate }: FileListProps) {
  const box = useRef<HTMLDivElement>(null);
  const [top, setTop] = useState(0);

  // the last chosen row stays in sight as the arrow keys move it
  const last = selected[selected.length - 1];
  useEffect(() => {
    const el = box.current;
    const at = entries.findIndex((e) => e.name === last);
    if (!el || at < 0) return;
    if (at * ROW_HEIGHT < el.scrollTop) el.scrollTop = at * ROW_HEIGHT;
    else if ((at + 1) * ROW_HEIGHT > el.scrollTop + el.clientHeight)
      el.scrollTop = (at + 1) * ROW_HEIGHT - el.clientHeight;
  }, [last, entries]);

  const first = Math.max(0, Math.floor(top / ROW_HEIGHT) - SPARE_ROWS);
  const end = Math.min(entries.length, Math.ceil((top + LIST_HEIGHT) / ROW_HEIGHT) + SPARE_ROWS);
  return (
    <div
      ref={box}
      className="page-file-list"
      role="listbox"
      aria-label="Files"
      tabIndex={0}
      style={{ height: LIST_HEIGHT }}
      onScroll={(e) => setTop(e.currentTarget.scrollTop)}
    >
      {entries.length === 0 && (
        <div className="page-file-empty">{loading ? 'Reading the folder…' : 'Nothing to show in this folder'}</div>
      )}
      <div style={{ height: entries.length * ROW_HEIGHT, position: 'relative' }}>
        {entries.slice(first, end).map((entry, k) => (
          <div
            key={entry.name}
            role="option"
            aria-selected={selected.includes(entry.name)}
            className={selected.includes(entry.name) ? 'page-file-row on' : 'page-file-row'}
            style={{ top: (first + k) * ROW_HEIGHT, height: ROW_HEIGHT }}
            title={entry.name}
            onClick={(e) => onPick(entry, e)}
            onDoubleClick={() => onActivate(entry)}
          >
            <span className={entry.kind === 'folder' ? 'page-file-icon folder' : 'page-file-icon'}>
              <Icon name={entry.kind === 'folder' ? 'open' : 'file'} size={15} />
            </span>
            <span className="page-file-cell-name">{entry.name}</span>
            <span className="page-file-cell-size">{entry.kind === 'file' ? sizeText(entry.size) : ''}</span>
            <span className="page-file-cell-date">{dateFormat.format(entry.modified)}</span>
          </div>
        ))}
      </div>
    </div>
  );
}
