// Welding a triangle soup, compiled to WebAssembly without a C library. The page streams the soup
// in: per chunk of triangles it copies their indices and the positions of the vertex range they
// name into two scratch areas, and this module quantises each corner, finds or adds its rounded
// point, drops collapsed and repeated triangles and joins the connected parts, all in one pass
// (the same rules as the one-pass welding in TypeScript, which stays the fallback). The kept
// triangles go back to the page a chunk at a time; this module keeps only the table of points and
// per kept triangle a fingerprint of its points and a link, never the input or the answer. A
// repeat is sought among the kept triangles with the same smallest point and the same fingerprint;
// one kept in an earlier chunk is compared by the page (kept_is), where it now is.
// Triangles must name their vertices in increasing order (an STL or a non-indexed OBJ); anything
// else, and a rounded coordinate outside 32 bits, is answered as a refusal and left to the caller.
// Memory comes from one bump allocator: the table of points is the last thing taken, so it grows
// in place; every call of weld_begin starts the heap afresh.

typedef unsigned int u32;
typedef int i32;
typedef unsigned char u8;
typedef unsigned long long u64;

#define EXPORT(name) __attribute__((export_name(#name)))

enum { OK = 0, REFUSED = 1, NO_MEMORY = 2 };

/** Triangles per chunk, and vertices the position scratch holds. */
enum { CHUNK = 4096, CHUNK_VERTICES = CHUNK * 3 };

/** Entries of the table of recent points, as a power of two (256 kB). */
enum { RECENT_BITS = 14 };

/**
 * Fields of a point, `stride` ints each: rounded x, y, z, first vertex, last kept triangle whose
 * smallest point it is (+1, 0: none); with parts, its parent in a union-find forest whose roots
 * are the smallest point of their part and hold -1 - the part's triangles.
 */
enum { PX = 0, PY = 1, PZ = 2, FIRST = 3, FAN = 4, PARENT = 5 };

extern u8 __heap_base;

/** Whether kept triangle `t`, given back to the page already, has the points lo, mid and hi. */
__attribute__((import_module("env"), import_name("kept_is"))) extern i32 kept_is(u32 t, u32 lo, u32 mid, u32 hi);

static u32 heap;
static u32 nv, nt, m, corners, stride;
static u64 next_first;  // the smallest first index the next triangle may have
static double inverse;
static int parts, stray;
static u32* in_idx;
static float* in_pos;
static u32* out;  // the kept triangles of the last chunk
// per kept triangle: the fingerprint of its middle and largest point, and the kept triangle before
// it with the same smallest point (+1, 0: none)
static u32* kept;
static u32* slots;
static u8* tags;
static u32 shift, mask;
static i32* pts;
static u32 count, cap;
// recent points by their rounded coordinates: x, y, z and the point + 1 per entry. A soup's
// triangles come in runs over the surface, so a corner met again is mostly found here in one
// memory access, without the cache misses of the large table.
static i32* recent;

/** Makes the memory reach `end` bytes; 0 when it cannot grow. */
static int reach(u64 end) {
    u64 size = (u64)__builtin_wasm_memory_size(0) << 16;
    if (end <= size) return 1;
    if (end > 0xffff0000ull) return 0;
    return __builtin_wasm_memory_grow(0, (u32)((end - size + 0xffff) >> 16)) != (unsigned long)-1;
}

/** `bytes` from the heap, 16-byte aligned; 0 when the memory cannot grow. */
static void* take(u64 bytes) {
    u64 at = ((u64)heap + 15) & ~15ull;
    if (!reach(at + bytes)) return 0;
    heap = (u32)(at + bytes);
    return (void*)(unsigned long)at;
}

static u32 corner_hash(i32 x, i32 y, i32 z) {
    u32 h = ((u32)x ^ ((u32)x >> 16)) * 0x85ebca6bu + (u32)y;
    h = (h ^ (h >> 13)) * 0xc2b2ae35u + (u32)z;
    return (h ^ (h >> 16)) * 0x9e3779b1u;
}

