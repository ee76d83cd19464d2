// @vitest-environment jsdom
// The docked card of a scan fit waiting for its click: started from the Mesh tab's actions, it
// names the fit and what to click, and its Cancel ends the fit through the action registry. The
// view's hint line says what area to click while the fit waits, in place of the part's hint.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { addActions, runAction } from '../../model/actions';
import { registerEnvironment } from '../../model/input';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { addMesh } from '../actions';
import { meshEnvironment } from '../install';
import { useMesh } from '../store';
import { cylinder } from '../testing/meshes';
import { resetMeshStore } from '../testing/store';
import { change, click, mount, type Mounted } from '../../components/testing/browserKit';
import { FramePlaceView } from '../../components/frame/slots';
import { ToolCardDock } from '../../components/toolCard/ToolCard';
import { HintLine } from '../../components/view/HintLine';

let view: Mounted | null = null;
let unregister: (() => void)[] = [];
const card = () => view!.el.querySelector('[data-testid="toolcard"]');
const rows = () => [...view!.el.querySelectorAll('.toolcard-step')].map((li) => li.textContent);

beforeEach(() => {
  resetStore();
  resetMeshStore();
  unregister = [registerEnvironment(meshEnvironment), addActions(meshEnvironment.actions!)];
  change(() => useStore.getState().setEnv('mesh'));
  addMesh('Shaft', cylinder(5, 30, 32));
});
afterEach(() => {
  view?.unmount();
  view = null;
  for (const undo of unregister) undo();
  resetMeshStore();
});

describe('the scan fit card', () => {
  it.each([
    ['mesh.fitPlane', 'Fit Plane to Scan', '›Click a flat area of the scan'],
    ['mesh.fitCylinder', 'Fit Cylinder to Scan', '›Click a round area of the scan (shaft or hole)'],
  ])('%s docks its card with its prompt, tip and Cancel; Cancel ends the fit', (action, title, row) => {
    view = mount(<ToolCardDock />);
    expect(card()).toBeNull();
    change(() => runAction(action, { via: 'click' }));
    expect(card()?.getAttribute('aria-label')).toBe(title);
    expect(rows()).toEqual([row]);
    expect(view.el.querySelector('.toolcard-tip')?.textContent).toBe(
      'The area around the click that matches is used for the fit',
    );
    expect(view.el.querySelector('.toolcard-ok')).toBeNull();
    click(view.el.querySelector('.toolcard-leave')!);
    expect(useMesh.getState().fit).toBeNull();
    expect(card()).toBeNull();
  });

  it('shows no fit card outside the mesh environment', () => {
    change(() => runAction('mesh.fitPlane', { via: 'click' }));
    change(() => useStore.getState().setEnv('model'));
    view = mount(<ToolCardDock />);
    expect(useMesh.getState().fit).toBe('plane');
    expect(card()).toBeNull();
  });
});

describe('the scan fit hint line', () => {
  const hint = () => view!.el.querySelector('[data-testid="view-hint"]')?.textContent ?? null;

  it.each([
    ['mesh.fitPlane', 'Click a flat area of the scan  ·  Esc cancels'],
    ['mesh.fitCylinder', 'Click a round area of the scan  ·  Esc cancels'],
  ])('%s says what to click until the fit is cancelled', (action, text) => {
    view = mount(<FramePlaceView place="hint" own={() => <HintLine />} />);
    expect(hint()).toBeNull();
    change(() => runAction(action, { via: 'click' }));
    expect(hint()).toBe(text);
    change(() => runAction('mesh.cancelFit', { via: 'click' }));
    expect(hint()).toBeNull();
  });

  it('gives the hint line back to the part in the render studio', () => {
    change(() => runAction('mesh.fitPlane', { via: 'click' }));
    change(() => useStore.getState().setEnv('render'));
    view = mount(<FramePlaceView place="hint" own={() => <HintLine />} />);
    expect(useMesh.getState().fit).toBe('plane');
    expect(hint()).toBeNull();
  });
});
