// The shortcut help ("Shortcuts"): how to navigate and the keys of the common commands, in a
// modal card that a click on the backdrop, "Got it" or Escape closes.
import { actionById, keyLabel } from '../../model/actions';
import { Modal } from '../../widgets/Modal';

/** The first shortcut of each action, as shown, joined by " / ". */
function keysOf(...ids: string[]): string {
  return ids.map((id) => keyLabel(actionById(id)?.keys?.[0] ?? '')).join(' / ');
}

export const SHORTCUT_HELP: readonly (readonly [string, string])[] = [
  ['Orbit', 'Shift + middle-drag  ·  right-drag  ·  Alt + left-drag'],
  ['Pan', 'Middle-drag  ·  Shift + right-drag  ·  navigation bar'],
  ['ViewCube', 'Click a face for that view · house icon = Home'],
  ['Timeline', 'Drag the marker to roll back · double-click a feature to edit'],
  ['Measure', 'M, then click two points'],
  ['Zoom', 'Wheel / pinch (zooms to cursor)'],
  ['Home view / fit', 'F6  ·  view buttons top-right'],
  ['Start sketch', 'S  (pick plane or planar face)'],
  ['Line · Rect · Circle · Arc · Point · Text', 'L · R · C · A · P · T (in sketch)'],
  ['Trim · Offset · Move', 'X · O · M (in sketch)'],
  ['Dimension', 'D, then type value + Enter'],
  ['Spline / selection tools', 'Enter or right-click to finish'],
  ['Extrude · Revolve · Hole', 'E · R · H'],
  ['Fillet · Chamfer', 'F · C'],
  ['OK / Cancel command', 'Enter / Esc'],
  ['Undo / Redo', keysOf('edit.undo', 'edit.redo')],
  ['Save / Open / New', keysOf('file.save', 'file.open', 'file.new')],
];

export function HelpDialog({ onClose }: { onClose: () => void }) {
  return (
    <Modal
      className="backdrop"
      onEscape={onClose}
      onClick={(e) => {
        if (e.target === e.currentTarget) onClose();
      }}
    >
      <div className="card help-dialog" role="dialog" aria-modal="true" aria-label="Shortcuts">
        <h2>Shortcuts</h2>
        <table>
          <tbody>
            {SHORTCUT_HELP.map(([action, keys]) => (
              <tr key={action}>
                <td>{action}</td>
                <td className="mono">{keys}</td>
              </tr>
            ))}
          </tbody>
        </table>
        <div className="actions">
          <button type="button" className="accent-btn" onClick={onClose}>
            Got it
          </button>
        </div>
      </div>
    </Modal>
  );
}
