import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import type { PlaneDef } from '../../model/types';
import type { LabelCache } from '../scene/gridLabels';
import { EditorLayer } from './editor';
import { GroundLayer } from './ground';
import type { GridView } from './gridView';

/** Labels without a canvas: the grids' layout is what is looked at here. */
const labels = { get: () => ({ material: new THREE.SpriteMaterial(), aspect: 2 }) } as unknown as LabelCache;

const XY: PlaneDef = { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] };
const XZ: PlaneDef = { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, -1, 0] };

const view = (over: Partial<GridView> = {}): GridView => ({
  wpp: 0.25,
  size: 300,
  perspective: false,
  target: new THREE.Vector3(),
  step: 10,
  unitMm: 1,
  theme: 'dark',
  ...over,
});

describe('the ground and the sketch grid', () => {
  it('lays the ground out again only when the view leaves its step or centre', () => {
    const ground = new GroundLayer(labels);
    ground.update(view(), false);
    const first = [...ground.group.children];
    // a pan by less than half a major step keeps the grid
    ground.update(view({ target: new THREE.Vector3(12, 0, -12) }), false);
    expect(ground.group.children).toEqual(first);
    ground.update(view({ target: new THREE.Vector3(400, 0, 0) }), false);
    expect(ground.group.children[1]).not.toBe(first[1]);
    const panned = [...ground.group.children];
    ground.update(view({ target: new THREE.Vector3(400, 0, 0), step: 1 }), false);
    expect(ground.group.children[1]).not.toBe(panned[1]);
    expect(ground.group.children).toHaveLength(3); // the axes, the grid and its labels
    expect(ground.group.visible).toBe(true);
  });

  it('gives way to the sketch grid, which follows the open sketch before the previewed plane', () => {
    const ground = new GroundLayer(labels);
    const editor = new EditorLayer(labels);
    const frame = (v = view()) => {
      ground.update(v, editor.gridPlane !== null);
      editor.update(v);
    };
    frame();
    expect(ground.group.visible).toBe(true);
    expect(editor.group.children).toHaveLength(0);

    expect(editor.setPreviewPlane(XZ)).toBe(true);
    expect(editor.setPreviewPlane({ ...XZ, origin: [0, 0, 0.00001] })).toBe(false);
    frame();
    expect(ground.group.visible).toBe(false);
    expect(editor.group.children).toHaveLength(2); // the grid and its labels
    const previewGrid = editor.group.children[0];

    editor.setSketchPlane(XY);
    frame();
    expect(editor.gridPlane).toBe(XY);
    expect(editor.group.children).toHaveLength(2);
    expect(editor.group.children[0]).not.toBe(previewGrid);
    const sketchGrid = editor.group.children[0];
    frame(view({ target: new THREE.Vector3(3, 3, 0) }));
    expect(editor.group.children[0]).toBe(sketchGrid);

    editor.setSketchPlane(null);
    editor.setPreviewPlane(null);
    frame();
    expect(editor.group.children).toHaveLength(0);
    expect(ground.group.visible).toBe(true);
  });

  it('stays away when the view settings or a layer above turn it off', () => {
    const ground = new GroundLayer(labels);
    ground.showGrid = false;
    ground.update(view(), false);
    expect(ground.group.visible).toBe(false);
    ground.showGrid = true;
    ground.visible = false;
    ground.update(view(), false);
    expect(ground.group.visible).toBe(false);
  });
});
