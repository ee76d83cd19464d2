// @vitest-environment jsdom
// The flat-pattern card and its export through the real bridge, dialog and file wrappers on a
// scripted service: the header in millimetres and inches, the drawing, what it says without a
// pattern, and every outcome of Export DXF.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { mount, unmountAll } from '../../widgets/testing/dom';
import { scriptedBridge, type ScriptedBridge } from '../../components/testing/scriptedBridge';
import { runAction } from '../../model/actions';
import type { FlatPattern, RebuildResult } from '../../model/report';
import type { Feature } from '../../model/types';
import { installFileOperations, useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { installUnitSource } from '../../model/units';
import FlatPatternPanel from './FlatPatternPanel';
import { exportFlatDxf, flatDxf } from './index';

const FLAT: FlatPattern = {
  outline: [
    [
      [0, 0],
      [100, 0],
      [100, 74.524],
      [0, 74.524],
      [0, 0],
    ],
  ],
  bends: [{ a: [0, 52.262], b: [100, 52.262], angle: 90, radius: 2, up: true }],
  thickness: 2,
};

const result = (flat?: FlatPattern, ok = true): RebuildResult => ({
  features: [{ id: 'f', ok }],
  bodies: [],
  meshes: [],
  ...(flat ? { flat } : {}),
});

const face: Feature = {
  id: 'f',
  name: 'Face',
  type: 'smFace',
  sketch: 's',
  regions: [],
  thickness: 2,
  bendRadius: 2,
  kFactor: 0.44,
  reverse: false,
};
const st = () => useStore.getState();
const head = (host: HTMLElement) => host.querySelector('.flat-head')?.textContent ?? null;

let bridge: ScriptedBridge;
beforeEach(() => {
  resetStore();
  installUnitSource(() => useStore.getState().units);
  bridge = scriptedBridge();
});
afterEach(() => {
  unmountAll();
  bridge.stop();
  installFileOperations();
});

describe('the panel', () => {
  it('shows only while the flat pattern is toggled on, and its close button turns it off', () => {
    useStore.setState({ env: 'sheet', result: result(FLAT), features: [face] });
    const host = mount(<FlatPatternPanel />);
    expect(host.querySelector('.flat-panel')).toBeNull();
    act(() => void runAction('sheet.flatPattern'));
    expect(head(host)).toBe('FLAT PATTERN · 100.00 × 74.52 mm · t 2 · 1 bendExport DXF×');
    act(() => host.querySelector<HTMLButtonElement>('.flat-close')!.click());
    expect(st().showFlat).toBe(false);
    expect(host.querySelector('.flat-panel')).toBeNull();
  });

  it('gives the size in inches with three decimals in an inch document, and counts bends', () => {
    const two = { ...FLAT, bends: [...FLAT.bends, { a: [0, 10], b: [100, 10], angle: 45, radius: 0.5, up: false }] };
    useStore.setState({
      env: 'sheet',
      showFlat: true,
      units: 'in',
      result: result(two as FlatPattern),
      features: [face],
    });
    const host = mount(<FlatPatternPanel />);
    expect(host.querySelector('.flat-title')!.textContent).toBe('FLAT PATTERN · 3.937 × 2.934 in · t 0.079 · 2 bends');
    const svg = host.querySelector('svg')!;
    expect(svg.getAttribute('viewBox')).toBe('-8 -82.524 116 90.524');
    expect(svg.querySelectorAll('polyline')).toHaveLength(1);
    const lines = [...svg.querySelectorAll('line')];
    expect(lines.map((l) => l.getAttribute('stroke-dasharray'))).toEqual(['2 0.8', '2 0.8']);
    expect(lines[1].getAttribute('y1')).toBe('-10');
    expect([...svg.querySelectorAll('text')].map((t) => t.textContent)).toEqual(['UP 90° R2', 'DOWN 45° R0.5']);
  });

  it.each([
    ['a part without sheet metal', null, [], 'Create a sheet metal Face or Contour Flange first.'],
    [
      'a sheet part whose pattern did not unfold',
      result(),
      [face],
      'No flat pattern - the sheet metal of this part could not be unfolded',
    ],
  ])('says what is missing for %s', (_name, res, features, text) => {
    useStore.setState({ env: 'sheet', showFlat: true, result: res, features: [...features] });
    const host = mount(<FlatPatternPanel />);
    expect(head(host)).toBe('FLAT PATTERN×');
    expect(host.querySelector('.flat-empty')!.textContent).toBe(text);
  });
});

describe('Export DXF', () => {
  it('refuses a part without a pattern and a page without the service', async () => {
    await exportFlatDxf();
    expect(st().message).toEqual({ text: 'No flat pattern - this part has no sheet metal features', level: 'error' });
    expect(flatDxf()).toBeNull();
    useStore.setState({ result: result(FLAT) });
    bridge.stop();
    await exportFlatDxf();
    expect(st().message).toEqual({ text: 'Saving needs the desktop app', level: 'error' });
  });

  it('writes the DXF to the chosen path under the document name, through the ribbon action', async () => {
    installFileOperations({ newDesign() {}, async open() {}, async save() {}, exportFlatDxf });
    useStore.setState({ docName: 'Bracket', result: result(FLAT), features: [face] });
    bridge.dialogs.save.push('/d/Bracket-flat.dxf');
    runAction('sheet.exportDxf');
    await expect.poll(() => st().message?.text).toBe('Flat pattern DXF saved');
    expect(bridge.log).toEqual(['/dialog/save', '/ipc/save_text /d/Bracket-flat.dxf']);
    expect(bridge.files.get('/d/Bracket-flat.dxf')).toBe(flatDxf());
  });

  it('does nothing when the dialog is cancelled, and says why a write failed', async () => {
    useStore.setState({ result: result(FLAT) });
    bridge.dialogs.save.push(null);
    await exportFlatDxf();
    expect(st().message).toBeNull();
    bridge.failing.set('save_text', '/ro/p-flat.dxf: Permission denied (os error 13)');
    bridge.dialogs.save.push('/ro/p-flat.dxf');
    await exportFlatDxf();
    expect(st().message).toEqual({
      text: 'Export failed: /ro/p-flat.dxf: Permission denied (os error 13)',
      level: 'error',
    });
  });
});
