// The graphics label of the view: the interface the browser draws through and the GPU, from the
// WebGL context's renderer string (which ANGLE wraps as "ANGLE (maker, device, driver)").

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

/** The label of a live context (the unmasked renderer string where the browser gives it). */
export function contextLabel(gl: WebGLRenderingContext | WebGL2RenderingContext): string {
  try {
    const debug = gl.getExtension('WEBGL_debug_renderer_info');
    const text = debug ? gl.getParameter(debug.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
    return rendererLabel(typeof text === 'string' ? text : null);
  } catch {
    return 'WebGL2';
  }
}
