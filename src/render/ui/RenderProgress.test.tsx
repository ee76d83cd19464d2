// @vitest-environment jsdom
import { act, type FC } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mount, unmountAll } from '../../widgets/testing/dom';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { StudioHandOver, type StudioProgress } from '../handOver';
import { renderEnvironment, type StudioView } from '../install';
import { StubRenderer } from '../testing/studioStubs';
import { CONTEXT_LOST } from './RenderProgress';

const text = (host: HTMLElement) => host.querySelector('.vp-render')?.textContent ?? null;

/** A view whose studio reports what the test sets: the hand-over makes no studio and answers `reported`. */
let reported: StudioProgress | null = null;
const view: StudioView = {
  renderer: new StubRenderer().asRenderer(),
  request: () => {},
  handFramesTo: () => () => {},
  capture: () => '',
  rendererMemory: () => ({ geometries: 0, textures: 0, programs: 0 }),
};
let removeLayer: () => void = () => {};
/** The screen the studio puts over the view, polling the live view's studio. */
const RenderProgress = renderEnvironment.frame!.overlay!.screen as FC;

beforeEach(() => {
  resetStore();
  vi.useFakeTimers();
  vi.spyOn(StudioHandOver.prototype, 'enter').mockImplementation(() => {});
  vi.spyOn(StudioHandOver.prototype, 'progress').mockImplementation(() => reported);
  removeLayer = renderEnvironment.sceneLayer!(view);
});
afterEach(() => {
  unmountAll();
  removeLayer();
  reported = null;
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('render progress', () => {
  const enterStudio = (raytrace: boolean) =>
    act(() => useStore.setState({ env: 'render', render: { ...useStore.getState().render, raytrace } }));

  it('shows nothing outside the studio and "Realtime preview" without ray tracing', () => {
    const host = mount(<RenderProgress />);
    expect(text(host)).toBeNull();
    enterStudio(false);
    expect(text(host)).toBe('Realtime preview');
  });

  it('follows the samples of the studio to "Render complete"', () => {
    reported = { samples: 3, max: 12 };
    const host = mount(<RenderProgress />);
    enterStudio(true);
    expect(text(host)).toBe('Ray tracing…3 / 12');
    expect(host.querySelector<HTMLElement>('.vp-render-bar > span')!.style.width).toBe('25%');
    reported = { samples: 12, max: 12 };
    act(() => void vi.advanceTimersByTime(250));
    expect(text(host)).toBe('Render complete12 / 12');
  });

  it('says that tracing waits while the graphics context is lost', () => {
    reported = { samples: 0, max: 400, lost: true };
    const host = mount(<RenderProgress />);
    enterStudio(true);
    expect(text(host)).toBe(CONTEXT_LOST);
  });
});
