// The slots where the form environment puts the operations the store needs of it: opening a form
// feature for editing (the store's `editFeature`) and finishing the open form before a document
// tab is parked. Empty until the form environment registers itself.
export interface FormHooks {
  edit?: (id: string) => void;
  finish?: () => void;
}

export const formHooks: FormHooks = {};
