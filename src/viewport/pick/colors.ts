// The drag handles' own colours; selection, hover, measure and work colours come from the view's palette.
export const HANDLE_COLORS = {
  /** the grabbed or hovered handle */
  hot: 0xffd84a,
  /** the handles of the x, y and z axes (a plane's handle takes its normal's) */
  axes: [0xff5a5a, 0x5ad46a, 0x4f8dff] as const,
  /** the value arrow */
  arrow: 0x4fb3ff,
};
