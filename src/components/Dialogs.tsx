// The application options and document settings dialogs.
export function Dialogs() {
  return null;
}
