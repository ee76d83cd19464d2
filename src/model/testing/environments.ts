// Environments registered with their actions as the composition root registers them, without
// starting them (no followers, no undo targets), for tests of the frame and the registry.
import { addActions } from '../actions';
import type { Environment } from '../environment';
import { registerEnvironment } from '../input';

/** Registers the environments and adds their actions; gives back what undoes both. */
export function withEnvironments(...envs: readonly Environment[]): () => void {
  const undo = envs.flatMap((env) => [registerEnvironment(env), ...(env.actions ? [addActions(env.actions)] : [])]);
  return () => undo.reverse().forEach((u) => u());
}
