// The render studio's progress as the screen it puts over the 3D view, polling the live view's
// studio through the function it is given.
import type { StudioProgress } from '../handOver';
import { RenderProgress } from './RenderProgress';

/** The progress over the view, reading the samples through `poll`. */
export function studioOverlay(poll: () => StudioProgress | null) {
  return function StudioOverlay() {
    return <RenderProgress poll={poll} />;
  };
}
