// The tool families the sketch editor runs beyond its built-in drawing, constraint and curve
// tools. Each family lives in its own file and is listed here once.
import type { ToolFactory } from './types';
import { cornerTools } from './corner';
import { offsetTool } from './offset';
import { patternTools } from './patterns';
import { transformTools } from './transform';

export const TOOL_FACTORIES: readonly ToolFactory[] = [cornerTools, transformTools, patternTools, offsetTool];

export type { Click, CommandHost, Mods, ToolFactory, ToolHandler, ToolHost, ToolLabel } from './types';
