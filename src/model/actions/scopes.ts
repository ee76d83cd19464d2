// Which key scopes are live in a state, the one that gets a key first at the front: the app's,
// then the active environment's where its registration puts it, a running measurement's and
// command's, the view's, and part modelling's only where the environment has no keys of its own.
import { activeEnvironment } from '../input';
import type { StoreState } from '../store';
import type { KeyScope } from './keys';

export function keyScopes(s: StoreState): KeyScope[] {
  const owner = activeEnvironment(s);
  const own = owner?.shortcuts;
  if (owner && own?.others === 'app') return ['app', owner.id];
  if (owner && own?.others === 'view') return ['app', owner.id, 'view'];
  const scopes: KeyScope[] = ['app'];
  const place = (after: 'measure' | 'command' | undefined) => {
    if (owner && own && own.after === after) scopes.push(owner.id);
  };
  place(undefined);
  if (s.measure) scopes.push('measure');
  place('measure');
  if (s.command || s.pickingSketchPlane) scopes.push('command');
  place('command');
  scopes.push('view');
  // part modelling's own keys, at rest, only where the active environment has none of its own
  if (!s.command && !own) scopes.push('model');
  return scopes;
}
