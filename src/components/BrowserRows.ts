// What the browser tree and the timeline show of one feature: its states (rolled back,
// suppressed, failed, being edited, selected) and its tooltip; and what the browser shows of one
// body of the last rebuild. Both views draw a feature from these, so a state means the same in
// both; only where the marker stands differs (the timeline counts the position being dragged).
import type { BodyInfo, FeatureStatus } from '../model/report';
import { FEATURE_LABEL, type Feature } from '../model/types';

export interface RowState {
  rolledBack: boolean;
  suppressed: boolean;
  failed: boolean;
  editing: boolean;
  selected: boolean;
}

export interface RowContext {
  /** the marker position the view shows: null for none rolled back */
  marker: number | null;
  /** the last rebuild's status of the feature, when it has one */
  status: FeatureStatus | null;
  /** the feature open in the sketcher or edited by the running command */
  editedId: string | null;
  featureSel: string | null;
}

/** The states of the feature at list index `index`. */
export function rowState(feature: Feature, index: number, ctx: RowContext): RowState {
  const rolledBack = ctx.marker !== null && index >= ctx.marker;
  return {
    rolledBack,
    suppressed: feature.suppressed === true,
    // a rolled-back feature was not rebuilt: any status it has is an old one
    failed: !rolledBack && ctx.status !== null && !ctx.status.ok,
    editing: ctx.editedId !== null && ctx.editedId === feature.id,
    selected: ctx.featureSel !== null && ctx.featureSel === feature.id,
  };
}

/** The class names of a row in these states. */
export function rowClasses(state: RowState): string {
  return (Object.keys(state) as (keyof RowState)[])
    .filter((k) => state[k])
    .map((k) => `is-${k}`)
    .join(' ');
}

/** What a failed feature says about itself. */
export function errorOf(status: FeatureStatus | null): string {
  return status?.error || 'Feature failed';
}

/** A thread's designation, or a tapped hole's, in front of the rest of the tooltip. */
export function threadLabel(f: Feature): string {
  if (f.type === 'thread' && f.designation) return `${f.designation} · `;
  if (f.type === 'hole' && f.tap) return `${f.tap.designation} tapped · `;
  return '';
}

/** The browser row's tooltip. */
export function browserTooltip(f: Feature, state: RowState, status: FeatureStatus | null): string {
  if (state.failed) return errorOf(status);
  return `${threadLabel(f)}Click to select (Delete removes it) · double-click to edit · right-click for more`;
}

/** The timeline item's tooltip. */
export function timelineTooltip(f: Feature, state: RowState, status: FeatureStatus | null): string {
  const error = state.failed ? ` · ${errorOf(status)}` : '';
  return `${f.name} · ${FEATURE_LABEL[f.type]}${error} · click to select (Delete removes it), double-click to edit`;
}

/** A body's row name: "Body 2", or "Body 2 (surface)". */
export function bodyName(b: BodyInfo, index: number): string {
  return `Body ${index + 1}${b.surface ? ' (surface)' : ''}`;
}

/** Millimetres to centimetres with two decimals; a size the service could not measure shows as a dash. */
function inCm(v: number | null, per: number): string {
  return v === null ? '—' : (v / per).toFixed(2);
}

/** A body's tooltip: its area (a surface) or volume in centimetres. */
export function bodyTooltip(b: BodyInfo): string {
  const size = b.surface ? `surface · ${inCm(b.area, 100)} cm²` : `${inCm(b.volume, 1000)} cm³`;
  return `${size} · right-click: move / hide`;
}

/** The count of bodies beside the browser's title. */
export function bodyCount(n: number): string {
  return `${n} ${n === 1 ? 'body' : 'bodies'}`;
}
