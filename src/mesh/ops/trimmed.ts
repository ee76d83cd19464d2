// Shortening a triangle list that an operation built for itself and filled from the front.

/**
 * The first `length` entries of `array`: a view on it when little is cut off (the tail's memory
 * then stays with the answer), a copy when much is.
 */
export function trimmed(array: Uint32Array, length: number): Uint32Array {
  if (length === array.length) return array;
  return length * 8 >= array.length * 7 ? array.subarray(0, length) : array.slice(0, length);
}
