// The browser tree of an open assembly: the title with the component count, the folder of
// occurrences (with their link, grounded, changed-on-disk and failure marks and eye buttons) and
// the folder of joints, each row with its tooltip, selection by click, opening by double-click and
// its context menu. What it keeps itself (open folders, the open menu, the row being renamed)
// lives only as long as the browser.
import { useState, type MouseEvent, type ReactNode } from 'react';
import { useStore } from '../../model/store';
import { runAction } from '../../model/actions';
import { editJoint, selectAsm, toggleHidden, useAsm } from '../store';
import { JOINT_LABEL, type AsmSel, type Joint, type Occurrence } from '../types';
import { openOccurrence } from './actions';
import { AsmMenu } from './AsmMenu';
import { JOINT_ICON } from './icons';
import { Icon } from '../../widgets/Icon';
import { RenameField } from '../../widgets/RenameField';
import { jointMenu, occMenu } from './menus';
import './asm.css';

/** "Assembly · 1 component", "Assembly · 3 components". */
export const componentCount = (n: number): string => `Assembly · ${n} ${n === 1 ? 'component' : 'components'}`;

type Menu = AsmSel & { x: number; y: number };

function Folder({ title, icon, open, onToggle }: { title: string; icon: string; open: boolean; onToggle: () => void }) {
  return (
    <div className="tree-row folder-row" role="treeitem" aria-expanded={open} data-folder={title} onClick={onToggle}>
      <span className={`chevron${open ? ' open' : ''}`}>
        <Icon name="chevron" size={12} />
      </span>
      <span className="row-icon">
        <Icon name={icon} size={15} />
      </span>
      <span className="row-name">{title}</span>
    </div>
  );
}

interface RowProps {
  icon: string;
  name: ReactNode;
  title: string;
  classes: string;
  data: Record<string, string>;
  onClick: (e: MouseEvent) => void;
  onDoubleClick: () => void;
  onContextMenu: (e: MouseEvent) => void;
  children?: ReactNode;
}

function Row({ icon, name, title, classes, data, onClick, onDoubleClick, onContextMenu, children }: RowProps) {
  return (
    <div
      className={`tree-row child${classes}`}
      role="treeitem"
      title={title}
      onClick={onClick}
      onDoubleClick={onDoubleClick}
      onContextMenu={(e) => {
        e.preventDefault();
        e.stopPropagation();
        onContextMenu(e);
      }}
      {...data}
    >
      <span className="row-icon">
        <Icon name={icon} size={15} />
      </span>
      <span className="row-name">{name}</span>
      {children}
    </div>
  );
}

function Warning({ text }: { text: string }) {
  return (
    <span className="row-warning" title={text}>
      <Icon name="warning" size={13} />
    </span>
  );
}

/** Shift or Ctrl add to the selection. */
const additive = (e: MouseEvent) => e.shiftKey || e.ctrlKey;
const isSel = (sel: readonly AsmSel[], kind: AsmSel['kind'], id: string) =>
  sel.some((x) => x.kind === kind && x.id === id);

function Hint() {
  return (
    <div className="browser-hint">
      <b>Insert</b> a saved part, or make a <b>New Component</b> here. Then join them with a <b>Joint</b> (J).
    </div>
  );
}

