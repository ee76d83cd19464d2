// The tooltip card of a ribbon or sketch-tab button: the tool's icon, name and shortcut, what the
// tool does and how to use it, and pictures of a part before and after. It shows 550 ms after
// the pointer enters the button, placed under it in window coordinates and kept 8 px inside the
// window's right edge, and goes when the pointer leaves or presses.
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import type { IconName } from '../../model/actions';
import { Icon } from '../Icon';
import { tipPictureFiles } from './tipImages';
import { TOOL_INFO, type ToolText } from './toolInfo';

export interface TipInfo {
  icon: IconName;
  label: string;
  /** the shortcut as shown */
  key?: string;
  /** the tooltip key: a command kind, or "sk-" and a sketch tool */
  id?: string;
}

export const TIP_DELAY_MS = 550;
export const TIP_WIDTH = 400;
const EDGE = 8;
const GAP = 6;

/** The text of a tooltip key: its own entry, else the entry without the "sk-" prefix. */
export function toolText(id: string | undefined): ToolText | undefined {
  if (!id) return undefined;
  return TOOL_INFO[id] ?? (id.startsWith('sk-') ? TOOL_INFO[id.slice(3)] : undefined);
}

/** Where the card goes for a button's rectangle in a window `width` wide. */
export function tipPlace(rect: { left: number; bottom: number }, width: number): { x: number; y: number } {
  return { x: Math.max(EDGE, Math.min(rect.left, width - TIP_WIDTH - EDGE)), y: rect.bottom + GAP };
}

function pictureUrl(file: string): string {
  return `${import.meta.env.BASE_URL}tips/${file}`;
}

/** True once every file has loaded; a missing file keeps it false. */
function useLoaded(files: readonly string[]): boolean {
  const wanted = files.join(' ');
  const [loaded, setLoaded] = useState('');
  useEffect(() => {
    if (!wanted) return;
    let live = true;
    let left = wanted.split(' ').length;
    for (const file of wanted.split(' ')) {
      const probe = new Image();
      probe.onload = () => {
        left -= 1;
        if (live && left === 0) setLoaded(wanted);
      };
      probe.src = pictureUrl(file);
    }
    return () => {
      live = false;
    };
  }, [wanted]);
  return wanted !== '' && loaded === wanted;
}

function TipPicture({ file, caption }: { file: string; caption?: string }) {
  return (
    <figure className="tip-pic">
      <img src={pictureUrl(file)} alt="" />
      {caption && <figcaption>{caption}</figcaption>}
    </figure>
  );
}

/** The pictures of a key, drawn only when all of them loaded: a missing file shows nothing. */
function Pictures({ id }: { id: string }) {
  const files = tipPictureFiles(id);
  const loaded = useLoaded(files);
  if (!loaded) return null;
  if (files.length === 1) {
    return (
      <div className="tip-pics tip-pics-one">
        <TipPicture file={files[0]!} />
      </div>
    );
  }
  return (
    <div className="tip-pics">
      <TipPicture file={files[0]!} caption="Before" />
      <span className="tip-arrow">→</span>
      <TipPicture file={files[1]!} caption="After" />
    </div>
  );
}

function Card({ info, at }: { info: TipInfo; at: { x: number; y: number } }) {
  const text = toolText(info.id);
  return createPortal(
    <div className="tool-tip" role="tooltip" style={{ left: at.x, top: at.y }}>
      <div className="tip-head">
        <Icon name={info.icon} size={20} />
        <b className="tip-label">{info.label}</b>
        {info.key && <kbd className="tip-key">{info.key}</kbd>}
      </div>
      {text && <div className="tip-what">{text.what}</div>}
      {text?.how && <div className="tip-how">{text.how}</div>}
      {info.id && <Pictures id={info.id} />}
    </div>,
    document.body,
  );
}

export function useToolTip(
  info: TipInfo,
  disabled = false,
): { enter: (e: { currentTarget: Element }) => void; leave: () => void; card: ReactNode } {
  const [at, setAt] = useState<{ x: number; y: number } | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const cancel = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };

  const enter = useCallback((e: { currentTarget: Element }) => {
    const rect = e.currentTarget.getBoundingClientRect();
    cancel();
    timer.current = setTimeout(() => {
      timer.current = null;
      setAt(tipPlace(rect, window.innerWidth));
    }, TIP_DELAY_MS);
  }, []);

  const leave = useCallback(() => {
    cancel();
    setAt(null);
  }, []);

  useEffect(() => cancel, []);

  return { enter, leave, card: at && !disabled ? <Card info={info} at={at} /> : null };
}
