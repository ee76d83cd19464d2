// The other stores' share of a document. The design store holds the part; the drawing, mesh,
// assembly and form stores and the 3D view's camera hold the rest of what a document tab parks
// and restores. Each of them hands the tabs a part record at start-up, through the composition
// root; until a store exists it has no record and its share is simply absent.
import type { DocumentPart } from '../../model/documentPart';

export type { DocumentPart };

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
