// Puts the design store back to its state at start-up, for tests that share the one store: the
// only write to the store from outside its actions, kept with the store.
import { useStore } from '..';

const initial = useStore.getState();

export function resetStore(): void {
  useStore.setState(initial, true);
}
