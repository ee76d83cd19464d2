// Actions of the Tools tab and the other ways into the settings: the material on the properties
// panel and the application options and document settings dialogs.
import { always, call, type UserAction } from './types';

export const SETTINGS_ACTIONS: readonly UserAction[] = [
  {
    // the panel draws attention to its material field when it shows for this reason
    id: 'tools.material',
    label: 'Material',
    icon: 'material',
    enabled: always,
    perform: () => ({ calls: [call('showPanel', 'props')] }),
  },
  {
    id: 'tools.options',
    label: 'Application Options',
    icon: 'options',
    enabled: always,
    perform: () => ({ calls: [call('setDialog', 'options')] }),
  },
  {
    id: 'tools.documentSettings',
    label: 'Document Settings',
    icon: 'cog',
    enabled: always,
    perform: () => ({ calls: [call('setDialog', 'docSettings')] }),
  },
];
