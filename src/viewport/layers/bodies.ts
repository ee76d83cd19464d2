// The bodies of the last rebuild: their faces, edges and hidden edges in the chosen visual style,
// with their appearances, the see-through look while profiles are picked, the analysis views
// (zebra, draft, curvature, section) and the rigid poses a drive moves them to.
import * as THREE from 'three';
import type { VisualStyle } from '../../model/options';
import type { BodyMesh } from '../../model/report';
import { AnalysisMaterials, ensureCurvatureColors } from '../scene/analysis';
import { disposeBodyObj, makeBodyObj, updateBodyObjs, type BodyObj } from '../scene/bodies';
import type { AnalysisMode } from '../scene/inputs';
import { BodyLooks } from '../scene/looks';
import { C, type SceneTheme } from '../scene/palette';
import { STYLE_LOOK, WIRE_EDGE } from '../scene/styles';

export class BodyLayer {
  readonly group = new THREE.Group();
  private objs: BodyObj[] = [];
  private hidden = new Set<number>();
  private style: VisualStyle = 'shadedEdges';
  private theme: SceneTheme = 'dark';
  private appearanceIds = new Map<number, string>();
  private ghost = false;
  private analysis: AnalysisMode | null = null;
  private analysisParam = 0;
  private readonly depthMat = new THREE.MeshBasicMaterial({
    colorWrite: false,
    polygonOffset: true,
    polygonOffsetFactor: 1,
    polygonOffsetUnits: 1,
  });
  private readonly edgeMat = new THREE.LineBasicMaterial({ color: C.edge });
  private readonly hiddenMat = new THREE.LineBasicMaterial({
    color: C.edge,
    transparent: true,
    opacity: 0.3,
    depthTest: false,
    depthWrite: false,
  });
  private readonly analysisMats = new AnalysisMaterials();
  private readonly looks = new BodyLooks(this.analysisMats.sectionPlane);

  /** `bounds` is the box the section view cuts across (the bodies and the scan meshes). */
  constructor(
    private readonly renderer: THREE.WebGLRenderer,
    private readonly bounds: () => THREE.Box3,
    private readonly request: () => void,
  ) {}

  /** The drawn bodies by index. */
  get drawn(): readonly BodyObj[] {
    return this.objs;
  }

  /** The indices of the bodies the user hid. */
  get hiddenIndices(): ReadonlySet<number> {
    return this.hidden;
  }

  /** The appearance id of each body index (absent ones wear the default). */
  get appearances(): ReadonlyMap<number, string> {
    return this.appearanceIds;
  }

  /** The bodies' face meshes by index. */
  meshes(): THREE.Mesh[] {
    return this.objs.map((b) => b.mesh);
  }

  /**
   * Draws the bodies of a rebuild result (the reply's arrays are used as they are). A body at the
   * same index that is only moved (an assembly's part in a new place) keeps its objects.
   */
  set(meshes: readonly BodyMesh[]): void {
    const face = this.looks.get(undefined);
    const make = (m: BodyMesh) => {
      const b = makeBodyObj(m, { face, edge: this.edgeMat, hidden: this.hiddenMat });
      this.group.add(b.hidden, b.mesh, b.edges);
      return b;
    };
    this.objs = updateBodyObjs(this.objs, meshes, make, (b) => this.drop(b));
  }

  setHidden(indices: readonly number[]): void {
    this.hidden = new Set(indices);
    this.applyStyle();
  }

  setStyle(style: VisualStyle): void {
    this.style = style;
  }

  setAppearances(ids: ReadonlyMap<number, string> | Readonly<Record<number, string>>): void {
    this.appearanceIds = new Map(
      ids instanceof Map ? ids : Object.entries(ids).map(([k, v]): [number, string] => [Number(k), v]),
    );
  }

  /** Solids drawn see-through (while profiles are picked). */
  setGhost(on: boolean): void {
    if (this.ghost === on) return;
    this.ghost = on;
    this.applyStyle();
  }

