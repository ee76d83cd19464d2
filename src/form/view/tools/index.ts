// The form's tools, one handler each, looked up by the running tool. Each lives in its own file
// and is listed here once; the table's type makes every tool have exactly one.
import type { FormState } from '../../store';
import { editTool } from './edit';
import { faceTool } from './face';
import { primTool } from './prim';
import type { FormToolHandler, FormToolName } from './types';

export const TOOL_HANDLERS: Readonly<Record<FormToolName, FormToolHandler>> = {
  edit: editTool,
  prim: primTool,
  face: faceTool,
};

/** The handler of the tool running in a form state. */
export const handlerOf = (s: Pick<FormState, 'tool'>): FormToolHandler => TOOL_HANDLERS[s.tool?.kind ?? 'edit'];
