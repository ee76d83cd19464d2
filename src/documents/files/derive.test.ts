// Deriving a part through the real bridge and dialog on a scripted service: without the desktop
// program it says so, a chosen file becomes a derived base feature, a cancelled dialog changes
// nothing, and the open document's own file is refused.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { deriveDoc } from './derive';
import { scriptedBridge, type ScriptedBridge } from '../../components/testing/scriptedBridge';

const st = () => useStore.getState();

let bridge: ScriptedBridge;
beforeEach(() => {
  resetStore();
  bridge = scriptedBridge();
});
afterEach(() => bridge.stop());

describe('deriveDoc', () => {
  it('without the desktop program says it needs it and asks for nothing', async () => {
    bridge.stop();
    await deriveDoc();
    expect(st().message).toEqual({ text: 'Derive needs the desktop app', level: 'error' });
    expect(st().features).toEqual([]);
  });

  it('derives the chosen file into the part', async () => {
    bridge.dialogs.open.push('/d/base plate.plovex');
    await deriveDoc();
    expect(bridge.log).toEqual(['/dialog/open']);
    expect(st().features.map((f) => [f.type, f.name])).toEqual([['derive', 'base plate.plovex']]);
  });

  it("refuses the open document's own file and keeps the part as it was", async () => {
    st().markSaved('/d/self.plovex');
    bridge.dialogs.open.push('/d/self.plovex');
    await deriveDoc();
    expect(st().message).toEqual({ text: 'Derive failed: a part cannot derive its own file', level: 'error' });
    expect(st().features).toEqual([]);
    bridge.dialogs.open.push('/d/other.plovex');
    await deriveDoc();
    expect(st().features.map((f) => f.type)).toEqual(['derive']);
  });

  it('does nothing when the dialog is cancelled', async () => {
    bridge.dialogs.open.push(null);
    await deriveDoc();
    expect(st().features).toEqual([]);
  });
});
