/* The modelling kernel's flat interface over OpenCASCADE. Shapes never cross it as objects: every
 * shape the kernel makes lives in its shape registry and is handed out as an int id (1 and up, never
 * reused); 0 means no shape. A function that makes a shape answers the new id or 0; one that fills
 * an output array answers 1 or 0. Whenever a function answers its failure value, the calling
 * thread's error text (px_last_error) holds that call's own message, or is empty when the failure
 * has none of its own, so an older message never shows through. No exception ever leaves a px_
 * function.
 *
 * Arrays: a point or direction is 3 doubles (x, y, z), n points are 3n doubles, a sketch plane is
 * 9 doubles (origin, x direction, normal). Lengths in millimetres, angles in radians (except the
 * taper angle of px_prism_taper, in degrees). Declarations are grouped by area; each area has its
 * own source file. */
#ifndef PLOVEX_OCCT_H
#define PLOVEX_OCCT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Registry and error text (registry.cpp) ---- */

/* The calling thread's error text; never null, "" until something failed on this thread. Valid
 * until the next failing px_ call on the same thread. */
const char* px_last_error(void);
/* The system's error number (errno) behind the calling thread's last failure, when the system
 * refused the kernel a file (no space left, an I/O error); 0 when that failure was not the
 * system's. Read it as px_last_error, right after the failing call. */
int px_last_os_error(void);
/* Releases an id; ids that are not held (0, freed, never issued) are ignored silently. */
void px_free(int id);
/* A new id for the same shape (shared topology); 0 and "invalid shape handle" for an id not held. */
int px_copy(int id);
/* Releases a buffer the kernel allocated for the caller (free(); null is accepted). */
void px_buffer_free(void* buffer);

/* ---- Stopping a job (stop.cpp) ----
 * The long operations (Booleans, fillets and chamfers, shells and offsets, sweeps, sewing, display
 * meshing) ask the calling thread's stop test as they go, from the worker threads they run on as
 * well; once it answers non-zero they give up and fail. The test must be safe to call from any
 * thread and cheap. A null test removes it; a thread starts without one. */

typedef int (*px_stop_test)(void* data);
void px_set_stop(px_stop_test test, void* data);

/* ---- Profiles: segments, wires, faces, polylines (profiles.cpp) ----
 * Segment encoding: per segment its kind code (0 line, 1 arc, 2 circle, 3 ellipse, 4 spline,
 * 5 Bezier chain), the count n of its values, then the n values (2-D sketch coordinates). */

int px_wire_from_segs(const double* plane, int n, const double* segs);
int px_face_from_loops(const double* plane, int loop_count, const int* seg_counts, const double* segs);
int px_polyline3d(int n, const double* points);

/* ---- Solids: prism, tapered prism, revolve, loft, boolean (solids.cpp) ---- */

int px_prism(int id, double dx, double dy, double dz);
/* Drafted prism of a planar face; the angle in degrees, strictly within (-90, 90). A refusal
 * leaves an empty error text. */
int px_prism_taper(int id, double dx, double dy, double dz, double degrees);
/* Turns the shape by angle (radians) about the axis; a zero direction fails with "revolve axis has
 * zero length". */
int px_revolve(int id, const double* origin, const double* direction, double angle);
int px_loft(int n, const int* ids, int solid, int ruled);
/* op: 0 union, 1 cut (a minus b), anything else intersection. */
int px_boolean(int a, int b, int op);
/* a combined with all n tools in one Boolean: op 0 union, anything else cut (a minus every tool).
 * The tools may overlap one another. n < 1 is refused with "invalid argument". */
int px_boolean_all(int a, int n, const int* ids, int op);
/* Both drop the sliver solids of their result: solids far below the size of a (a millionth of the
 * volume of the box around it, and at least below 1e-9 mm³). This answers how many the last
 * successful px_boolean or px_boolean_all on this thread dropped. A result of slivers only fails
 * with "only sliver solids would be left of the body". */
