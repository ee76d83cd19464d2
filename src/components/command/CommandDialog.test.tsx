// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { runAction } from '../../model/actions';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import type { RebuildResult } from '../../model/report';
import { extrude, sketchOf } from '../../viewport/testing/ruleFeatures';
import { click, settle, unmountAll } from '../../widgets/testing/dom';
import { openDialog, sketch3dOf } from '../testing/dialogKit';

vi.mock('../../model/actions', async (load) => {
  const real = await load<typeof import('../../model/actions')>();
  return { ...real, runAction: vi.fn(real.runAction) };
});

const resultWith = (status: RebuildResult['features'][number]): RebuildResult => ({
  features: [status],
  bodies: [],
  meshes: [],
});

beforeEach(() => {
  resetStore();
  useStore.setState({ features: [sketchOf('s1')] });
  vi.mocked(runAction).mockClear();
});
afterEach(unmountAll);

describe('the command dialog frame', () => {
  it("titles a new feature by its kind and an edited one by its name, with the kind's rows", () => {
    const d = openDialog(extrude(), 'region');
    expect(d.host.querySelector('.cmd-head-text')?.textContent).toBe('Extrusion');
    expect(d.host.querySelector('.command-body input[aria-label="Distance"]')).not.toBeNull();
    expect(d.host.querySelector('.command [data-testid="toolcard"]')).not.toBeNull();
    unmountAll();
    const e = openDialog(extrude({ name: 'Boss' }), 'region', { editId: 'fx' });
    expect(e.host.querySelector('.cmd-head-text')?.textContent).toBe('Edit Boss');
  });

  it('tells "computing…" while a rebuild runs, then "preview" once the draft is ok', () => {
    const d = openDialog(extrude(), 'region');
    const state = () => d.host.querySelector('.cmd-head .trailing')?.textContent;
    expect(state()).toBe('');
    settle(() => useStore.setState({ rebuilding: true }));
    expect(state()).toBe('computing…');
    settle(() => useStore.setState({ rebuilding: false, result: resultWith({ id: 'fx', ok: true }) }));
    expect(state()).toBe('preview');
  });

  it("shows a failed preview's error and disables OK until a later rebuild reports the draft ok", () => {
    const d = openDialog(extrude(), 'region');
    const ok = () => d.host.querySelector<HTMLButtonElement>('.accent-btn')!;
    // the first preview of a new draft is still computing: OK stays enabled
    expect(ok().disabled).toBe(false);
    settle(() => useStore.setState({ result: resultWith({ id: 'fx', ok: false, error: 'Taper too steep' }) }));
    expect(d.host.querySelector('.cmd-error')?.textContent).toBe('Taper too steep');
    expect(ok().disabled).toBe(true);
    settle(() => useStore.setState({ result: resultWith({ id: 'fx', ok: true }) }));
    expect(d.host.querySelector('.cmd-error')).toBeNull();
    expect(ok().disabled).toBe(false);
  });

  it('disables OK while something still has to be picked', () => {
    const d = openDialog(extrude({ sketch: '', regions: [] }), 'region');
    expect(d.host.querySelector<HTMLButtonElement>('.accent-btn')!.disabled).toBe(true);
  });

  it('OK confirms through the command action and Cancel ends the command', () => {
    const d = openDialog(extrude(), 'region');
    click(d.host.querySelector('.accent-btn')!);
    expect(runAction).toHaveBeenCalledWith('command.ok');
    unmountAll();
    const e = openDialog(extrude(), 'region');
    click(e.host.querySelector('.command-actions .pill-btn')!);
    expect(runAction).toHaveBeenCalledWith('command.cancel');
    expect(useStore.getState().command).toBeNull();
    expect(e.host.querySelector('.command')).toBeNull();
  });

  it('reads "Finish" while a 3D sketch is in edit mode', () => {
    const pts = sketch3dOf([
      [0, 0, 0],
      [10, 0, 0],
    ]);
    const d = openDialog(pts, 'edit3d');
    expect(d.host.querySelector('.accent-btn')?.textContent).toBe('Finish Enter');
    unmountAll();
    const e = openDialog(pts, 'point3d');
    expect(e.host.querySelector('.accent-btn')?.textContent).toBe('OK Enter');
  });
});
