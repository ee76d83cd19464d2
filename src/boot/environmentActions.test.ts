// Every button of every environment's ribbon tab and every entry of the assembly's context menus
// stands for an action of the registry, and running it runs that action: the ribbon's own tabs
// (the part, sheet metal, the form, the drawing, the mesh, the render studio), the Assemble and
// Component tabs, the assembly's panel of the drawing tab, and the menus of the assembly's browser
// and view. The assembly's actions are added with their own `enabled` and a recording `perform`,
// so the test sees which of its actions a button reached, with what.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createElement } from 'react';
import { emptyAsm, useAsm } from '../assembly/state';
import { JOINT_TYPES, type AsmDoc, type M4 } from '../assembly/types';
import { useAsmDrawingTab } from '../assembly/drawing/AsmDrawingTab';
import { asmBtn, assemblePanels } from '../assembly/ui/assembleTab';
import { jointMenu, occMenu, viewMenu, type MenuLine } from '../assembly/ui/menus';
import { PART_PANELS } from '../part/tabs';
import { STUDIO } from '../render/tab';
import { SKETCH } from '../sketch/ui/sketchTab';
import type { PanelSpec } from '../widgets/ribbon';
import { mount, unmountAll } from '../widgets/testing/dom';
import { actionById, actionForKey, addActions, runAction, runKey, type ActionContext } from '../model/actions';
import { ASM_TEXT } from '../assembly/commands/messages';
import { ASSEMBLY_ACTIONS } from '../assembly/userActions';
import { registerEnvironment } from '../model/input';
import { useStore } from '../model/store';
import { resetStore } from '../model/testing/storeFixtures';
import { formEnvironment } from '../form/environment';
import { formPanels } from '../form/tab';
import { meshEnvironment } from '../mesh/install';
import { meshPanels } from '../mesh/tab';
import { drawingEnvironment } from '../drawing/install';
import { drawingPanels } from '../drawing/tab';
import { formActions, initialForm, useForm } from '../form/store';

/** A button or entry as the tabs and menus describe them. */
interface Runnable {
  label: string;
  action?: string;
  run?: () => void;
  menu?: Runnable[];
}

const I: M4 = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];

/** Two linked occurrences of an outdated part, one plain one, and a joint that moves. */
const DOC: AsmDoc = {
  components: [
    { id: 'c1', name: 'Plate', part: { features: [] }, source: { path: '/p/Plate.plovex', hash: 'h' } },
    { id: 'c2', name: 'Pin', part: { features: [] } },
  ],
  occurrences: [
    { id: 'o1', comp: 'c1', name: 'Plate:1', T: [...I], grounded: true },
    { id: 'o2', comp: 'c1', name: 'Plate:2', T: [...I] },
    { id: 'o3', comp: 'c2', name: 'Pin:1', T: [...I] },
  ],
  joints: [
    {
      id: 'j1',
      name: 'Revolute1',
      type: 'revolute',
      a: { occ: 'o1', origin: [0, 0, 0], z: [0, 0, 1], x: [1, 0, 0] },
      b: { occ: 'o3', origin: [0, 0, 0], z: [0, 0, 1], x: [1, 0, 0] },
    } as unknown as AsmDoc['joints'][number],
  ],
};

let reached: { name: string; ctx: ActionContext }[] = [];
let unregister: (() => void)[] = [];

beforeEach(() => {
  resetStore();
  useAsm.setState({ ...emptyAsm(), doc: DOC, sel: [{ kind: 'occ', id: 'o2' }], outdated: ['c1'] });
  reached = [];
  unregister = [
    addActions(
      ASSEMBLY_ACTIONS.map((a) => ({
        ...a,
        perform: (_s, ctx) => {
          reached.push({ name: a.id.replace(/^asm\./, ''), ctx });
          return {};
        },
      })),
    ),
  ];
});
afterEach(() => {
  for (const undo of unregister) undo();
  unmountAll();
  useAsm.setState(emptyAsm());
  resetStore();
});

/** Every button of a tab's panels, split buttons' variants included. */
function buttonsOf(panels: readonly { cols: readonly (Runnable | Runnable[])[] }[]): Runnable[] {
  return panels.flatMap((p) => p.cols.flat()).flatMap((b) => [b, ...(b.menu ?? [])]);
}