int px_boolean_dropped(void);

/* ---- Primitives and measuring (primitives.cpp, measure.cpp) ---- */

int px_cylinder(const double* origin, const double* axis, double radius, double height);
int px_cone(const double* origin, const double* axis, double r1, double r2, double height);
/* Minimum distance, or -1. */
double px_distance(int a, int b);
/* out: xmin, ymin, zmin, xmax, ymax, zmax. */
int px_bbox(int id, double* out);
/* out: volume, area, centre of mass x, y, z. */
int px_mass_props(int id, double* out);
/* Number of solids, or -1. */
int px_solid_count(int id);
/* Number of faces (each placement of a shared face counted), or -1. */
int px_face_count(int id);
/* The solid at that place among the shape's solids (exploration order) as a new id, or 0. */
int px_solid_at(int id, int index);
/* out: two 64-bit hashes of the shape's geometry written as BRep text without triangulation
 * (fingerprint.cpp): equal shapes answer equal values. 1, or 0. */
int px_fingerprint(int id, uint64_t* out);

/* ---- Reference snapping, reference geometry, plane-face search (refs.cpp) ---- */

/* kind 0 edge, otherwise face; direction of zero length = none. 1 and out written, or 0. */
int px_snap_ref(int id, int kind, const double* point, const double* direction, double* out, double radius);
/* kind 0 edge, 1 face, 2 vertex; out: the 14-double reference geometry record. 1 or 0. */
int px_ref_geom(int id, int kind, const double* point, double* out);
/* 0 when a planar face with that outward normal was found (out = its nearest point), else -1. */
int px_find_plane_face(int id, const double* point, const double* normal, double* out);

/* ---- Finding a picked element again (refind.cpp) ----
 * kind 0 edge, 1 face, 2 vertex; direction of zero length = none; sense 0: the direction is the
 * pick's own (line, circle axis, plane normal, cylinder axis), 1: a face's outward normal at the
 * point. 1 and out = a point inside the element found, or 0 when no element can soundly be the
 * one picked (out untouched; the error text stays empty unless the call failed). */
int px_find_pick(int id, int kind, const double* point, const double* direction, int sense, double radius, double* out);
/* The same for n picks on one body (3n doubles of points, directions and out), the body's elements
 * gathered once for all of them: found[i] 1 (out at 3i set) or 0 as px_find_pick answers pick i.
 * 1 when every pick was looked for; 0 when the call failed, found[i] -1 from the pick it failed
 * on. */
int px_find_picks(int id, int kind, int n, const double* points, const double* directions, int sense, double radius,
                  double* out, int* found);

/* ---- Display meshes (tessellate.cpp) ----
 * px_tessellate meshes one shape (lin: absolute linear deflection in mm, ang: angular deflection)
 * and writes its mesh blob, little-endian 4-byte fields:
 *   magic u32 0x314D5850 ("PXM1"), nv u32, positions f32[3nv], normals f32[3nv], nt u32,
 *   indices u32[3nt], triFace u32[nt], nf u32, nf face records (u32 type 0 plane, 1 cylinder,
 *   2 other; f32 center[3]; f32 dir[3]; f32 radius; f32 axisPt[3]), ne u32, ne edges (u32 np,
 *   f32[3np]).
 * Faces and edges are numbered as the shape's indexed maps number them; every point and vector is
 * in world coordinates. 1 with *blob and *size set, or 0. The blob is allocated with malloc; the
 * caller releases it with px_buffer_free. */

int px_tessellate(int id, unsigned char** blob, size_t* size, double lin, double ang);

/* ==== Modelling on existing shapes: dressing, shell, thicken and offset, split, sew, transform,
 * compound, sweeps, coils, threads, ribs ====
 * Edges and faces are named by reference points (3n doubles): each names the nearest edge (face)
 * of the body within 0.5 mm; a point that names nothing fails the call with "referenced edge no
 * longer exists" ("referenced face ..."), and a sub-shape named twice counts once. */

