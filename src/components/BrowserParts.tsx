// The building blocks of the browser tree: a folder header with its chevron and optional eye
// button, a tree row with an icon, a name cut with an ellipsis and trailing buttons, and the eye
// button itself. They only draw and report; what a click does is the caller's.
import type { MouseEvent, ReactNode } from 'react';
import type { IconName } from '../model/actions';
import { Icon } from '../widgets/Icon';

export function EyeButton({ shown, title, onClick }: { shown: boolean; title: string; onClick: () => void }) {
  return (
    <button
      type="button"
      className="eye-btn"
      title={title}
      aria-label={title}
      onClick={(e) => {
        e.stopPropagation();
        onClick();
      }}
      onDoubleClick={(e) => e.stopPropagation()}
    >
      <Icon name={shown ? 'eye' : 'eyeOff'} size={14} />
    </button>
  );
}

export function FolderHeader({
  title,
  icon,
  open,
  onToggle,
  children,
}: {
  title: string;
  icon: IconName;
  open: boolean;
  onToggle: () => void;
  /** buttons at the right end */
  children?: ReactNode;
}) {
  return (
    <div className="tree-row folder-row" role="treeitem" aria-expanded={open} data-folder={title} onClick={onToggle}>
      <span className={`chevron${open ? ' open' : ''}`}>
        <Icon name="chevron" size={12} />
      </span>
      <span className="row-icon">
        <Icon name={icon} size={15} />
      </span>
      <span className="row-name">{title}</span>
      {children}
    </div>
  );
}

export interface TreeRowProps {
  icon: IconName;
  /** the name, or an element that takes its place (the rename field) */
  name: ReactNode;
  title?: string;
  className?: string;
  child?: boolean;
  onClick?: (e: MouseEvent) => void;
  onDoubleClick?: (e: MouseEvent) => void;
  onContextMenu?: (e: MouseEvent) => void;
  children?: ReactNode;
  data?: Record<string, string>;
}

export function TreeRow({
  icon,
  name,
  title,
  className,
  child = true,
  onClick,
  onDoubleClick,
  onContextMenu,
  children,
  data,
}: TreeRowProps) {
  const dataAttrs = Object.fromEntries(Object.entries(data ?? {}).map(([k, v]) => [`data-${k}`, v]));
  return (
    <div
      className={`tree-row${child ? ' child' : ''}${className ? ` ${className}` : ''}`}
      role="treeitem"
      title={title}
      onClick={onClick}
      onDoubleClick={onDoubleClick}
      onContextMenu={
        onContextMenu &&
        ((e) => {
          e.preventDefault();
          onContextMenu(e);
        })
      }
      {...dataAttrs}
    >
      <span className="row-icon">
        <Icon name={icon} size={15} />
      </span>
      <span className="row-name">{name}</span>
      {children}
    </div>
  );
}
