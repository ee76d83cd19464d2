// The entries of the assembly's context menus: an occurrence's and a joint's in the browser, and
// the 3D view's over an occurrence or over empty space. Each entry is a label and what it does;
// the browser and the view draw them with the same menu.
import { useStore } from '../../model/store';
import { dofCount } from '../joints';
import {
  animateJoint,
  breakLink,
  copyOccurrence,
  deleteSelection,
  editInPlace,
  editJoint,
  insertPart,
  newComponent,
  setGrounded,
  startDrive,
  startJoint,
  startMove,
  toggleHidden,
  toggleSuppressJoint,
  updateFromFile,
  type AsmState,
} from '../store';
import type { MenuLine, MenuLineItem } from '../../widgets/Menu';

export type { MenuLine };

type Readout = Pick<AsmState, 'doc' | 'outdated'>;

/**
 * The first entries for an occurrence: its file's for a linked part (the view's menu leaves the
 * update to the browser), else Edit in Place.
 */
function openEntries(s: Readout, occId: string, inView: boolean): MenuLineItem[] {
  const occ = s.doc?.occurrences.find((o) => o.id === occId);
  const comp = occ && s.doc?.components.find((c) => c.id === occ.comp);
  if (!comp) return [];
  if (!comp.source) return [{ label: 'Edit in Place', run: () => editInPlace(occId) }];
  const path = comp.source.path;
  const entries: MenuLineItem[] = [{ label: 'Open Part', run: () => void useStore.getState().openFileAt(path) }];
  if (!inView && s.outdated.includes(comp.id))
    entries.push({ label: 'Update from File', run: () => void updateFromFile([comp.id]) });
  entries.push({ label: 'Break Link', run: () => breakLink(comp.id) });
  return entries;
}

/** The browser's menu of an occurrence; `rename` opens its name field. */
export function occMenu(s: Readout, occId: string, rename: () => void): MenuLine[] {
  const occ = s.doc?.occurrences.find((o) => o.id === occId);
  if (!occ) return [];
  return [
    ...openEntries(s, occId, false),
    { label: 'Rename', run: rename },
    { label: occ.grounded ? 'Unground' : 'Ground', run: () => setGrounded(occId, !occ.grounded) },
    { label: 'Move', run: () => startMove([occId]) },
    { label: 'Insert Another', run: () => copyOccurrence(occId) },
    { label: occ.hidden ? 'Show' : 'Hide', run: () => toggleHidden(occId) },
    'separator',
    { label: 'Delete', run: deleteSelection, danger: true },
  ];
}

/** The browser's menu of a joint; `rename` opens its name field. */
export function jointMenu(s: Readout, jointId: string, rename: () => void): MenuLine[] {
  const joint = s.doc?.joints.find((j) => j.id === jointId);
  if (!joint) return [];
  const moves = dofCount(joint) > 0;
  return [
    { label: 'Edit Joint', run: () => editJoint(jointId) },
    ...(moves
      ? [
          { label: 'Drive Joint', run: () => startDrive(jointId) },
          { label: 'Animate Joint', run: () => animateJoint(jointId) },
        ]
      : []),
    { label: 'Rename', run: rename },
    { label: joint.suppressed ? 'Unsuppress' : 'Suppress', run: () => toggleSuppressJoint(jointId) },
    'separator',
    { label: 'Delete', run: deleteSelection, danger: true },
  ];
}

/** The 3D view's menu over an occurrence, or over empty space (null). */
export function viewMenu(s: Readout, occId: string | null): MenuLine[] {
  const occ = occId ? s.doc?.occurrences.find((o) => o.id === occId) : undefined;
  if (!occ) {
    return [
      { label: 'New Component', run: newComponent },
      { label: 'Insert Part', run: () => void insertPart() },
      { label: 'Joint', run: () => startJoint('rigid') },
      { label: 'Zoom All', run: () => useStore.getState().requestView('fit') },
    ];
  }
  return [
    ...openEntries(s, occ.id, true),
    { label: 'Joint', run: () => startJoint('rigid') },
    { label: 'Move', run: () => startMove([occ.id]) },
    { label: occ.grounded ? 'Unground' : 'Ground', run: () => setGrounded(occ.id, !occ.grounded) },
    { label: 'Insert Another', run: () => copyOccurrence(occ.id) },
    { label: 'Hide', run: () => toggleHidden(occ.id) },
    'separator',
    { label: 'Delete', run: deleteSelection, danger: true },
  ];
}
