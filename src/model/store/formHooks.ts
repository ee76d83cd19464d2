// The slot where the form environment puts the operation that opens a form feature for editing;
// the store's `editFeature` calls it. Empty until the form environment registers itself.
export interface FormHooks {
  edit?: (id: string) => void;
}

export const formHooks: FormHooks = {};
