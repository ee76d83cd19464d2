// The render studio's progress over the 3D view: "Realtime preview" without ray tracing, else
// the samples traced so far against the most asked for, polled from the studio every 250 ms. With
// no ray tracer installed it says so, rather than show a bar that never moves.
import { useEffect, useState } from 'react';
import { pendingMessage } from '../../model/actions/types';
import { useStore } from '../../model/store';

/** What the studio reports of its ray tracing. */
export interface StudioProgress {
  samples: number;
  max: number;
}

/** The studio's progress source, installed by the studio while it is open. */
let source: (() => StudioProgress | null) | null = null;

export function installStudioProgress(read: (() => StudioProgress | null) | null): void {
  source = read;
}

export function RenderProgress() {
  const inStudio = useStore((s) => s.env === 'render');
  const raytrace = useStore((s) => s.render.raytrace);
  const [progress, setProgress] = useState<StudioProgress | null>(null);
  const [tracer, setTracer] = useState(() => source !== null);

  useEffect(() => {
    if (!inStudio || !raytrace) return;
    const poll = () => {
      setTracer(source !== null);
      setProgress(source?.() ?? null);
    };
    poll();
    const timer = window.setInterval(poll, 250);
    return () => window.clearInterval(timer);
  }, [inStudio, raytrace]);

  if (!inStudio) return null;
  if (!raytrace) return <div className="vp-render">Realtime preview</div>;
  if (!tracer) return <div className="vp-render">{pendingMessage('Ray tracing')}</div>;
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
