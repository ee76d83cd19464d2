// The registry as the workbench composes it, its own records with every environment's: every
// feature kind can be made, ids and shortcuts are unambiguous, every label and icon resolves,
// actions waiting for a later part of the workbench say so and do nothing else, an environment's
// actions say when they may run from its own state, and key presses reach the action their scope
// gives them.
// @vitest-environment jsdom
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { useStore, type StoreState } from '../model/store';
import { FEATURE_LABEL, type FeatureType } from '../model/types';
import {
  KINDS_MADE_ELSEWHERE,
  actionForKey,
  addActions,
  allActions,
  isIconName,
  normalizeKey,
  type KeyPress,
} from '../model/actions';
import { KEY_SCOPES, physicalChord } from '../model/actions/keys';
import { always } from '../model/actions/types';
import { registerEnvironment } from '../model/input';
import { ENVIRONMENTS } from './environments';

const removers: (() => void)[] = [];
beforeAll(() => {
  for (const env of ENVIRONMENTS) {
    removers.push(registerEnvironment(env));
    if (env.actions) removers.push(addActions(env.actions));
  }
});
afterAll(() => {
  for (const remove of removers.splice(0)) remove();
});

const rest = useStore.getState();
const state = (patch: Partial<StoreState> = {}): StoreState => ({ ...rest, ...patch });

const KINDS = Object.keys(FEATURE_LABEL) as FeatureType[];

/** A few states that change what dynamic labels and enablement answer. */
const STATES: readonly StoreState[] = [
  state(),
  state({ mode: 'sketch', sketchTool: 'line' }),
  state({ options: { ...rest.options, theme: 'light' }, hiddenBodies: [0] }),
  state({ env: 'drawing' }),
  state({
    features: [
      {
        id: 'w1',
        name: 'Work Plane1',
        type: 'workPlane',
        method: 'offset',
        hidden: true,
        suppressed: true,
      } as StoreState['features'][number],
    ],
    featureSel: 'w1',
  }),
];

describe('the registry', () => {
  it('makes every feature kind, or names where the kind is made instead', () => {
    const made = new Set(allActions().flatMap((a) => (a.makes ? [a.makes] : [])));
    const missing = KINDS.filter((k) => !made.has(k) && !KINDS_MADE_ELSEWHERE[k]);
    expect(missing).toEqual([]);
    // the list of exceptions stays honest: it names only real kinds that no action makes, with a reason
    for (const [kind, reason] of Object.entries(KINDS_MADE_ELSEWHERE)) {
      expect(KINDS).toContain(kind);
      expect(made.has(kind as FeatureType), `${kind} has an action and is also listed as made elsewhere`).toBe(false);
      expect(reason.trim()).not.toBe('');
    }
  });

  it('gives every action its own id', () => {
    const seen = new Map<string, number>();
    for (const a of allActions()) seen.set(a.id, (seen.get(a.id) ?? 0) + 1);
    expect([...seen].filter(([, n]) => n > 1).map(([id]) => id)).toEqual([]);
  });

  it('labels every action and draws it with a known icon, also where they follow the state', () => {
    const bad: string[] = [];
    for (const a of allActions()) {
      if (!a.label.trim()) bad.push(`${a.id}: empty label`);
      if (!isIconName(a.icon)) bad.push(`${a.id}: icon ${a.icon}`);
      for (const s of STATES) {
        for (const ctx of [{}, { body: 0 }, { prefersLight: true }]) {
          const shown = a.show?.(s, ctx);
          if (shown && (!shown.label.trim() || !isIconName(shown.icon)))
            bad.push(`${a.id}: shows ${shown.label}/${shown.icon}`);
        }
      }
    }
    expect(bad).toEqual([]);
  });

  it('binds every shortcut in normal form, within a scope, and no chord twice in one scope', () => {
    const bad: string[] = [];
    const owner = new Map<string, string>();
    for (const a of allActions()) {
      if (!a.keys) continue;
      if (a.keys.length === 0) bad.push(`${a.id}: empty key list`);
      if (!KEY_SCOPES.includes(a.scope)) bad.push(`${a.id}: scope ${a.scope}`);
      for (const k of a.keys) {
        if (normalizeKey(k) !== k) bad.push(`${a.id}: ${k} is not written as ${normalizeKey(k)}`);
        // on Linux Mod is Ctrl, so the two spellings occupy the same chord
        const slot = `${a.scope} ${physicalChord(k)}`;
        const other = owner.get(slot);
        if (other) bad.push(`${slot} is bound by ${other} and ${a.id}`);
        owner.set(slot, a.id);
      }
    }
    expect(bad).toEqual([]);
  });

  it('lets no action claim that it is not part of this build', () => {
    const claim = / is not part of this build yet$/;
    // an environment's actions run its own store's operations (a print, a file dialog), which
    // need the environment's screen; the claim belongs to the registry's own records
    const fromEnvironments = new Set(ENVIRONMENTS.flatMap((env) => (env.actions ?? []).map((a) => a.id)));
    const bad = allActions()
      .filter((a) => !fromEnvironments.has(a.id))
      .flatMap((a) =>
        STATES.filter((s) => a.enabled(s, {}))
          .map((s) => a.perform(s, {}).message?.text ?? '')
          .filter((text) => claim.test(text))
          .map((text) => `${a.id}: ${text}`),
      );
    expect(bad).toEqual([]);
  });
});

