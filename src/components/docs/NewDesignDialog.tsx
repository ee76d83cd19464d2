// The new-design dialog: part, assembly or drawing.
export function NewDesignDialog() {
  return null;
}
