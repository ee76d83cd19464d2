// The updater's side of the workbench: the banner, the check and the install.
export { UpdateBanner } from './UpdateBanner';
export { checkForUpdates, installUpdate } from './update';
export { mb, useUpdate, type UpdatePhase, type UpdateState } from './store';
