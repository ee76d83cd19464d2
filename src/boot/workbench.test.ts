// What the running workbench installs at start-up, all of it through the composition root: the
// list of names is the whole wiring, and taking the workbench apart leaves nothing behind.
// @vitest-environment jsdom
import { ACTIONS, allActions } from '../model/actions';
import { afterEach, describe, expect, it } from 'vitest';
import { TOOL_INFO } from '../widgets/tips/toolInfo';
import { drawingSources } from '../drawing/source';
import { environments } from '../model/input';
import { undoTargetNames, useStore } from '../model/store';
import { asmDrawingSource } from '../assembly/drawing';
import { composeWorkbench, decomposeWorkbench, installed } from './compose';
import { WORKBENCH } from './workbench';

const initial = useStore.getState();

afterEach(() => {
  decomposeWorkbench();
  useStore.setState(initial, true);
});

describe('the workbench at start-up', () => {
  it('installs every slot, environment and subscriber, the rebuild client and the input router included', () => {
    composeWorkbench(WORKBENCH);
    expect(installed()).toEqual([
      'sketchHooks',
      'sketchFollowers',
      'meshProvider',
      'unsavedDocuments',
      'unitSource',
      'fileOperations',
      'pageDialogs',
      'environment:sketch',
      'environment:mesh',
      'actions:mesh',
      'environment:drawing',
      'actions:drawing',
      'environment:form',
      'actions:form',
      'environment:render',
      'environment:assembly',
      'actions:assembly',
      'environment:sheet',
      'environment:model',
      'documentParts',
      'tabLabels',
      'undo:sketch',
      'undo:mesh',
      'undo:drawing',
      'undo:form',
      'undo:assembly',
      'undo:sketch3dDraft',
      'start:mesh',
      'start:drawing',
      'start:form',
      'start:assembly',
      'environmentSwitch',
      'persistence',
      'toastTimer',
      'toolTexts',
      'rebuilder',
      'viewBinding',
      'inputRouter',
      'pageHooks',
    ]);
    expect(environments().map((e) => e.id)).toEqual([
      'sketch',
      'mesh',
      'drawing',
      'form',
      'render',
      'assembly',
      'sheet',
      'model',
    ]);
  });

  it('takes it apart again: no environment, no undo target and no key routing left', () => {
    const escape = () => {
      useStore.setState({ navMode: 'pan' });
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
      return useStore.getState().navMode;
    };
    composeWorkbench(WORKBENCH);
    expect(escape()).toBeNull();
    decomposeWorkbench();
    expect([installed(), environments(), undoTargetNames()]).toEqual([[], [], []]);
    // the registry holds its own actions again, none of the environments'
    expect(allActions()).toEqual(ACTIONS);
    expect(escape()).toBe('pan');
  });

  it('adds the assembly drawing’s source and tooltip texts at start-up, not at import, and removes them', () => {
    expect([drawingSources(), TOOL_INFO.asmBalloon]).toEqual([[], undefined]);
    composeWorkbench(WORKBENCH);
    expect(drawingSources()).toEqual([asmDrawingSource]);
    expect(TOOL_INFO.asmAutoBalloon.what).toMatch(/^One balloon for every part/);
    decomposeWorkbench();
    expect([drawingSources(), TOOL_INFO.asmBalloon]).toEqual([[], undefined]);
  });
});
