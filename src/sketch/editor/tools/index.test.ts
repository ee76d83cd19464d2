// Every tool the ribbon can choose in a sketch, and Select, is run by exactly one handler family.
// A tool that two families claim would silently run only the one listed last.
import { describe, expect, it } from 'vitest';
import { ACTIONS } from '../../../model/actions';
import type { SketchTool } from '../../../model/session';
import { useStore } from '../../../model/store';
import { resetStore } from '../../../model/testing/storeFixtures';
import { TOOL_FACTORIES } from './index';

/** The tools the registry's actions choose (`sketch.<tool>` setting the sketch tool). */
function chosenTools(): SketchTool[] {
  resetStore();
  const out: SketchTool[] = [];
  for (const a of ACTIONS) {
    const change = a.id.startsWith('sketch.') ? a.perform(useStore.getState(), {}) : null;
    for (const c of (change && 'calls' in change ? change.calls : undefined) ?? []) {
      if (c.name === 'setSketchTool') out.push(c.args[0] as SketchTool);
    }
  }
  return out;
}

describe('sketch tool handlers', () => {
  const claims = TOOL_FACTORIES.flatMap((make) => [...make().tools]);

  it('no tool is claimed by two families', () => {
    expect(claims.filter((t, i) => claims.indexOf(t) !== i)).toEqual([]);
  });

  it('every tool the ribbon chooses, and Select, is run by a handler', () => {
    const tools = chosenTools();
    expect(tools).toEqual(expect.arrayContaining(['line', 'rect', 'circle', 'point', 'dimension', 'trim', 'parallel']));
    expect(['select' as SketchTool, ...tools].filter((t) => !claims.includes(t))).toEqual([]);
  });
});
