// The tip for the current pick mode when the step being worked on has none of its own.
import type { Command } from '../../model/session';
import type { Feature } from '../../model/types';
import { fineStep, type StepContext } from './steps';

export function commandHint(cmd: Pick<Command, 'draft' | 'pick' | 'sel'>, ctx: StepContext): string {
  const f = cmd.draft;
  const fine = fineStep(ctx.units);
  switch (cmd.pick) {
    case 'region':
      return f.type === 'loft'
        ? 'Click profiles in loft order  ·  Ctrl+click removes'
        : 'Violet = used, grey dashed = not  ·  click a profile to add / remove it  ·  Ctrl+click removes';
    case 'axis':
      return 'Click a sketch line to use as the axis';
    case 'edge':
      return 'Click edges  ·  click again or Ctrl+click to remove';
    case 'face':
      return f.type === 'moveBody'
        ? `Click the part to move  ·  drag an arrow (along X / Y / Z) or a square (in that plane) · Shift = ${fine}  ·  or type the distances`
        : 'Click faces  ·  click again or Ctrl+click to remove';
    case 'facePoint': {
      const sketch = f.type === 'hole' && f.sketch ? ctx.features.find((x) => x.id === f.sketch) : undefined;
      return sketch
        ? `Holes on the points of ${sketch.name}  ·  or click a planar face to place centers`
        : 'Click on a planar face to place hole centers';
    }
    case 'plane':
      if (f.type === 'workPlane' && f.method === 'angle')
        return 'Angle: click the face / plane to start from and the edge or sketch line to turn around  ·  type the angle in the panel';
      if (f.type === 'workPlane')
        return `Click a plane or planar face  ·  drag it to set the offset (Shift = ${fine} steps)  ·  click a work axis, edge or line to incline it (then type the angle)`;
      return f.type === 'split'
        ? 'Click a plane or planar face to split with'
        : 'Click an origin plane or planar face to mirror about';
    case 'path':
      return 'Click sketch curves for the path / profile';
    case 'curves':
      return 'Click the sketch curves for the surface (open curves work)  ·  none = all curves of the sketch';
    case 'cylinder':
      return 'Click a cylindrical face (shaft or hole)';
    case 'point3d':
      return point3dHint(f);
    case 'edit3d':
      return cmd.sel === undefined
        ? 'Edit points: click a point to move it  ·  OK finishes the 3D sketch'
        : `P${cmd.sel + 1}: drag an arrow to move along X / Y / Z, or a square to move in that plane (Shift = ${fine})  ·  click another point, or OK to finish`;
    case 'axisRef':
      return f.type === 'patternCirc'
        ? 'Click the centre bore (round face), a straight edge or a face to turn the copies around  ·  or pick X / Y / Z in the panel'
        : 'Click two points · a point + a plane / line · two planes · or an edge, line or round face';
    case 'fixedPlane':
      return 'Click the fixed (neutral) plane or face';
    default:
      return '';
  }
}

function point3dHint(f: Feature): string {
  if (f.type === 'workPlane') {
    const n = f.pts?.length ?? 0;
    return n >= 3
      ? 'Plane through the 3 points  ·  OK to finish, or click again to start over'
      : `Click point ${n + 1} of 3  ·  snaps to model corners (green dot)`;
  }
  if (f.type === 'workPoint') return 'Click on the model to place the point';
  return 'Click points on the model, or in space (on the X/Y/Z plane facing you, through the last point)  ·  rotate the view to go up/down  ·  OK / Enter to edit the points';
}
