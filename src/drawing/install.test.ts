// The drawing's share of a design file: written as `drawings`, read back with its standard.
import { describe, expect, it } from 'vitest';
import { useStore } from '../model/store';
import type { DocumentData } from '../model/types';
import { drawingDocumentPart, drawingEnvironment } from './install';
import { useDrawing } from './store';

describe('drawings in the design file', () => {
  it('writes the sheets and reads them back, taking the first sheet projection', () => {
    const sheet = {
      id: 'sh1',
      name: 'Sheet:1',
      paper: 'A2',
      landscape: false,
      views: [
        { id: 'v1', name: 'Front', kind: 'base', dir: [0, 0, 1], xdir: [1, 0, 0], x: 1, y: 2, scale: 1, hidden: true },
      ],
      dims: [],
      notes: [{ id: 'n1', x: 5, y: 6, text: 'a\nb', size: 3.5 }],
      title: {
        title: 'T',
        drawnBy: '',
        material: '',
        partNo: 'P',
        scale: '1:1',
        date: '2026-01-01',
        company: 'Vimrek',
      },
      projection: 'third',
    };
    const share = drawingDocumentPart.fromFile!({ drawings: [sheet, 'junk'] } as unknown as DocumentData);
    drawingDocumentPart.restore(share);
    const d = useDrawing.getState();
    expect(d.sheets).toEqual([sheet]);
    expect(d.projection).toBe('third');
    expect(drawingDocumentPart.toFile!()).toEqual({ drawings: [sheet] });
    drawingDocumentPart.restore(null);
    expect(useDrawing.getState().sheets).toEqual([]);
    expect(drawingDocumentPart.toFile!()).toEqual({});
  });
});

describe('the drawing tools on the ribbon', () => {
  it('tell their buttons when the running tool changes, and only then', () => {
    const calls: number[] = [];
    const action = (id: string) => drawingEnvironment.actions!.find((a) => a.id === id)!;
    const stop = action('drawing.dimension').follow!(() => calls.push(1));
    useDrawing.getState().setTool('dimension');
    expect(calls).toHaveLength(1);
    const s = useStore.getState();
    expect(action('drawing.dimension').active!(s, {})).toBe(true);
    expect(action('drawing.projected').active!(s, {})).toBe(false);
    useDrawing.setState({ busy: true });
    expect(calls).toHaveLength(1);
    stop();
    useDrawing.setState({ tool: 'select', busy: false });
    expect(calls).toHaveLength(1);
  });
});
