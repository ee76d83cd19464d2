// What rows do to a typed number before storing it: upper limits and whole counts. Lower limits
// are the fields' own (a smaller number is refused there).

/** The typed number, no larger than `max`. */
export const atMost = (max: number) => (v: number) => Math.min(v, max);

/** A count, rounded to a whole number (halves up). */
export const whole = (v: number) => Math.round(v);

/** The largest taper of an extrusion, in degrees either way. */
export const MAX_TAPER = 60;
