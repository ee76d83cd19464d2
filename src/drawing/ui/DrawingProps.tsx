// The right column of the drawing: the running tool's card, the base view's orientation, the
// selected view or dimension, and the sheet with its title block.
import { Fragment, type ReactNode } from 'react';
import { drawingActions } from '../actions';
import { PAPER_THEMES } from '../export/themes';
import { drawingSources } from '../source';
import { ORIENT, PAPER_SIZES, SCALES, scaleText } from '../geom';
import { drawingEdits, useDrawing, type DrawTool } from '../store';
import type { PaperTheme } from '../../model/options';
import { useStore } from '../../model/store';
import type { DrawingSheet } from '../../model/types';
import { useCanvas } from '../canvas';
import { DrawingField } from './TitleField';

const TOOL_NAME: Partial<Record<DrawTool, string>> = {
  base: 'Base View',
  projected: 'Projected View',
  section: 'Section View',
  dimension: 'Dimension',
  note: 'Text',
};

function ToolCard(): ReactNode {
  const { tool, pending, sheets, active } = useDrawing();
  const name = TOOL_NAME[tool];
  if (!name) return null;
  const parent = sheets[active]?.views.find((v) => v.id === pending?.parent);
  const steps: Record<string, string[]> = {
    base: ['Choose the view direction and scale in the panel', 'Click on the sheet to place the base view'],
    projected: [
      parent ? `Parent view: ${parent.name}` : 'Press on the parent view',
      'Drag to where the new view goes, or click there  ·  right / left / above / below / diagonal',
    ],
    section: [
      'Click on a view where the cut goes',
      'Click where the section view goes  ·  left / right = vertical cut, above / below = horizontal cut',
    ],
    dimension: [
      'Click the first point  ·  or a circle / arc for Ø / R',
      'Click the second point',
      'Click to place the dimension line',
    ],
    note: ['Click where the text goes', 'Type the text, Enter'],
  };
  const done =
    tool === 'base'
      ? 1
      : tool === 'projected'
        ? parent
          ? 1
          : 0
        : tool === 'section'
          ? pending?.cut
            ? 1
            : 0
          : tool === 'dimension'
            ? pending?.b
              ? 2
              : pending?.a
                ? 1
                : 0
            : 0;
  const tips: Record<string, string> = {
    base: 'After placing it, drag from it (or click around it) to add projected views',
    projected: 'Each drag or click adds one view  ·  drag from any view to project from it  ·  OK / Esc when done',
    dimension:
      'Placed above / below = horizontal, left / right = vertical, in between = aligned  ·  points snap to corners and line ends',
  };
  const finish = () => useDrawing.getState().setTool('select');
  return (
    <section className="drawing-card" data-testid="drawing-tool-card">
      <div className="drawing-card-head">
        {name}
        <button title="Finish the tool (Enter)" onClick={finish}>
          OK
        </button>
        <button title="Cancel the tool (Esc)" onClick={finish}>
          Cancel
        </button>
      </div>
      <ol className="drawing-steps">
        {steps[tool].map((s, i) => (
          <li key={s} className={i < done ? 'done' : i === done ? 'now' : ''}>
            {s}
          </li>
        ))}
      </ol>
      {tips[tool] && <p className="drawing-tip">{tips[tool]}</p>}
    </section>
  );
}

