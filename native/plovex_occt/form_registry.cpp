// The form-surface registry (map by surface identity, oldest-first eviction past its capacity) and
// the queries that need nothing but the registry: formSurface and hasFormFaces.
#include "form_registry.h"

#include <BRep_Tool.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>

namespace kernel {

void FormRegistry::add(const Handle(Geom_Surface) & surface, FormInfo info) {
    if (surface.IsNull()) return;
    std::lock_guard lock(mutex_);
    // A surface already present keeps its first record and is not queued again, so every surface
    // appears at most once in order_.
    if (!info_.emplace(surface.get(), std::move(info)).second) return;
    // order_ keeps a handle to each surface, which keeps alive the raw pointer used as the map key
    // until the entry is evicted.
    order_.push_back(surface);
    while (order_.size() > capacity_) {
        info_.erase(order_.front().get());
        order_.pop_front();
    }
}

// The surface is taken with its location discarded, so a placed copy of a face still matches the
// record of its underlying geometry. The loop checks the face's own surface and then at most three
// basis surfaces beneath trimmed or offset wrappers.
bool FormRegistry::find(const TopoDS_Face& face, FormInfo* info) const {
    TopLoc_Location location;
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    std::lock_guard lock(mutex_);
    if (info_.empty()) return false;
    for (int level = 0; level < 4 && !surface.IsNull(); ++level) {
        auto it = info_.find(surface.get());
        if (it != info_.end()) {
            if (info) *info = it->second;
            return true;
        }
        if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)) {
            surface = trimmed->BasisSurface();
        } else if (auto offset = Handle(Geom_OffsetSurface)::DownCast(surface)) {
            surface = offset->BasisSurface();
        } else {
            break;
        }
    }
    return false;
}

bool FormRegistry::empty() const {
    std::lock_guard lock(mutex_);
    return info_.empty();
}

std::size_t FormRegistry::size() const {
    std::lock_guard lock(mutex_);
    return info_.size();
}

void FormRegistry::clear() {
    // The handles are swapped into a local deque, so the surfaces are released when the function
    // returns, after the mutex has been unlocked.
    std::deque<Handle(Geom_Surface)> dropped;
    {
        std::lock_guard lock(mutex_);
        info_.clear();
        dropped.swap(order_);
    }
}

FormRegistry& form_registry() {
    // A function-local static, built on the first call, so every caller shares one registry.
    static FormRegistry instance;
    return instance;
}

void formRegister(const Handle(Geom_Surface) & surface, int nu, int nv, const std::uint8_t* flags) {
    FormInfo info{nu, nv, {}};
    // Two flags per row and column of cells: nu = 3, nv = 2 gives 10. With null flags or n ≤ 0 the
    // crease list stays empty, and formCreaseSide then answers false.
    const int n = 2 * (nu + nv);
    if (flags && n > 0) info.crease.assign(flags, flags + n);
    form_registry().add(surface, std::move(info));
}

bool formSurface(const TopoDS_Face& face, FormInfo* info) { return form_registry().find(face, info); }

bool hasFormFaces(const TopoDS_Shape& shape) {
    // An empty registry can match no face, so the face walk is skipped.
    if (form_registry().empty()) return false;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        if (formSurface(TopoDS::Face(ex.Current()), nullptr)) return true;
    }
    return false;
}

}  // namespace kernel
