// The path tracer and the hierarchy builder for scripts evaluated in a module page: Vite resolves
// the package names when it serves this file.
export { GradientEquirectTexture, WebGLPathTracer } from 'three-gpu-pathtracer';
export { MeshBVH, SAH } from 'three-mesh-bvh';
