// The overlay painter on a stand-in view: a selected joint gets its glyph, sized in pixels; the
// see-through neighbours of a component edited in place are kept while nothing they show changes
// and rebuilt when it does.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { useAsm } from '../state';
import { fakeView, PX_PER_MM, type FakeView } from './fakeView';
import { updateGhosts } from './ghosts';
import { drawAsmOverlay, OVERLAY_NAME } from './overlay';
import { bodyMesh, openAssembly, rect, shifted } from './testKit';
import { setActiveView } from './view';

const box = bodyMesh(
  [{ type: 'plane', dir: [0, 0, 1], center: [5, 5, 5], tris: rect(0, 0, 10, 10, 5) }],
  [
    [
      [0, 0, 5],
      [10, 0, 5],
    ],
  ],
);
const initial = useStore.getState();
let view: FakeView;
let unset: () => void;

beforeEach(() => {
  useStore.setState(initial, true);
  const doc = openAssembly([
    { name: 'Base', mesh: box, T: shifted(0, 0, 0), grounded: true },
    { name: 'Arm', mesh: box, T: shifted(20, 0, 0) },
    { name: 'Pin', mesh: box, T: shifted(40, 0, 0) },
  ]);
  const origin = (occ: string) => ({
    occ,
    o: [0, 0, 0] as [number, number, number],
    z: [0, 0, 1] as [number, number, number],
    x: [1, 0, 0] as [number, number, number],
  });
  useAsm.setState({
    doc: {
      ...doc,
      joints: [
        {
          id: 'j1',
          name: 'Rigid1',
          type: 'rigid',
          a: origin('o3'),
          b: origin('o2'),
          offset: [0, 0, 0],
          angle: 0,
          values: [],
        },
      ],
    },
  });
  view = fakeView();
  unset = setActiveView(view);
});
afterEach(() => unset());

describe('the assembly overlay', () => {
  it('draws a selected joint’s glyph 15 pixels across its ring and a tint over a selected part', () => {
    useAsm.setState({
      sel: [
        { kind: 'joint', id: 'j1' },
        { kind: 'occ', id: 'o1' },
      ],
    });
    drawAsmOverlay();
    const g = view.scene.getObjectByName(OVERLAY_NAME)!;
    const glyph = g.children.find((o) => o.userData.px === 15)!;
    expect(glyph.position.toArray()).toEqual([20, 0, 0]);
    expect(glyph.scale.x).toBeCloseTo(15 / PX_PER_MM, 9);
    expect(g.children).toHaveLength(2);
  });

  it('keeps the see-through neighbours while nothing they show changes', () => {
    useAsm.setState({ editing: 'o2' });
    const seen = [updateGhosts(view), updateGhosts(view)];
    const ghosts = view.scene.getObjectByName('asm-ghosts')!;
    // two neighbours, each a surface and its edges, drawn in the edited part's coordinates
    expect(ghosts.children).toHaveLength(4);
    expect(ghosts.children[0].matrix.elements[12]).toBe(-20);
    const doc = useAsm.getState().doc!;
    useAsm.setState({
      doc: { ...doc, occurrences: doc.occurrences.map((o) => (o.id === 'o3' ? { ...o, hidden: true } : o)) },
    });
    seen.push(updateGhosts(view));
    expect(seen).toEqual([true, false, true]);
    expect(ghosts.children).toHaveLength(2);
  });
});
