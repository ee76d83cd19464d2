// Ending the running assembly command without its effect (Cancel, and what undo, edit in place
// and leaving the tab do first): the animation stops, the draft's problem goes, and a command that
// changed the document live (joint, move, drive) gives back the document it started from, without
// an undo step. An edited joint, out of the document while its draft stands for it, so comes back.
import { drawOverlay } from '../hooks';
import { refresh } from '../refresh';
import { setTool, useAsm } from '../state';
import { liveCommand } from './beside';
import { stopAnimation } from './frame';

export function cancelTool(): void {
  stopAnimation();
  const { tool, status } = useAsm.getState();
  if (!tool) return;
  const draftId = tool.draft?.id;
  const rest =
    draftId && draftId in status ? Object.fromEntries(Object.entries(status).filter(([k]) => k !== draftId)) : status;
  const restores = liveCommand(tool);
  setTool(null, { status: rest, doc: restores?.before });
  if (restores) refresh();
  else drawOverlay();
}