/** Rounds half up as the page's Math.round does; 0 when the result is no 32-bit integer. */
static int quantised(float coordinate, i32* q) {
    double v = (double)coordinate * inverse;
    double r = __builtin_floor(v);
    if (v - r >= 0.5) r += 1.0;
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return 0;
    *q = (i32)r;
    return 1;
}

/** The slot count for `points`, as a power of two: at most 0.8 full (grown past 0.625). */
static u32 bits_for(u32 points) {
    u32 bits = 5;
    while ((double)(1u << bits) < points * 1.25 && bits < 30) bits++;
    return bits;
}

static i32 find_or_add(i32 x, i32 y, i32 z, u32 h, u32 v);

/** Room for the hash slots of 2^bits and a table of `points` points after them. */
static int place_tables(u32 bits, u32 points) {
    u32* s = take((u64)4 << bits);
    u8* t = take((u64)1 << bits);
    i32* p = take((u64)points * stride * 4);
    if (!s || !t || !p) return 0;
    __builtin_memset(t, 0, (u32)1 << bits);
    if (pts) __builtin_memcpy(p, pts, (u64)count * stride * 4);
    slots = s;
    tags = t;
    pts = p;
    cap = points;
    shift = 32 - bits;
    mask = ((u32)1 << bits) - 1;
    for (u32 q = 0; q < count; q++) {
        i32* k = pts + q * stride;
        u32 h = corner_hash(k[PX], k[PY], k[PZ]);
        u32 at = h >> shift;
        while (tags[at]) at = (at + 1) & mask;
        slots[at] = q;
        tags[at] = (u8)((h & 0x7f) | 0x80);
    }
    return 1;
}

/** The number of a rounded point, added with `v` as its first vertex when new; -1: no memory. */
static i32 point_of(i32 x, i32 y, i32 z, u32 v) {
    u32 h = corner_hash(x, y, z);
    i32* near = recent + ((h >> (32 - RECENT_BITS)) << 2);
    if (near[3] != 0 && near[0] == x && near[1] == y && near[2] == z) return near[3] - 1;
    i32 p = find_or_add(x, y, z, h, v);
    near[0] = x;
    near[1] = y;
    near[2] = z;
    near[3] = p + 1;
    return p;
}

/** The number of a rounded point from the large table, added when new; -1: no memory. */
static i32 find_or_add(i32 x, i32 y, i32 z, u32 h, u32 v) {
    u8 tag = (u8)((h & 0x7f) | 0x80);
    u32 at = h >> shift;
    for (; tags[at]; at = (at + 1) & mask) {
        if (tags[at] != tag) continue;
        i32* k = pts + slots[at] * stride;
        if (k[PX] == x && k[PY] == y && k[PZ] == z) return (i32)slots[at];
    }
    if (count == cap) {
        // the table of points is the heap's last block: it grows in place
        u32 more = cap / 4 + 4096;
        if (!reach((u64)heap + (u64)more * stride * 4)) return -1;
        heap += more * stride * 4;
        cap += more;
    }
    u32 p = count++;
    i32* k = pts + p * stride;
    k[PX] = x;
    k[PY] = y;
    k[PZ] = z;
    k[FIRST] = (i32)v;
    k[FAN] = 0;
    if (parts) k[PARENT] = -1;
    slots[at] = p;
    tags[at] = tag;
    if (count * 1.6 > mask + 1 && !place_tables(bits_for(count * 2), cap)) return -1;
    return (i32)p;
}

#define PAR(p) pts[(p)*stride + PARENT]

/** The root of a point's part; path halving keeps later finds short. */
static u32 root_of(u32 v) {
    while (PAR(v) >= 0) {
        i32 up = PAR((u32)PAR(v));
        if (up >= 0) PAR(v) = up;
        v = (u32)PAR(v);
    }
    return v;
}

/** Joins the parts of two roots under the smaller; answers it. */
static u32 joined(u32 r, u32 s) {
    if (r == s) return r;
    u32 lo = r < s ? r : s, hi = r < s ? s : r;
    PAR(lo) += PAR(hi) + 1;
    PAR(hi) = (i32)lo;
    return lo;
}

