// Helpers of the command dialog's tests: the dialog mounted over a running command, its fields
// and buttons found by their labels, and drafts of the kinds the viewport fixtures do not have.
import { useStore } from '../../model/store';
import type { Command } from '../../model/session';
import type { Feature, FeatureOf } from '../../model/types';
import { mount } from '../../widgets/testing/dom';
import { CommandDialog } from '../command/CommandDialog';

export function openDialog(draft: Feature, pick: Command['pick'] = 'none', extra: Partial<Command> = {}) {
  useStore.setState({ command: { kind: draft.type as Command['kind'], draft, pick, start: draft, ...extra } });
  const host = mount(<CommandDialog />);
  return {
    host,
    draft: <T extends Feature = Feature>() => useStore.getState().command!.draft as T,
    input: (label: string) => {
      const found = host.querySelector<HTMLInputElement>(`input[aria-label="${label}"]`);
      if (!found) throw new Error(`no field ${label}`);
      return found;
    },
    inputs: (label: string) => [...host.querySelectorAll<HTMLInputElement>(`input[aria-label="${label}"]`)],
    button: (text: string) => {
      const found = [...host.querySelectorAll('button')].find((b) => b.textContent?.trim() === text);
      if (!found) throw new Error(`no button ${text}`);
      return found;
    },
    /** the button of that text in the row or group of that name */
    choice: (group: string, text: string) => {
      const found = [...host.querySelectorAll(`[aria-label="${group}"] button`)].find(
        (b) => b.textContent?.trim() === text,
      );
      if (!found) throw new Error(`no ${text} in ${group}`);
      return found;
    },
    toggle: (label: string) => {
      const found = [...host.querySelectorAll('.toggle')].find(
        (t) => t.querySelector('.toggle-label')?.textContent === label,
      );
      if (!found) throw new Error(`no switch ${label}`);
      return found;
    },
    buttonTexts: () => [...host.querySelectorAll('button')].map((b) => b.textContent?.trim()),
    select: (label: string) => host.querySelector<HTMLSelectElement>(`select[aria-label="${label}"]`),
    text: () => host.textContent ?? '',
  };
}

export const mirror = (patch: Partial<FeatureOf<'mirror'>> = {}): FeatureOf<'mirror'> => ({
  id: 'fmi',
  name: 'Mirror1',
  type: 'mirror',
  body: 0,
  origin: [0, 0, 0],
  normal: [1, 0, 0],
  merge: true,
  features: [],
  ...patch,
});

export const patternRect = (patch: Partial<FeatureOf<'patternRect'>> = {}): FeatureOf<'patternRect'> => ({
  id: 'fpr',
  name: 'Rectangular Pattern1',
  type: 'patternRect',
  body: 0,
  features: [],
  dir1: [1, 0, 0],
  count1: 2,
  spacing1: 20,
  dir2: [0, 1, 0],
  count2: 1,
  spacing2: 20,
  ...patch,
});

export const flange = (patch: Partial<FeatureOf<'smFlange'>> = {}): FeatureOf<'smFlange'> => ({
  id: 'fsf',
  name: 'Flange1',
  type: 'smFlange',
  edge: { body: 0, p: [0, 0, 0] },
  angle: 90,
  length: 10,
  ...patch,
});

export const sheetFace = (patch: Partial<FeatureOf<'smFace'>> = {}): FeatureOf<'smFace'> => ({
  id: 'fsa',
  name: 'Face1',
  type: 'smFace',
  sketch: 's1',
  regions: [0],
  thickness: 2,
  bendRadius: 2,
  kFactor: 0.44,
  reverse: false,
  ...patch,
});

export const contourFlange = (patch: Partial<FeatureOf<'smContour'>> = {}): FeatureOf<'smContour'> => ({
  id: 'fsc',
  name: 'Contour Flange1',
  type: 'smContour',
  path: { sketch: 's1', geom: [] },
  width: 50,
  thickness: 2,
  bendRadius: 2,
  kFactor: 0.44,
  flip: false,
  ...patch,
});

export const sketch3dOf = (
  points: FeatureOf<'sketch3d'>['points'],
  constraints: FeatureOf<'sketch3d'>['constraints'] = [],
): FeatureOf<'sketch3d'> => ({
  id: 'k3',
  name: '3D Sketch1',
  type: 'sketch3d',
  points,
  constraints,
});
