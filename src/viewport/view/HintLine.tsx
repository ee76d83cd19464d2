// The hint line at the foot of the 3D view.
import { useStore } from '../../model/store';
import { hintFor, type HintContext } from './hint';

export function HintLine(ctx: HintContext) {
  const text = useStore((s) => hintFor(s, ctx));
  if (!text) return null;
  return (
    <div className="vp-hint" role="status" data-testid="view-hint">
      {text}
    </div>
  );
}
