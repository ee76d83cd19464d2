// The sheet metal's flat-pattern card over the 3D view while it is shown, its module loaded the
// first time it is.
import { lazy, Suspense } from 'react';
import { Icon } from '../../widgets/Icon';

const FlatPatternPanel = lazy(() => import('./FlatPatternPanel'));

export function FlatPatternOverlay() {
  return (
    <Suspense fallback={null}>
      <FlatPatternPanel exportIcon={<Icon name="export" size={14} />} closeIcon={<Icon name="x" size={14} />} />
    </Suspense>
  );
}