/** A fingerprint of a triangle's middle and largest point. */
static u32 fingerprint(u32 mid, u32 hi) {
    u32 h = mid * 0x9e3779b1u ^ hi;
    h = (h ^ (h >> 15)) * 0x85ebca6bu;
    return h ^ (h >> 13);
}

/** Whether a triangle's three corners are the points lo, mid and hi, in any order. */
static int has_points(const u32* t, u32 lo, u32 mid, u32 hi) {
    return (t[0] == lo || t[1] == lo || t[2] == lo) && (t[0] == mid || t[1] == mid || t[2] == mid) &&
           (t[0] == hi || t[1] == hi || t[2] == hi);
}

/** The start of the scratch area for a chunk's indices (CHUNK * 3 entries). */
EXPORT(weld_indices) u32* weld_indices(void) { return in_idx; }

/** The start of the scratch area for a chunk's positions (CHUNK_VERTICES vertices). */
EXPORT(weld_positions) float* weld_positions(void) { return in_pos; }

/** The start of the kept triangles of the last chunk. */
EXPORT(weld_output) u32* weld_output(void) { return out; }

/** The triangles a chunk may hold and the vertices its position scratch holds. */
EXPORT(weld_chunk) u32 weld_chunk(void) { return CHUNK; }
EXPORT(weld_chunk_vertices) u32 weld_chunk_vertices(void) { return CHUNK_VERTICES; }

/**
 * Starts a welding of `triangles` triangles over `vertices` vertices at 1 / `inv`, with the
 * connected parts joined on the way when `with_parts`; NO_MEMORY when the memory cannot grow.
 */
EXPORT(weld_begin) i32 weld_begin(u32 vertices, u32 triangles, double inv, i32 with_parts) {
    heap = (u32)(unsigned long)&__heap_base;
    nv = vertices;
    nt = triangles;
    inverse = inv;
    parts = with_parts != 0;
    stride = parts ? 6 : 5;
    m = corners = count = 0;
    next_first = 0;
    stray = 0;
    pts = 0;
    in_idx = take((u64)CHUNK * 3 * 4);
    in_pos = take((u64)CHUNK_VERTICES * 3 * 4);
    out = take((u64)CHUNK * 3 * 4);
    kept = take((u64)nt * 2 * 4);
    recent = take((u64)4 << (RECENT_BITS + 2));
    if (!in_idx || !in_pos || !out || !kept || !recent) return NO_MEMORY;
    __builtin_memset(recent, 0, (u32)4 << (RECENT_BITS + 2));
    // a closed surface has about half as many points as triangles
    u32 full = (u32)(((u64)nt * 3 + 4) / 5);
    if (full < 64) full = 64;
    u32 first = nt / 2 + 1024;
    if (first > nv) first = nv > 16 ? nv : 16;
    return place_tables(bits_for(full), first) ? OK : NO_MEMORY;
}

/**
 * Welds the next `triangles` triangles of the chunk in the scratch areas, whose positions start at
 * vertex `base`, and answers how many it keeps (written to weld_output). -REFUSED when a triangle
 * does not name its vertices in increasing order or a rounded coordinate is no 32-bit integer,
 * -NO_MEMORY when the memory cannot grow.
 */
