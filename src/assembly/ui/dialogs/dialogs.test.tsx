// @vitest-environment jsdom
// The assembly's dialogs in jsdom: the number field's reading of typed text and its keys, and the
// joint dialog's rows, buttons and icons at each step of the joint commands.
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { blur, click, mount, press, settle, typeInto, unmountAll } from '../../../widgets/testing/dom';
import { resetStore } from '../../../model/testing/storeFixtures';
import { useStore } from '../../../model/store';
import type { JointOrigin, M4 } from '../../types';

const okSpy = vi.hoisted(() => vi.fn());

vi.mock('../../../kernel/api', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../../kernel/api')>()),
  rebuild: async () => ({ features: [], bodies: [], meshes: [] }),
}));
vi.mock('../../store', async (importOriginal) => {
  const real = await importOriginal<typeof import('../../store')>();
  return {
    ...real,
    okTool: () => {
      okSpy();
      real.okTool();
    },
  };
});

const asm = await import('../../store');
const { replaceAssembly } = await import('../../refresh');
const { emptyAsm } = await import('../../state');
const { Num } = await import('./Num');
const { JointDialog, JOINT_HINTS } = await import('./JointDialog');
const { JOINT_ICON } = await import('../icons');
const { JOINT_TYPES } = await import('../../types');

function Owner(props: { initial: number; angle?: boolean; min?: number; stored: number[] }) {
  const [value, setValue] = useState(props.initial);
  return (
    <>
      <Num
        label="Depth"
        value={value}
        angle={props.angle}
        min={props.min}
        onChange={(v) => {
          props.stored.push(v);
          setValue(v);
        }}
      />
      <button type="button" onClick={() => setValue(20)}>
        outside
      </button>
    </>
  );
}

function numField(opts: { initial?: number; angle?: boolean; min?: number; units?: 'mm' | 'in' } = {}) {
  settle(() => useStore.setState({ units: opts.units ?? 'mm' }));
  const stored: number[] = [];
  const host = mount(<Owner initial={opts.initial ?? 10} angle={opts.angle} min={opts.min} stored={stored} />);
  return {
    host,
    stored,
    input: host.querySelector('input')!,
    bad: () => host.querySelector('.num')!.classList.contains('bad'),
    unit: () => host.querySelector('.unit')!.textContent,
  };
}

beforeEach(() => {
  resetStore();
  okSpy.mockClear();
});
afterEach(unmountAll);

describe('Num', () => {
  it.each([
    // [document unit, angle, initial, shown, unit, typed, stored]
    ['mm', false, 12.5, '12.5', 'mm', '2*(3+4)', 14],
    ['mm', false, 10, '10', 'mm', '1 in', 25.4],
    ['in', false, 25.4, '1.000', 'in', '2', 50.8],
    ['in', false, 1, '0.03937', 'in', '10 mm', 10],
    ['mm', true, 12.34567, '12.346', '°', '90/4', 22.5],
  ] as const)(
    'a %s document, angle %s: %d shows %s %s; typing %s gives %d',
    (units, angle, initial, shown, unit, typed, stored) => {
      const f = numField({ units, angle, initial });
      expect([f.input.value, f.unit()]).toEqual([shown, unit]);
      typeInto(f.input, typed);
      expect(f.stored.at(-1)).toBeCloseTo(stored, 9);
    },
  );

  it.each([
    ['text that does not read', 'abc', undefined],
    ['a division by zero', '1/0', undefined],
    ['a value below the minimum', '-2', 0],
  ])('%s marks the field and changes nothing', (_, typed, min) => {
    const f = numField({ min });
    typeInto(f.input, typed);
    expect(f.bad()).toBe(true);
    expect(f.stored).toEqual([]);
    expect(f.input.value).toBe(typed);
  });

  it('applies nothing for a text that reads as the value it has', () => {
    const f = numField();
    typeInto(f.input, '10.0');
    expect(f.stored).toEqual([]);
  });

  it('Enter applies the text and presses OK; its keys reach nothing outside', () => {
    const f = numField();
    const outside = vi.fn();
    document.addEventListener('keydown', outside);
    typeInto(f.input, '7');
    press(f.input, 'Enter');
    expect(f.stored).toEqual([7]);
    expect(okSpy).toHaveBeenCalledTimes(1);
    press(f.input, 'z');
    document.removeEventListener('keydown', outside);
    expect(outside).not.toHaveBeenCalled();
  });

  it.each([
    ['Escape', (input: HTMLInputElement) => void press(input, 'Escape')],
    ['leaving the field', blur],
  ])('%s shows the value again', (_, leave) => {
    const f = numField();
    typeInto(f.input, '1+');
    expect(f.bad()).toBe(true);
    leave(f.input);
    expect([f.input.value, f.bad()]).toEqual(['10', false]);
    expect(okSpy).not.toHaveBeenCalled();
  });

  it('keeps what is typed while it has the focus, whatever changes outside', () => {
    const f = numField();
    typeInto(f.input, '5.');
    settle(() => f.host.querySelector<HTMLButtonElement>('button')!.click());
    expect(f.input.value).toBe('5.');
    blur(f.input);
    expect(f.input.value).toBe('20');
  });
});

