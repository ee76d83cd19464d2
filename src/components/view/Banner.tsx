// The mode banner in the 3D view's top-left corner and the coloured frame round the view.
import { runAction } from '../../model/actions';
import { useStore } from '../../model/store';
import type { ViewBanner } from '../../model/environment';
import { bannerFor } from './banner';

export function Banner({ planeOffset }: { planeOffset: string | null }) {
  // the active environment's banner may read any of the state: it is followed as its text, so that
  // the corner is drawn again only when what it shows changes
  const text = useStore((s) => JSON.stringify(bannerFor(s, planeOffset)));
  const banner = JSON.parse(text) as ViewBanner | null;
  if (!banner) return null;
  return (
    <>
      <div className={`vp-frame vp-${banner.kind}`} aria-hidden />
      <div className={`vp-banner vp-${banner.kind}`} role="status">
        <div className="vp-banner-text">
          <div className="vp-banner-title">{banner.title}</div>
          <div className="vp-banner-line">{banner.line}</div>
        </div>
        {banner.button && (
          <button
            type="button"
            className="vp-banner-btn"
            onClick={() => runAction(banner.button!.action, { via: 'click' })}
          >
            {banner.button.label}
          </button>
        )}
      </div>
    </>
  );
}
