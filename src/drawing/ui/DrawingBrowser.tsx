// The left column of the drawing: its sheets, the views of the shown one, and a short help.
import type { ReactNode } from 'react';
import { scaleText } from '../geom';
import { drawingEdits, useDrawing } from '../store';
import { Icon } from '../../widgets/Icon';

export function DrawingBrowser(): ReactNode {
  const { sheets, active, selected } = useDrawing();
  const sheet = sheets[active];
  return (
    <div className="drawing-browser" data-testid="drawing-browser">
      <div className="drawing-head">
        Drawing <span>{`${sheets.length} ${sheets.length === 1 ? 'sheet' : 'sheets'}`}</span>
      </div>
      {sheets.map((s, i) => (
        <div key={s.id}>
          <button className={`drawing-row${i === active ? ' on' : ''}`} onClick={() => drawingEdits.showSheet(i)}>
            <Icon name="drawing" size={14} /> {`${s.name} · ${s.paper}`}
          </button>
          {i === active &&
            sheet.views.map((v) => (
              <button
                key={v.id}
                className={`drawing-row sub${v.id === selected ? ' on' : ''}`}
                onClick={() => drawingEdits.select(v.id)}
              >
                <Icon name={v.kind === 'section' ? 'split' : v.kind === 'flat' ? 'sheet' : 'projected'} size={14} />{' '}
                {v.kind === 'section' ? `Section ${v.name}` : v.name} <span>({scaleText(v.scale)})</span>
              </button>
            ))}
        </div>
      ))}
      <p className="drawing-help">
        <b>Base</b>: click to place a view · <b>Projected</b>: drag from a view to where the new view goes (or click the
        view, then the spot) · <b>Section</b>: click a view at the cut, then place · <b>Dimension</b>: click two points,
        then the dimension line position.
      </p>
    </div>
  );
}
