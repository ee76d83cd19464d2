// The page's test hook of the form environment for the browser tests: the form store and its
// actions, where a point of the form lies on screen and which way the camera looks, the
// manipulator's size and the box of the drawn body. Installed by the page's hooks, never at import.
import type { V3 } from '../model/types';
import { formActions, useForm } from './store';
import { activeForm } from './view/FormView';

export interface FormAutomation {
  store: typeof useForm;
  actions: typeof formActions;
  /** a world point's client pixel in the view, when the form view is mounted */
  clientOf(p: V3): { x: number; y: number } | null;
  /** world length of one manipulator unit, when it is shown */
  manipUnit(): number | null;
  /** the drawn body's box [min, max], when there is a body */
  bodyBox(): [V3, V3] | null;
  /** the direction the camera looks along, when the form view is mounted */
  viewDir(): V3 | null;
}

declare global {
  interface Window {
    __plovexForm?: FormAutomation;
  }
}

export function installFormAutomation(): void {
  window.__plovexForm = {
    store: useForm,
    actions: formActions,
    clientOf: (p) => activeForm()?.clientOf(p) ?? null,
    manipUnit: () => activeForm()?.manipUnit() ?? null,
    bodyBox: () => activeForm()?.bodyBox() ?? null,
    viewDir: () => activeForm()?.viewDir() ?? null,
  };
}