const unknownActions = (items: readonly Runnable[]) =>
  items.filter((b) => !b.action || !actionById(b.action)).map((b) => `${b.label}: ${b.action ?? 'no action'}`);

/** Runs an assembly button or entry; answers which of the assembly's actions it reached, with what. */
function runAsm(item: Runnable): { name: string; ctx: ActionContext } | undefined {
  reached = [];
  item.run?.();
  return reached[0];
}

describe('the ribbon tabs the workbench draws', () => {
  const tabs: [string, () => readonly { cols: readonly (Runnable | Runnable[])[] }[]][] = [
    ...Object.entries(PART_PANELS),
    ['studio', STUDIO],
    ['sketch', (): PanelSpec[] => [...SKETCH]],
    ['form', formPanels],
    ['mesh', meshPanels],
    ['drawing', drawingPanels],
  ];
  beforeEach(() => {
    for (const env of [formEnvironment, meshEnvironment, drawingEnvironment]) unregister.push(addActions(env.actions!));
  });

  it.each(tabs)('%s: every button is a registry action', (_tab, panels) => {
    const buttons = buttonsOf(panels());
    expect(buttons.length).toBeGreaterThan(0);
    expect(unknownActions(buttons)).toEqual([]);
  });
});

describe('the assembly', () => {
  it('runs each Assemble and Component button through the registry action it names', () => {
    const buttons = buttonsOf(assemblePanels(useAsm.getState()));
    expect(unknownActions(buttons)).toEqual([]);
    const wrong = buttons.filter((b) => runAsm(b)?.name !== b.action!.replace(/^asm\./, ''));
    expect(wrong.map((b) => b.label)).toEqual([]);
    // the Component tab's one button, while a component is edited in place
    useAsm.setState({ editing: 'o3' });
    expect(runAsm(asmBtn('exitEdit'))?.name).toBe('exitEdit');
  });

  it('hands the joint type of each Joint variant over, and none from the main button', () => {
    const joint = buttonsOf(assemblePanels(useAsm.getState())).find((b) => b.menu)!;
    expect(runAsm(joint)).toEqual({ name: 'joint', ctx: { via: 'click' } });
    expect(joint.menu!.map((v) => runAsm(v)?.ctx.variant)).toEqual([...JOINT_TYPES]);
  });

  it('runs each context menu entry through its action, on the occurrence, joint or component it was opened on', () => {
    const s = useAsm.getState();
    const menus: Record<string, MenuLine[]> = {
      'linked occurrence': occMenu(s, 'o2', () => {}),
      'plain occurrence': occMenu(s, 'o3', () => {}),
      joint: jointMenu(s, 'j1', () => {}),
      'view over an occurrence': viewMenu(s, 'o2'),
      'view over empty space': viewMenu(s, null),
    };
    const runs: string[] = [];
    for (const [menu, lines] of Object.entries(menus)) {
      const entries = lines.filter((l): l is Exclude<MenuLine, 'separator'> => l !== 'separator');
      expect(unknownActions(entries), menu).toEqual([]);
      for (const e of entries) {
        // Rename opens the name field, which renames through the same action
        if (e.action === 'asm.rename' || !e.action.startsWith('asm.')) continue;
        const got = runAsm(e);
        runs.push(`${menu} / ${e.label} → ${got?.name ?? 'nothing'} ${got?.ctx.target ?? ''}`.trim());
      }
    }
    expect(runs).toEqual([
      'linked occurrence / Open Part → openPart o2',
      'linked occurrence / Update from File → update c1',
      'linked occurrence / Break Link → breakLink c1',
      'linked occurrence / Ground → ground o2',
      'linked occurrence / Move → move o2',
      'linked occurrence / Insert Another → insertAnother o2',
      'linked occurrence / Hide → hide o2',
      'linked occurrence / Delete → delete',
      'plain occurrence / Edit in Place → editInPlace o3',
      'plain occurrence / Ground → ground o3',
      'plain occurrence / Move → move o3',
      'plain occurrence / Insert Another → insertAnother o3',
      'plain occurrence / Hide → hide o3',
      'plain occurrence / Delete → delete',
      'joint / Edit Joint → editJoint j1',
      'joint / Drive Joint → drive j1',
      'joint / Animate Joint → animate j1',
      'joint / Suppress → suppressJoint j1',
      'joint / Delete → delete',
      'view over an occurrence / Open Part → openPart o2',
      'view over an occurrence / Break Link → breakLink c1',
      'view over an occurrence / Joint → joint',
      'view over an occurrence / Move → move o2',
      'view over an occurrence / Ground → ground o2',
      'view over an occurrence / Insert Another → insertAnother o2',
      'view over an occurrence / Hide → hide o2',
      'view over an occurrence / Delete → delete',
      'view over empty space / New Component → newComponent',
      'view over empty space / Insert Part → insertPart',
      'view over empty space / Joint → joint',
    ]);
  });

  it('runs the buttons it adds to the drawing tab through their actions', () => {
    let panels: readonly { cols: readonly (Runnable | Runnable[])[] }[] = [];
    const Probe = () => {
      panels = useAsmDrawingTab();
      return null;
    };
    mount(createElement(Probe));
    const buttons = buttonsOf(panels);
    expect(buttons.map((b) => b.label)).toEqual(['Parts List', 'Balloon', 'Auto Balloon']);
    expect(unknownActions(buttons)).toEqual([]);
    expect(buttons.map((b) => runAsm(b)?.name)).toEqual(['partsList', 'balloon', 'autoBalloon']);
  });
});