  /** An analysis view in place of the body materials, or none; the parameter is the draft angle or the section offset. */
  setAnalysis(mode: AnalysisMode | null, param: number): void {
    this.analysis = mode;
    this.analysisParam = param;
    if (mode === 'draft') this.analysisMats.setDraftAngle(param);
    this.applyStyle();
  }

  /** The theme's edge colours and the palette's body materials, made again. */
  paletteChanged(theme: SceneTheme): void {
    this.theme = theme;
    this.looks.clear();
  }

  /** Rigid matrices per body index (three.js matrices or 16 numbers, column by column); none = rest pose. */
  setTransforms(matrices: readonly (THREE.Matrix4 | ArrayLike<number> | null | undefined)[] | null): void {
    this.objs.forEach((b, i) => {
      const m = matrices?.[i] ?? null;
      for (const o of [b.mesh, b.edges, b.hidden]) {
        o.matrixAutoUpdate = false;
        if (m instanceof THREE.Matrix4) o.matrix.copy(m);
        else if (m) o.matrix.fromArray(m);
        else o.matrix.identity();
        o.matrixWorldNeedsUpdate = true;
      }
    });
    this.request();
  }

  /** The display matrix of each body by index (16 numbers, column by column); the identity at rest. */
  transforms(): number[][] {
    return this.objs.map((b) => b.mesh.matrix.toArray());
  }

  /** Adds the boxes of the shown bodies to `box`. */
  addBounds(box: THREE.Box3): void {
    this.objs.forEach((b, i) => {
      if (!this.hidden.has(i) && b.mesh.geometry.boundingBox) box.union(b.mesh.geometry.boundingBox);
    });
  }

  /** Puts every body in the style's look: which parts show and what their faces wear. */
  applyStyle(): void {
    const look = STYLE_LOOK[this.style] ?? STYLE_LOOK.shadedEdges;
    this.edgeMat.color.setHex(look.wire ? WIRE_EDGE[this.theme] : C.edge);
    this.hiddenMat.color.copy(this.edgeMat.color);
    const section = this.analysis === 'section';
    const clip = section ? [this.analysisMats.sectionPlane] : null;
    this.renderer.localClippingEnabled = section;
    for (const m of [this.edgeMat, this.hiddenMat, this.depthMat]) m.clippingPlanes = clip;
    if (section) this.analysisMats.setSection(this.bounds(), this.analysisParam);
    this.objs.forEach((b, i) => {
      const shown = !this.hidden.has(i);
      b.mesh.visible = shown && look.faces !== 'none';
      b.mesh.material = this.material(b, i, look.faces === 'depth');
      b.edges.visible = shown && look.edges;
      b.hidden.visible = shown && look.hiddenEdges;
    });
    this.request();
  }

  dispose(): void {
    for (const b of this.objs) this.drop(b);
    this.objs = [];
    this.analysisMats.dispose();
    this.looks.clear();
    for (const m of [this.depthMat, this.edgeMat, this.hiddenMat]) m.dispose();
  }

  private drop(b: BodyObj): void {
    this.group.remove(b.hidden, b.mesh, b.edges);
    disposeBodyObj(b);
  }

  /** The material of a body's faces: the analysis view's, depth only, or its appearance (ghost, cut). */
  private material(b: BodyObj, index: number, depthOnly: boolean): THREE.Material {
    switch (this.analysis) {
      case 'zebra':
        return this.analysisMats.zebra;
      case 'draft':
        return this.analysisMats.draft;
      case 'curvature':
        ensureCurvatureColors(b.mesh.geometry);
        return this.analysisMats.curvature;
      default:
    }
    if (depthOnly) return this.depthMat;
    const variant = this.analysis === 'section' ? 'section' : this.ghost ? 'ghost' : 'plain';
    return this.looks.get(this.appearanceIds.get(index), variant);
  }
}
