// Actions of the kinds brought in from files: an imported STEP body and a derived part. Both ask
// for a file first, which comes with the workbench's file dialogs.
import { pending, type UserAction } from './types';

export const IMPORT_ACTIONS: readonly UserAction[] = [
  pending({ id: 'import', label: 'Import', icon: 'import', makes: 'import', undo: 'commit' }),
  pending({ id: 'file.importStep', label: 'Import STEP…', icon: 'import', makes: 'import', undo: 'commit' }),
  pending({ id: 'derive', label: 'Derive', icon: 'derive', makes: 'derive', undo: 'commit' }),
];
