// A square icon button that runs one registry action: disabled while the action cannot run (or
// while the caller says so), titled with the button's name and the action's first shortcut.
import { actionById, keyLabel, runAction, type IconName } from '../model/actions';
import { useStore } from '../model/store';
import { Icon } from './Icon';

/** "Name (Shortcut)", or the name alone for an action without a shortcut. */
export function titleWithKey(id: string, name: string): string {
  const key = actionById(id)?.keys?.[0];
  return key ? `${name} (${keyLabel(key)})` : name;
}

export function ActionButton({
  id,
  name,
  icon,
  disabled = false,
}: {
  id: string;
  name: string;
  icon: IconName;
  disabled?: boolean;
}) {
  const action = actionById(id);
  const enabled = useStore((s) => action?.enabled(s, {}) ?? false);
  return (
    <button
      type="button"
      className="icon-btn"
      title={titleWithKey(id, name)}
      aria-label={name}
      disabled={disabled || !enabled}
      onClick={() => runAction(id, { via: 'click' })}
    >
      <Icon name={icon} />
    </button>
  );
}
