// The browser tree left of the 3D view: the title with the body count, the document settings,
// the origin planes, the bodies of the last rebuild, and the features in their folders with the
// End of Part row. What it keeps itself (open folders, the open menu, the row being renamed)
// lives only as long as the browser; everything else comes from the design store.
import { useCallback, useState, type MouseEvent } from 'react';
import { runAction } from '../model/actions';
import { useStore } from '../model/store';
import {
  selectEnv,
  selectFeatures,
  selectHiddenBodies,
  selectMarker,
  selectResult,
  selectView,
} from '../model/store/selectors';
import '../styles/browser.css';
import { FeatureRow } from './BrowserFeatureRow';
import { ContextMenu, type MenuEntry } from './BrowserMenu';
import { featureOutline, type FolderKey } from './BrowserOutline';
import { EyeButton, FolderHeader } from './BrowserParts';
import { bodyCount } from './BrowserRows';
import { BodiesFolder, DocumentSettingsFolder, OriginFolder } from './BrowserSections';
import { FrameLayerView, FramePlaceView } from './frame/slots';

type FolderName = FolderKey | 'settings' | 'origin' | 'bodies';

const START_OPEN: Readonly<Record<FolderName, boolean>> = {
  settings: false,
  origin: false,
  bodies: true,
  sketches: true,
  construction: true,
  features: true,
};

type Menu =
  { kind: 'feature'; id: string; x: number; y: number } | { kind: 'body'; body: number; x: number; y: number };

function featureMenu(id: string, rename: () => void): MenuEntry[] {
  const ctx = { feature: id };
  return [
    { action: 'feature.edit', ctx },
    { action: 'feature.rename', ctx, run: rename },
    { action: 'feature.markerHere', ctx },
    { action: 'feature.suppress', ctx },
    'separator',
    { action: 'feature.delete', ctx, danger: true },
  ];
}

function bodyMenu(body: number, anyHidden: boolean): MenuEntry[] {
  const ctx = { body };
  const entries: MenuEntry[] = [
    { action: 'body.toggle', ctx },
    { action: 'body.move', ctx },
  ];
  if (anyHidden) entries.push({ action: 'body.showAll', ctx });
  return entries;
}

function EndOfPartRow() {
  return (
    <div
      className="tree-row child end-of-part"
      role="treeitem"
      title="End of Part · features below are rolled back (drag the timeline marker or use the context menu)"
    >
      <span className="eop-bar" />
      <span className="row-name">End of Part</span>
    </div>
  );
}

function StartHint() {
  // a sheet-metal part starts from a Face on its sketch, not from an extrusion; a form from a
  // shape of the Form tab, with no sketch at all
  const env = useStore(selectEnv);
  const sheet = env === 'sheet';
  if (env === 'form')
    return (
      <div className="browser-hint">
        Pick a shape on the <b>Form</b> tab, shape its cage, then <b>Finish Form</b>.
      </div>
    );
  return (
    <div className="browser-hint">
      Start with <b>Start 2D Sketch</b> (S), pick a plane, draw a profile, then{' '}
      {sheet ? (
        <>
          <b>Face</b> to make the sheet.
        </>
      ) : (
        <>
          <b>Extrude</b> (E).
        </>
      )}
    </div>
  );
}

export function Browser() {
  const features = useStore(selectFeatures);
  const marker = useStore(selectMarker);
  const result = useStore(selectResult);
  const anyHidden = useStore(selectHiddenBodies).length > 0;
  const view = useStore(selectView);
  const [open, setOpen] = useState(START_OPEN);
  const [menu, setMenu] = useState<Menu | null>(null);
  const [renaming, setRenaming] = useState<string | null>(null);
  const toggle = (name: FolderName) => () => setOpen((o) => ({ ...o, [name]: !o[name] }));
  const closeMenu = useCallback(() => setMenu(null), []);
  const at = (e: MouseEvent) => ({ x: e.clientX, y: e.clientY });

  const outline = featureOutline(features, marker, open);
  return (
    <div className="browser card" role="tree" aria-label="Model" onClick={closeMenu}>
      <div className="browser-title">
        {/* an environment may name what the browser shows (a component edited in place) */}
        <span>
          <FramePlaceView place="browserTitle" own={() => 'Model'} />
        </span>
        {result ? <span className="browser-count">{bodyCount(result.bodies.length)}</span> : null}
      </div>
      <div className="browser-scroll">
        <DocumentSettingsFolder open={open.settings} onToggle={toggle('settings')} />
        <OriginFolder open={open.origin} onToggle={toggle('origin')} />
        <BodiesFolder
          open={open.bodies}
          onToggle={toggle('bodies')}
          onMenu={(body, e) => setMenu({ kind: 'body', body, ...at(e) })}
        />
        {/* the sections environments add after the bodies (the mesh bodies) */}
        <FrameLayerView layer="browserSection" />
        {outline.map((entry, k) => {
          if (entry.kind === 'endOfPart') return <EndOfPartRow key="eop" />;
          if (entry.kind === 'feature') {
            const f = features[entry.index];
            return (
              <FeatureRow
                key={f.id}
                feature={f}
                index={entry.index}
                renaming={renaming === f.id}
                onRenamed={() => setRenaming(null)}
                onMenu={(e) => setMenu({ kind: 'feature', id: f.id, ...at(e) })}
              />
            );
          }
          const { folder } = entry;
          const shown = folder.eye ? (view[folder.eye.flag] ?? true) : false;
          return (
            <FolderHeader
              key={`folder-${k}`}
              title={folder.title}
              icon={folder.icon}
              open={entry.open}
              onToggle={toggle(folder.key)}
            >
              {folder.eye ? (
                <EyeButton
                  shown={shown}
                  title={`${shown ? 'Hide all ' : 'Show '}${folder.eye.noun}`}
                  onClick={() => runAction(folder.eye!.action, { via: 'click' })}
                />
              ) : null}
            </FolderHeader>
          );
        })}
        {features.length === 0 ? <StartHint /> : null}
      </div>
      {menu?.kind === 'feature' && features.some((f) => f.id === menu.id) ? (
        <ContextMenu
          x={menu.x}
          y={menu.y}
          entries={featureMenu(menu.id, () => setRenaming(menu.id))}
          onClose={closeMenu}
        />
      ) : null}
      {menu?.kind === 'body' ? (
        <ContextMenu x={menu.x} y={menu.y} entries={bodyMenu(menu.body, anyHidden)} onClose={closeMenu} />
      ) : null}
    </div>
  );
}
