// Lints the workbench: its TypeScript with typescript-eslint's recommended rules and React's rules
// of hooks, the browser tests and benchmarks as Node modules. Formatting is prettier's, not this.
import js from '@eslint/js';
import { defineConfig, globalIgnores } from 'eslint/config';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

export default defineConfig(
  // second build trees (build-*, dist-*) are where browser tests of a branch run from
  globalIgnores(['build/', 'build-*/', 'dist/', 'dist-*/', 'native/', 'node_modules/', '.tools/', 'tests/']),
  js.configs.recommended,
  tseslint.configs.recommended,
  reactHooks.configs.flat.recommended,
  {
    files: ['src/**'],
    languageOptions: { globals: globals.browser },
  },
  {
    rules: {
      // `const { field: _dropped, ...rest } = record` is how a record is copied without a field.
      '@typescript-eslint/no-unused-vars': ['error', { ignoreRestSiblings: true }],
    },
  },
  {
    files: ['bench/**', '*.config.{js,ts}'],
    languageOptions: { globals: globals.node },
  },
  {
    // The browser tests run in Node, and the functions they hand to the page run in the page.
    files: ['e2e/**'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
);
