// three.js for scripts evaluated in a module page: Vite resolves the package name when it serves this file.
export * from 'three';
