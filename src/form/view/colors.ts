// The form's own colours in the 3D view. The selection and hover colours are the view palette's
// (`C` of the scene's palette), the manipulator's those of the view's drag handles.
export const FORM_COLORS = {
  cage: 0x2f6bff,
  /** the cage lines in the light theme */
  cageLight: 0x1f4fd0,
  crease: 0xff9f0a,
  body: 0xc7d0dd,
  /** the primitive being placed: its surface, its cage and the face tool's corners */
  primSurface: 0x9fd0ff,
  primCage: 0x4fb3ff,
} as const;