/* ---- Fillet, chamfer, draft, face deletion (dressup.cpp; picking in pick.cpp) ---- */

int px_fillet(int id, int n, const double* points, double radius);
int px_chamfer(int id, int n, const double* points, double distance);
/* Faces tilted by the angle (radians) about the neutral plane, measured against the pull direction. */
int px_draft(int id, int n, const double* points, const double* pull, const double* plane_point,
             const double* plane_normal, double angle);
int px_delete_faces(int id, int n, const double* points);

/* ---- Shell (shell.cpp) ---- */

/* The solid hollowed to the wall thickness (inside its boundary), the named faces opened. */
int px_shell(int id, int n, const double* points, double thickness);

/* ---- Thicken, offset, half-space, sew, transform, compound (modify.cpp) ---- */

int px_thicken(int id, double thickness);
/* orient non-zero: a result with negative volume is turned inside out; 0 keeps the builder's. */
int px_thicken_face(int id, const double* point, int orient, double thickness);
int px_offset_body(int id, double distance);
/* The part of the body on the side of the plane the normal points into. */
int px_halfspace(int id, const double* point, const double* normal);
/* Closed shells become solids; one piece is answered as itself, several (or none) as a compound. */
int px_sew(int count, const int* ids, double tolerance);
/* matrix: 12 doubles, a 3x4 row-major affine matrix whose linear part must be a rotation,
 * possibly with a mirror; anything else is refused. */
int px_transform(int id, const double* matrix);
/* The same placement sharing the body's topology under a location where the matrix is an exact
 * rigid motion (place.cpp); otherwise a moved copy, as px_transform. */
int px_place(int id, const double* matrix);
int px_compound(int count, const int* ids);

/* ---- Pipe and sweeps (sweep.cpp) ---- */

/* A round tube along the path wire (bore_radius 0: a rod); round non-zero: round corners. */
int px_pipe(int path, int round, double outer_radius, double bore_radius);
/* An open profile wire swept into a surface. */
int px_sweep_shell(int profile, int path);
/* A face (its holes swept and cut out) or a closed wire swept into a solid. */
int px_sweep_path(int profile, int path);

/* ---- Coil, thread, rib (coil.cpp, rib.cpp) ---- */

/* A face or closed wire swept along a helix about the axis, starting at the profile's centre. */
int px_coil(int profile, const double* origin, const double* direction, int right_handed, double pitch, double turns);
/* A 60-degree thread (depth 0.6134 x pitch) cut into the body on the cylinder of that radius, from
 * the origin along the axis over the length; external non-zero: a shaft, 0: a hole. */
int px_thread(int id, const double* origin, const double* direction, int external, double radius, double pitch,
              double length);
/* The body with a rib of that thickness grown from the open line (a wire in the sketch plane of 9
 * doubles) until it closes against the body on one side. */
int px_rib(int body, int line, const double* plane, double thickness);

/* ---- Drawing views (hlr.cpp) ----
 * px_hlr projects the shape orthographically onto the view plane of a frame at the world origin
 * (z along dir, x along x made perpendicular to dir) with exact hidden-line removal and writes the
 * hidden-line buffer, little-endian 4-byte fields: count u32, then per polyline kind u32 (0 visible
 * sharp, 1 visible smooth, 2 visible outline, 3 hidden), n u32 (at least 2), f32[2n] view-plane
 * points. Curves are sampled with the chord deflection (mm) and 0.15 rad. 1 with *buffer and
 * *length set (malloc; release with px_buffer_free), or 0. */

int px_hlr(int id, const double* dir, const double* x, unsigned char** buffer, size_t* length, double deflection);
/* The part of the shape lying in the plane through origin with that normal (the cut face or faces). */
int px_section_face(int id, const double* origin, const double* normal);

