// The form-surface registry (map by surface identity, oldest-first eviction past its capacity) and
// the queries that need nothing but the registry: formSurface, hasFormFaces and formBox.
#include "form_registry.h"

#include <algorithm>
#include <cmath>

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Standard_ErrorHandler.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>

#include "mesh.h"

namespace kernel {

void FormRegistry::add(const Handle(Geom_Surface) & surface, FormInfo info) {
    if (surface.IsNull()) return;
    std::lock_guard lock(mutex_);
    if (!info_.emplace(surface.get(), std::move(info)).second) return;
    order_.push_back(surface);
    while (order_.size() > capacity_) {
        info_.erase(order_.front().get());
        order_.pop_front();
    }
}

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
    std::deque<Handle(Geom_Surface)> dropped;
    {
        std::lock_guard lock(mutex_);
        info_.clear();
        dropped.swap(order_);
    }
}

FormRegistry& form_registry() {
    static FormRegistry instance;
    return instance;
}

void formRegister(const Handle(Geom_Surface) & surface, int nu, int nv, const std::uint8_t* flags) {
    FormInfo info{nu, nv, {}};
    const int n = 2 * (nu + nv);
    if (flags && n > 0) info.crease.assign(flags, flags + n);
    form_registry().add(surface, std::move(info));
}

bool formSurface(const TopoDS_Face& face, FormInfo* info) { return form_registry().find(face, info); }

bool hasFormFaces(const TopoDS_Shape& shape) {
    if (form_registry().empty()) return false;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        if (formSurface(TopoDS::Face(ex.Current()), nullptr)) return true;
    }
    return false;
}

bool formBox(const TopoDS_Shape& shape, double* out) {
    try {
        OCC_CATCH_SIGNALS
        if (!hasFormFaces(shape)) return false;
        Bnd_Box rough;
        BRepBndLib::Add(shape, rough, Standard_True);
        if (rough.IsVoid()) return false;
        const double diagonal = std::sqrt(rough.SquareExtent());
        const double deflection = std::max(2e-4 * diagonal, 1e-4);
        // The copy is meshed, so the shape's own faces (shared with other entries) stay untouched.
        const TopoDS_Shape meshed = mesh_copy(shape, deflection, 0.2);
        Bnd_Box tight;
        BRepBndLib::AddOptimal(meshed, tight, Standard_True, Standard_False);
        if (tight.IsVoid()) return false;
        tight.SetGap(0.0);
        tight.Get(out[0], out[1], out[2], out[3], out[4], out[5]);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace kernel
