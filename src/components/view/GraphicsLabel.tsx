// The graphics interface and GPU the 3D view draws with, in its bottom-right corner.
import { useStore } from '../../model/store';

export function GraphicsLabel() {
  const info = useStore((s) => (s.env === 'render' ? '' : s.rendererInfo));
  if (!info) return null;
  return <div className="vp-gfx">{info}</div>;
}
