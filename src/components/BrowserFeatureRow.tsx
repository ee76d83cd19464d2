// One feature in the browser tree: its kind's icon, its name (or the field that renames it), a
// warning when its last rebuild failed and, for the kinds that are only drawn, an eye button.
// A click selects it (a second click clears the selection), a double click edits it and a right
// click asks for the feature menu.
import type { MouseEvent } from 'react';
import { runAction } from '../model/actions';
import { selectEditedFeatureId, selectFeatureSel, selectMarker, selectStatusOf } from '../model/store/selectors';
import { useStore } from '../model/store';
import { isHideable, type Feature } from '../model/types';
import { EyeButton, TreeRow } from './BrowserParts';
import { browserTooltip, rowClasses, rowState } from './BrowserRows';
import { FEATURE_ICON } from '../model/featureIcons';
import { Icon } from '../widgets/Icon';
import { RenameField } from '../widgets/RenameField';

export function FeatureRow({
  feature,
  index,
  renaming,
  onRenamed,
  onMenu,
}: {
  feature: Feature;
  index: number;
  renaming: boolean;
  onRenamed: () => void;
  onMenu: (e: MouseEvent) => void;
}) {
  const marker = useStore(selectMarker);
  const status = useStore(selectStatusOf(feature.id));
  const editedId = useStore(selectEditedFeatureId);
  const featureSel = useStore(selectFeatureSel);
  const state = rowState(feature, index, { marker, status, editedId, featureSel });
  const ctx = { feature: feature.id };
  return (
    <TreeRow
      icon={FEATURE_ICON[feature.type]}
      className={`feature-row ${rowClasses(state)}`}
      title={renaming ? undefined : browserTooltip(feature, state, status)}
      data={{ feature: feature.id }}
      name={
        renaming ? (
          <RenameField
            name={feature.name}
            onDone={(text) => {
              if (text !== null) runAction('feature.rename', { ...ctx, text, via: 'menu' });
              onRenamed();
            }}
          />
        ) : (
          feature.name
        )
      }
      onClick={(e) => {
        // the second click of a double click does not take the selection back
        if (e.detail > 1 || renaming) return;
        runAction('feature.select', { ...ctx, via: 'click' });
      }}
      onDoubleClick={() => {
        if (!renaming) runAction('feature.edit', { ...ctx, via: 'click' });
      }}
      onContextMenu={onMenu}
    >
      {state.failed ? (
        <span className="row-warning">
          <Icon name="warning" size={14} />
        </span>
      ) : null}
      {isHideable(feature) ? (
        <EyeButton
          shown={!feature.hidden}
          title="Toggle visibility"
          onClick={() => runAction('feature.toggleHidden', ctx)}
        />
      ) : null}
    </TreeRow>
  );
}
