// The end of the workbench's start-up, for work that should wait until the page is usable rather
// than compete with the boot (the boot says when it has ended; a page without the desktop shell
// ends it at once).
let end: () => void = () => {};
const ended = new Promise<void>((resolve) => (end = resolve));

/** Marks start-up as over; later calls do nothing. */
export function endStartUp(): void {
  end();
}

/** Resolves once start-up is over (at once when it already is). */
export function afterStartUp(): Promise<void> {
  return ended;
}
