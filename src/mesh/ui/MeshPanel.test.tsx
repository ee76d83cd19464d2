// The mesh panel's chips run the Mesh tab's own actions on the selected mesh, and wait for one;
// the scan-to-CAD tips always show; a waiting fit is the tool card's to show and cancel.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useMesh } from '../store';
import { addActions } from '../../model/actions';
import { resetStore } from '../../model/testing/storeFixtures';
import { click, mount, settle, unmountAll } from '../../widgets/testing/dom';
import { MeshPanel } from './MeshPanel';

const triangle = {
  positions: new Float32Array([0, 0, 0, 1, 0, 0, 0, 1, 0]),
  indices: new Uint32Array([0, 1, 2]),
};
const run = vi.fn();
let unregister: () => void;

beforeEach(() => {
  resetStore();
  run.mockClear();
  // stand-ins for the mesh environment's actions, recording which one a chip ran
  unregister = addActions(
    ['repair', 'fillHoles', 'sectionToSketch'].map((name) => ({
      id: `mesh.${name}`,
      label: name,
      icon: 'mesh',
      enabled: () => true,
      perform: () => {
        run(name);
        return {};
      },
    })),
  );
  useMesh.setState({ meshes: [], selected: null, busy: null });
});
afterEach(() => {
  unmountAll();
  unregister();
});

const chips = (host: HTMLElement) =>
  [...host.querySelectorAll<HTMLButtonElement>('.mesh-chips button')].map((b) => [b.textContent, b.disabled]);

describe('the mesh panel', () => {
  it('runs Repair, Fill holes and Section → sketch as the Mesh tab does, on a selected mesh only', () => {
    const host = mount(<MeshPanel />);
    expect(chips(host)).toEqual([
      ['Repair', true],
      ['Fill holes', true],
      ['Section → sketch', true],
    ]);
    settle(() =>
      useMesh.setState({ meshes: [{ id: 'm1', name: 'Scan', mesh: triangle, visible: true }], selected: 'm1' }),
    );
    expect(chips(host).map(([, disabled]) => disabled)).toEqual([false, false, false]);
    for (const b of host.querySelectorAll<HTMLButtonElement>('.mesh-chips button')) click(b);
    expect(run.mock.calls).toEqual([['repair'], ['fillHoles'], ['sectionToSketch']]);
    settle(() => useMesh.setState({ busy: 'Repairing' }));
    expect(chips(host).map(([, disabled]) => disabled)).toEqual([true, true, true]);
  });

  it('leaves a fit waiting for its click to its tool card: no Cancel of its own', () => {
    const host = mount(<MeshPanel />);
    settle(() => useMesh.getState().setFit('cylinder'));
    expect([...host.querySelectorAll('button')].map((b) => b.textContent)).not.toContain('Cancel');
    expect(host.textContent).not.toContain('Esc cancels');
  });

  it('shows the scan-to-CAD tips', () => {
    const host = mount(<MeshPanel />);
    const tips = host.querySelector('[aria-label="Scan to CAD"]')!;
    expect(tips.querySelector('.mesh-tips-head')!.textContent).toBe('Scan to CAD');
    expect([...tips.querySelectorAll('li')].map((li) => li.textContent)).toEqual([
      'Repair → Fill Holes → Reduce for clean, light meshes.',
      'Section to Sketch turns a slice of the scan into an editable sketch to extrude or revolve.',
      'Fit Plane / Fit Cylinder create work planes and axes on scanned faces and bores.',
    ]);
  });
});
