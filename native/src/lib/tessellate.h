/* Display meshes of kernel shapes: px_tessellate meshes one registered shape and writes its mesh
 * blob (little-endian, 4-byte fields):
 *   magic u32 0x314D5850 ("PXM1"), nv u32, positions f32[3nv], normals f32[3nv], nt u32,
 *   indices u32[3nt], triFace u32[nt], nf u32, nf face records (u32 type 0 plane, 1 cylinder,
 *   2 other; f32 center[3]; f32 dir[3]; f32 radius; f32 axisPt[3]), ne u32, ne edges (u32 np,
 *   f32[3np]).
 * Faces and edges are numbered as the shape's indexed maps number them; every point and vector is
 * in world coordinates. It follows the px_ conventions (plovex_occt.h): 1 on success, 0 with the
 * thread's error text on failure, and no exception leaves it. The blob is allocated with malloc;
 * release it with px_buffer_free. */
#ifndef PLOVEX_TESSELLATE_H
#define PLOVEX_TESSELLATE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* lin: absolute linear deflection in mm; ang: angular deflection in radians. */
int px_tessellate(int id, unsigned char** blob, size_t* size, double lin, double ang);

#ifdef __cplusplus
}
#endif

#endif /* PLOVEX_TESSELLATE_H */
