// The other stores' share of a document, as a record each of them hands the tabs: the design store
// holds the part; the drawing, mesh, assembly and form stores and the 3D view's camera hold the
// rest of what a document tab parks and restores. An environment names its record in its
// registration.
import type { DocumentData } from './types';

export interface DocumentPart {
  /** the key of the part's share in a parked snapshot ("asm", "drawing", "mesh", "view") */
  name: string;
  /**
   * Parked before the design store and restored before it. The assembly needs this: closing its
   * tool can change what the part store shows, and whether the part rebuilds depends on it.
   */
  first?: boolean;
  /** takes the active document's share out of the store (finishing what is open in it) */
  park(): unknown;
  /** makes a parked share active; null empties the store for a fresh document */
  restore(share: unknown): void;
  /** the share of a design file just read (its drawings, its meshes); absent: an empty share */
  fromFile?(data: DocumentData): unknown;
  /**
   * Why a design file cannot be opened for this part's share (the whole message, "Open failed: "
   * and the reason), or null; the file is refused before any tab takes it.
   */
  refuses?(data: DocumentData): string | null;
  /** the fields the part adds to the design file being saved (`drawings`, `meshes`) */
  toFile?(): Partial<DocumentData>;
  /**
   * Whether the share is a document of its own (an open assembly), so that the tab is not free
   * for a file to be opened into. `share` undefined asks about the active document.
   */
  holdsDocument?(share?: unknown): boolean;
  /** starts a new empty document of the part's own kind in the store (a new assembly) */
  startEmpty?(): void;
}
