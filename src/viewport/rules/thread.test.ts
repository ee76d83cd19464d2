import { describe, expect, it } from 'vitest';
import { threadFromFace } from './thread';
import { cylinderBody, FakeScene, squareBody } from '../testing/ruleKit';

function sceneWith(...bodies: ReturnType<typeof cylinderBody>[]): FakeScene {
  const s = new FakeScene();
  s.bodies = bodies;
  return s;
}

describe('threadFromFace', () => {
  it('a shaft of diameter 10 gets M10 by its major diameter, along its whole length', () => {
    const got = threadFromFace(sceneWith(cylinderBody(5, 2, 17, true)), 0, 0, 'iso');
    expect(got).toMatchObject({
      axis: [0, 0, 1],
      radius: 5,
      external: true,
      pitch: 1.5,
      standard: 'iso',
      series: 'Coarse',
      cls: '6g',
      designation: 'M10x1.5-6g',
    });
    got!.origin.forEach((v, i) => expect(v).toBeCloseTo([0, 0, 2][i], 5));
    expect(got!.length).toBeCloseTo(15, 5);
  });

  it('a hole of the M10 tap drill (8.5) is internal and gets M10 by its tap drill', () => {
    const got = threadFromFace(sceneWith(cylinderBody(4.25, -3, 9, false)), 0, 0, 'iso');
    expect(got).toMatchObject({ external: false, pitch: 1.5, cls: '6H', designation: 'M10x1.5-6H' });
    expect(got!.origin[2]).toBeCloseTo(-3, 5);
    expect(got!.length).toBeCloseTo(12, 5);
  });

  it('tells shaft from hole by the winding, the display normals being all zero', () => {
    // the same surface, one as a shaft and one as a hole: only the triangles' turn differs
    const shaft = cylinderBody(6, 0, 10, true);
    const bore = cylinderBody(6, 0, 10, false);
    expect(shaft.positions).toEqual(bore.positions);
    expect(threadFromFace(sceneWith(shaft), 0, 0, 'iso')?.external).toBe(true);
    expect(threadFromFace(sceneWith(bore), 0, 0, 'iso')?.external).toBe(false);
  });

  it('takes the unified table in inches', () => {
    // a 1/2 in shaft
    const got = threadFromFace(sceneWith(cylinderBody(6.35, 0, 20, true)), 0, 0, 'ansi');
    expect(got).toMatchObject({ external: true, standard: 'ansi', cls: '2A', designation: '1/2-13 UNC-2A' });
  });

  it('answers none for a flat face, a missing face and a missing body', () => {
    const s = sceneWith(squareBody() as ReturnType<typeof cylinderBody>);
    expect(threadFromFace(s, 0, 0, 'iso')).toBeNull();
    expect(threadFromFace(s, 0, 5, 'iso')).toBeNull();
    expect(threadFromFace(s, 2, 0, 'iso')).toBeNull();
  });
});
