// The tool families the sketch editor runs beyond its built-in drawing, constraint and curve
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

export const TOOL_FACTORIES: readonly ToolFactory[] = [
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
