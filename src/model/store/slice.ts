// The type of one slice of the design store: a function of the whole store's `set` and `get`
// that gives the slice's own fields and actions.
import type { StateCreator } from 'zustand';
import type { StoreState } from './state';

export type Slice<T> = StateCreator<StoreState, [], [], T>;
