// Which environment's screen takes each place of the frame in each state, over the registered
// environments: the assembly's browser, column and missing timeline at its top level (its column
// not in the render studio), the drawing's workspace in place of the view, the form's and the mesh
// environment's panels (the mesh's not while a command runs), the render studio's panel, the open
// sketch's status card in place of the properties, and the part's own screens elsewhere; the
// browser's title of a component edited in place, a scan fit's card and hint line; and who draws
// in the layered places, where every environment's screen that shows is drawn.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { emptyAsm, useAsm } from '../assembly/state';
import type { AsmDoc } from '../assembly/types';
import { useMesh } from '../mesh/store';
import { resetMeshStore } from '../mesh/testing/store';
import type { FrameLayer, FramePlace } from '../model/environment';
import { frameLayer, frameSlot, registerEnvironment, watchFrameSlots } from '../model/input';
import { useStore, type StoreState } from '../model/store';
import { ENVIRONMENTS } from './environments';

const initial = useStore.getState();
const doc: AsmDoc = { components: [], occurrences: [], joints: [] };
/** An assembly with one occurrence, o1, of the component named Plate. */
const inPlaceDoc = {
  components: [{ id: 'c1', name: 'Plate' }],
  occurrences: [{ id: 'o1', comp: 'c1', name: 'Plate:1' }],
  joints: [],
} as unknown as AsmDoc;
const removers: (() => void)[] = [];

beforeEach(() => {
  for (const env of ENVIRONMENTS) removers.push(registerEnvironment(env));
});
afterEach(() => {
  for (const remove of removers.splice(0)) remove();
  useAsm.setState(emptyAsm());
  resetMeshStore();
});

const PLACES: readonly FramePlace[] = ['browser', 'centre', 'timeline', 'column', 'panel', 'properties'];

/** The environment whose screen takes each place, or "part" for the frame's own. */
function owners(patch: Partial<StoreState>, places: readonly FramePlace[] = PLACES): string[] {
  const state = { ...initial, ...patch } as StoreState;
  return places.map((place) => {
    const slot = frameSlot(place, state);
    return slot ? (ENVIRONMENTS.find((e) => e.frame?.[place] === slot)?.id ?? 'unknown') : 'part';
  });
}

const command = { kind: 'extrude', draft: {}, pick: 'none' } as unknown as StoreState['command'];
const sketch = { points: [], entities: [], constraints: [] } as unknown as StoreState['sketch'];

describe('the places of the frame', () => {
  it.each<[string, Partial<StoreState>, 'top' | 'inPlace' | null, string[]]>([
    // state, store, assembly: browser, centre, timeline, column, panel, properties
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
    ['the render studio', { env: 'render' }, null, ['part', 'part', 'part', 'part', 'render', 'part']],
    [
      'a command in the render studio',
      { env: 'render', command },
      null,
      ['part', 'part', 'part', 'part', 'render', 'part'],
    ],
    ['an assembly', {}, 'top', ['assembly', 'part', 'assembly', 'assembly', 'part', 'part']],
    [
      'an assembly in the render studio',
      { env: 'render' },
      'top',
      ['assembly', 'part', 'assembly', 'part', 'render', 'part'],
    ],
    [
      'a drawing of an assembly',
      { env: 'drawing' },
      'top',
      ['assembly', 'drawing', 'assembly', 'assembly', 'part', 'part'],
    ],
    ['a component edited in place', {}, 'inPlace', ['part', 'part', 'part', 'part', 'part', 'part']],
    ['an open sketch', { mode: 'sketch', sketch }, null, ['part', 'part', 'part', 'part', 'part', 'sketch']],
    [
      'a sketch of the mesh environment',
      { env: 'mesh', mode: 'sketch', sketch },
      null,
      ['part', 'part', 'part', 'part', 'mesh', 'sketch'],
    ],
    ['sketch mode without its sketch', { mode: 'sketch' }, null, ['part', 'part', 'part', 'part', 'part', 'part']],
  ])('%s', (_name, patch, asm, want) => {
    if (asm) useAsm.setState({ doc, editing: asm === 'inPlace' ? 'o1' : null });
    expect(owners(patch)).toEqual(want);
  });

  it.each<[string, Partial<StoreState>, 'plane' | null, 'top' | 'inPlace' | null, string[]]>([
    // state, store, scan fit, assembly: browser title, tool card, hint line
    ['the part at rest', {}, null, null, ['part', 'part', 'part']],
    ['a fit in the mesh environment', { env: 'mesh' }, 'plane', null, ['part', 'mesh', 'mesh']],
    ['a fit while a command runs', { env: 'mesh', command }, 'plane', null, ['part', 'part', 'mesh']],
    ['a fit while a sketch is open', { env: 'mesh', mode: 'sketch' }, 'plane', null, ['part', 'part', 'mesh']],
    [
      'a fit while a sketch plane is chosen',
      { env: 'mesh', pickingSketchPlane: true },
      'plane',
      null,
      ['part', 'part', 'mesh'],
    ],
    ['a fit left behind in part modelling', {}, 'plane', null, ['part', 'part', 'mesh']],
    ['a fit left behind in the render studio', { env: 'render' }, 'plane', null, ['part', 'part', 'part']],
    ['an assembly', {}, null, 'top', ['part', 'part', 'part']],
    ['a component edited in place', {}, null, 'inPlace', ['assembly', 'part', 'part']],
  ])('%s: the title, card and hint', (_name, patch, fit, asm, want) => {
    useMesh.getState().setFit(fit);
    if (asm) useAsm.setState({ doc: inPlaceDoc, editing: asm === 'inPlace' ? 'o1' : null });
    expect(owners(patch, ['browserTitle', 'card', 'hint'])).toEqual(want);
  });

  it.each<[string, Partial<StoreState>, FrameLayer, string[]]>([
    ['the browser', {}, 'browserSection', ['mesh']],
    ['over the view', {}, 'overlay', ['sketch', 'assembly']],
    [
      'over the view with the flat pattern shown',
      { env: 'sheet', showFlat: true },
      'overlay',
      ['sketch', 'assembly', 'sheet'],
    ],
    ['over the view in the render studio', { env: 'render' }, 'overlay', ['sketch', 'render', 'assembly']],
  ])('draws every environment that shows in a layered place, in their order: %s', (_name, patch, layer, want) => {
    const state = { ...initial, ...patch } as StoreState;
    const slots = frameLayer(layer, state);
    expect(slots.map((slot) => ENVIRONMENTS.find((e) => e.frame?.[layer] === slot)?.id)).toEqual(want);
  });

  it('tells the frame when a scan fit starts or ends, and not for other mesh changes', () => {
    let calls = 0;
    const stop = watchFrameSlots(() => calls++);
    useMesh.getState().setFit('cylinder');
    useMesh.getState().setParams({ smoothIter: 3 });
    useMesh.getState().setFit(null);
    stop();
    useMesh.getState().setFit('plane');
    expect(calls).toBe(2);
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