/** An environment's actions that need nothing of its state: each enters its environment from outside. */
const ENTRIES: Readonly<Record<string, string>> = {
  'mesh.import': 'imports a mesh from anywhere, switching to the mesh environment',
  'file.importMesh': 'the File menu’s entry of the same import',
  'env.createForm': 'opens a form from the part when no command runs',
};

describe('the environments’ actions', () => {
  const owned = ENVIRONMENTS.flatMap((env) => (env.actions ?? []).map((a) => ({ env: env.id, a })));

  it('say when they may run: none at rest but the ways in, which say why', () => {
    expect(owned.length).toBeGreaterThan(0);
    const bad: string[] = [];
    for (const { a } of owned) {
      if (ENTRIES[a.id]) continue;
      if (a.enabled === always) bad.push(`${a.id}: enabled is always`);
      else if (a.enabled(useStore.getState(), {})) bad.push(`${a.id}: enabled with its environment at rest`);
    }
    expect(bad).toEqual([]);
    for (const id of Object.keys(ENTRIES)) expect(owned.map(({ a }) => a.id)).toContain(id);
  });

  it('bind their shortcuts in their own environment’s scope', () => {
    const bad = owned.filter(({ env, a }) => a.scope && a.scope !== env).map(({ env, a }) => `${env}: ${a.id}`);
    expect(bad).toEqual([]);
  });
});

describe('keys', () => {
  it.each([
    ['ctrl+shift+z', 'Ctrl+Shift+Z'],
    ['Shift+Mod+z', 'Mod+Shift+Z'],
    ['Cmd+S', 'Mod+S'],
    ['⇧⌘S', 'Mod+Shift+S'],
    ['Esc', 'Escape'],
    ['del', 'Delete'],
    ['f6', 'F6'],
    ['e', 'E'],
    ['Ctrl+4', 'Ctrl+4'],
    ['Hyper+Q', null],
    ['F13', null],
    ['', null],
  ])('writes %j as %j', (text, chord) => {
    expect(normalizeKey(text)).toBe(chord);
  });

  const command = {
    kind: 'extrude',
    draft: { id: 'f9', name: 'Extrusion1', type: 'extrude' },
    pick: 'region',
  } as StoreState['command'];
  const cases: readonly [string, Partial<StoreState>, KeyPress | string, string | undefined][] = [
    ['R in the model revolves', {}, { key: 'r' }, 'revolve'],
    ['R in a sketch draws a rectangle', { mode: 'sketch' }, { key: 'r' }, 'sketch.rect'],
    ['M in the model measures', {}, { key: 'm' }, 'inspect.measure'],
    ['M in a sketch moves', { mode: 'sketch' }, { key: 'm' }, 'sketch.move'],
    ['a capital letter finds its plain binding', {}, { key: 'E', shiftKey: true }, 'extrude'],
    ['letters start nothing while a command runs', { command }, { key: 'e' }, undefined],
    ['letters start nothing in the render studio', { env: 'render' }, { key: 'e' }, undefined],
    ['Ctrl+Z undoes', {}, { key: 'z', ctrlKey: true }, 'edit.undo'],
    ['Cmd+Shift+Z redoes', {}, { key: 'Z', metaKey: true, shiftKey: true }, 'edit.redo'],
    ['Ctrl+Y redoes', {}, { key: 'y', ctrlKey: true }, 'edit.redo'],
    ['Ctrl+Z undoes in a drawing too', { env: 'drawing' }, { key: 'z', ctrlKey: true }, 'edit.undo'],
    ['Ctrl+7 picks a display style', {}, { key: '7', ctrlKey: true }, 'view.style.wireframe'],
    ['Cmd+7 picks none', {}, { key: '7', metaKey: true }, undefined],
    ['F6 goes home in the render studio', { env: 'render' }, 'F6', 'view.home'],
    ['F6 does nothing in a drawing', { env: 'drawing' }, 'F6', undefined],
    ['Escape leaves a drawing', { env: 'drawing' }, 'Escape', 'drawing.finish'],
    ['Escape ends a measurement first', { env: 'render', measure: { pts: [] } }, 'Escape', 'measure.done'],
    ['Escape leaves the render studio', { env: 'render' }, 'Escape', 'studio.finish'],
    ['Escape cancels a command', { command }, 'Escape', 'command.cancel'],
    ['Escape cancels a sketch-plane pick', { pickingSketchPlane: true }, 'Escape', 'command.cancel'],
    ['Escape stays in a sketch', { mode: 'sketch' }, 'Escape', 'sketch.escape'],
    ['Escape at rest clears the selection', {}, 'Escape', 'selection.clear'],
    ['Enter confirms a command', { command }, 'Enter', 'command.ok'],
    ['Delete removes the selected feature', {}, 'Delete', 'feature.delete'],
    ['Backspace removes the sketch selection', { mode: 'sketch' }, { key: 'Backspace' }, 'sketch.delete'],
    ['Delete removes the drawing selection', { env: 'drawing' }, 'Delete', 'drawing.deleteSelected'],
    ['F8 switches ortho in a sketch', { mode: 'sketch' }, 'F8', 'sketch.ortho'],
    ['F8 means nothing in the model', {}, 'F8', undefined],
  ];
  it.each(cases)('%s', (_name, patch, press, id) => {
    expect(actionForKey(press, state(patch))?.id).toBe(id);
  });
});
