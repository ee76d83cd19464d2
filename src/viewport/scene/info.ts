// The graphics label of the view: the interface the browser draws through and the GPU, from the
// WebGL context's renderer string (which ANGLE wraps as "ANGLE (maker, device, driver)"). Browsers
// mask the plain renderer string (WebKit answers "WebKit WebGL"); only the unmasked one of the debug
// extension names the GPU, and where that is missing or masked too the view names none.

const INTERFACES = ['OpenGL', 'Direct3D', 'Metal', 'Vulkan'];

/** "<interface> · <GPU>" from a renderer string; "WebGL2" when there is none. */
export function rendererLabel(renderer: string | null | undefined): string {
  if (!renderer) return 'WebGL2';
  const api = INTERFACES.find((name) => renderer.includes(name)) ?? 'WebGL2';
  let gpu = renderer;
  if (gpu.startsWith('ANGLE (')) gpu = gpu.slice('ANGLE ('.length);
  if (gpu.endsWith(')')) gpu = gpu.slice(0, -1);
  gpu = gpu.split(',').slice(0, 2).join(' ·');
  return `${api} · ${gpu}`;
}

// what browsers answer in place of the GPU's name
const PLACEHOLDERS = new Set(['webkit webgl', 'webkit', 'mozilla', 'generic renderer']);

/**
 * The GPU's renderer string, when the browser gives it: the unmasked answer, unless it is missing,
 * empty, the same as the masked answer, or a known placeholder.
 */
export function knownRenderer(masked: unknown, unmasked: unknown): string | null {
  if (typeof unmasked !== 'string') return null;
  const text = unmasked.trim();
  if (!text || PLACEHOLDERS.has(text.toLowerCase())) return null;
  return typeof masked === 'string' && masked.trim() === text ? null : text;
}

/** The label of a live context; empty when the browser does not say which GPU draws. */
export function contextLabel(gl: WebGLRenderingContext | WebGL2RenderingContext): string {
  try {
    const debug = gl.getExtension('WEBGL_debug_renderer_info');
    const gpu = debug && knownRenderer(gl.getParameter(gl.RENDERER), gl.getParameter(debug.UNMASKED_RENDERER_WEBGL));
    return gpu ? rendererLabel(gpu) : '';
  } catch {
    return '';
  }
}
