// The render studio's progress over the 3D view: "Realtime preview" without ray tracing, else
// the samples traced so far against those asked for, with a bar, polled from the studio every
// 250 ms; while the graphics context is lost it says that tracing waits for it.
import { useEffect, useState } from 'react';
import { useStore } from '../../model/store';
import type { StudioProgress } from '../handOver';

/** Shown while the graphics context is lost. */
export const CONTEXT_LOST = 'Graphics context lost: ray tracing resumes when it is back';

/** The progress, asking `poll` for the studio's samples; nothing outside the studio. */
export function RenderProgress({ poll }: { poll: () => StudioProgress | null }) {
  const inStudio = useStore((s) => s.env === 'render');
  const raytrace = useStore((s) => s.render.raytrace);
  const [progress, setProgress] = useState<StudioProgress | null>(null);

  useEffect(() => {
    if (!inStudio || !raytrace) return;
    const update = () => setProgress(poll());
    update();
    const timer = window.setInterval(update, 250);
    return () => window.clearInterval(timer);
  }, [inStudio, raytrace, poll]);

  if (!inStudio) return null;
  if (!raytrace) return <div className="vp-render">Realtime preview</div>;
  if (progress?.lost) return <div className="vp-render">{CONTEXT_LOST}</div>;
  const done = progress ? Math.min(1, progress.samples / Math.max(1, progress.max)) : 0;
  return (
    <div className="vp-render">
      <span>{done >= 1 ? 'Render complete' : 'Ray tracing…'}</span>
      <span className="vp-render-bar">
        <span style={{ width: `${done * 100}%` }} />
      </span>
      <span className="mono">{progress ? `${progress.samples} / ${progress.max}` : '…'}</span>
    </div>
  );
}
