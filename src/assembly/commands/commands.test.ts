// The assembly commands against a scripted service on a fake clock: their refusals, the joint
// command's steps and texts, editing and cancelling a joint, moving through joints, driving, the
// animation, and what the history, the file and the tab snapshot do while a command runs.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RebuildResult } from '../../model/report';
import { useStore } from '../../model/store';

const saved = vi.hoisted(() => new Map<string, string>());

vi.mock('../../kernel/api', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../kernel/api')>()),
  hasKernel: () => true,
  rebuild: async (): Promise<RebuildResult> => ({ features: [{ id: 'f1', ok: true }], bodies: [], meshes: [] }),
  saveText: async (path: string, text: string) => void saved.set(path, text),
}));

const asm = await import('../store');
const { replaceAssembly } = await import('../refresh');
const { emptyAsm, useAsm } = await import('../state');
const { ASM_TEXT } = await import('./messages');
import type { AsmDoc, Joint, JointOrigin, JointType, M4, SnapKind } from '../types';

const I = (): M4 => [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
const at = (x: number): M4 => {
  const T = I();
  T[12] = x;
  return T;
};

/** A frame on an occurrence, picked as a snap point of the given kind. */
const pick = (occ: string, kind: SnapKind = 'faceCenter', o: [number, number, number] = [0, 0, 0]): JointOrigin => ({
  occ,
  o,
  z: [0, 0, 1],
  x: [1, 0, 0],
  snap: { kind, body: 0 },
});

/** Four occurrences of one component along X, the first grounded. */
function fourParts(): AsmDoc {
  return {
    components: [{ id: 'c1', name: 'Link', part: { features: [] } }],
    occurrences: [
      { id: 'o1', comp: 'c1', name: 'Link:1', T: I(), grounded: true },
      { id: 'o2', comp: 'c1', name: 'Link:2', T: at(50) },
      { id: 'o3', comp: 'c1', name: 'Link:3', T: at(100) },
      { id: 'o4', comp: 'c1', name: 'Link:4', T: at(150) },
    ],
    joints: [],
  };
}

const message = () => useStore.getState().message?.text;
const doc = () => useAsm.getState().doc!;
const tool = () => useAsm.getState().tool;
const joint = (name: string) => doc().joints.find((j) => j.name === name)!;
const place = (id: string) => doc().occurrences.find((o) => o.id === id)!.T;

function open(d: AsmDoc): void {
  replaceAssembly();
  useAsm.setState({ ...emptyAsm(), doc: d });
  asm.refresh();
}

/** A joint made by the Joint command: component 1's snap point, then component 2's, then OK. */
function makeJoint(type: JointType, a: JointOrigin, b: JointOrigin, change: Partial<Joint> = {}): Joint {
  asm.startJoint(type);
  asm.pickJointOrigin(a);
  asm.pickJointOrigin(b);
  if (Object.keys(change).length) asm.updateJointDraft(change);
  const id = tool()!.draft!.id;
  asm.okTool();
  return doc().joints.find((j) => j.id === id)!;
}

const initial = useStore.getState();
beforeEach(() => {
  vi.useFakeTimers();
  saved.clear();
  useStore.setState(initial, true);
  open(fourParts());
});
afterEach(() => {
  asm.stopAnimation();
  vi.useRealTimers();
});

describe('refusals', () => {
  it.each([
    [
      'a joint with one component',
      () => open({ ...fourParts(), occurrences: fourParts().occurrences.slice(0, 1) }),
      () => asm.startJoint('revolute'),
      ASM_TEXT.needTwo,
    ],
    [
      'a second pick on component 1',
      () => {
        asm.startJoint('revolute');
        asm.pickJointOrigin(pick('o2'));
      },
      () => asm.pickJointOrigin(pick('o2', 'vertex', [5, 0, 0])),
      ASM_TEXT.otherOrigin,
    ],
    [
      'OK before both picks',
      () => {
        asm.startJoint('revolute');
        asm.pickJointOrigin(pick('o2'));
      },
      asm.okTool,
      ASM_TEXT.pickBoth,
    ],
    [
      'OK of an as-built joint before its position',
      () => {
        asm.startJoint('revolute', true);
        asm.pickAsBuiltOcc('o2');
        asm.pickAsBuiltOcc('o3');
      },
      asm.okTool,
      ASM_TEXT.pickAsBuilt,
    ],
    [
      'an as-built click on component 1 again',
      () => {
        asm.startJoint('revolute', true);
        asm.pickAsBuiltOcc('o2');
      },
      () => asm.pickAsBuiltOcc('o2'),
      ASM_TEXT.otherComponent,
    ],
    ['Move without a selected component', () => asm.selectAsm(null), () => asm.startMove(), ASM_TEXT.selectToMove],
    [
      'Drive without a joint that moves',
      () => makeJoint('rigid', pick('o2'), pick('o1')),
      () => asm.startDrive(),
      ASM_TEXT.noMovable,
    ],
  ])('%s: says so and leaves the command where it was', (_, setup, act, text) => {
    setup();
    const before = tool();
    act();
    expect(message()).toBe(text);
    expect(useStore.getState().message?.level).toBe('error');
    expect(tool()).toEqual(before);
  });

  it('gives the texts as they read', () => {
    expect(ASM_TEXT).toMatchObject({
      needTwo: 'A joint needs two components: insert or create another one first',
      otherOrigin: 'Pick the joint origin on the other component',
      pickBoth: 'Pick a joint origin on both components first',
      selectToMove: 'Select a component to move first',
      noMovable: 'No joint can move: make a Revolute, Slider ... joint first',
    });
  });
});

describe('the joint command', () => {
  it('names a new joint after its type, renaming and resetting it when the type changes', () => {
    makeJoint('revolute', pick('o2'), pick('o1'));
    asm.startJoint('revolute');
    expect(tool()!.draft!.name).toBe('Revolute2');
    asm.pickJointOrigin(pick('o3'));
    asm.pickJointOrigin(pick('o2'));
    asm.updateJointDraft({ values: [30] });
    expect(tool()!.draft!.values).toEqual([30]);
    asm.updateJointDraft({ limits: [{ min: 0, max: 90 }] });
    asm.updateJointDraft({ type: 'slider' });
    expect(tool()!.draft).toMatchObject({ name: 'Slider1', type: 'slider', values: [0] });
    expect(tool()!.draft!.limits).toBeUndefined();
    asm.updateJointDraft({ type: 'cylindrical' });
    expect(tool()!.draft).toMatchObject({ name: 'Cylindrical1', values: [0, 0] });
  });

  it('keeps an edited joint its name when its type changes', () => {
    const j = makeJoint('revolute', pick('o2'), pick('o1'));
    asm.editJoint(j.id);
    asm.updateJointDraft({ type: 'slider' });
    expect(tool()!.draft).toMatchObject({ name: 'Revolute1', type: 'slider', values: [0] });
  });

  it.each<[SnapKind, SnapKind, 'x' | 'z']>([
    ['cylAxis', 'faceCenter', 'z'],
    ['faceCenter', 'circle', 'z'],
    ['faceCenter', 'faceCenter', 'x'],
    ['vertex', 'planeCenter', 'x'],
  ])('slides along the axis a %s and a %s give: %s', (ka, kb, axis) => {
    asm.startJoint('slider');
    asm.pickJointOrigin(pick('o2', ka));
    asm.pickJointOrigin(pick('o1', kb));
    expect(tool()).toMatchObject({ step: 2, ready: true, occA: 'o2', occB: 'o1' });
    expect(tool()!.draft!.slideAxis).toBe(axis);
  });

  it('moves component 1 onto component 2 and says when component 1 is the grounded one', () => {
    asm.startJoint('rigid');
    asm.pickJointOrigin(pick('o2', 'faceCenter', [10, 0, 0]));
    asm.pickJointOrigin(pick('o3', 'faceCenter', [0, 0, 10]));
    expect(place('o2').slice(12, 15)).toEqual([90, 0, 10]);
    asm.cancelTool();
    asm.startJoint('rigid');
    asm.pickJointOrigin(pick('o1'));
    asm.pickJointOrigin(pick('o3'));
    expect(message()).toBe(ASM_TEXT.groundedFirst);
    expect(place('o1')).toEqual(I());
  });

  it.each<[string, JointType, string]>([
    ['a joint that moves', 'revolute', 'Revolute1 created  ·  drag the part or use Drive Joints to move it'],
    ['a rigid joint', 'rigid', 'Rigid1 created'],
  ])('OK of %s is one undo step and tells it', (_, type, text) => {
    const before = doc();
    const past = useAsm.getState().past.length;
    const j = makeJoint(type, pick('o2'), pick('o1'));
    expect(message()).toBe(text);
    expect(useAsm.getState().past).toHaveLength(past + 1);
    expect(useAsm.getState().past.at(-1)).toBe(before);
    expect(useAsm.getState().sel).toEqual([{ kind: 'joint', id: j.id }]);
    expect(tool()).toBeNull();
  });

  it('says "changed" after an edit and keeps the joint at its place in the list', () => {
    const first = makeJoint('revolute', pick('o2'), pick('o1'));
    makeJoint('slider', pick('o3'), pick('o1'));
    asm.editJoint(first.id);
    expect(doc().joints.map((j) => j.name)).toEqual(['Slider1']);
    asm.updateJointDraft({ angle: 30 });
    asm.okTool();
    expect(message()).toBe('Revolute1 changed  ·  drag the part or use Drive Joints to move it');
    expect(doc().joints.map((j) => [j.name, j.angle])).toEqual([
      ['Revolute1', 30],
      ['Slider1', 0],
    ]);
  });

  it('names the problem of a joint that does not fit', () => {
    makeJoint('rigid', pick('o2'), pick('o1'));
    makeJoint('rigid', pick('o2', 'faceCenter', [5, 5, 5]), pick('o1'), { angle: 40 });
    expect(message()).toMatch(/^Rigid2: Over-constrained/);
    expect(useStore.getState().message?.level).toBe('error');
  });

  it('cancelling an edit puts the joint back exactly as it was', () => {
    makeJoint('revolute', pick('o2'), pick('o1'));
    makeJoint('slider', pick('o3'), pick('o2'));
    const before = doc();
    const past = useAsm.getState().past.length;
    asm.editJoint(joint('Revolute1').id);
    asm.updateJointDraft({ type: 'ball', offset: [1, 2, 3] });
    asm.updateJointDraft({ values: [40, 0, 0] });
    expect(place('o2')).not.toEqual(before.occurrences[1].T);
    asm.cancelTool();
    expect(doc()).toEqual(before);
    expect(useAsm.getState().past).toHaveLength(past);
    expect(tool()).toBeNull();
  });

  it('takes an as-built joint where the components stand, a rigid one without a position', () => {
    asm.startJoint('revolute', true);
    asm.pickAsBuiltOcc('o2');
    asm.pickAsBuiltOcc('o3');
    asm.pickJointOrigin(pick('o3', 'circle', [0, 0, 10]));
    expect(tool()).toMatchObject({ step: 3, ready: true });
    const d = tool()!.draft!;
    expect(d.a).toEqual({ occ: 'o2', o: [50, 0, 10], z: [0, 0, 1], x: [1, 0, 0] });
    expect(d.b).toEqual({ ...pick('o3', 'circle', [0, 0, 10]) });
    asm.okTool();
    expect([place('o2'), place('o3')]).toEqual([at(50), at(100)]);

    asm.startJoint('rigid', true);
    asm.pickAsBuiltOcc('o4');
    asm.pickAsBuiltOcc('o3');
    expect(tool()).toMatchObject({ step: 3, ready: true });
    expect(tool()!.draft!.a.o).toEqual([-50, 0, 0]);
  });
});

describe('values held within limits', () => {
  it.each([
    [
      'typed into the joint dialog',
      (id: string) => {
        asm.editJoint(id);
        asm.updateJointDraft({ values: [90] });
        return tool()!.draft!.values;
      },
    ],
    [
      'set live',
      (id: string) => {
        asm.setJointValues(id, [90]);
        return doc().joints[0].values;
      },
    ],
    [
      'driven',
      (id: string) => {
        asm.driveJoint(id, [90]);
        return doc().joints[0].values;
      },
    ],
  ])('90 %s against limits 0 to 45 gives 45', (_, set) => {
    const j = makeJoint('revolute', pick('o2'), pick('o1'), { limits: [{ min: 0, max: 45 }] });
    expect(set(j.id)).toEqual([45]);
  });
});

describe('moving', () => {
  it.each([
    ['a member of the grounded group stays', 'o2', { o1: 0, o2: 0, o3: 100, o4: 150 }],
    ['a free group moves by its root, the member following', 'o3', { o1: 0, o2: 0, o3: 110, o4: 160 }],
    ['the root of a free group moves it', 'o4', { o1: 0, o2: 0, o3: 110, o4: 160 }],
    ['a grounded occurrence stays', 'o1', { o1: 0, o2: 0, o3: 100, o4: 150 }],
  ])('%s', (_, moved, xs) => {
    makeJoint('rigid', pick('o2'), pick('o1'));
    makeJoint('revolute', pick('o3'), pick('o4', 'faceCenter', [-50, 0, 0]));
    const past = useAsm.getState().past.length;
    asm.moveBy([moved], at(10));
    expect(Object.fromEntries(doc().occurrences.map((o) => [o.id, o.T[12]]))).toEqual(xs);
    expect(useAsm.getState().past).toHaveLength(past);
  });

  it('Move records what changed as one undo step on OK, nothing when nothing changed', () => {
    const before = doc();
    asm.startMove(['o3']);
    asm.okTool();
    expect(useAsm.getState().past.at(-1)).not.toBe(before);
    asm.startMove(['o3']);
    asm.moveBy(['o3'], at(10));
    asm.moveBy(['o3'], at(10));
    asm.okTool();
    expect(useAsm.getState().past.at(-1)).toBe(before);
    expect(place('o3')[12]).toBe(120);
    asm.startMove(['o3']);
    asm.moveBy(['o3'], at(10));
    asm.cancelTool();
    expect(place('o3')[12]).toBe(120);
  });
});

describe('driving from the drawing panel', () => {
  it.each([
    ['within 2.5 s is one undo step', 2000, 1],
    ['after 2.5 s a second one', 2600, 2],
  ])('a second drive of one joint %s', (_, wait, steps) => {
    const j = makeJoint('revolute', pick('o2'), pick('o1'));
    const past = useAsm.getState().past.length;
    asm.driveJoint(j.id, [6]);
    vi.advanceTimersByTime(wait);
    asm.driveJoint(j.id, [60]);
    expect(useAsm.getState().past).toHaveLength(past + steps);
    expect(doc().joints[0].values).toEqual([60]);
    asm.undoAsm();
    expect(doc().joints[0].values).toEqual([steps === 1 ? 0 : 6]);
  });

  it('starts a new step when the undo stack moved on meanwhile', () => {
    const j = makeJoint('revolute', pick('o2'), pick('o1'));
    asm.driveJoint(j.id, [6]);
    asm.setGrounded('o4', true);
    const past = useAsm.getState().past.length;
    asm.driveJoint(j.id, [60]);
    expect(useAsm.getState().past).toHaveLength(past + 1);
  });

  it('shows the given joint, else the selected movable one, else the first movable one', () => {
    makeJoint('rigid', pick('o2'), pick('o1'));
    const r = makeJoint('revolute', pick('o3'), pick('o1'));
    const s = makeJoint('slider', pick('o4'), pick('o1'));
    asm.startDrive(s.id);
    expect(tool()).toMatchObject({ kind: 'drive', joint: s.id });
    asm.selectAsm({ kind: 'joint', id: s.id });
    asm.startDrive();
    expect(tool()!.joint).toBe(s.id);
    asm.selectAsm(null);
    asm.startDrive();
    expect(tool()!.joint).toBe(r.id);
  });
});

describe('the animation', () => {
  /** Runs the animation to its end, giving the animated value at every frame. */
  function run(read: () => number): number[] {
    const seen: number[] = [];
    const stop = useAsm.subscribe(() => seen.push(read()));
    for (let i = 0; i < 2000 && useAsm.getState().animating; i++) vi.advanceTimersByTime(16);
    stop();
    expect(useAsm.getState().animating).toBe(false);
    return seen;
  }

  it('swings a limited joint 10 → 45 → 0 → 10', () => {
    const j = makeJoint('revolute', pick('o2'), pick('o1'), { limits: [{ min: 0, max: 45 }] });
    asm.setJointValues(j.id, [10]);
    asm.animateJoint(j.id, 3);
    const seen = run(() => doc().joints[0].values[0]);
    const top = seen.indexOf(Math.max(...seen));
    const bottom = seen.indexOf(Math.min(...seen));
    expect(seen[top]).toBeCloseTo(45, 0);
    expect(seen[bottom]).toBeCloseTo(0, 0);
    expect(top).toBeLessThan(bottom);
    expect(seen.at(-1)).toBe(10);
  });

  it('turns a free joint twice round, reading -180° to 180°, and ends where it began', () => {
    const j = makeJoint('revolute', pick('o2'), pick('o1'));
    asm.setJointValues(j.id, [10]);
    asm.animateJoint(j.id, 1);
    const seen = run(() => doc().joints[0].values[0]);
    expect(seen.every((v) => v > -180 && v <= 180)).toBe(true);
    const wraps = seen.slice(1).filter((v, i) => v < seen[i] - 180).length;
    expect(wraps).toBe(2);
    expect(seen.at(-1)).toBe(10);
  });

  it('swings the draft ±90° around its value and never turns it', () => {
    asm.startJoint('revolute');
    asm.pickJointOrigin(pick('o2'));
    asm.pickJointOrigin(pick('o1'));
    // 1.6 s: the quarters fall on frames
    asm.animateJoint(null, 1.6);
    const seen = run(() => tool()?.draft?.values[0] ?? NaN);
    expect(Math.max(...seen)).toBeCloseTo(90, 6);
    expect(Math.min(...seen)).toBeCloseTo(-90, 6);
    expect(seen.at(-1)).toBe(0);
    expect(tool()?.kind).toBe('joint');
  });

  it('animates nothing without a degree of freedom, and Cancel stops it', () => {
    const r = makeJoint('rigid', pick('o2'), pick('o1'));
    asm.animateJoint(r.id);
    expect(useAsm.getState().animating).toBe(false);
    const j = makeJoint('revolute', pick('o3'), pick('o1'));
    asm.startDrive(j.id);
    asm.animateJoint(j.id);
    vi.advanceTimersByTime(500);
    expect(useAsm.getState().animating).toBe(true);
    asm.cancelTool();
    expect(useAsm.getState().animating).toBe(false);
    const still = doc();
    vi.advanceTimersByTime(1000);
    expect(doc()).toBe(still);
  });
});

describe('a change made while a command changes the document live', () => {
  const names = () => doc().occurrences.map((o) => o.name);
  const deleteO4 = () => {
    useAsm.setState({ sel: [{ kind: 'occ', id: 'o4' }] });
    asm.deleteSelection();
  };
  it.each([
    [
      'a rename during Move',
      () => {
        asm.startMove(['o3']);
        asm.moveBy(['o3'], at(10));
      },
      () => asm.renameOcc('o2', 'Crank'),
      (d: AsmDoc) => expect(d.occurrences.map((o) => o.name)).toEqual(['Crank:1', 'Crank:2', 'Crank:3', 'Crank:4']),
    ],
    [
      'a delete during Drive Joints',
      () => {
        asm.startDrive(joint('Revolute1').id);
        asm.setJointValues(joint('Revolute1').id, [30]);
      },
      deleteO4,
      (d: AsmDoc) => expect(d.occurrences.map((o) => o.id)).toEqual(['o1', 'o2', 'o3']),
    ],
    [
      'a joint renamed while another is edited',
      () => {
        asm.editJoint(joint('Revolute1').id);
        asm.updateJointDraft({ values: [40] });
      },
      () => asm.renameJoint(joint('Slider1').id, 'Guide'),
      (d: AsmDoc) => expect(d.joints.map((j) => j.name)).toEqual(['Revolute1', 'Guide']),
    ],
  ])("%s is kept by Cancel without the command's own changes, and undo takes it back", (_, start, change, kept) => {
    makeJoint('revolute', pick('o2'), pick('o1'));
    makeJoint('slider', pick('o3'), pick('o2'));
    const before = doc();
    start();
    change();
    asm.cancelTool();
    kept(doc());
    expect(doc().occurrences.map((o) => o.T)).toEqual(
      before.occurrences.filter((o) => doc().occurrences.some((x) => x.id === o.id)).map((o) => o.T),
    );
    expect(doc().joints.map((j) => j.values)).toEqual(before.joints.map((j) => j.values));
    asm.undoAsm();
    expect(doc()).toEqual(before);
  });

  it('OK keeps both, as two undo steps: the change, then what the command did', () => {
    const before = doc();
    asm.startMove(['o3']);
    asm.moveBy(['o3'], at(10));
    asm.renameOcc('o2', 'Crank');
    asm.moveBy(['o3'], at(10));
    asm.okTool();
    expect([names()[2], place('o3')[12]]).toEqual(['Crank:3', 120]);
    asm.undoAsm();
    expect([names()[2], place('o3')[12]]).toEqual(['Crank:3', 100]);
    asm.undoAsm();
    expect(doc()).toEqual(before);
  });
});

describe('a running command and the history, the file and the tab', () => {
  it('redo cancels the running command before it takes the redone document', () => {
    const j = makeJoint('revolute', pick('o2'), pick('o1'));
    asm.driveJoint(j.id, [30]);
    asm.undoAsm();
    asm.startJoint('rigid');
    asm.pickJointOrigin(pick('o4'));
    asm.pickJointOrigin(pick('o3'));
    asm.redoAsm();
    expect(tool()).toBeNull();
    expect(doc().joints.map((x) => x.values)).toEqual([[30]]);
  });

  it('undo cancels it too, bringing back a joint being edited', () => {
    makeJoint('revolute', pick('o2'), pick('o1'));
    const j = makeJoint('slider', pick('o3'), pick('o1'));
    asm.editJoint(j.id);
    asm.undoAsm();
    asm.redoAsm();
    expect(doc().joints.map((x) => x.name)).toEqual(['Revolute1', 'Slider1']);
  });

  const writers: [string, () => Promise<Joint[]>][] = [
    ['the file', async () => asm.assemblyFile()!.joints],
    [
      'a save',
      async () => {
        useStore.getState().nameDocument('/tmp/a.plovasm', 'a');
        await asm.saveAssembly();
        return JSON.parse(saved.get('/tmp/a.plovasm')!).joints;
      },
    ],
    ['the tab snapshot', async () => asm.snapAsm()!.doc!.joints],
  ];

  it.each(writers)('%s holds a joint being edited, at its place', async (_, write) => {
    makeJoint('revolute', pick('o2'), pick('o1'));
    makeJoint('slider', pick('o3'), pick('o1'));
    asm.editJoint(joint('Revolute1').id);
    asm.updateJointDraft({ angle: 15 });
    const joints = await write();
    expect(joints.map((x) => x.name)).toEqual(['Revolute1', 'Slider1']);
  });
});
