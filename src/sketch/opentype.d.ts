// The part of opentype.js that sketch text uses (the package ships no type declarations).
declare module 'opentype.js' {
  export interface PathCommand {
    type: 'M' | 'L' | 'Q' | 'C' | 'Z';
    x?: number;
    y?: number;
    x1?: number;
    y1?: number;
    x2?: number;
    y2?: number;
  }
  export interface Path {
    commands: PathCommand[];
  }
  export interface Glyph {
    index: number;
    advanceWidth?: number;
    getPath(x: number, y: number, fontSize: number): Path;
  }
  export interface KernLookup {
    lookupType: number;
  }
  export interface Position {
    getKerningTables(script?: string, language?: string): KernLookup[] | undefined;
    getKerningValue(lookups: KernLookup[], left: number, right: number): number;
  }
  export interface Font {
    unitsPerEm: number;
    kerningPairs: Record<string, number>;
    position: Position;
    charToGlyph(c: string): Glyph;
  }
  export function parse(buffer: ArrayBuffer): Font;
}
