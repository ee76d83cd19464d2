// The feature part of the browser tree as a list of entries: the three folders in list order
// (sketches, construction, the rest), their members while open, and the End of Part row. End of
// Part stands in the "Features" folder before the first member at or past the marker, else after
// that folder's last row; while the folder is closed it is not shown. A part with only sketches
// and construction has no "Features" folder, and End of Part then stands after the last row shown.
import type { IconName } from '../model/actions';
import type { Feature, FeatureType } from '../model/types';

export type FolderKey = 'sketches' | 'construction' | 'features';

export interface FolderSpec {
  key: FolderKey;
  title: string;
  icon: IconName;
  /** the view flag the folder's eye button flips, with the tooltip's noun */
  eye?: { flag: 'sketches' | 'workFeatures'; action: string; noun: string };
}

export const FEATURE_FOLDERS: readonly FolderSpec[] = [
  {
    key: 'sketches',
    title: 'Sketches',
    icon: 'sketch',
    eye: { flag: 'sketches', action: 'view.sketches', noun: 'sketches' },
  },
  {
    key: 'construction',
    title: 'Construction',
    icon: 'workPlane',
    eye: { flag: 'workFeatures', action: 'view.workFeatures', noun: 'work features' },
  },
  { key: 'features', title: 'Features', icon: 'extrude' },
];

const FOLDER_OF: Partial<Record<FeatureType, FolderKey>> = {
  sketch: 'sketches',
  sketch3d: 'sketches',
  workPlane: 'construction',
  workAxis: 'construction',
  workPoint: 'construction',
  ucs: 'construction',
};

export function folderOf(type: FeatureType): FolderKey {
  return FOLDER_OF[type] ?? 'features';
}

export type OutlineEntry =
  { kind: 'folder'; folder: FolderSpec; open: boolean } | { kind: 'feature'; index: number } | { kind: 'endOfPart' };

export type FolderOpen = Readonly<Record<FolderKey, boolean>>;

/** The feature folders that have members, their open members and End of Part, top to bottom. */
export function featureOutline(features: readonly Feature[], marker: number | null, open: FolderOpen): OutlineEntry[] {
  const members = new Map<FolderKey, number[]>();
  features.forEach((f, i) => {
    const key = folderOf(f.type);
    members.set(key, [...(members.get(key) ?? []), i]);
  });
  const out: OutlineEntry[] = [];
  for (const folder of FEATURE_FOLDERS) {
    const list = members.get(folder.key);
    if (!list) continue;
    out.push({ kind: 'folder', folder, open: open[folder.key] });
    if (!open[folder.key]) continue;
    const isFeatures = folder.key === 'features';
    // the first member at or past the marker; none when nothing of this folder is rolled back
    const before = isFeatures && marker !== null ? list.findIndex((i) => i >= marker) : -1;
    list.forEach((index, k) => {
      if (k === before) out.push({ kind: 'endOfPart' });
      out.push({ kind: 'feature', index });
    });
    if (isFeatures && before < 0) out.push({ kind: 'endOfPart' });
  }
  if (features.length > 0 && !members.has('features')) out.push({ kind: 'endOfPart' });
  return out;
}
