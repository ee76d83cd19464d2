// The top bar's kernel status: whether the modelling service is there, and what it is doing.
import type { StoreState } from '../../model/store';

export type PillDot = 'warn' | 'busy' | 'info' | 'ok';

export interface KernelPill {
  dot: PillDot;
  text: string;
}

/** The first row that holds: no service, a rebuild running, a sketch open, or ready. */
export function kernelPill(hasKernel: boolean, s: Pick<StoreState, 'rebuilding' | 'mode'>): KernelPill {
  if (!hasKernel) return { dot: 'warn', text: 'Preview mode · kernel offline' };
  if (s.rebuilding) return { dot: 'busy', text: 'Rebuilding…' };
  if (s.mode === 'sketch') return { dot: 'info', text: 'Sketching' };
  return { dot: 'ok', text: 'Kernel ready · OpenCASCADE' };
}
