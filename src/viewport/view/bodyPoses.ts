// The bodies' display matrices as the view shows them: a drive's pose for the bodies it moves
// and the identity for the rest, one per body by index (16 numbers, column by column).
import type { StoreState } from '../../model/store';

const IDENTITY: readonly number[] = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];

export function shownBodyTransforms(s: Pick<StoreState, 'meshes' | 'bodyPoses'>): number[][] {
  return s.meshes.map((_, i) => [...(s.bodyPoses[i] ?? IDENTITY)]);
}
