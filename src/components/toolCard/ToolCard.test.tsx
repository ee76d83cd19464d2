// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { change, click, mount, type Mounted } from '../testing/browserKit';
import { draftFeature, extrude, sketchOf } from '../../viewport/testing/ruleFeatures';
import { runCommand } from '../../viewport/testing/ruleKit';
import { ToolCard, ToolCardDock } from './ToolCard';

const st = () => useStore.getState();
let view: Mounted | null = null;
const card = () => view!.el.querySelector('[data-testid="toolcard"]');
const rows = () => [...view!.el.querySelectorAll('.toolcard-step')].map((li) => li.textContent);
const activeRow = () => view!.el.querySelector('.toolcard-step.active')?.textContent;

beforeEach(() => {
  resetStore();
  useStore.setState({ features: [sketchOf('s1')] });
});
afterEach(() => {
  view?.unmount();
  view = null;
});

describe('the tool card', () => {
  it('shows nothing while nothing is at work', () => {
    view = mount(<ToolCardDock />);
    expect(card()).toBeNull();
  });

  it("shows a command's inputs with ticks and counts, the values line and how to finish", () => {
    change(() => runCommand(extrude({ regions: [0] }), 'region'));
    view = mount(<ToolCard embedded />);
    expect(card()?.getAttribute('aria-label')).toBe('Extrusion');
    expect(rows()).toEqual([
      '✓Click the profile(s) to extrude · 1 selected',
      '2Set the distance (type it or drag the arrow), taper, direction and Join / Cut / New body',
      '3OK / Enter creates it',
    ]);
    expect(activeRow()).toMatch(/^2Set the distance/);
    expect(view.el.querySelector('.toolcard-tip')?.textContent).toBe(
      'Click inside a closed shape  ·  violet = used, grey dashed = not  ·  click again or Ctrl+click removes',
    );
    expect(view.el.querySelector('.toolcard-ok')?.textContent).toBe('OK Enter');
    expect(view.el.querySelector('.toolcard-leave')?.textContent).toBe('CancelEsc');
  });

  it('titles an edited feature by its name and says the change is applied', () => {
    change(() => runCommand(extrude({ name: 'Boss' }), 'region', { editId: 'fx' }));
    view = mount(<ToolCard embedded />);
    expect(card()?.getAttribute('aria-label')).toBe('Edit Boss');
    expect(rows().at(-1)).toBe('3OK / Enter applies the change');
  });

  it('moves the pick on as an input comes in, and a click on a step takes its pick back', () => {
    change(() => runCommand(draftFeature(), 'face'));
    view = mount(<ToolCard embedded />);
    expect(activeRow()).toMatch(/^1Click the faces to taper/);
    change(() => st().updateDraft({ faces: [{ body: 0, p: [1, 0, 0] }] }));
    expect(st().command!.pick).toBe('fixedPlane');
    expect(view.el.querySelector('.toolcard-tip')?.textContent).toBe(
      'Click the face / plane that keeps its size  ·  the pull goes along its normal',
    );
    click(view.el.querySelectorAll('.toolcard-step')[0]);
    expect(st().command!.pick).toBe('face');
    change(() =>
      st().updateDraft({
        faces: [
          { body: 0, p: [1, 0, 0] },
          { body: 0, p: [2, 0, 0] },
        ],
      }),
    );
    expect(st().command!.pick).toBe('face');
  });

  it("leaves a running command's card to the command's dialog", () => {
    change(() => runCommand(extrude({ regions: [0] }), 'region'));
    view = mount(<ToolCardDock />);
    expect(card()).toBeNull();
  });

  it('Cancel ends the command', () => {
    change(() => runCommand(extrude(), 'region'));
    view = mount(<ToolCard embedded />);
    click(view.el.querySelector('.toolcard-leave')!);
    expect(st().command).toBeNull();
    expect(card()).toBeNull();
  });

  it('docks the measuring card with a Done button without a key', () => {
    change(() => useStore.setState({ measure: { pts: [{ p: [0, 0, 0], label: 'edge' }] } }));
    view = mount(<ToolCardDock />);
    expect(rows()).toEqual([
      '✓Click the first point, edge or face',
      '2Click the second one',
      '3Read the result in the panel  ·  click again to measure again',
    ]);
    expect(activeRow()).toBe('2Click the second one');
    expect(view.el.querySelector('.toolcard-leave')?.textContent).toBe('Done');
    expect(view.el.querySelector('.toolcard-ok')).toBeNull();
  });

  it('docks a sketch tool with its name, its step as a single › row and its tip', () => {
    change(() =>
      useStore.setState({
        mode: 'sketch',
        sketchTool: 'rect3',
        sketchPrompt: { step: 'Click the first corner', tip: 'Type a length' },
      }),
    );
    view = mount(<ToolCardDock />);
    expect(card()?.getAttribute('aria-label')).toBe('3-Point Rectangle');
    expect(rows()).toEqual(['›Click the first corner']);
    expect(view.el.querySelector('.toolcard-tip')?.textContent).toBe('Type a length');
    click(view.el.querySelector('.toolcard-leave')!);
    expect(st().sketchTool).toBe('select');
  });
});
