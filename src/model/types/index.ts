// The records of a part document as the workbench holds them and as the design file (.plovex)
// stores them, gathered by family the way the service's kind files are: shared records, the
// editable sketch, the kinds built from profiles, on bodies, as patterns, from outside sources,
// of sheet metal and of work geometry, the feature union, and the document around them. The
// kernel document carries the same feature records; the service reads only part of each.
export * from './common';
export * from './sketch';
export * from './profileKinds';
export * from './bodyKinds';
export * from './patternKinds';
export * from './importKinds';
export * from './sheetKinds';
export * from './workKinds';
export * from './features';
export * from './document';
