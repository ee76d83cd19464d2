// The ribbon's row between the top bar and the work area. Until the ribbon itself lands it holds
// the File button and its menu.
import { FileMenu } from './FileMenu';

export function RibbonRow() {
  return (
    <div className="ribbon">
      <FileMenu />
    </div>
  );
}
