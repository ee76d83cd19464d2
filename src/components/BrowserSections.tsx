// The browser's folders above the features: the document settings (units, design kind,
// material), the origin planes with their eye button, and the bodies of the last rebuild with
// their eye buttons and menu. Every click runs a registry action.
import type { MouseEvent } from 'react';
import { runAction } from '../model/actions';
import { useStore } from '../model/store';
import {
  selectBodies,
  selectEnv,
  selectHiddenBodies,
  selectMaterial,
  selectShowOriginPlanes,
  selectUnits,
} from '../model/store/selectors';
import { EyeButton, FolderHeader, TreeRow } from './BrowserParts';
import { bodyName, bodyTooltip } from './BrowserRows';

interface FolderProps {
  open: boolean;
  onToggle: () => void;
}

export function DocumentSettingsFolder({ open, onToggle }: FolderProps) {
  const units = useStore(selectUnits);
  const sheet = useStore(selectEnv) === 'sheet';
  const material = useStore(selectMaterial);
  return (
    <>
      <FolderHeader title="Document Settings" icon="cog" open={open} onToggle={onToggle} />
      {open ? (
        <>
          <TreeRow
            icon="measure"
            name={`Units: ${units === 'in' ? 'inch, lb' : 'mm, g'}`}
            title="Click to change the units"
            onClick={() => runAction('tools.documentSettings', { via: 'click' })}
          />
          <TreeRow
            icon={sheet ? 'sheet' : 'extrude'}
            name={sheet ? 'Sheet Metal Design' : 'Part Design'}
            title={sheet ? 'Sheet metal part' : 'Part design'}
          />
          <TreeRow
            icon="appearance"
            name={`Material: ${material}`}
            title="Material - set it in the Physical panel on the right"
            onClick={() => runAction('tools.material', { via: 'click' })}
          />
        </>
      ) : null}
    </>
  );
}

const ORIGIN_ROWS = ['XY', 'XZ', 'YZ'] as const;

export function OriginFolder({ open, onToggle }: FolderProps) {
  const shown = useStore(selectShowOriginPlanes);
  return (
    <>
      <FolderHeader title="Origin" icon="plane" open={open} onToggle={onToggle}>
        <EyeButton
          shown={shown}
          title={shown ? 'Hide planes' : 'Show planes'}
          onClick={() => runAction('view.originPlanes', { via: 'click' })}
        />
      </FolderHeader>
      {open
        ? ORIGIN_ROWS.map((name) => (
            <TreeRow
              key={name}
              icon="plane"
              name={`${name} Plane`}
              title="Double-click to sketch on this plane"
              onDoubleClick={() => runAction(`sketch.on${name}`, { via: 'click' })}
            />
          ))
        : null}
    </>
  );
}

export function BodiesFolder({
  open,
  onToggle,
  onMenu,
}: FolderProps & { onMenu: (body: number, e: MouseEvent) => void }) {
  const bodies = useStore(selectBodies);
  const hidden = useStore(selectHiddenBodies);
  if (bodies.length === 0) return null;
  return (
    <>
      <FolderHeader title="Bodies" icon="extrude" open={open} onToggle={onToggle}>
        {hidden.length > 0 ? (
          <EyeButton
            shown={false}
            title="Show all bodies"
            onClick={() => runAction('body.showAll', { via: 'click' })}
          />
        ) : null}
      </FolderHeader>
      {open
        ? bodies.map((b, i) => {
            const isHidden = hidden.includes(i);
            return (
              <TreeRow
                key={i}
                icon={b.surface ? 'fillHoles' : 'extrude'}
                name={bodyName(b, i)}
                title={bodyTooltip(b)}
                className={isHidden ? 'is-rolledBack' : undefined}
                data={{ body: String(i) }}
                onContextMenu={(e) => onMenu(i, e)}
              >
                <EyeButton
                  shown={!isHidden}
                  title={isHidden ? 'Show' : 'Hide'}
                  onClick={() => runAction('body.toggle', { body: i, via: 'click' })}
                />
              </TreeRow>
            );
          })
        : null}
    </>
  );
}
