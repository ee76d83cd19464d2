// The counter-proof for ThreadSanitizer builds: two threads meshing two px_copy ids of one shape in
// place write into the same faces, and the race detector must say so. CTest expects this program
// to fail; if it ever passes, the detector no longer sees meshing and the concurrent-meshing test
// proves nothing.
#include <thread>
#include <vector>

#include "kernel.h"
#include "kernel_helpers.h"
#include "mesh.h"

int main() {
    const int shared = kt::box(0, 0, 0, 5, 5, 5);
    const int a = px_copy(shared), b = px_copy(shared);
    std::vector<std::thread> threads;
    for (int id : {a, b}) {
        threads.emplace_back([id] {
            TopoDS_Shape shape;
            if (kernel::get(id, shape)) kernel::mesh_in_place(shape, 0.1, 0.3, false);
        });
    }
    for (std::thread& t : threads) t.join();
    for (int id : {shared, a, b}) px_free(id);
    return 0;
}
