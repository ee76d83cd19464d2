// The drag handles' own colours; selection, hover, measure and work colours come from the view's palette.
export const HANDLE_COLORS = {
  /** the grabbed or hovered handle */
  hot: 0xffd84a,
  /** the value arrow */
  arrow: 0x4fb3ff,
};
