// STEP import and the part's export through the real bridge and dialog wrappers on a scripted
// service: what is sent, what the status bar says, and what a refusal or a cancelled dialog does.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { registerEnvironment } from '../../model/input';
import { useStore } from '../../model/store';
import { part, resetStore } from '../../model/testing/storeFixtures';
import type { BodyInfo } from '../../model/report';
import { exportAs, importStep } from '.';
import { scriptedBridge, type ScriptedBridge } from '../../components/testing/scriptedBridge';

const st = () => useStore.getState();
const body = (key: string): BodyInfo => ({ volume: 1, area: 1, cog: [0, 0, 0], bbox: [0, 0, 0, 1, 1, 1], key });

let bridge: ScriptedBridge;
beforeEach(() => {
  resetStore();
  bridge = scriptedBridge();
  useStore.setState({
    docName: 'Bracket',
    features: [part(1), part(2)],
    result: { features: [], bodies: [body('a'), body('b')], meshes: [] } as never,
    // the second body shows red anodized aluminium (0xa31f2a); the first has no appearance of its own
    appearances: { b: 'aluRed' },
  });
});
afterEach(() => bridge.stop());

describe('export', () => {
  it.each([
    ['step', 'Bracket.step', ['step', 'stp'], '/d/out.step'],
    ['iges', 'Bracket.igs', ['igs', 'iges'], '/d/out.igs'],
    ['stl', 'Bracket.stl', ['stl'], '/d/out.stl'],
  ] as const)('%s offers %s and sends the whole part with body names and colours', async (format, name, exts, path) => {
    bridge.dialogs.save.push(path);
    const saveDialog = vi.fn();
    const realFetch = globalThis.fetch;
    vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
      if (url.endsWith('/dialog/save')) saveDialog(JSON.parse(init.body as string));
      return realFetch(url, init);
    });
    await exportAs(format);
    expect(saveDialog.mock.calls[0][0]).toMatchObject({ defaultPath: name, filters: [{ extensions: exts }] });
    expect(bridge.exports).toHaveLength(1);
    const sent = bridge.exports[0];
    expect(sent).toMatchObject({ path, format, name: 'Bracket', names: ['Body 1', 'Body 2'] });
    expect(sent.colors).toEqual([null, [0xa3 / 255, 0x1f / 255, 0x2a / 255]]);
    expect(JSON.parse(sent.doc as string).features.map((f: { id: string }) => f.id)).toEqual(['f1', 'f2']);
    expect(st().message).toEqual({ text: `Exported ${path.slice(3)}`, level: 'info' });
  });

  it('leaves a format to an environment that exports the open document its own way now', async () => {
    const own: string[] = [];
    let holds = true;
    const stop = registerEnvironment({
      id: 'assembly',
      active: () => false,
      exportAs: (format) => (holds && format === 'step' ? Promise.resolve(void own.push(format)) : null),
    });
    try {
      await exportAs('step');
      expect(own).toEqual(['step']);
      expect(bridge.exports).toHaveLength(0);
      // a format it leaves, or any once it stops holding, is the part's export
      bridge.dialogs.save.push('/d/out.stl', '/d/out.step');
      await exportAs('stl');
      holds = false;
      await exportAs('step');
      expect(own).toEqual(['step']);
      expect(bridge.exports.map((e) => e.format)).toEqual(['stl', 'step']);
    } finally {
      stop();
    }
  });

  it('reports a refused export and sends nothing when the dialog is cancelled', async () => {
    bridge.failing.set('export_model', 'could not write the STEP file');
    bridge.dialogs.save.push('/nowhere/out.step');
    await exportAs('step');
    expect(st().message).toEqual({ text: 'Export failed: could not write the STEP file', level: 'error' });
    bridge.failing.clear();
    useStore.setState({ message: null });
    bridge.dialogs.save.push(null);
    await exportAs('stl');
    expect(bridge.log.filter((l) => l.startsWith('/ipc/export_model'))).toHaveLength(1);
    expect(st().message).toBeNull();
  });
});

describe('STEP import', () => {
  it('adds an import feature for the chosen file, through the conversion for an Inventor file', async () => {
    bridge.dialogs.open.push('/d/m8.stp');
    await importStep();
    bridge.conversions.set('/d/lid.IPT', '/cache/lid.step');
    bridge.dialogs.open.push('/d/lid.IPT');
    await importStep();
    // the part's own two features come first
    const added = st().features.slice(2);
    expect(added.map((f) => [f.type, (f as { path: string }).path])).toEqual([
      ['import', '/d/m8.stp'],
      ['import', '/cache/lid.step'],
    ]);
  });

  it('adds nothing when the dialog is cancelled or the conversion is missing', async () => {
    bridge.dialogs.open.push(null);
    await importStep();
    bridge.dialogs.open.push('/d/gear.iam');
    await importStep();
    expect(st().features).toHaveLength(2);
    expect(st().message?.level).toBe('error');
  });

  it.each([
    ['import', () => importStep()],
    ['export', () => exportAs('step')],
  ])('%s outside the desktop program says how to start it', async (_name, run) => {
    bridge.stop();
    await run();
    expect(st().message).toEqual({ text: 'File access needs the desktop app (make run)', level: 'error' });
  });
});
