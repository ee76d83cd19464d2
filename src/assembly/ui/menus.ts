// The entries of the assembly's context menus: an occurrence's and a joint's in the browser, and
// the 3D view's over an occurrence or over empty space. Each entry is a label and the registry
// action it runs on its occurrence, joint or component; the browser and the view draw them with
// the same menu.
import { runAction, type ActionContext } from '../../model/actions';
import { dofCount } from '../joints';
import type { AsmState } from '../store';
import type { MenuLineItem } from '../../widgets/Menu';

/** A menu entry that also names the registry action it stands for. */
export interface MenuItem extends MenuLineItem {
  action: string;
}

export type MenuLine = MenuItem | 'separator';

/** The entry of the registry action `id`, acting on what `ctx` names. */
function entry(label: string, id: string, ctx: ActionContext = {}, danger = false): MenuItem {
  return { label, action: id, run: () => void runAction(id, { via: 'menu', ...ctx }), ...(danger ? { danger } : {}) };
}

/** The entry of the assembly action `asm.{name}` on one occurrence, joint or component. */
const on = (label: string, name: string, target?: string): MenuItem =>
  entry(label, `asm.${name}`, target === undefined ? {} : { target });

const deleteEntry = (): MenuItem => entry('Delete', 'asm.delete', {}, true);

type Readout = Pick<AsmState, 'doc' | 'outdated'>;

/**
 * The first entries for an occurrence: its file's for a linked part (the view's menu leaves the
 * update to the browser), else Edit in Place.
 */
function openEntries(s: Readout, occId: string, inView: boolean): MenuItem[] {
  const occ = s.doc?.occurrences.find((o) => o.id === occId);
  const comp = occ && s.doc?.components.find((c) => c.id === occ.comp);
  if (!comp) return [];
  if (!comp.source) return [on('Edit in Place', 'editInPlace', occId)];
  const entries: MenuItem[] = [on('Open Part', 'openPart', occId)];
  if (!inView && s.outdated.includes(comp.id)) entries.push(on('Update from File', 'update', comp.id));
  entries.push(on('Break Link', 'breakLink', comp.id));
  return entries;
}

/**
 * The browser's menu of an occurrence; `rename` opens its name field, which renames through the
 * same action.
 */
export function occMenu(s: Readout, occId: string, rename: () => void): MenuLine[] {
  const occ = s.doc?.occurrences.find((o) => o.id === occId);
  if (!occ) return [];
  return [
    ...openEntries(s, occId, false),
    { label: 'Rename', action: 'asm.rename', run: rename },
    on(occ.grounded ? 'Unground' : 'Ground', 'ground', occId),
    on('Move', 'move', occId),
    on('Insert Another', 'insertAnother', occId),
    on(occ.hidden ? 'Show' : 'Hide', 'hide', occId),
    'separator',
    deleteEntry(),
  ];
}

/** The browser's menu of a joint; `rename` opens its name field. */
export function jointMenu(s: Readout, jointId: string, rename: () => void): MenuLine[] {
  const joint = s.doc?.joints.find((j) => j.id === jointId);
  if (!joint) return [];
  const moves = dofCount(joint) > 0;
  return [
    on('Edit Joint', 'editJoint', jointId),
    ...(moves ? [on('Drive Joint', 'drive', jointId), on('Animate Joint', 'animate', jointId)] : []),
    { label: 'Rename', action: 'asm.rename', run: rename },
    on(joint.suppressed ? 'Unsuppress' : 'Suppress', 'suppressJoint', jointId),
    'separator',
    deleteEntry(),
  ];
}

/** The 3D view's menu over an occurrence, or over empty space (null). */
export function viewMenu(s: Readout, occId: string | null): MenuLine[] {
  const occ = occId ? s.doc?.occurrences.find((o) => o.id === occId) : undefined;
  if (!occ) {
    return [
      on('New Component', 'newComponent'),
      on('Insert Part', 'insertPart'),
      on('Joint', 'joint'),
      entry('Zoom All', 'view.zoomAll'),
    ];
  }
  return [
    ...openEntries(s, occ.id, true),
    on('Joint', 'joint'),
    on('Move', 'move', occ.id),
    on(occ.grounded ? 'Unground' : 'Ground', 'ground', occ.id),
    on('Insert Another', 'insertAnother', occ.id),
    on('Hide', 'hide', occ.id),
    'separator',
    deleteEntry(),
  ];
}
