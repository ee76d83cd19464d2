// The workbench's environments by name: one list for the registrations, the store's switch between
// workspaces and the key scopes of their shortcuts. The sketch and an assembly at its top level are
// entered by opening them; the others are the store's `env`, switched by `setEnv`.
export const ENVIRONMENT_IDS = ['model', 'sheet', 'sketch', 'mesh', 'drawing', 'form', 'render', 'assembly'] as const;

export type EnvironmentId = (typeof ENVIRONMENT_IDS)[number];

/** The environments the store switches between; the sketch and the assembly open with their documents. */
export type Env = Exclude<EnvironmentId, 'sketch' | 'assembly'>;

export const ENVS: readonly Env[] = ['model', 'render', 'sheet', 'drawing', 'mesh', 'form'];
