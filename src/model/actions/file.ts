// Actions of the File menu and the top bar's file buttons. New, open, save, export and the render
// image ask the store for the document tabs' file operations, which the composition root installs
// there. Import STEP… makes a feature and sits with
// the import kinds.
import { always, call, noChange, type UserAction } from './types';

export const FILE_ACTIONS: readonly UserAction[] = [
  {
    id: 'file.new',
    label: 'New',
    icon: 'new',
    keys: ['Mod+N'],
    scope: 'app',
    enabled: always,
    perform: () => ({ calls: [call('newDesign')] }),
  },
  {
    id: 'file.open',
    label: 'Open…',
    icon: 'open',
    keys: ['Mod+O'],
    scope: 'app',
    enabled: always,
    perform: () => ({ calls: [call('openFile')] }),
  },
  {
    id: 'file.save',
    label: 'Save',
    icon: 'save',
    keys: ['Mod+S'],
    scope: 'app',
    enabled: always,
    perform: () => ({ calls: [call('saveFile', false)] }),
  },
  {
    id: 'file.saveAs',
    label: 'Save As…',
    icon: 'save',
    keys: ['Mod+Shift+S'],
    scope: 'app',
    enabled: always,
    perform: () => ({ calls: [call('saveFile', true)] }),
  },
  {
    id: 'file.exportStep',
    label: 'Export STEP…',
    icon: 'export',
    hint: 'Best for Inventor, Fusion, SolidWorks: exact solids with names and colours',
    enabled: always,
    perform: () => ({ calls: [call('exportFile', 'step')] }),
  },
  {
    id: 'file.exportIges',
    label: 'Export IGES…',
    icon: 'export',
    hint: 'Older format - only if asked for it; may open as surfaces',
    enabled: always,
    perform: () => ({ calls: [call('exportFile', 'iges')] }),
  },
  {
    id: 'file.exportStl',
    label: 'Export STL…',
    icon: 'export',
    hint: 'Triangle mesh for 3D printing - not editable as CAD',
    enabled: always,
    perform: () => ({ calls: [call('exportFile', 'stl')] }),
  },
  {
    id: 'file.newDrawing',
    label: 'New Drawing',
    icon: 'drawing',
    enabled: always,
    // a File item never leaves the environment it is used in
    perform: (s) => (s.env === 'drawing' ? noChange : { calls: [call('setEnv', 'drawing')] }),
  },
  {
    id: 'file.saveRender',
    label: 'Save Render Image…',
    icon: 'image',
    enabled: always,
    perform: () => ({ calls: [call('saveRenderFile')] }),
  },
  {
    id: 'file.options',
    label: 'Options…',
    icon: 'options',
    enabled: always,
    perform: () => ({ calls: [call('setDialog', 'options')] }),
  },
  {
    id: 'file.checkUpdates',
    label: 'Check for Updates…',
    icon: 'refresh',
    enabled: always,
    perform: () => ({ calls: [call('checkUpdates')] }),
  },
];

/** One row of the File menu: an action by id, or a separator. */
export type FileMenuEntry = { action: string } | 'separator';

/** The File menu, in its order. */
export const FILE_MENU: readonly FileMenuEntry[] = [
  { action: 'file.new' },
  { action: 'file.open' },
  { action: 'file.save' },
  { action: 'file.saveAs' },
  'separator',
  { action: 'file.importStep' },
  { action: 'file.importMesh' },
  { action: 'file.exportStep' },
  { action: 'file.exportIges' },
  { action: 'file.exportStl' },
  'separator',
  { action: 'file.newDrawing' },
  { action: 'file.saveRender' },
  'separator',
  { action: 'file.options' },
  { action: 'file.checkUpdates' },
];
