import { beforeEach, describe, expect, it } from 'vitest';
import type { RebuildResult } from '../report';
import type { Feature, FeatureOf } from '../types';
import { resetStore } from './fixtures';
import { useStore } from './index';

const st = () => useStore.getState();

const sketch = (id: string, regions = 1): Feature => ({
  id,
  name: `Sketch-${id}`,
  type: 'sketch',
  plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
  sketch: { entities: [], constraints: [] } as unknown as FeatureOf<'sketch'>['sketch'],
  geom: [],
  regions: Array.from({ length: regions }, () => ({ loops: [] })),
});

const withBody = (): RebuildResult => ({
  features: [],
  bodies: [{ volume: 1000, area: 600, cog: [0, 0, 0], bbox: [0, 0, 0, 10, 10, 10] }],
  meshes: [],
});

beforeEach(() => resetStore());

describe('startCommand and okCommand', () => {
  it('starts an extrusion on the only sketch and confirms it as one undo step', () => {
    useStore.setState({ features: [sketch('s1')] });
    expect(st().startCommand('extrude')).toBe(true);
    const cmd = st().command!;
    expect(cmd.kind).toBe('extrude');
    expect(cmd.pick).toBe('region');
    expect(cmd.draft).toMatchObject({ name: 'Extrusion1', sketch: 's1', regions: [0], distance: 10 });
    expect(cmd.start).toBe(cmd.draft);
    st().okCommand();
    expect(st().command).toBeNull();
    expect(st().features.map((f) => f.name)).toEqual(['Sketch-s1', 'Extrusion1']);
    expect(st().past).toHaveLength(1);
    st().undo();
    expect(st().features).toHaveLength(1);
  });

  it('cancel leaves the part unchanged', () => {
    useStore.setState({ features: [sketch('s1')] });
    st().startCommand('extrude');
    st().cancelCommand();
    expect(st().command).toBeNull();
    expect(st().features).toHaveLength(1);
    expect(st().past).toHaveLength(0);
  });

  it('edits a feature in place', () => {
    useStore.setState({ features: [sketch('s1')], result: withBody() });
    st().startCommand('extrude');
    st().okCommand();
    const id = st().features[1].id;
    st().editFeature(id);
    expect(st().command).toMatchObject({ kind: 'extrude', editId: id, pick: 'region' });
    st().updateDraft({ distance: 4 });
    st().okCommand();
    expect(st().features[1]).toMatchObject({ id, distance: 4 });
    expect(st().past).toHaveLength(2);
  });
});