describe('an assembly action that is off', () => {
  const ONE: AsmDoc = { ...DOC, occurrences: DOC.occurrences.slice(0, 1), joints: [] };
  const cases: [string, AsmDoc | null, () => unknown, string | undefined][] = [
    ['J with one component', ONE, () => runKey({ key: 'j' }), ASM_TEXT.needTwo],
    ['M with nothing selected', DOC, () => runKey({ key: 'm' }), ASM_TEXT.selectToMove],
    [
      'Interference picked from a menu with one component',
      ONE,
      () => runAction('asm.interference', { via: 'menu' }),
      ASM_TEXT.interferenceNeedsTwo,
    ],
    ['Delete with nothing selected', DOC, () => runKey({ key: 'Delete' }), undefined],
    ['J with no assembly open', null, () => runKey({ key: 'j' }), undefined],
    ['Joint reached other than by key or menu', ONE, () => runAction('asm.joint'), undefined],
  ];

  it.each(cases)('%s: is refused, saying why where its command said so', (_case, doc, run, said) => {
    unregister.push(registerEnvironment({ id: 'assembly', active: () => true, shortcuts: { others: 'view' } }));
    useAsm.setState({ doc, sel: [] });
    reached = [];
    expect(run()).toEqual({ ran: false, reason: 'disabled' });
    expect(reached).toEqual([]);
    const message = useStore.getState().message;
    expect(message ? { text: message.text, level: message.level } : undefined).toEqual(
      said === undefined ? undefined : { text: said, level: 'error' },
    );
  });
});

describe('the environments’ shortcuts', () => {
  it('are the registry’s in an assembly at its top level: J, M, Delete and the view’s F6, nothing else', () => {
    unregister.push(registerEnvironment({ id: 'assembly', active: () => true, shortcuts: { others: 'view' } }));
    const s = useStore.getState();
    const ids = ['j', 'M', 'Delete', 'Backspace', 'F6', 'e', 'r'].map((key) => actionForKey({ key }, s)?.id);
    expect(ids).toEqual(['asm.joint', 'asm.move', 'asm.delete', 'asm.delete', 'view.home', undefined, undefined]);
    expect(actionForKey({ key: 'z', ctrlKey: true }, s)?.id).toBe('edit.undo');
  });

  it('are the registry’s in the form: select all, the display modes by key position, Delete', () => {
    unregister.push(registerEnvironment(formEnvironment), addActions(formEnvironment.actions!));
    useForm.setState(initialForm(), true);
    formActions.start();
    const s = useStore.getState();
    expect(actionForKey({ key: 'a', ctrlKey: true }, s)?.id).toBe('form.selectAll');
    // a layout that prints "&" on the first digit key
    expect(actionForKey({ key: '&', code: 'Digit1', altKey: true }, s)?.id).toBe('form.boxDisplay');
    expect(actionForKey({ key: '"', code: 'Digit3', altKey: true }, s)?.id).toBe('form.smoothDisplay');
    expect(actionForKey({ key: 'Delete' }, s)?.id).toBe('form.delete');
    formActions.cancel();
  });
});