/* ---- Mesh to solid (mesh_solid.cpp) ----
 * nv vertices (3 floats each: x, y, z) and nt triangles (3 vertex indices each). Every triangle
 * whose corners are at least 1e-9 apart becomes a planar face; the faces are sewn at 1e-4 and every
 * closed shell becomes a solid turned outward: one solid is answered as itself, several as a
 * compound of solids. An index not below nv or a coordinate that is not finite refuses the mesh;
 * a free or non-manifold edge, or no shell at all, fails with "mesh is not closed - repair holes
 * first". */
int px_mesh_to_solid(int nv, const float* positions, int nt, const uint32_t* indices);

/* ---- Form bodies (form_grids.cpp) ----
 * count B-spline nets of bicubic Bezier cells; sizes: 2 per net (nu, nv, each at least 1); poles:
 * 3 doubles per pole, net after net, each u-major with (3nu+1)*(3nv+1) poles; flags: 2*(nu+nv)
 * bytes per net (1 where a border span lies on a sharp cage edge). Each net becomes one face on a
 * B-spline surface with its interior knots lowered within tol, recorded in the form registry, and
 * the faces are sewn at tol (mm, positive): a solid for a closed net, a shell or the single face
 * otherwise. No net, a size below 1, a pole that is not finite or a bad tolerance is refused with
 * its message. */
int px_bspline_grids(int count, const int32_t* sizes, const double* poles, const uint8_t* flags, double tol);

/* ---- Data exchange (export.cpp, export_assembly.cpp, import_step.cpp, step_reader.cpp) ----
 * Files are written to a temporary file in the target's folder and renamed over the target only
 * when the writer succeeded; a failed export leaves an existing file as it was. Names are UTF-8
 * texts joined with line feeds (null: one empty name); colours 3 doubles per body, sRGB in 0..1,
 * a red below 0 meaning none, or null for no colours at all. */

/* The n bodies as STEP AP214 (iges 0) or IGES (iges non-zero), in millimetres, under the part
 * name (null: "Part"); one body is the named root, several are named sub-shapes of a compound. */
int px_export_cad(int n, const int* ids, const char* names, const double* colours, const char* name, int iges,
                  const char* path);
/* The shape's triangulation (of a private copy, absolute linear deflection in mm) as binary STL. */
int px_export_stl(int id, const char* path, double deflection);
/* A STEP file read into one healed shape by a child process of this program, under a wall-clock
 * and a memory limit; only regular files of at most 512 MB are read. The new id or 0; a child that
 * crashed, ran past a limit or gave no answer fails with "the STEP reader stopped: " and why. */
int px_import_step(const char* path);
/* The same read in the calling process, without the limits (for comparisons). */
int px_import_step_in_process(const char* path);
/* The limits of the reads that start from now on: wall-clock seconds (above 0) and the child's
 * address space in bytes (0: unbounded); a value out of range keeps the limit as it is. */
void px_set_step_reader_limits(double seconds, double memory_bytes);
void px_step_reader_limits(double* seconds, double* memory_bytes);
/* How many files went to a reader child so far. */
uint64_t px_step_reader_reads(void);
/* Ends the idle reader children (each import starts or takes one; idle ones wait for the next). */
void px_step_readers_end(void);
/* An assembly as one STEP file: part_count parts with body_counts[p] bodies each (body_ids part by
 * part), instance_count instances each naming its part and placed by 12 doubles (3x4 row-major,
 * a rigid motion). Names of bodies, parts and instances are line-feed joined texts. */
int px_export_assembly(int part_count, const int* body_counts, const int* body_ids, const char* body_names,
                       const double* body_colours, const char* part_names, int instance_count,
                       const int* instance_parts, const char* instance_names, const double* placements,
                       const char* assembly_name, const char* path);

#ifdef __cplusplus
}
#endif

#endif /* PLOVEX_OCCT_H */
