// Which environment's screen takes each place of the frame in each state, over the registered
// environments: the assembly's browser, column and missing timeline at its top level (its column
// not in the render studio), the drawing's workspace in place of the view, the form's and the mesh
// environment's panels (the mesh's not while a command runs), the render studio's panel and its
// progress over the view, and the part's own screens elsewhere.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { emptyAsm, useAsm } from '../assembly/state';
import type { AsmDoc } from '../assembly/types';
import type { FramePlace } from '../model/environment';
import { frameSlot, registerEnvironment, watchFrameSlots } from '../model/input';
import { useStore, type StoreState } from '../model/store';
import { ENVIRONMENTS } from './environments';

const initial = useStore.getState();
const doc: AsmDoc = { components: [], occurrences: [], joints: [] };
const removers: (() => void)[] = [];

beforeEach(() => {
  for (const env of ENVIRONMENTS) removers.push(registerEnvironment(env));
});
afterEach(() => {
  for (const remove of removers.splice(0)) remove();
  useAsm.setState(emptyAsm());
});

const PLACES: readonly FramePlace[] = ['browser', 'centre', 'timeline', 'column', 'panel', 'overlay'];

/** The environment whose screen takes each place, or "part" for the frame's own. */
function owners(patch: Partial<StoreState>): string[] {
  const state = { ...initial, ...patch } as StoreState;
  return PLACES.map((place) => {
    const slot = frameSlot(place, state);
    return slot ? (ENVIRONMENTS.find((e) => e.frame?.[place] === slot)?.id ?? 'unknown') : 'part';
  });
}

const command = { kind: 'extrude', draft: {}, pick: 'none' } as unknown as StoreState['command'];

describe('the places of the frame', () => {
  it.each<[string, Partial<StoreState>, 'top' | 'inPlace' | null, string[]]>([
    // state, store, assembly: browser, centre, timeline, column, panel, overlay
    ['the part at rest', {}, null, ['part', 'part', 'part', 'part', 'part', 'part']],
    ['sheet metal', { env: 'sheet' }, null, ['part', 'part', 'part', 'part', 'part', 'part']],
    ['the drawing', { env: 'drawing' }, null, ['part', 'drawing', 'part', 'part', 'part', 'part']],
    ['the form', { env: 'form' }, null, ['part', 'part', 'part', 'part', 'form', 'part']],
    ['the mesh environment', { env: 'mesh' }, null, ['part', 'part', 'part', 'part', 'mesh', 'part']],
    [
      'a command in the mesh environment',
      { env: 'mesh', command },
      null,
      ['part', 'part', 'part', 'part', 'part', 'part'],
    ],
    ['the render studio', { env: 'render' }, null, ['part', 'part', 'part', 'part', 'render', 'render']],
    [
      'a command in the render studio',
      { env: 'render', command },
      null,
      ['part', 'part', 'part', 'part', 'render', 'render'],
    ],
    ['an assembly', {}, 'top', ['assembly', 'part', 'assembly', 'assembly', 'part', 'part']],
    [
      'an assembly in the render studio',
      { env: 'render' },
      'top',
      ['assembly', 'part', 'assembly', 'part', 'render', 'render'],
    ],
    [
      'a drawing of an assembly',
      { env: 'drawing' },
      'top',
      ['assembly', 'drawing', 'assembly', 'assembly', 'part', 'part'],
    ],
    ['a component edited in place', {}, 'inPlace', ['part', 'part', 'part', 'part', 'part', 'part']],
  ])('%s', (_name, patch, asm, want) => {
    if (asm) useAsm.setState({ doc, editing: asm === 'inPlace' ? 'o1' : null });
    expect(owners(patch)).toEqual(want);
  });

  it('tells the frame when the assembly opens or leaves its top level, and not for other changes', () => {
    let calls = 0;
    const stop = watchFrameSlots(() => calls++);
    useAsm.setState({ doc });
    useAsm.setState({ editing: 'o1' });
    useAsm.setState({ sel: [{ kind: 'occ', id: 'o1' }] });
    stop();
    useAsm.setState({ editing: null });
    expect(calls).toBe(2);
  });
});
