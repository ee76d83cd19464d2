// The other stores' share of a document. The design store holds the part; the drawing, mesh,
// assembly and form stores and the 3D view's camera hold the rest of what a document tab parks
// and restores. Each of them hands the tabs a part record at start-up, through the composition
// root; until a store exists it has no record and its share is simply absent.
import type { DocumentData } from '../../model/types';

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

let parts: readonly DocumentPart[] = [];

/** Installs the parts, replacing any installed before; gives back the function that removes them. */
export function installDocumentParts(list: readonly DocumentPart[]): () => void {
  parts = [...list];
  return () => {
    parts = [];
  };
}

/** The part that starts new assemblies, when the assembly store has installed one. */
export function assemblyStarter(): DocumentPart | undefined {
  return parts.find((p) => p.startEmpty);
}

/** The installed parts that go before the design store (`first`) or after it. */
export function documentParts(first: boolean): readonly DocumentPart[] {
  return parts.filter((p) => !!p.first === first);
}
