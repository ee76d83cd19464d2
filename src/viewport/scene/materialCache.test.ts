import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import { MaterialCache } from './materialCache';

describe('MaterialCache', () => {
  it('makes a material once per key, keeps it until the cache is disposed, then frees it', () => {
    const cache = new MaterialCache();
    let made = 0;
    const make = () => {
      made++;
      return new THREE.MeshBasicMaterial({ color: 0xff0000 });
    };
    const a = cache.get('red', make);
    expect(cache.get('red', make)).toBe(a);
    const b = cache.get('blue', () => new THREE.MeshBasicMaterial({ color: 0x0000ff }));
    expect(b).not.toBe(a);
    expect(made).toBe(1);
    expect(cache.has(a) && cache.has(b)).toBe(true);
    expect(cache.has(new THREE.MeshBasicMaterial())).toBe(false);
    let freed = 0;
    a.addEventListener('dispose', () => freed++);
    b.addEventListener('dispose', () => freed++);
    cache.dispose();
    expect(freed).toBe(2);
    expect(cache.has(a)).toBe(false);
    expect(cache.get('red', make)).not.toBe(a);
  });
});
