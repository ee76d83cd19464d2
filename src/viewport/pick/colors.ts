// The colours of picking overlays: the selection and hover colours shared with the rest of the
// view, the measure and work colours, and the drag handles' own.
export const PICK_COLORS = {
  hover: 0xa497ff,
  select: 0x6e5bf4,
  measure: 0x34c759,
  work: 0xf5c542,
  /** the grabbed or hovered drag handle */
  hot: 0xffd84a,
  arrow: 0x4fb3ff,
};
