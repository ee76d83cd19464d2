// The tool families the sketch editor runs, Select among them. Each family lives in its own file
// and is listed here once; every tool is run by exactly one family.
import type { ToolFactory } from './types';
import { arcTools } from './arcs';
import { curveTools } from './curves';
import { rectTools } from './rects';
import { slotTool } from './slot';
import { textTool } from './text';
import { drivenTool } from './driven';
import { measureTool } from './measure';
import { projectTool } from './project';
import { cornerTools } from './corner';
import { offsetTool } from './offset';
import { patternTools } from './patterns';
import { transformTools } from './transform';
import { lineTool } from './line';
import { rectCircleTool } from './rectCircle';
import { pointTool } from './point';
import { dimensionTool } from './dimension';
import { selectTool } from './select';
import { constraintTools } from './constraints';
import { trimTools } from './trim';

export const TOOL_FACTORIES: readonly ToolFactory[] = [
  selectTool,
  constraintTools,
  trimTools,
  lineTool,
  rectCircleTool,
  pointTool,
  dimensionTool,
  cornerTools,
  transformTools,
  patternTools,
  offsetTool,
  measureTool,
  drivenTool,
  projectTool,
  rectTools,
  arcTools,
  curveTools,
  slotTool,
  textTool,
];

export type {
  Click,
  CommandHost,
  ModelPick,
  ModelView,
  Mods,
  ToolFactory,
  ToolHandler,
  ToolHost,
  ToolLabel,
} from './types';
