// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { COMMAND_KINDS, defaultDraft } from '../../model/commands';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import type { RebuildResult } from '../../model/report';
import { DEFAULT_SHEET, FEATURE_LABEL, type LenUnit } from '../../model/types';
import { sketchOf } from '../../viewport/testing/ruleFeatures';
import { settle, unmountAll } from '../../widgets/testing/dom';
import { openDialog } from '../testing/dialogKit';
import { KIND_ROWS } from './KindRows';

const oneBody = { features: [], bodies: [{ volume: 1, area: 1 }], meshes: [] } as unknown as RebuildResult;

beforeEach(resetStore);
afterEach(unmountAll);

describe('the dialog of every command kind', () => {
  it('every command kind has rows', () => {
    expect(COMMAND_KINDS.filter((k) => !KIND_ROWS[k])).toEqual([]);
  });

  it.each(COMMAND_KINDS.flatMap((k) => (['mm', 'in'] as LenUnit[]).map((u) => [k, u] as const)))(
    '%s in %s: its default draft shows its title, its rows and only readable numbers',
    (kind, unit) => {
      const features = [sketchOf('s1')];
      settle(() => useStore.setState({ units: unit, features, result: oneBody }));
      const { draft, pick } = defaultDraft(
        kind,
        { features, selection: [], result: oneBody, sheet: DEFAULT_SHEET },
        unit,
      );
      const d = openDialog(draft, pick);
      expect(d.host.querySelector('.cmd-head-text')?.textContent).toBe(FEATURE_LABEL[kind]);
      expect(d.host.querySelector('.command-body')!.children.length).toBeGreaterThan(0);
      for (const input of d.host.querySelectorAll<HTMLInputElement>('.command-body input[type="text"]'))
        expect(input.value, input.getAttribute('aria-label') ?? '').toMatch(/^-?\d+(\.\d+)?$/);
    },
  );
});
