// The command buttons and keys on the real design store: a shortcut starts its command or says
// why it cannot, Enter confirms and Escape cancels, surface variants make surfaces, and the Hem
// button only ever changes the flange its own start made.
// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { isCommandKind } from '../commands';
import type { RebuildResult } from '../report';
import { useStore } from '../store';
import { emptySketch, type Feature } from '../types';
import { ACTIONS, runAction, runKey } from '.';

const initial = useStore.getState();
const st = () => useStore.getState();

const sketch: Feature = {
  id: 's1',
  name: 'Sketch1',
  type: 'sketch',
  plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
  sketch: emptySketch(),
  geom: [],
  regions: [{ loops: [] }],
};
const oneBody: RebuildResult = {
  features: [],
  bodies: [{ volume: 1, area: 1, cog: [0, 0, 0], bbox: [0, 0, 0, 1, 1, 1] }],
  meshes: [],
};

beforeEach(() => useStore.setState(initial, true));

describe('command actions', () => {
  it('E opens an extrusion on the sketch, Enter confirms it and undo takes it back', () => {
    useStore.setState({ features: [sketch] });
    expect(runKey('e').ran).toBe(true);
    expect(st().command).toMatchObject({ kind: 'extrude', pick: 'region', draft: { regions: [0] } });
    // keys of the model scope are not live while the command runs
    expect(runKey('f')).toEqual({ ran: false, reason: 'unbound' });
    runKey('Enter');
    expect(st().command).toBeNull();
    expect(st().features.map((f) => f.name)).toEqual(['Sketch1', 'Extrusion1']);
    runKey({ key: 'z', ctrlKey: true });
    expect(st().features).toHaveLength(1);
  });

  it('Escape leaves the command without a trace; a refused start says why', () => {
    useStore.setState({ features: [sketch] });
    runKey('E');
    runKey('Escape');
    expect(st()).toMatchObject({ command: null, past: [] });
    runKey('F');
    expect(st().command).toBeNull();
    expect(st().message).toEqual({ text: 'Create a solid body first', level: 'error' });
  });

  it('starts every command kind it has a button for', () => {
    const commands = ACTIONS.filter((a) => a.makes && isCommandKind(a.makes));
    for (const a of commands) {
      useStore.setState({ ...initial, features: [sketch], result: oneBody });
      runAction(a.id);
      expect(st().command?.kind, a.id).toBe(a.makes);
    }
  });

  it('surface variants start a surface from all the curves', () => {
    useStore.setState({ features: [sketch] });
    runAction('surface.revolve');
    expect(st().command).toMatchObject({ pick: 'curves', draft: { surface: true, operation: 'new', curves: [] } });
    runAction('surface.loft');
    expect(st().command).toMatchObject({ pick: 'region', draft: { surface: true, operation: 'new' } });
    expect(st().command!.draft).not.toHaveProperty('curves');
  });

  it('Hem presets the flange its start made, and a refused Hem leaves a running command as it was', () => {
    useStore.setState({ features: [sketch] });
    runAction('workPlane');
    const running = st().command;
    runAction('sheet.hem');
    expect(st().command).toBe(running);
    expect(st().message?.text).toBe('Create a solid body first');
    useStore.setState({ result: oneBody });
    runAction('sheet.hem');
    expect(st().command).toMatchObject({
      kind: 'smFlange',
      draft: { name: 'Hem1', angle: 180, length: 10, hem: true, bendRadius: 0.5 },
    });
    expect(st().command!.start).toBe(st().command!.draft);
  });

  it('names a Hem after the hems before it, and a Flange after every flange', () => {
    const made = (name: string, hem?: boolean) => ({ id: name, name, type: 'smFlange', hem }) as unknown as Feature;
    useStore.setState({ features: [sketch, made('Flange1'), made('Hem1', true)], result: oneBody });
    runAction('sheet.hem');
    expect(st().command!.draft.name).toBe('Hem2');
    runAction('smFlange');
    expect(st().command!.draft.name).toBe('Flange3');
  });
});
