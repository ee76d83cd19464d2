// Saving the view's picture through the real bridge and dialog wrappers on a scripted service:
// without the desktop, with a picture that is no PNG, a cancelled dialog, a failed write, and a
// save that asks for the document's name and writes the picture's data.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { registerEnvironment } from '../../model/input';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { renderEnvironment, type StudioView } from '../../render/install';
import { StubRenderer } from '../../render/testing/studioStubs';
import { scriptedBridge, type ScriptedBridge } from '../../components/testing/scriptedBridge';
import { NO_PICTURE, NO_VIEW, saveRender } from './render';

const PNG = 'data:image/png;base64,iVBORw0KGgo=';
let picture = PNG;
const view: StudioView = {
  renderer: new StubRenderer().asRenderer(),
  request: () => {},
  handFramesTo: () => () => {},
  capture: () => picture,
  rendererMemory: () => ({ geometries: 0, textures: 0, programs: 0 }),
};

let bridge: ScriptedBridge;
let removeLayer: () => void = () => {};
let unregister: () => void = () => {};
beforeEach(() => {
  resetStore();
  useStore.setState({ docName: 'Plate' });
  picture = PNG;
  bridge = scriptedBridge();
  unregister = registerEnvironment(renderEnvironment);
  removeLayer = renderEnvironment.sceneLayer!(view);
});
afterEach(() => {
  removeLayer();
  unregister();
  bridge.stop();
});

const message = () => useStore.getState().message;
const writes = () => bridge.log.filter((l) => l.startsWith('/ipc/save_base64'));

describe('saving the render image', () => {
  it('says that it needs the desktop program and reaches nothing without it', async () => {
    bridge.stop();
    await saveRender();
    expect(message()).toEqual({ text: 'File access needs the desktop app (make run)', level: 'error' });
    expect(bridge.log).toEqual([]);
  });

  it.each([
    ['a lost canvas', 'data:,'],
    ['a prefix without data', 'data:image/png;base64,'],
    ['another format', 'data:image/jpeg;base64,/9j/4AAQ'],
  ])('writes nothing for %s and says so', async (_name, url) => {
    picture = url;
    bridge.dialogs.save.push('/d/Plate.png');
    await saveRender();
    expect(writes()).toEqual([]);
    expect(bridge.saveDialogs).toEqual([]);
    expect(message()).toEqual({ text: NO_PICTURE, level: 'error' });
  });

  it('says that there is no view when none is live', async () => {
    removeLayer();
    await saveRender();
    expect([bridge.log, message()]).toEqual([[], { text: NO_VIEW, level: 'error' }]);
  });

  it('does nothing when the dialog is cancelled', async () => {
    bridge.dialogs.save.push(null);
    await saveRender();
    expect(bridge.log).toEqual(['/dialog/save']);
    expect(message()).toBeNull();
  });

  it('reports a failed write', async () => {
    bridge.dialogs.save.push('/d/Plate.png');
    bridge.failing.set('save_base64', '/d/Plate.png: permission denied');
    await saveRender();
    expect(message()).toEqual({ text: 'Save failed: /d/Plate.png: permission denied', level: 'error' });
  });

  it('asks for the document name as PNG, writes the data after the prefix and says where', async () => {
    bridge.dialogs.save.push('/d/renders/Plate.png');
    await saveRender();
    expect(bridge.saveDialogs).toEqual([
      { defaultPath: 'Plate.png', filters: [{ name: 'PNG image', extensions: ['png'] }] },
    ]);
    expect(bridge.files.get('/d/renders/Plate.png')).toBe('iVBORw0KGgo=');
    expect(message()).toEqual({ text: 'Saved Plate.png', level: 'info' });
  });
});
