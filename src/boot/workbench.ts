// The workbench's own parts, as the entry module hands them to the composition root: the
// sketcher's operations and followers, the mesh store's meshes, the environments, the rebuild
// client, the assembly's document share (and the tooltip texts its screens use),
// the 3D view's binding to the store, the window's input router and the page's hooks. Everything
// the running workbench installs is named here or in `compose.ts`.
import { ASM_DRAWING_TOOL_INFO } from '../assembly/drawing';
import { assemblyDocumentPart } from '../assembly/install';
import { ASM_TOOL_INFO } from '../assembly/ui';
import { installAsmAutomation } from '../assembly/viewport/automation';
import { installFrameListeners } from '../components/frame/frameKeys';
import { installFormAutomation } from '../form/automation';
import { installAutomation } from '../kernel/automation';
import { startRebuilder } from '../kernel/rebuilder';
import { meshProvider } from '../mesh/install';
import { viewMemory } from '../render/install';
import { useStore } from '../model/store';
import { followProjected3d, followSketchModel } from '../sketch/editor/follow';
import { sketchHooks } from '../sketch/editor/hooks';
import { remapDependants } from '../sketch/editor/session';
import { startViewBinding, viewCamera, viewDocumentPart, viewFlying } from '../viewport/binding';
import { shownBodyTransforms } from '../viewport/view/bodyPoses';
import { installCloseGuard } from './closeGuard';
import type { WorkbenchParts } from './compose';
import { ENVIRONMENTS } from './environments';

export const WORKBENCH: Partial<WorkbenchParts> = {
  meshProvider,
  environments: ENVIRONMENTS,
  documentParts: [assemblyDocumentPart, viewDocumentPart],
  toolTexts: [ASM_TOOL_INFO, ASM_DRAWING_TOOL_INFO],
  sketchHooks,
  sketchFollowers: { followSketchModel, followProjected3d, remapDependants },
  rebuilder: () => startRebuilder(),
  viewBinding: startViewBinding,
  inputRouter: installFrameListeners,
  pageHooks: () => {
    installAutomation({
      bodyTransforms: () => shownBodyTransforms(useStore.getState()),
      rendererMemory: viewMemory,
      camera: viewCamera,
      cameraFlying: viewFlying,
    });
    installFormAutomation();
    installAsmAutomation();
    installCloseGuard();
  },
};
