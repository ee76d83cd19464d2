// The 3D view's binding to the store in Chromium, loaded from its sources in a bare page, as an
// environment plugs into it: a registered environment's scene layer gets the scene when the view is
// mounted and is removed with it; what the layer watches in the store reaches it once per turn,
// as one state, after the view's own updates (here the host's cursor); an unmounted or stopped
// binding follows nothing.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openModulePage } from './modulePage.mjs';

describe('the view bound to the store', () => {
  let session;
  let page;

  before(async () => {
    session = await openModulePage({ width: 800, height: 600 });
    page = session.page;
  });
  after(() => session?.close());

  it('hands the scene to the environments and keeps them and the view in step with the store', async () => {
    const r = await page.evaluate(async () => {
      const { composeWorkbench, decomposeWorkbench } = await import('/src/boot/compose.ts');
      const { mountView, startViewBinding, watchStore } = await import('/src/viewport/binding.ts');
      const { useStore } = await import('/src/model/store/index.ts');
      const log = [];
      let cursorSeen = null;
      let host = null;
      const probe = {
        id: 'form',
        active: () => false,
        sceneLayer: (scene) => {
          log.push(scene.host === host ? 'layer on this view' : 'layer on another view');
          const stop = watchStore(
            (s) => [s.navMode],
            (s) => {
              // the view's own update of the same change came first
              cursorSeen = host.style.cursor;
              log.push(`navMode ${s.navMode}`);
            },
          );
          return () => {
            stop();
            log.push('layer removed');
          };
        },
      };
      const turn = () => new Promise((done) => setTimeout(done, 0));
      composeWorkbench({ environments: [probe], viewBinding: startViewBinding });
      host = document.createElement('div');
      host.style.cssText = 'width:800px;height:600px';
      document.body.appendChild(host);
      const view = mountView(host);
      const setNav = (mode) => useStore.getState().setNavMode(mode);
      // two writes in one turn that end where they began reach nobody
      setNav('pan');
      setNav(null);
      await turn();
      setNav('pan');
      const before = [...log];
      await turn();
      const cursorAfterPan = cursorSeen;
      view.unmount();
      setNav('zoom');
      await turn();
      decomposeWorkbench();
      return { before, log, cursorAfterPan };
    });
    assert.deepEqual(r.before, ['layer on this view', 'navMode null'], 'nothing applied before the turn ends');
    assert.deepEqual(r.log, ['layer on this view', 'navMode null', 'navMode pan', 'layer removed']);
    assert.equal(r.cursorAfterPan, 'move', 'the pan mode gave the view its cursor before the layer saw the change');
    assert.equal(session.errors.length, 0, session.errors.join('\n'));
  });
});