function SheetCard({ sheet }: { sheet: DrawingSheet }): ReactNode {
  const projection = useDrawing((s) => s.projection);
  const paperTheme = useStore((s) => s.options.paperTheme ?? 'auto');
  const t = sheet.title;
  const title = (key: keyof DrawingSheet['title']) => (v: string) =>
    drawingActions.setSheet({ title: { ...t, [key]: v } });
  const fields: [string, keyof DrawingSheet['title']][] = [
    ['Title', 'title'],
    ['Part no.', 'partNo'],
    ['Material', 'material'],
    ['Scale', 'scale'],
    ['Drawn by', 'drawnBy'],
    ['Date', 'date'],
    ['Company', 'company'],
  ];
  return (
    <section className="drawing-card" data-testid="drawing-sheet-card">
      <div className="drawing-card-head">Sheet</div>
      <label className="drawing-field">
        <span>Paper</span>
        <select
          value={sheet.paper}
          onChange={(e) => drawingActions.setSheet({ paper: e.target.value as DrawingSheet['paper'] })}
        >
          {PAPER_SIZES.map((p) => (
            <option key={p}>{p}</option>
          ))}
        </select>
      </label>
      <label className="drawing-field stacked">
        <span>Colour</span>
        <select
          value={paperTheme}
          onChange={(e) => useStore.getState().setOptions({ paperTheme: e.target.value as PaperTheme })}
        >
          <option value="auto">Auto (follows the app theme)</option>
          {Object.entries(PAPER_THEMES).map(([k, v]) => (
            <option key={k} value={k}>
              {v.name}
            </option>
          ))}
        </select>
      </label>
      <label className="drawing-field">
        <span>Orientation</span>
        <select
          value={sheet.landscape ? 'l' : 'p'}
          onChange={(e) => drawingActions.setSheet({ landscape: e.target.value === 'l' })}
        >
          <option value="l">Landscape</option>
          <option value="p">Portrait</option>
        </select>
      </label>
      <label className="drawing-field">
        <span>Projection</span>
        <select
          value={sheet.projection ?? projection}
          onChange={(e) => {
            const p = e.target.value as 'first' | 'third';
            drawingEdits.setProjection(p);
            drawingActions.setSheet({ projection: p });
          }}
        >
          <option value="first">First angle (ISO)</option>
          <option value="third">Third angle (ANSI)</option>
        </select>
      </label>
      <div className="drawing-sub">Title block</div>
      {fields.map(([label, key]) => (
        <DrawingField key={key} label={label} value={t[key]} onChange={title(key)} testId={`title-${key}`} />
      ))}
    </section>
  );
}

export function DrawingProps(): ReactNode {
  const { sheets, active, selected, tool } = useDrawing();
  const baseOrient = useCanvas((c) => c.baseOrient);
  const sheet = sheets[active];
  const view = sheet?.views.find((v) => v.id === selected);
  const dim = sheet?.dims.find((d) => d.id === selected);
  return (
    <div className="drawing-props" data-testid="drawing-props">
      <ToolCard />
      {drawingSources().map((source, i) => (
        <Fragment key={i}>{source.panel?.()}</Fragment>
      ))}
      {tool === 'base' && (
        <section className="drawing-card">
          <div className="drawing-card-head">Base View</div>
          <div className="drawing-orients">
            {ORIENT.map((o) => (
              <button
                key={o.name}
                className={o.name === baseOrient ? 'on' : ''}
                onClick={() => window.dispatchEvent(new CustomEvent('plovex:baseOrient', { detail: o.name }))}
              >
                {o.name}
              </button>
            ))}
          </div>
          <p className="drawing-tip">
            Click on the sheet to place it. Then drag from it (or click around it) to add projected views.
          </p>
        </section>
      )}
      {view && (
        <section className="drawing-card" data-testid="drawing-view-card">
          <div className="drawing-card-head">
            {view.kind === 'section' ? `Section ${view.name}` : view.name} <span>{view.kind}</span>
          </div>
          <label className="drawing-field">
            <span>Scale</span>
            <select value={view.scale} onChange={(e) => drawingActions.setScale(view.id, Number(e.target.value))}>
              {SCALES.map((s) => (
                <option key={s} value={s}>
                  {scaleText(s)}
                </option>
              ))}
            </select>
          </label>
          <label className="drawing-check">
            <input
              type="checkbox"
              checked={view.hidden}
              onChange={(e) => drawingActions.setView(view.id, { hidden: e.target.checked })}
            />
            Hidden lines
          </label>
          <button className="drawing-danger" onClick={() => drawingActions.deleteSelected()}>
            Delete view
          </button>
        </section>
      )}
      {dim && (
        <section className="drawing-card">
          <div className="drawing-card-head">Dimension</div>
          <DrawingField
            label="Override text"
            placeholder="(measured)"
            value={dim.text ?? ''}
            onChange={(v) =>
              drawingActions.updateSheet((s) => {
                const d = s.dims.find((m) => m.id === dim.id);
                if (!d) return;
                if (v) d.text = v;
                else delete d.text;
              })
            }
          />
        </section>
      )}
      {sheet && <SheetCard sheet={sheet} />}
    </div>
  );
}
