// The tool families the sketch editor runs beyond Select and its built-in constraint and curve
// tools. Each family lives in its own file and is listed here once.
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

export const TOOL_FACTORIES: readonly ToolFactory[] = [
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
