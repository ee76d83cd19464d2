// The mesh panel: its title's count or running operation, the selected mesh's triangles and holes
// (open or watertight), the operation fields with their units, bounds and stored values (lengths
// in the document unit), the plane's axis and flip, the chips that run the Mesh tab's actions on a
// selected mesh, and the scan-to-CAD tips; a waiting fit is the tool card's to show and cancel.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DEFAULT_MESH_PARAMS, useMesh, type MeshEntry, type MeshParams } from '../store';
import type { Mesh } from '../types';
import { addActions } from '../../model/actions';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { click, mount, settle, typeInto, unmountAll } from '../../widgets/testing/dom';
import { MeshPanel } from './MeshPanel';

const triangle: Mesh = {
  positions: new Float32Array([0, 0, 0, 1, 0, 0, 0, 1, 0]),
  indices: new Uint32Array([0, 1, 2]),
};
/** A closed tetrahedron: four triangles, no boundary. */
const tetra: Mesh = {
  positions: new Float32Array([0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1]),
  indices: new Uint32Array([0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3]),
};
/** Two triangles apart: two open boundaries. */
const twoApart: Mesh = {
  positions: new Float32Array([0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0, 0, 6, 0, 0, 5, 1, 0]),
  indices: new Uint32Array([0, 1, 2, 3, 4, 5]),
};
const entry = (id: string, mesh: Mesh): MeshEntry => ({ id, name: id, mesh, visible: true });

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
  useMesh.setState({ meshes: [], selected: null, busy: null, params: { ...DEFAULT_MESH_PARAMS } });
});
afterEach(() => {
  unmountAll();
  unregister();
});

const chips = (host: HTMLElement) =>
  [...host.querySelectorAll<HTMLButtonElement>('.mesh-chips button')].map((b) => [b.textContent, b.disabled]);
const aside = (host: HTMLElement) => host.querySelector('.pp-head')!.textContent;
const cells = (host: HTMLElement) =>
  [...host.querySelectorAll('[data-testid="mesh-stats"] .stat')].map((c) => [
    c.className,
    ...[...c.children].map((x) => x.textContent),
  ]);
const field = (host: HTMLElement, label: string) =>
  host.querySelector<HTMLInputElement>(`input[aria-label="${label}"]`)!;
const unitOf = (host: HTMLElement, label: string) => field(host, label).nextElementSibling!.textContent;

