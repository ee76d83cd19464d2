// The few stroke styles the icon drawings share: filled accent dots, dashed construction and axis
// lines, and secondary strokes drawn faint. Keeping them here keeps every icon in one style.
import type { ReactNode } from 'react';

/** What an icon is drawn from: SVG elements on the 24 × 24 grid. */
export type Drawing = ReactNode;

/** A small filled dot in the current colour. */
export function Dot({ x, y, r = 1.4 }: { x: number; y: number; r?: number }) {
  return <circle cx={x} cy={y} r={r} fill="currentColor" stroke="none" />;
}

/** A dashed path: construction and axis lines. */
export function Dashed({ d }: { d: string }) {
  return <path d={d} strokeDasharray="2 2" />;
}

/** A secondary path, drawn at 55 % opacity. */
export function Faint({ d, dashed = false }: { d: string; dashed?: boolean }) {
  return <path d={d} opacity={0.55} {...(dashed ? { strokeDasharray: '2 2' } : {})} />;
}
