// Actions of the kinds brought in from files: an imported STEP body and a derived part. Both ask
// for a file first; Derive asks through the file operations the composition root installs.
import { always, call, pending, type UserAction } from './types';

export const IMPORT_ACTIONS: readonly UserAction[] = [
  pending({ id: 'import', label: 'Import', icon: 'import', makes: 'import', undo: 'commit' }),
  pending({ id: 'file.importStep', label: 'Import STEP…', icon: 'import', makes: 'import', undo: 'commit' }),
  {
    id: 'derive',
    label: 'Derive',
    icon: 'derive',
    makes: 'derive',
    undo: 'commit',
    enabled: always,
    perform: () => ({ calls: [call('deriveFile')] }),
  },
];
