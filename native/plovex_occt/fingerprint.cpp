// The fingerprint of a shape's geometry: the shape written as BRep text (without any triangulation,
// which jobs add and drop as they go) and hashed twice, so that a cache can tell whether a replayed
// body is the one it has seen without keeping the body itself.
#include <cstdint>
#include <sstream>
#include <string>

#include <BRepTools.hxx>
#include <TopoDS_Shape.hxx>

#include "kernel.h"
#include "plovex_occt.h"

using namespace kernel;

namespace {

// FNV-1a over the bytes from the given basis.
std::uint64_t fnv1a(const std::string& bytes, std::uint64_t hash) {
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace

extern "C" int px_fingerprint(int id, std::uint64_t* out) {
    return guarded(0, [&] {
        if (!present(out)) return 0;
        TopoDS_Shape shape;
        if (!get(id, shape)) return 0;
        std::ostringstream text;
        BRepTools::Write(shape, text, Standard_False, Standard_False, TopTools_FormatVersion_CURRENT);
        const std::string bytes = text.str();
        out[0] = fnv1a(bytes, 0xcbf29ce484222325ULL);
        // A second, independent basis with the length folded in makes a collision of both unlikely.
        out[1] = fnv1a(bytes, 0x84222325cbf29ce4ULL ^ bytes.size());
        return 1;
    });
}