EXPORT(weld_feed) i32 weld_feed(u32 triangles, u32 base) {
    u32 n = 0;
    for (u32 t = 0; t < triangles; t++) {
        u32 i0 = in_idx[t * 3], i1 = in_idx[t * 3 + 1], i2 = in_idx[t * 3 + 2];
        if (i0 < next_first || i1 <= i0 || i2 <= i1) return -REFUSED;
        next_first = (u64)i2 + 1;
        if (i2 >= nv) continue;
        if (i0 < base || i2 - base >= CHUNK_VERTICES) return -REFUSED;
        u32 before = count;
        u32 tri[3];
        for (int k = 0; k < 3; k++) {
            u32 v = k == 0 ? i0 : k == 1 ? i1 : i2;
            const float* p = in_pos + (v - base) * 3;
            i32 x, y, z;
            corners++;
            if (!quantised(p[0], &x) || !quantised(p[1], &y) || !quantised(p[2], &z)) return -REFUSED;
            i32 q = point_of(x, y, z, v);
            if (q < 0) return -NO_MEMORY;
            tri[k] = (u32)q;
        }
        u32 a = tri[0], b = tri[1], c = tri[2];
        if (a == b || b == c || a == c) {
            if (count > before) {
                stray = 1;
            }
            continue;
        }
        // a repeat has the same smallest point: only the kept triangles of that point's fan are
        // compared, and only when this triangle added no point
        u32 lo = a < b ? (a < c ? a : c) : b < c ? b : c;
        u32 hi = a > b ? (a > c ? a : c) : b > c ? b : c;
        u32 mid = a + b + c - lo - hi;
        u32 print = fingerprint(mid, hi);
        i32 s = count == before ? pts[lo * stride + FAN] : 0;
        while (s != 0) {
            u32 f = (u32)s - 1;
            if (kept[f * 2] == print) {
                if (f < m - n ? kept_is(f, lo, mid, hi) : has_points(out + (f - (m - n)) * 3, lo, mid, hi)) break;
            }
            s = (i32)kept[f * 2 + 1];
        }
        if (s != 0) continue;
        kept[m * 2] = print;
        kept[m * 2 + 1] = (u32)pts[lo * stride + FAN];
        pts[lo * stride + FAN] = (i32)(m + 1);
        if (parts) {
            // the points this triangle added go straight under the root of its other corners' part,
            // or of the first of them when all three are new; the part counts one triangle more
            u32 r = before;
            if (a < before) r = root_of(a);
            if (b < before) r = r == before ? root_of(b) : joined(root_of(b), r);
            if (c < before) r = r == before ? root_of(c) : joined(root_of(c), r);
            if (a >= before && a != r) PAR(a) = (i32)r;
            if (b >= before && b != r) PAR(b) = (i32)r;
            if (c >= before && c != r) PAR(c) = (i32)r;
            PAR(r)--;
        }
        out[n * 3] = a;
        out[n * 3 + 1] = b;
        out[n * 3 + 2] = c;
        n++;
        m++;
    }
    return (i32)n;
}

/** The corners welded so far: fewer than the vertices means some vertex no triangle named. */
EXPORT(weld_corners) u32 weld_corners(void) { return corners; }

/** Makes `v` the first vertex of its rounded point when it comes before the point's first. */
EXPORT(weld_settle) void weld_settle(i32 x, i32 y, i32 z, u32 v) {
    u32 h = corner_hash(x, y, z);
    u8 tag = (u8)((h & 0x7f) | 0x80);
    for (u32 at = h >> shift; tags[at]; at = (at + 1) & mask) {
        if (tags[at] != tag) continue;
        i32* k = pts + slots[at] * stride;
        if (k[PX] == x && k[PY] == y && k[PZ] == z) {
            if (v < (u32)k[FIRST]) k[FIRST] = (i32)v;
            return;
        }
    }
}

/** Whether a collapsed triangle added points, which then have no place in the order of first use. */
EXPORT(weld_stray) i32 weld_stray(void) { return stray; }

/** The points: their number, the start of their table and the ints per point. */
EXPORT(weld_points) u32 weld_points(void) { return count; }
EXPORT(weld_table) i32* weld_table(void) { return pts; }
EXPORT(weld_stride) u32 weld_stride(void) { return stride; }

/**
 * With parts and no stray point: numbers the points of the parts that hold at least 0.2 % of the
 * kept triangles in order, each number in the point's FAN field (-1: dropped), and answers how
 * many are kept.
 */
EXPORT(weld_keep_parts) u32 weld_keep_parts(void) {
    // roots are the smallest point of their part, so one pass in order finds every point's root
    for (u32 v = 0; v < count; v++) {
        i32 up = PAR(v);
        pts[v * stride + FAN] = up < 0 ? (i32)v : pts[(u32)up * stride + FAN];
    }
    const double minimum = 0.002 * (double)m;
    u32 numbered = 0;
    for (u32 v = 0; v < count; v++) {
        u32 root = (u32)pts[v * stride + FAN];
        double size = -1.0 - (double)PAR(root);
        pts[v * stride + FAN] = size >= minimum ? (i32)numbered++ : -1;
    }
    return numbered;
}