export function AsmBrowser() {
  const doc = useAsm((s) => s.doc);
  const sel = useAsm((s) => s.sel);
  const results = useAsm((s) => s.results);
  const status = useAsm((s) => s.status);
  const outdated = useAsm((s) => s.outdated);
  const docName = useStore((s) => s.docName);
  const [open, setOpen] = useState({ components: true, joints: true });
  const [menu, setMenu] = useState<Menu | null>(null);
  const [renaming, setRenaming] = useState<string | null>(null);
  if (!doc) return null;

  const occName = (id: string) => doc.occurrences.find((o) => o.id === id)?.name ?? '?';
  const click = (item: AsmSel) => (e: MouseEvent) => {
    e.stopPropagation();
    setMenu(null);
    selectAsm(item, additive(e));
  };
  const rightClick = (item: AsmSel) => (e: MouseEvent) => {
    selectAsm(item);
    setMenu({ ...item, x: e.clientX, y: e.clientY });
  };
  const nameOf = (id: string, name: string) =>
    renaming === id ? (
      <RenameField
        name={name}
        onDone={(text) => {
          setRenaming(null);
          if (text !== null) runAction('asm.rename', { via: 'menu', target: id, text });
        }}
      />
    ) : (
      name
    );

  const occRow = (o: Occurrence) => {
    const comp = doc.components.find((c) => c.id === o.comp);
    const linked = comp?.source;
    const stale = comp ? outdated.includes(comp.id) : false;
    const error = comp ? results[comp.id]?.error : undefined;
    const title = linked
      ? `Linked to ${linked.path}${stale ? ' - changed on disk, Update to get it' : ''}`
      : 'Double-click to edit in place · right-click for more';
    const classes =
      (o.hidden ? ' is-rolledBack' : '') +
      (error !== undefined ? ' is-failed' : '') +
      (isSel(sel, 'occ', o.id) ? ' is-selected' : '');
    return (
      <Row
        key={o.id}
        icon={linked ? 'link' : 'component'}
        name={nameOf(o.id, o.name)}
        title={title}
        classes={classes}
        data={{ 'data-occ': o.id }}
        onClick={click({ kind: 'occ', id: o.id })}
        onDoubleClick={() => openOccurrence(o.id)}
        onContextMenu={rightClick({ kind: 'occ', id: o.id })}
      >
        {o.grounded && <span className="asm-badge">Grounded</span>}
        {stale && (
          <span className="asm-badge stale" title="Changed on disk">
            Changed on disk
          </span>
        )}
        {error !== undefined && <Warning text={error} />}
        <button
          type="button"
          className="eye-btn"
          title={o.hidden ? 'Show' : 'Hide'}
          aria-label={o.hidden ? 'Show' : 'Hide'}
          onClick={(e) => {
            e.stopPropagation();
            toggleHidden(o.id);
          }}
          onDoubleClick={(e) => e.stopPropagation()}
        >
          <Icon name={o.hidden ? 'eyeOff' : 'eye'} size={14} />
        </button>
      </Row>
    );
  };

  const jointRow = (j: Joint) => {
    const problem = status[j.id];
    const title =
      problem ?? `${JOINT_LABEL[j.type]} · ${occName(j.a.occ)} to ${occName(j.b.occ)} · double-click to edit`;
    const classes =
      (j.suppressed ? ' is-suppressed' : '') +
      (problem ? ' is-failed' : '') +
      (isSel(sel, 'joint', j.id) ? ' is-selected' : '');
    return (
      <Row
        key={j.id}
        icon={JOINT_ICON[j.type]}
        name={nameOf(j.id, j.name)}
        title={title}
        classes={classes}
        data={{ 'data-joint': j.id }}
        onClick={click({ kind: 'joint', id: j.id })}
        onDoubleClick={() => editJoint(j.id)}
        onContextMenu={rightClick({ kind: 'joint', id: j.id })}
      >
        {problem && <Warning text={problem} />}
      </Row>
    );
  };

  const state = { doc, outdated };
  const entries =
    menu?.kind === 'occ'
      ? occMenu(state, menu.id, () => setRenaming(menu.id))
      : menu?.kind === 'joint'
        ? jointMenu(state, menu.id, () => setRenaming(menu.id))
        : [];
  return (
    <div className="browser card asm-browser" role="tree" aria-label="Assembly" onClick={() => setMenu(null)}>
      <div className="browser-title">
        <span title={docName}>{docName}</span>
        <span className="browser-count" title={componentCount(doc.occurrences.length)}>
          {componentCount(doc.occurrences.length)}
        </span>
      </div>
      <div className="browser-scroll">
        <Folder
          title="Components"
          icon="component"
          open={open.components}
          onToggle={() => setOpen((o) => ({ ...o, components: !o.components }))}
        />
        {open.components && doc.occurrences.map(occRow)}
        {doc.joints.length > 0 && (
          <Folder
            title="Joints"
            icon="joint"
            open={open.joints}
            onToggle={() => setOpen((o) => ({ ...o, joints: !o.joints }))}
          />
        )}
        {open.joints && doc.joints.map(jointRow)}
        {doc.occurrences.length === 0 && <Hint />}
      </div>
      {menu && entries.length > 0 && <AsmMenu x={menu.x} y={menu.y} entries={entries} onClose={() => setMenu(null)} />}
    </div>
  );
}
