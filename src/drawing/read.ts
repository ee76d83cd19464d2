// Reading the `drawings` of a design file: every sheet record with its lists present, missing
// optional parts filled in, anything that is not a sheet left out.
import type { DrawingSheet } from '../model/types';
import { PAPER } from './geom';

const rec = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const list = <T>(v: unknown): T[] => (Array.isArray(v) ? (v.filter(rec) as T[]) : []);
const str = (v: unknown) => (typeof v === 'string' ? v : '');

export function readSheets(data: unknown): DrawingSheet[] {
  if (!Array.isArray(data)) return [];
  return data.filter(rec).map((s, i): DrawingSheet => {
    const t = rec(s.title) ? s.title : {};
    return {
      ...(s as unknown as DrawingSheet),
      id: str(s.id) || `sh${i}`,
      name: str(s.name) || `Sheet:${i + 1}`,
      paper: typeof s.paper === 'string' && s.paper in PAPER ? (s.paper as DrawingSheet['paper']) : 'A3',
      landscape: s.landscape !== false,
      views: list(s.views),
      dims: list(s.dims),
      notes: list(s.notes),
      title: {
        title: str(t.title),
        drawnBy: str(t.drawnBy),
        material: str(t.material),
        partNo: str(t.partNo),
        scale: str(t.scale),
        date: str(t.date),
        company: str(t.company),
      },
    };
  });
}
