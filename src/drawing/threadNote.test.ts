import { describe, expect, it } from 'vitest';
import type { Feature } from '../model/types';
import { threadNote } from './threadNote';

const thread = (radius: number, designation: string, suppressed = false) =>
  ({ id: 't', name: 'Thread1', type: 'thread', radius, designation, suppressed }) as unknown as Feature;
const hole = (diameter: number, designation?: string) =>
  ({
    id: 'h',
    name: 'Hole1',
    type: 'hole',
    diameter,
    tap: designation ? { designation } : undefined,
  }) as unknown as Feature;

describe('threadNote', () => {
  it.each([
    ['a thread of that radius', [thread(5, 'M10x1.5 - 6g')], 5.03, 'M10x1.5 - 6g'],
    ['a suppressed thread is skipped', [thread(5, 'M10', true)], 5, undefined],
    ['a tapped hole of that diameter', [hole(6, 'M6x1 - 6H')], 3, 'M6x1 - 6H'],
    ['a plain hole gives the measured value', [hole(6)], 3, undefined],
    ['a radius 0.06 off is another circle', [thread(5, 'M10')], 5.06, undefined],
  ] as const)('%s', (_, features, r, text) => expect(threadNote([...features], r)).toBe(text));
});
