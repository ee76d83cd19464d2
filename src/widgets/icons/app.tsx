// Icons of the workbench around the model: files, editing, showing and hiding, the view and its
// display styles, navigation, inspection, settings and the render studio.
import type { BaseIconName } from '../../model/actions/icons';
import { Dashed, Dot, Faint, type Drawing } from './strokes';

const CUBE = 'M12 3l8 4.5v9L12 21l-8-4.5v-9z';
const CUBE_EDGES = 'M4 7.5l8 4.5 8-4.5M12 12v9';

export const APP_ICONS = {
  new: (
    <>
      <path d="M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z" />
      <path d="M14 3v5h5" />
      <path d="M12 11v6M9 14h6" />
    </>
  ),
  open: (
    <>
      <path d="M3 18V6a1 1 0 0 1 1-1h5l2 2h7a1 1 0 0 1 1 1v2" />
      <path d="M3 18l2.6-7.2a1 1 0 0 1 .9-.8H21l-2.9 8.2a1 1 0 0 1-.9.8H4a1 1 0 0 1-1-1z" />
    </>
  ),
  save: (
    <>
      <path d="M5 4h11l3 3v12a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1z" />
      <path d="M8 4v4.5h7V4" />
      <path d="M8 20v-6h8v6" />
    </>
  ),
  file: (
    <>
      <path d="M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z" />
      <path d="M14 3v5h5" />
      <Faint d="M9 13h6M9 17h6" />
    </>
  ),
  import: (
    <>
      <path d="M12 3v11M7.5 9.5L12 14l4.5-4.5" />
      <path d="M4 15v4a1 1 0 0 0 1 1h14a1 1 0 0 0 1-1v-4" />
    </>
  ),
  export: (
    <>
      <path d="M12 14V3M7.5 7.5L12 3l4.5 4.5" />
      <path d="M4 15v4a1 1 0 0 0 1 1h14a1 1 0 0 0 1-1v-4" />
    </>
  ),
  print: (
    <>
      <path d="M7 8V3h10v5" />
      <path d="M7 17H5a1 1 0 0 1-1-1v-7a1 1 0 0 1 1-1h14a1 1 0 0 1 1 1v7a1 1 0 0 1-1 1h-2" />
      <path d="M7 14h10v7H7z" />
      <Dot x={17} y={11} r={1} />
    </>
  ),
  image: (
    <>
      <rect x="3" y="4" width="18" height="16" rx="2" />
      <path d="M3 17l5-5 4 4 3-3 6 6" />
      <circle cx="15.5" cy="8.5" r="1.6" />
    </>
  ),
  undo: (
    <>
      <path d="M9 14L4 9l5-5" />
      <path d="M4 9h10.5a5.5 5.5 0 0 1 0 11H11" />
    </>
  ),
  redo: (
    <>
      <path d="M15 14l5-5-5-5" />
      <path d="M20 9H9.5a5.5 5.5 0 0 0 0 11H13" />
    </>
  ),
  trash: (
    <>
      <path d="M4 7h16" />
      <path d="M9.5 7V4.5a1 1 0 0 1 1-1h3a1 1 0 0 1 1 1V7" />
      <path d="M6 7l1 12.5a1 1 0 0 0 1 .9h8a1 1 0 0 0 1-.9L18 7" />
      <Faint d="M10 11v5.5M14 11v5.5" />
    </>
  ),
  check: <path d="M5 12.5l4.5 4.5L19 7.5" />,
  x: <path d="M6 6l12 12M18 6L6 18" />,
  plus: <path d="M12 5v14M5 12h14" />,
  minus: <path d="M5 12h14" />,
  more: (
    <>
      <Dot x={5.5} y={12} r={1.7} />
      <Dot x={12} y={12} r={1.7} />
      <Dot x={18.5} y={12} r={1.7} />
    </>
  ),
  chevron: <path d="M6 9l6 6 6-6" />,
  first: (
    <>
      <path d="M6 5v14" />
      <path d="M18 6l-8 6 8 6z" />
    </>
  ),
  prev: <path d="M15 5l-7 7 7 7" />,
  next: <path d="M9 5l7 7-7 7" />,
  last: (
    <>
      <path d="M18 5v14" />
      <path d="M6 6l8 6-8 6z" />
    </>
  ),
  play: <path d="M7 4.5v15l12.5-7.5z" />,
  eye: (
    <>
      <path d="M2.5 12S6 5.5 12 5.5 21.5 12 21.5 12 18 18.5 12 18.5 2.5 12 2.5 12z" />
      <circle cx="12" cy="12" r="3" />
    </>
  ),
  eyeOff: (
    <>
      <path d="M9.5 6A9.7 9.7 0 0 1 12 5.5c6 0 9.5 6.5 9.5 6.5a16 16 0 0 1-2.6 3.4M6.3 7.4C3.9 9.1 2.5 12 2.5 12S6 18.5 12 18.5c1.6 0 3-.4 4.2-1.1" />
      <path d="M9.9 9.9a3 3 0 0 0 4.2 4.2" />
      <path d="M3.5 3.5l17 17" />
    </>
  ),
  showConstraints: (
    <>
      <path d="M2.5 12S6 6 12 6s9.5 6 9.5 6-3.5 6-9.5 6-9.5-6-9.5-6z" />
      <rect x="9.5" y="9.5" width="5" height="5" rx="0.5" />
    </>
  ),
  warning: (
    <>
      <path d="M12 3.5l9.5 16.5h-19z" />
      <path d="M12 9.5v5" />
      <Dot x={12} y={17.2} r={1.1} />
    </>
  ),
  help: (
    <>
      <circle cx="12" cy="12" r="9" />
      <path d="M9.6 9.4a2.5 2.5 0 1 1 3.6 2.3c-.7.3-1.2.9-1.2 1.6v.6" />
      <Dot x={12} y={16.9} r={1.1} />
    </>
  ),
  home: (
    <>
      <path d="M3.5 11.5L12 4l8.5 7.5" />
      <path d="M6 9.5V20h12V9.5" />
      <path d="M10 20v-5.5h4V20" />
    </>
  ),
  fit: (
    <>
      <path d="M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5" />
      <Faint d="M9 9h6v6H9z" />
    </>
  ),
  cube: (
    <>
      <path d={CUBE} />
      <path d={CUBE_EDGES} />
    </>
  ),
  plane: <path d="M2.5 16.5L8 7.5h13.5L16 16.5z" />,
  body: (
    <>
      <ellipse cx="12" cy="6" rx="7" ry="2.5" />
      <path d="M5 6v12c0 1.4 3.1 2.5 7 2.5s7-1.1 7-2.5V6" />
      <Faint d="M5 12c0 1.4 3.1 2.5 7 2.5s7-1.1 7-2.5" />
    </>
  ),
  select: <path d="M6 3.5l12 8.8-5.3 1 3 6.2-2.3 1.1-3-6.3L6 17.7z" />,
  pan: (
    <path d="M7.5 12.5V8a1.5 1.5 0 0 1 3 0v3.5M10.5 11V5.5a1.5 1.5 0 0 1 3 0V11M13.5 11V7a1.5 1.5 0 0 1 3 0v4.5M16.5 11.5V9.5a1.5 1.5 0 0 1 3 0v4.5a7 7 0 0 1-7 7h-.8a6 6 0 0 1-5-2.7l-3-4.6a1.5 1.5 0 0 1 2.5-1.6l1.3 1.9" />
  ),
  zoom: (
    <>
      <circle cx="10.5" cy="10.5" r="6.5" />
      <path d="M15.3 15.3L21 21" />
      <Faint d="M8 10.5h5M10.5 8v5" />
    </>
  ),
  orbit: (
    <>
      <circle cx="12" cy="12" r="3.5" />
      <path d="M20.3 9.6A10 4.5 0 1 1 16.5 7.6" />
      <path d="M17 5l2.8 2.3-3.2 1.5" />
    </>
  ),
  lookAt: (
    <>
      <path d="M3 19l4-6h14l-4 6z" />
      <path d="M12 3v8" />
      <path d="M9.2 8.3L12 11l2.8-2.7" />
    </>
  ),
  refresh: (
    <>
      <path d="M19.5 10A8 8 0 0 0 5 7.5" />
      <path d="M4.5 3.5v4.5H9" />
      <path d="M4.5 14A8 8 0 0 0 19 16.5" />
      <path d="M19.5 20.5V16H15" />
    </>
  ),
  flip: (
    <>
      <path d="M8 20V4M4.5 7.5L8 4l3.5 3.5" />
      <path d="M16 4v16M12.5 16.5L16 20l3.5-3.5" />
    </>
  ),
  measure: (
    <>
      <path d="M3 16.5L16.5 3 21 7.5 7.5 21z" />
      <path d="M7.5 12l2 2M10.5 9l2 2M13.5 6l2 2" />
    </>
  ),
  analysis: (
    <>
      <path d="M3 19c2-9 16-9 18 0z" />
      <Faint d="M6.5 19l2-8M11 19l1-9.8M15.5 19l-1-9.4" />
    </>
  ),
  props: (
    <>
      <rect x="4" y="3" width="16" height="18" rx="2" />
      <Dot x={8} y={8} r={1} />
      <Dot x={8} y={12} r={1} />
      <Dot x={8} y={16} r={1} />
      <path d="M11 8h5M11 12h5M11 16h3" />
    </>
  ),
  options: (
    <>
      <path d="M4 6h9M17 6h3M4 12h3M11 12h9M4 18h11M19 18h1" />
      <circle cx="15" cy="6" r="2" />
      <circle cx="9" cy="12" r="2" />
      <circle cx="17" cy="18" r="2" />
    </>
  ),
  cog: (
    <>
      <circle cx="12" cy="12" r="3" />
      <path d="M12 2.8l1.6 2.6 3-.5.9 2.9 2.7 1.4-1 2.8 1 2.8-2.7 1.4-.9 2.9-3-.5L12 21.2l-1.6-2.6-3 .5-.9-2.9-2.7-1.4 1-2.8-1-2.8 2.7-1.4.9-2.9 3 .5z" />
    </>
  ),
  exit: (
    <>
      <path d="M14 4H6a1 1 0 0 0-1 1v14a1 1 0 0 0 1 1h8" />
      <path d="M10 12h11M17 8l4 4-4 4" />
    </>
  ),
  shaded: (
    <>
      <path d={CUBE} />
      <Faint d="M12 12.5l8-4.5M12 15.5l8-4.5M12 18.5l8-4.5" />
    </>
  ),
  shadedEdges: (
    <>
      <path d={CUBE} />
      <path d={CUBE_EDGES} />
      <Faint d="M13.5 14.3l5-2.8M13.5 17.3l5-2.8" />
    </>
  ),
  wireframe: (
    <>
      <path d={CUBE} />
      <path d={CUBE_EDGES} />
      <Dashed d="M4 16.5l8-4.5 8 4.5M12 3v9" />
    </>
  ),
  ortho: (
    <>
      <path d="M4 9h11v11H4zM4 9l5-5h11l-5 5M20 4v11l-5 5" />
    </>
  ),
  perspective: (
    <>
      <path d="M3 4.5l18 3.5v8L3 19.5z" />
      <Faint d="M9 5.7v12.6M15 6.8v10.4" />
    </>
  ),
  grid: (
    <>
      <rect x="3" y="3" width="18" height="18" rx="1.5" />
      <Faint d="M9 3v18M15 3v18M3 9h18M3 15h18" />
    </>
  ),
  sun: (
    <>
      <circle cx="12" cy="12" r="4" />
      <path d="M12 2.5v2M12 19.5v2M2.5 12h2M19.5 12h2M5.3 5.3l1.4 1.4M17.3 17.3l1.4 1.4M5.3 18.7l1.4-1.4M17.3 6.7l1.4-1.4" />
    </>
  ),
  moon: <path d="M19.5 14.5A8 8 0 0 1 9.5 4.5a8 8 0 1 0 10 10z" />,
  render: (
    <>
      <circle cx="11" cy="13" r="7.5" />
      <Faint d="M7 10.5a4.6 4.6 0 0 1 3.5-2.6" />
      <path d="M19 2.5v4M17 4.5h4" />
    </>
  ),
  studio: (
    <>
      <path d="M4 4h9l-2 6H6z" />
      <path d="M8.5 10v10M5.5 20.5h6" />
      <circle cx="17.5" cy="15.5" r="3.5" />
      <Faint d="M13 7l2.5 5" dashed />
    </>
  ),
  appearance: (
    <>
      <path d="M12 3a9 9 0 1 0 0 18c1.2 0 1.6-.8 1.6-1.6 0-1.1-.9-1.5-.9-2.5 0-1 .8-1.5 1.7-1.5h2.6a4 4 0 0 0 4-4C21 7 17 3 12 3z" />
      <Dot x={7.5} y={11} />
      <Dot x={10} y={7} />
      <Dot x={15} y={7.3} />
    </>
  ),
  material: (
    <>
      <circle cx="12" cy="12" r="8.5" />
      <Faint d="M4.5 8h15M3.5 12h17M4.5 16h15" />
    </>
  ),
  lighting: (
    <>
      <path d="M9 17.5h6M10 20.5h4" />
      <path d="M12 3a6 6 0 0 0-3.6 10.8c.4.3.6.8.6 1.3v1.4h6v-1.4c0-.5.2-1 .6-1.3A6 6 0 0 0 12 3z" />
    </>
  ),
  drive: (
    <>
      <path d="M4 19h16M4 16v6M20 16v6" />
      <path d="M7 11a7 7 0 0 1 10 0" />
      <path d="M17.5 7v4.2h-4.2" />
    </>
  ),
} satisfies Partial<Record<BaseIconName, Drawing>>;
