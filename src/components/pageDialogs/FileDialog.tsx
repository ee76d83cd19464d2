// The page's own open and save dialog over the folder listing of the service's machine, for the
// browser front end where no desktop shows the native one. It walks folders (double-click, the
// path bar, Up, Home), shows the folders and the files of the chosen filter, and takes a name in
// its name field that may also be a whole path ("/srv/parts/plate.plovex", "~/parts",
// "../old/"): a folder is opened, a file is the answer. Saving adds the filter's extension to a
// name typed without one and asks before an existing file is replaced; opening answers only a
// file that is there. Its answers are the native dialog's: a path (a list with `multiple`), or
// null when cancelled.
import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import type { FileFilter, OpenOptions, SaveOptions } from '../../kernel/dialogs';
import { listFolder, type FolderEntry, type FolderListing } from '../../kernel/folders';
import { Icon } from '../../widgets/Icon';
import { FileList } from './FileList';
import { PageModal } from './PageModal';
import { joinPath, pathSteps, shownEntries, splitPath, typedPath, withExtension } from './paths';

export type FileDialogProps =
  | { kind: 'open'; options: OpenOptions; onAnswer: (answer: string | string[] | null) => void }
  | { kind: 'save'; options: SaveOptions; onAnswer: (answer: string | null) => void };

/** The folder and name a save starts with: the default path's folder and name, or the name alone. */
function saveStart(options: SaveOptions): { folder?: string; name: string } {
  const given = options.defaultPath ?? '';
  if (!given.startsWith('/')) return { name: given.includes('/') ? splitPath(`/${given}`).name : given };
  const { folder, name } = splitPath(given);
  return { folder, name };
}

/** "Plovex Part (*.plovex)": the name and its patterns, each once whatever its case. */
function filterLabel(filter: FileFilter): string {
  const patterns = [...new Set(filter.extensions.map((x) => `*.${x.toLowerCase()}`))];
  return patterns.length ? `${filter.name} (${patterns.join(', ')})` : filter.name;
}

/** Selects the name without its extension, as a desktop save dialog does. */
function selectStem(input: HTMLInputElement): void {
  const dot = input.value.lastIndexOf('.');
  input.setSelectionRange(0, dot > 0 ? dot : input.value.length);
}