describe('JointDialog', () => {
  const I = (x = 0): M4 => [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1];
  const pick = (occ: string): JointOrigin => ({ occ, o: [0, 0, 0], z: [0, 0, 1], x: [1, 0, 0] });

  beforeEach(() => {
    replaceAssembly();
    settle(() => {
      asm.useAsm.setState({
        ...emptyAsm(),
        doc: {
          components: [{ id: 'c1', name: 'Pin', part: { features: [] } }],
          occurrences: [
            { id: 'o1', comp: 'c1', name: 'Base:1', T: I(), grounded: true },
            { id: 'o2', comp: 'c1', name: 'Arm:1', T: I(50) },
          ],
          joints: [],
        },
      });
    });
  });

  function dialog() {
    const host = mount(<JointDialog />);
    const button = (text: string) => [...host.querySelectorAll('button')].find((b) => b.textContent?.trim() === text);
    return {
      host,
      button,
      title: () => host.querySelector('h3')!.textContent,
      aside: () => host.querySelector('.pp-aside')?.textContent ?? '',
      hint: () => host.querySelector('.pp-hint')!.textContent,
      rows: () =>
        [...host.querySelectorAll('.asm-dlg-pick')].map(
          (r) =>
            `${r.querySelector('span')!.textContent}: ${r.querySelector('b')!.textContent}${r.classList.contains('on') ? ' *' : ''}`,
        ),
      groups: () =>
        [...host.querySelectorAll('.asm-dlg-group h4, .asm-dlg-row .asm-num-label')].map((h) => h.textContent),
      okDisabled: () => button('OK')!.disabled,
    };
  }

  it.each([
    {
      name: 'a joint before any pick',
      steps: () => asm.startJoint('revolute'),
      title: 'Joint',
      aside: '',
      hint: JOINT_HINTS.joint[0],
      rows: ['Component 1: select *', 'Component 2: select'],
      placed: false,
    },
    {
      name: 'a joint after the first pick',
      steps: () => {
        asm.startJoint('revolute');
        asm.pickJointOrigin(pick('o2'));
      },
      title: 'Joint',
      aside: '',
      hint: JOINT_HINTS.joint[1],
      rows: ['Component 1: Arm:1', 'Component 2: select *'],
      placed: false,
    },
    {
      name: 'a placed joint',
      steps: () => {
        asm.startJoint('revolute');
        asm.pickJointOrigin(pick('o2'));
        asm.pickJointOrigin(pick('o1'));
      },
      title: 'Joint',
      aside: 'preview',
      hint: JOINT_HINTS.joint[2],
      rows: ['Component 1: Arm:1', 'Component 2: Base:1'],
      placed: true,
    },
    {
      name: 'an as-built joint waiting for its position',
      steps: () => {
        asm.startJoint('slider', true);
        asm.pickAsBuiltOcc('o2');
        asm.pickAsBuiltOcc('o1');
      },
      title: 'As-built Joint',
      aside: '',
      hint: JOINT_HINTS.asBuilt[2],
      rows: ['Component 1: Arm:1', 'Component 2: Base:1', 'Position: select *'],
      placed: false,
    },
    {
      name: 'a placed as-built joint',
      steps: () => {
        asm.startJoint('slider', true);
        asm.pickAsBuiltOcc('o2');
        asm.pickAsBuiltOcc('o1');
        asm.pickJointOrigin(pick('o1'));
      },
      title: 'As-built Joint',
      aside: 'preview',
      hint: JOINT_HINTS.asBuilt[3],
      rows: ['Component 1: Arm:1', 'Component 2: Base:1', 'Position: picked'],
      placed: true,
    },
  ])('$name', ({ steps, title, aside, hint, rows, placed }) => {
    settle(steps);
    const d = dialog();
    expect([d.title(), d.aside(), d.hint()]).toEqual([title, aside, hint]);
    expect(d.rows()).toEqual(rows);
    expect(d.okDisabled()).toBe(!placed);
    expect(!!d.button('Flip')).toBe(placed);
    expect(!!d.button('Animate')).toBe(placed);
  });

  it('offers the motion groups of the type, limits on a switch, and goes back to the first pick', () => {
    settle(() => {
      asm.startJoint('revolute');
      asm.pickJointOrigin(pick('o2'));
      asm.pickJointOrigin(pick('o1'));
    });
    const d = dialog();
    expect(d.groups()).toEqual(['Motion', 'Rotate about', 'Offset', 'Rotation']);
    click(d.button('Pin-Slot')!);
    expect(asm.jointTool()!.draft).toMatchObject({ type: 'pinSlot', name: 'PinSlot1' });
    expect(d.groups()).toEqual(['Motion', 'Rotate about', 'Slide along', 'Offset', 'Rotation', 'Slide']);
    click(d.host.querySelector('[role="switch"]')!);
    expect(asm.jointTool()!.draft.limits).toEqual([{ min: 0, max: 90 }, null]);
    expect(
      [...d.host.querySelectorAll('input[aria-label="Min"], input[aria-label="Max"]')].map(
        (i) => (i as HTMLInputElement).value,
      ),
    ).toEqual(['0', '90']);
    click(d.host.querySelector('.asm-dlg-pick')!);
    expect(asm.jointTool()).toMatchObject({ step: 0, ready: false });
    expect(d.hint()).toBe(JOINT_HINTS.joint[0]);
  });

  it.each([
    { asBuilt: false, head: 'joint' },
    { asBuilt: true, head: 'asBuilt' },
  ])('draws the head icon ($head) and each motion its own icon', ({ asBuilt, head }) => {
    settle(() => asm.startJoint('revolute', asBuilt));
    const d = dialog();
    expect(d.host.querySelector('h3 svg')!.getAttribute('data-icon')).toBe(head);
    // an icon without a drawing would read "more"
    const motions = [...d.host.querySelectorAll('.asm-dlg-types button svg')].map((i) => i.getAttribute('data-icon'));
    expect(motions).toEqual(JOINT_TYPES.map((type) => JOINT_ICON[type]));
  });

  it('heads an edited joint with its name and says "conflict" when it does not fit', () => {
    settle(() => {
      asm.startJoint('revolute');
      asm.pickJointOrigin(pick('o2'));
      asm.pickJointOrigin(pick('o1'));
      asm.okTool();
      asm.editJoint(asm.useAsm.getState().doc!.joints[0].id);
    });
    const d = dialog();
    expect([d.title(), d.aside()]).toEqual(['Edit Revolute1', 'preview']);
    settle(() => asm.useAsm.setState({ status: { [asm.jointTool()!.draft.id]: 'Over-constrained' } }));
    expect(d.aside()).toBe('conflict');
    expect(d.host.querySelector('.asm-dlg-problem')!.textContent).toBe('Over-constrained');
  });
});
