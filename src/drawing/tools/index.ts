// The drawing's tools, one handler each, looked up by the running tool. Each lives in its own file
// and is listed here once; the table's type makes every tool have exactly one.
import type { DrawTool } from '../store';
import { baseTool } from './base';
import { dimensionTool } from './dimension';
import { noteTool } from './note';
import { projectedTool } from './projected';
import { sectionTool } from './section';
import { selectTool } from './select';
import type { DrawingToolHandler } from './types';

export const TOOL_HANDLERS: Readonly<Record<DrawTool, DrawingToolHandler>> = {
  select: selectTool,
  base: baseTool,
  projected: projectedTool,
  section: sectionTool,
  dimension: dimensionTool,
  note: noteTool,
};
