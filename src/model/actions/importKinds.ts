// Actions of the kinds brought in from files: an imported STEP body and a derived part. Both ask
// for a file first, through the file operations the composition root installs.
import { always, call, type UserAction } from './types';

/** Asks for a STEP (or Inventor) file and adds it as an import feature. */
const importStep = (id: string, label: string): UserAction => ({
  id,
  label,
  icon: 'import',
  makes: 'import',
  enabled: always,
  perform: () => ({ calls: [call('importStepFile')] }),
});

export const IMPORT_ACTIONS: readonly UserAction[] = [
  importStep('import', 'Import'),
  importStep('file.importStep', 'Import STEP…'),
  {
    id: 'derive',
    label: 'Derive',
    icon: 'derive',
    makes: 'derive',
    enabled: always,
    perform: () => ({ calls: [call('deriveFile')] }),
  },
];