export function FileDialog(props: FileDialogProps) {
  const { kind, options } = props;
  const saving = kind === 'save';
  const multiple = kind === 'open' && options.multiple === true;
  const filters: readonly FileFilter[] = options.filters ?? [];
  // where the dialog starts, fixed when it opens
  const [start] = useState(() => (props.kind === 'save' ? saveStart(props.options) : { name: '' }));

  const [listing, setListing] = useState<FolderListing | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [filterIndex, setFilterIndex] = useState(0);
  const [name, setName] = useState(start.name);
  const [selected, setSelected] = useState<readonly string[]>([]);
  const [replacing, setReplacing] = useState<string | null>(null);
  const asked = useRef(0);
  const nameField = useRef<HTMLInputElement>(null);

  const filter = filters[filterIndex];
  const entries = useMemo(() => (listing ? shownEntries(listing.entries, filter) : []), [listing, filter]);

  /** Shows the folder a listing brings (a later one wins); resolves with it, or null on failure. */
  const follow = useCallback((pending: Promise<FolderListing>): Promise<FolderListing | null> => {
    const ticket = ++asked.current;
    return pending.then(
      (next) => {
        if (ticket !== asked.current) return null;
        setListing(next);
        setSelected([]);
        setError(null);
        return next;
      },
      (e: unknown) => {
        if (ticket === asked.current) setError(e instanceof Error ? e.message : String(e));
        return null;
      },
    );
  }, []);

  /** Lists a folder (the home folder without a path) and shows it. */
  const go = (path?: string) => follow(listFolder(path));

  // the name field has the keys when the dialog opens and again after the replace question
  useEffect(() => {
    if (!replacing) nameField.current?.focus();
  }, [replacing]);

  useEffect(() => {
    // a save whose default folder is gone starts at home, as the desktop's dialog does
    void follow(start.folder ? listFolder(start.folder).catch(() => listFolder()) : listFolder());
    if (saving && nameField.current) selectStem(nameField.current);
  }, [follow, start, saving]);

  const answer = (value: string | string[] | null) => {
    if (props.kind === 'open') props.onAnswer(value);
    else props.onAnswer(typeof value === 'string' ? value : null);
  };
  const cancel = () => answer(null);

  /**
   * What is at `path` now: its folder is listed afresh, so a file made since the folder was shown
   * is still asked about before it is replaced.
   */
  async function entryAt(path: string): Promise<FolderEntry | null | { error: string }> {
    const { folder, name: base } = splitPath(path);
    try {
      const around = await listFolder(folder);
      return around.entries.find((e) => e.name === base) ?? null;
    } catch (e) {
      return { error: e instanceof Error ? e.message : String(e) };
    }
  }

  async function accept(): Promise<void> {
    if (!listing) return;
    if (multiple && selected.length > 1) {
      answer(selected.map((n) => joinPath(listing.path, n)));
      return;
    }
    const typed = typedPath(name, listing.path, listing.home);
    if (!typed) {
      const only = selected.length === 1 ? entries.find((e) => e.name === selected[0]) : undefined;
      if (only?.kind === 'folder') void go(joinPath(listing.path, only.name));
      return;
    }
    if (typed.folderOnly || typed.path === '/') {
      if (await go(typed.path)) setName('');
      return;
    }
    const found = await entryAt(typed.path);
    if (found && 'error' in found) return setError(found.error);
    if (found?.kind === 'folder') {
      if (await go(typed.path)) setName('');
      return;
    }
    if (!saving) {
      if (!found) return setError(`${typed.path}: no such file`);
      answer(multiple ? [typed.path] : typed.path);
      return;
    }
    const path = withExtension(typed.path, filter);
    const target = path === typed.path ? found : await entryAt(path);
    if (target && 'error' in target) return setError(target.error);
    if (target?.kind === 'folder') {
      if (await go(path)) setName('');
      return;
    }
    if (target) setReplacing(path);
    else answer(path);
  }

  const pick = (entry: FolderEntry, e: { ctrlKey: boolean; shiftKey: boolean }) => {
    if (multiple && (e.ctrlKey || e.shiftKey) && entry.kind === 'file') {
      const next = selected.includes(entry.name)
        ? selected.filter((n) => n !== entry.name)
        : [...selected.filter((n) => entries.some((x) => x.name === n && x.kind === 'file')), entry.name];
      setSelected(next);
      setName(next.length === 1 ? next[0] : '');
      return;
    }
    setSelected([entry.name]);
    if (entry.kind === 'file') setName(entry.name);
    else if (!saving) setName('');
  };

  const activate = (entry: FolderEntry) => {
    if (!listing) return;
    const path = joinPath(listing.path, entry.name);
    if (entry.kind === 'folder') void go(path);
    else if (!saving) answer(multiple ? [path] : path);
    else {
      setName(entry.name);
      setReplacing(path);
    }
  };

  /** Up and Down walk the list from the name field or the list; true when the key was taken. */
  const listKey = (e: KeyboardEvent): boolean => {
    if (e.key !== 'ArrowDown' && e.key !== 'ArrowUp') return false;
    if (entries.length === 0) return true;
    const at = entries.findIndex((x) => x.name === selected[selected.length - 1]);
    const next = Math.min(entries.length - 1, Math.max(0, at < 0 ? 0 : at + (e.key === 'ArrowDown' ? 1 : -1)));
    pick(entries[next], { ctrlKey: false, shiftKey: false });
    return true;
  };

  if (replacing) {
    const { folder, name: base } = splitPath(replacing);
    return (
      <ReplaceQuestion
        name={base}
        folder={splitPath(folder).name || '/'}
        onAnswer={(replace) => (replace ? answer(replacing) : setReplacing(null))}
      />
    );
  }

  const title = options.title || (saving ? 'Save' : 'Open');
  return (
    <PageModal
      title={title}
      className="page-file-dialog"
      onEscape={cancel}
      onEnter={() => void accept()}
      onKey={listKey}
      actions={
        <>
          <button type="button" className="pill-btn" onClick={cancel}>
            Cancel
          </button>
          <button type="button" className="accent-btn" onClick={() => void accept()}>
            {saving ? 'Save' : 'Open'}
          </button>
        </>
      }
    >
      <div className="dialog-body page-file-body">
        <div className="page-file-nav">
          <button
            type="button"
            className="icon-btn"
            title="Home folder"
            aria-label="Home folder"
            disabled={!listing}
            onClick={() => void go()}
          >
            <Icon name="home" size={16} />
          </button>
          <button
            type="button"
            className="icon-btn page-file-up"
            title="Folder above"
            aria-label="Folder above"
            disabled={!listing?.parent}
            onClick={() => listing?.parent && void go(listing.parent)}
          >
            <Icon name="chevron" size={16} />
          </button>
          <nav className="page-file-steps" aria-label="Folder">
            {listing &&
              pathSteps(listing.path).map((step, k, all) => (
                <button
                  type="button"
                  key={step.path}
                  className={k === all.length - 1 ? 'on' : undefined}
                  aria-current={k === all.length - 1 ? 'location' : undefined}
                  onClick={() => void go(step.path)}
                >
                  {step.label}
                </button>
              ))}
          </nav>
        </div>
        <FileList
          key={listing?.path ?? ''}
          entries={entries}
          selected={selected}
          loading={!listing && !error}
          onPick={pick}
          onActivate={activate}
        />
        <label className="page-file-name">
          <span>{saving ? 'Name' : 'File name or path'}</span>
          <input
            ref={nameField}
            value={name}
            placeholder={saving ? 'Name, or a whole path' : 'Choose a file, or type its path'}
            spellCheck={false}
            autoComplete="off"
            onChange={(e) => {
              setName(e.target.value);
              setError(null);
            }}
          />
        </label>
        {filters.length > 0 && (
          <label className="page-file-filter">
            <span>Type</span>
            <select value={filterIndex} onChange={(e) => setFilterIndex(Number(e.target.value))}>
              {filters.map((f, k) => (
                <option key={`${k}-${f.name}`} value={k}>
                  {filterLabel(f)}
                </option>
              ))}
            </select>
          </label>
        )}
        <p className="page-file-error" role="alert">
          {error ?? ''}
        </p>
      </div>
    </PageModal>
  );
}

/** Asks before a save replaces a file, in the words of the desktop's dialog; Cancel is the default. */
function ReplaceQuestion({
  name,
  folder,
  onAnswer,
}: {
  name: string;
  folder: string;
  onAnswer: (replace: boolean) => void;
}) {
  const cancelButton = useRef<HTMLButtonElement>(null);
  useEffect(() => cancelButton.current?.focus(), []);
  return (
    <PageModal
      title="Replace File"
      className="page-question warning"
      onEscape={() => onAnswer(false)}
      onEnter={() => onAnswer(false)}
      actions={
        <>
          <button type="button" className="pill-btn" ref={cancelButton} onClick={() => onAnswer(false)}>
            Cancel
          </button>
          <button type="button" className="accent-btn" onClick={() => onAnswer(true)}>
            Replace
          </button>
        </>
      }
    >
      <div className="dialog-body page-question-body">
        <span className="page-question-sign" aria-hidden="true">
          <Icon name="warning" size={22} />
        </span>
        <div className="page-question-message">
          <strong>A file named “{name}” already exists. Do you want to replace it?</strong>
          <p>The file already exists in “{folder}”. Replacing it will overwrite its contents.</p>
        </div>
      </div>
    </PageModal>
  );
}