describe('the mesh panel', () => {
  it('counts the meshes in its title, or names the operation running', () => {
    const host = mount(<MeshPanel />);
    expect(aside(host)).toBe('Mesh0 meshes');
    settle(() => useMesh.setState({ meshes: [entry('a', triangle)] }));
    expect(aside(host)).toBe('Mesh1 mesh');
    settle(() => useMesh.setState({ meshes: [entry('a', triangle), entry('b', tetra)] }));
    expect(aside(host)).toBe('Mesh2 meshes');
    settle(() => useMesh.setState({ busy: 'Repairing' }));
    expect(aside(host)).toBe('MeshRepairing…');
  });

  it('says how to get a mesh until one is selected, then shows its triangles and holes', () => {
    const host = mount(<MeshPanel />);
    const hint = host.querySelector('.pp-hint')!;
    expect(hint.textContent).toBe(
      'Import a scan or model (STL, OBJ, PLY, GLB) with Import Mesh, then click it to select.',
    );
    expect(hint.querySelector('b')!.textContent).toBe('Import Mesh');
    expect(cells(host)).toEqual([]);
    settle(() => useMesh.setState({ meshes: [entry('t', tetra), entry('o', twoApart)], selected: 't' }));
    expect(host.querySelector('.pp-hint')).toBeNull();
    expect(cells(host)).toEqual([
      ['stat', 'Triangles', '4'],
      ['stat ok', 'Holes', '0', 'watertight'],
    ]);
    settle(() => useMesh.getState().select('o'));
    expect(cells(host)).toEqual([
      ['stat', 'Triangles', '2'],
      ['stat bad', 'Holes', '2', 'open'],
    ]);
  });

  it.each<[string, string, string, Partial<MeshParams>]>([
    ['Reduce to', '%', '25', { reduce: 0.25 }],
    ['Reduce to', '%', '100', { reduce: 1 }],
    ['Smooth passes', '×', '3', { smoothIter: 3 }],
    ['Scale factor', '×', '0.0001', { scale: 0.0001 }],
    ['Plane offset', 'mm', '-4', { offset: -4 }],
    ['Section tolerance', 'mm', '0.001', { tolerance: 0.001 }],
  ])('%s (%s) takes "%s"', (label, unit, typed, patch) => {
    const host = mount(<MeshPanel />);
    expect(unitOf(host, label)).toBe(unit);
    typeInto(field(host, label), typed);
    expect(field(host, label).getAttribute('aria-invalid')).toBe('false');
    expect(useMesh.getState().params).toEqual({ ...DEFAULT_MESH_PARAMS, ...patch });
  });

  it.each<[string, string, string]>([
    ['Reduce to', '0.5', 'below its minimum'],
    ['Reduce to', '150', 'above 100 %'],
    ['Reduce to', '100.5', 'above 100 %'],
    ['Smooth passes', '0', 'below its minimum'],
    ['Smooth passes', '2.5', 'not a whole number of passes'],
    ['Scale factor', '0.00005', 'below its minimum'],
    ['Section tolerance', '0.0005', 'below its minimum'],
  ])('%s refuses "%s", %s, and keeps the value', (label, typed) => {
    const host = mount(<MeshPanel />);
    typeInto(field(host, label), typed);
    expect(field(host, label).getAttribute('aria-invalid')).toBe('true');
    expect(useMesh.getState().params).toEqual(DEFAULT_MESH_PARAMS);
  });

  it('shows the share to reduce to in whole percent, and the lengths in the document unit', () => {
    settle(() => useMesh.getState().setParams({ reduce: 0.337, offset: 25.4, tolerance: 2.54 }));
    settle(() => useStore.setState({ units: 'in' }));
    const host = mount(<MeshPanel />);
    expect(field(host, 'Reduce to').value).toBe('34');
    expect([unitOf(host, 'Plane offset'), field(host, 'Plane offset').value]).toEqual(['in', '1.000']);
    expect([unitOf(host, 'Section tolerance'), field(host, 'Section tolerance').value]).toEqual(['in', '0.100']);
    typeInto(field(host, 'Plane offset'), '-2');
    expect(useMesh.getState().params.offset).toBeCloseTo(-50.8, 9);
  });

  it('marks the plane’s axis and the flip, which toggles', () => {
    const host = mount(<MeshPanel />);
    const group = host.querySelector('[role="group"][aria-label="Plane (cut / section)"]')!;
    const marked = () =>
      [...group.querySelectorAll('button')]
        .filter((b) => b.classList.contains('on'))
        .map((b) => b.textContent || b.title);
    expect(marked()).toEqual(['Y']);
    click([...group.querySelectorAll('button')].find((b) => b.textContent === 'Z')!);
    const flip = group.querySelector<HTMLButtonElement>('button[title="Flip side kept by Plane Cut"]')!;
    click(flip);
    expect(useMesh.getState().params).toMatchObject({ axis: 'Z', flip: true });
    expect(marked()).toEqual(['Z', 'Flip side kept by Plane Cut']);
    click(flip);
    expect(useMesh.getState().params.flip).toBe(false);
    expect(flip.getAttribute('aria-pressed')).toBe('false');
  });

  it('runs Repair, Fill holes and Section → sketch as the Mesh tab does, on a selected mesh only', () => {
    const host = mount(<MeshPanel />);
    expect(chips(host)).toEqual([
      ['Repair', true],
      ['Fill holes', true],
      ['Section → sketch', true],
    ]);
    settle(() => useMesh.setState({ meshes: [entry('m1', triangle)], selected: 'm1' }));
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
